#pragma once
#include "core/models/ServiceRecords.h"
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <memory>

// A subreddit's about record for the side bar; an empty record (no data) when it cannot be read.
class GetSideBarInfo
{
public:
    static QCoro::Task<SideBar::SubInfo> Load(std::shared_ptr<SubRedditInfo> sub);
};
