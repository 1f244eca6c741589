#pragma once
#include <QString>

// Checks on subreddit and user names that come from outside (links, search boxes, the clipboard)
// before they become part of a request path.
namespace ServiceNames {

// 2-21 letters, digits or underscores; several joined by "+"; at most one trailing "/".
bool IsSubRedditName(const QString &name);
// 3-20 letters, digits, underscores or hyphens.
bool IsUserName(const QString &name);
// The path of a list of posts: the front page ("/" or ""), "/r/" and subreddit names, a user's
// page, saved posts or one of their multireddits ("/user/NAME/m/MULTI"); trailing slashes allowed.
bool IsListingPath(const QString &path);

} // namespace ServiceNames
