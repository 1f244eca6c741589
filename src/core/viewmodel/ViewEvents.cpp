/*
 * Maps a post to its full-screen command by exact, case-sensitive comparison of its type string.
 */
#include "core/viewmodel/ViewEvents.h"

// The hubs are header-only; this unit anchors their meta-objects in the library.

std::optional<ViewCommand> FullScreenCommandOf(const SubRedditPost &post)
{
    const QString type = post.postType();
    if (type == QLatin1String("image"))
        return ViewCommand::Link(post.imgUrl());
    if (type == QLatin1String("link"))
        return ViewCommand::Link(post.postUrl());
    // With no address this falls through to nullopt, while image and link posts give a command
    // even for an empty address.
    if (type == QLatin1String("gif") && !post.gifUrl().isEmpty())
        return ViewCommand::Media(ViewCommand::Kind::Gif, post.gifUrl());
    if (type == QLatin1String("video") && !post.youTubeUrl().isEmpty())
        return ViewCommand::Media(ViewCommand::Kind::Video, post.youTubeUrl(), post.imgUrl());
    return std::nullopt;
}
