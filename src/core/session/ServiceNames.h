#pragma once
#include <QString>

// Checks on subreddit and user names that come from outside (links, search boxes, the clipboard)
// before they become part of a request path.
namespace ServiceNames {

// 2-21 letters, digits or underscores; several joined by "+"; at most one trailing "/".
bool IsSubRedditName(const QString &name);
// 3-20 letters, digits, underscores or hyphens.
bool IsUserName(const QString &name);

} // namespace ServiceNames
