/*
 * Decides how a post is shown in two steps: ChooseContent tests the post and gives a kind, and
 * ContentPanelName turns that kind into a QML type name.
 */
#include "core/models/ContentChoice.h"

#include "core/models/ViewRecords.h"

ContentTemplate ChooseContent(const SubRedditPost *post)
{
    // The null test must stay first: it keeps LoadContent from being called through a null
    // pointer.
    if (!post || !post->LoadContent())
        return ContentTemplate::Loading;
    // Tested before the kinds, so a filtered NSFW image gives NSFW, not Image; with the filter off
    // it gives Image.
    if (post->filternsfw() && post->nsfw())
        return ContentTemplate::NSFW;
    if (post->isImage())
        return ContentTemplate::Image;
    if (post->isSelfPost())
        return post->selfPostText().isEmpty() ? ContentTemplate::SelfPostNoText : ContentTemplate::SelfPost;
    if (post->isGif())
        return ContentTemplate::Gif;
    if (post->isVideo())
        return ContentTemplate::Video;
    if (post->isLinkedPost())
        return ContentTemplate::LinkedPost;
    if (post->isAlbum())
        return ContentTemplate::Album;
    if (post->isLink())
        return ContentTemplate::WebView;
    // A loaded post that matches no kind also ends here.
    return ContentTemplate::Loading;
}

QString ContentPanelName(ContentTemplate choice)
{
    switch (choice) {
    case ContentTemplate::Loading: return QStringLiteral("LoadingContentPanel");
    case ContentTemplate::Image: return QStringLiteral("ImageContentPanel");
    case ContentTemplate::SelfPost: return QStringLiteral("SelfPostContentPanel");
    case ContentTemplate::SelfPostNoText: return QStringLiteral("SelfPostNoTextContentPanel");
    case ContentTemplate::WebView: return QStringLiteral("WebViewContentPanel");
    case ContentTemplate::Gif: return QStringLiteral("GifContentPanel");
    case ContentTemplate::Video: return QStringLiteral("VideoContentPanel");
    case ContentTemplate::NSFW: return QStringLiteral("NSFWContentPanel");
    case ContentTemplate::LinkedPost: return QStringLiteral("LinkedPostContentPanel");
    // Breaks the enumerator-plus-"ContentPanel" pattern, so names can't be derived from the
    // enumerators.
    case ContentTemplate::Album: return QStringLiteral("ImgurAlbumPanel");
    }
    return QStringLiteral("LoadingContentPanel");
}
