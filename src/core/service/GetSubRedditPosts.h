#pragma once
#include "core/models/ServiceRecords.h"
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <QString>
#include <memory>

// One page of a subreddit's (or the front page's) posts. A failure shows "Error loading posts."
// and gives an empty listing (no data).
class GetSubRedditPosts
{
public:
    // `currentSort` is a sort ("hot") or a sort and a time window ("top*week").
    static QCoro::Task<SubRedditPostsModel::SubPosts> Load(std::shared_ptr<SubRedditInfo> sub, QString currentSort);
    // `parameters` is the paging query, beginning with "?" ("?count=25&after=t3_abc").
    static QCoro::Task<SubRedditPostsModel::SubPosts> LoadMore(std::shared_ptr<SubRedditInfo> sub, QString currentSort,
                                                                QString parameters);
};
