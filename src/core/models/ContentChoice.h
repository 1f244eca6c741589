#pragma once
// Which content panel shows a post at full size: the first rule that holds, in order.
#include <QString>

class SubRedditPost;

enum class ContentTemplate {
    Loading,
    Image,
    SelfPost,
    SelfPostNoText,
    WebView,
    Gif,
    Video,
    NSFW,
    LinkedPost,
    Album,
};

// Null (not a post) and a post not yet to be shown give the loading panel.
ContentTemplate ChooseContent(const SubRedditPost *post);
// The panel's QML type name ("ImageContentPanel", ...).
QString ContentPanelName(ContentTemplate choice);
