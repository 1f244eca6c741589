#include "Views/ViewSupport.h"

#include "core/app/Navigation.h"
#include "core/models/ListingRecords.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/text/HtmlEntities.h"
#include "platform/Colors.h"

#include <QDateTime>

namespace views {

MainPageViewModel *MainViewModel()
{
    Navigation *navigation = Navigation::Instance();
    return navigation ? qobject_cast<MainPageViewModel *>(navigation->vm.data()) : nullptr;
}

QColor ThemeColor(const QString &key)
{
    auto &resources = platform::AppResources::Instance();
    if (key == QLatin1String("MainColor"))
        return resources.SystemAccentColor();
    if (key == QLatin1String("SubRedditPointerOverItemBackground"))
        return resources.RequestedTheme() == 1 ? QColor(0, 0, 0, 0x33) : QColor(255, 255, 255, 0x33);
    return Qt::transparent;
}

QUrl FallbackAwardIcon()
{
    return QUrl(QStringLiteral("qrc:/Brindlecap/Views/Assets/gold_16.png"));
}

QVariantList AwardItems(const std::shared_ptr<QList<AllAwardsModel>> &awards)
{
    QVariantList items;
    if (!awards)
        return items;
    for (const AllAwardsModel &award : *awards) {
        // Only web addresses are loaded: a file or resource address from a reply must not be read.
        const QUrl url(award.url);
        const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
        items.append(QVariantMap{{QStringLiteral("url"), web ? url : FallbackAwardIcon()},
                                 {QStringLiteral("count"), award.count ? QString::number(*award.count) : QString()}});
    }
    return items;
}

QString Texts::Decode(const QString &text)
{
    return HtmlEntities::Decode(text);
}

QString Texts::Age(double unixSeconds)
{
    const double minutes = (QDateTime::currentSecsSinceEpoch() - unixSeconds) / 60;
    if (minutes < 1)
        return QStringLiteral("just now");
    auto count = [](qint64 n, const char *one, const char *many) {
        return QString::number(n) + QLatin1String(n == 1 ? one : many);
    };
    if (minutes < 60)
        return count(qint64(minutes), " minute ago", " minutes ago");
    if (minutes < 60 * 24)
        return count(qint64(minutes / 60), " hour ago", " hours ago");
    return count(qint64(minutes / 60 / 24), " day ago", " days ago");
}

bool IsInsideControl(QQuickItem *item, QQuickItem *root)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickAbstractButton") || at->inherits("QQuickMenuItem"))
            return true;
        if (at == root)
            break;
    }
    return false;
}

} // namespace views
