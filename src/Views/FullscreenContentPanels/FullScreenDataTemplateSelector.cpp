/*
 * Picks a panel in two lookups: the record's link kind gives a type name through a fixed table,
 * and the type name gives a markup address through the registered page types. Each lookup falls
 * back to the blank panel, so a caller can chain the two without checking the name in between.
 */
#include "Views/FullscreenContentPanels/FullScreenDataTemplateSelector.h"

#include "core/models/ViewRecords.h"
#include "platform/Frame.h"

const QHash<QString, QString> &FullScreenDataTemplateSelector::KindTable()
{
    // Built on the first call and then shared. Keys match case-sensitively, so "Image" misses the
    // table and ends as "BlankPanel".
    static const QHash<QString, QString> table{
        {QStringLiteral("image"), QStringLiteral("ImagePanel")},
        {QStringLiteral("gif"), QStringLiteral("GifPanel")},
        {QStringLiteral("video"), QStringLiteral("VideoPanel")},
        {QStringLiteral("link"), QStringLiteral("WebViewPanel")},
        {QStringLiteral(""), QStringLiteral("BlankPanel")},
        {QStringLiteral("selftextpost"), QStringLiteral("NewPostSelfTextPanel")},
        {QStringLiteral("linkpost"), QStringLiteral("NewLinkPostPanel")},
        {QStringLiteral("commentpost"), QStringLiteral("NewCommentPanel")},
        {QStringLiteral("accountlogin"), QStringLiteral("AccountLoginPanel")},
        {QStringLiteral("getsetflair"), QStringLiteral("FlairPanel")},
        {QStringLiteral("editpost"), QStringLiteral("EditPostPanel")},
        {QStringLiteral("editcomment"), QStringLiteral("EditCommentPanel")},
        {QStringLiteral("showupdatenotes"), QStringLiteral("UpdateNotesPanel")},
        {QStringLiteral("album"), QStringLiteral("ImgurAlbumPanelFullScreen")},
    };
    return table;
}

QString FullScreenDataTemplateSelector::SelectTemplateCore(QObject *item)
{
    // The cast gives null for a null item as well as for another type.
    const auto *link = qobject_cast<TappedLink *>(item);
    if (!link)
        return QStringLiteral("BlankPanel");
    return KindTable().value(link->LinkType(), QStringLiteral("BlankPanel"));
}

QUrl FullScreenDataTemplateSelector::TemplateUrl(const QString &typeName)
{
    const QHash<QString, QUrl> types = platform::Frame::RegisteredPageTypes();
    return types.value(typeName, types.value(QStringLiteral("BlankPanel")));
}
