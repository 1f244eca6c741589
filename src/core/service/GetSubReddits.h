#pragma once
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

// The subreddits the user subscribes to (the service's defaults when signed out), all pages.
class GetSubReddits
{
public:
    using List = QList<std::shared_ptr<SubRedditInfo>>;
    // None after "Error loading subreddits, please check your connection." was shown.
    static QCoro::Task<std::optional<List>> GetSubList();
};
