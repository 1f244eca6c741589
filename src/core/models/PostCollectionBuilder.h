#pragma once
// Turns one listing page into the post records the views bind to, and decides each post's content
// kind (video, animation, picture, album, text, web link) and pictures. Pure: everything it reads
// besides the listing comes in through PostBuildState.
#include "core/models/ObservableCollection.h"
#include "core/models/ServiceRecords.h"
#include "core/models/ViewRecords.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The service's own hosts, used as plain substrings of a post's link or domain.
struct PostBuildHosts
{
    QString imageHostName = QStringLiteral("i.redd.it");
    QString videoHostName = QStringLiteral("v.redd.it");
    QString uploadHostLabel = QStringLiteral("reddituploads");
    QString webDomain = QStringLiteral("reddit.com");
};

struct PostBuildState
{
    bool isFrontPage = false;
    bool isAllPage = false;
    // A subreddit is selected and it is a multireddit.
    bool selectedIsMulti = false;
    // Stored in every post's filternsfw (the caller's choice).
    bool filterNsfwArgument = false;
    // The setting: hides the preview of posts marked over 18.
    bool filterNsfwSetting = false;
    bool trimPostTitle = false;
    // Empty when signed out.
    QString accountName;
    PostBuildHosts hosts;
};

namespace PostCollectionBuilder {

using PostList = ObservableCollection<SubRedditPost>;

// One record per post child in reply order; comments ("t1") are left out, and so is a child that
// cannot be built (no data, no url). Writes the cleaned url and post_hint back into `subs`.
// Null when the page itself has no data.
std::shared_ptr<PostList> Build(SubRedditPostsModel::SubPosts &subs, const PostBuildState &state);

// One post; null when it cannot be built.
std::shared_ptr<SubRedditPost> BuildPost(SubRedditPostsModel::Data2 &post, const PostBuildState &state);

// The viewed-post history, indexed by post id (the first entry of an id counts).
class ViewedHistory
{
public:
    explicit ViewedHistory(const QList<std::optional<ViewedPostModel>> &history);

    // The entry for `article`, if the post was viewed.
    const ViewedPostModel *Find(const QString &article) const;
    // Marks a post read when viewed, and counts the comments added since: "2" for 10 then 12,
    // "0" when none were added. A post never viewed is left as built.
    void Mark(SubRedditPost &post) const;
    // Only the new-comment fields (paging marks IsRead first and may then skip the post).
    void MarkNewComments(SubRedditPost &post, const ViewedPostModel &viewed) const;

private:
    QHash<QString, ViewedPostModel> m_byArticle;
};

} // namespace PostCollectionBuilder
