#include "Views/Placeholders/PlaceholderPages.h"

#include "platform/Frame.h"

void RegisterPlaceholderPages()
{
    const QString base = QStringLiteral("qrc:/Brindlecap/Views/Placeholders/");
    const QList<QPair<QString, QString>> pages = {
        {QStringLiteral("PostListView"), QStringLiteral("PostListView.qml")},
        {QStringLiteral("FlipviewMainView"), QStringLiteral("FlipviewMainView.qml")},
        {QStringLiteral("MessagingView"), QStringLiteral("MessagingView.qml")},
        {QStringLiteral("ProfileView"), QStringLiteral("ProfileView.qml")},
        {QStringLiteral("ProfilePage.ProfileSinglePostView"), QStringLiteral("ProfileSinglePostView.qml")},
        {QStringLiteral("SettingsView"), QStringLiteral("SettingsView.qml")},
    };
    for (const auto &[type, file] : pages)
        if (!platform::Frame::IsPageTypeRegistered(type))
            platform::Frame::RegisterPageType(type, QUrl(base + file));
}
