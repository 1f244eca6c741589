#pragma once
#include <QString>
#include <optional>

// How the composing panels read the service's answers to their POSTs.
namespace ComposeReplies {

// True when the reply is a JSON object whose "success" is true; a comment needs that.
bool CommentAccepted(const QString &reply);
// A submit, edit or message: refused when the reply is not a JSON object, says "success": false,
// or lists errors under "json.errors" (the service answers refusals with status 200); accepted
// when it says "success": true or carries a "json" part without errors.
bool Accepted(const QString &reply);
// The new comment's fullname: the first "name" whose value is "t1_" and an id of lower-case
// letters and digits, at any depth of the reply; none when there is no such value.
std::optional<QString> NewCommentName(const QString &reply);
// The new post's address: the first text at any depth of the reply that holds a service comment
// page path ("/r/NAME/comments/ID/..."), as the path from "/r/" on; none when there is no such text.
std::optional<QString> NewPostPath(const QString &reply);

} // namespace ComposeReplies
