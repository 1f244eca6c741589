/*
 * Turns the raw values of bindings into what the views show: texts, margins, colours, visibility
 * and addresses. Counts and depths pass through DepthOf, and both age texts start from Elapsed,
 * which reads the replaceable clock. The two OP converters share the accent that MainColor
 * resolves. A value of the wrong type gets a fixed answer rather than an error; only ConvertBack
 * raises one in the script engine.
 */
#include "Converters/Converters.h"

#include "core/models/SubredditRecords.h"
#include "core/session/ServiceHosts.h"
#include "core/text/HtmlEntities.h"
#include "platform/Colors.h"

#include <algorithm>
#include <QJSEngine>
#include <cmath>
#include <limits>

namespace converters {
namespace {

// A 32-bit integer: markup's numbers arrive as doubles, so a whole one in range counts too.
std::optional<int> DepthOf(const QVariant &value)
{
    // Looks at the stored type, not at what could be converted, so the text "3", a bool and a
    // 64-bit integer all give no number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The range is tested before the cast, since casting an out-of-range double to int is
        // undefined. NaN fails the first comparison and infinity the range: 2.0 gives 2, 2.5 gives
        // nothing.
        if (std::trunc(number) == number && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool IsText(const QVariant &value) { return value.typeId() == QMetaType::QString; }
bool IsBool(const QVariant &value) { return value.typeId() == QMetaType::Bool; }

} // namespace

QColor Converters::MainColor() const
{
    // The system accent is asked for on each read until a colour has been set. From then on the
    // set colour wins, even an invalid one.
    return m_mainColor ? *m_mainColor : platform::AppResources::Instance().SystemAccentColor();
}

void Converters::SetMainColor(const QColor &color)
{
    m_mainColor = color;
    emit MainColorChanged();
}

QString Converters::ShowHideCommentsConverter(const QVariant &value) const
{
    return IsBool(value) && value.toBool() ? QStringLiteral("collapse") : QStringLiteral("show");
}

Thickness Converters::MarginConverterForComments(const QVariant &value) const
{
    // Ten units on the left for each level: depth 3 gives 30, and depth 45 gives the same 300 as
    // depth 30.
    const std::optional<int> depth = DepthOf(value);
    // Replies past the cap are shown at it: 300 levels would push the text off any window.
    return depth ? Thickness{std::min(*depth, MaxIndentedCommentDepth) * 10.0, 0, 0, 0} : Thickness{};
}

Thickness Converters::TopMarginConverterForComments(const QVariant &value) const
{
    // A missing depth must not pass for 0, which alone gets the gap above.
    const std::optional<int> depth = DepthOf(value);
    return depth && *depth == 0 ? Thickness{0, 4, 0, 0} : Thickness{};
}

bool Converters::FullscreenButtonVisibilityConverter(const QVariant &value) const
{
    if (!IsText(value))
        return true;
    // Animations and videos open full screen too; text posts and albums have no one thing to open.
    static const QStringList hidden{QStringLiteral("self"), QStringLiteral("album")};
    return !hidden.contains(value.toString());
}

bool Converters::Elapsed(const QVariant &value, double *seconds, double *parsed) const
{
    // Goes through text, so a number and its written form both parse, while an empty value does
    // not. The out parameters are written only on success.
    bool ok = false;
    const double since = value.toString().toDouble(&ok);
    // Past some thousand years either way a count of days or tenths of years would overflow.
    if (!ok || !std::isfinite(since) || std::abs(since) > 1e11)
        return false;
    // The clock's milliseconds stay as a fraction, and a time ahead of the clock gives negative
    // seconds.
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    *parsed = since;
    *seconds = double(epoch.msecsTo(m_now().toUTC())) / 1000.0 - since;
    return true;
}

QString Converters::UnixTimeConverter(const QVariant &value) const
{
    double seconds = 0;
    double since = 0;
    if (!Elapsed(value, &seconds, &since))
        return QStringLiteral("...");
    // Zero would otherwise read as an age counted from 1970.
    if (since == 0)
        return QStringLiteral("just now");
    const auto plural = [](qint64 n, const char *one, const char *many) {
        return n == 1 ? QString::fromLatin1(one) : QString::number(n) + QString::fromLatin1(many);
    };
    // Only full units count: 7199 seconds are 1 hour, 90000 are 1 day. A future time gives counts
    // of zero or less, so it falls through to the last return.
    const qint64 days = qint64(std::trunc(seconds / 86400));
    const qint64 hours = qint64(std::trunc(seconds / 3600));
    const qint64 minutes = qint64(std::trunc(seconds / 60));
    if (days >= 1)
        return plural(days, "1 day ago", " days ago");
    if (hours >= 1)
        return plural(hours, "1 hour ago", " hours ago");
    if (minutes >= 1)
        return plural(minutes, "1 minute ago", " minutes ago");
    return QStringLiteral("just now");
}

QString Converters::UnixTimeConverterYears(const QVariant &value) const
{
    double seconds = 0;
    double since = 0;
    if (!Elapsed(value, &seconds, &since))
        return QStringLiteral("...");
    const qint64 days = qint64(std::trunc(seconds / 86400));
    // Also takes in the first day and times in the future, so no zero or negative age is shown.
    if (days <= 1)
        return QStringLiteral("1 day old");
    if (days < 365)
        return QString::number(days) + QStringLiteral(" days old");
    // Exact multiples of 365 lose the decimal: 730 days give "2 years old", but 366 days give "1.0
    // years old".
    if (days % 365 == 0) {
        const qint64 years = days / 365;
        return years == 1 ? QStringLiteral("1 year old") : QString::number(years) + QStringLiteral(" years old");
    }
    // Tenths of a year, rounded; a half cannot occur for whole days over 365.
    const qint64 tenths = (days * 10 * 2 + 365) / (365 * 2);
    // For 400 days the sum is (8000 + 365) / 730 = 11 tenths, shown as 1.1 with the locale's own
    // decimal mark.
    QLocale locale = m_locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(tenths) / 10.0, 'f', 1) + QStringLiteral(" years old");
}

QVariant Converters::OPBackgroundConverter(const QVariant &value) const
{
    if (!IsBool(value))
        return QColor(Qt::red);
    if (!value.toBool())
        return QColor(Qt::transparent);
    const QColor main = MainColor();
    // An invalid accent becomes an empty value, not an invalid colour.
    return main.isValid() ? QVariant(main) : QVariant();
}

QVariant Converters::OPForegroundConverter(const QVariant &value) const
{
    // Mirrors OPBackgroundConverter: true gives white on the accent, false the accent on a
    // transparent ground.
    if (!IsBool(value))
        return QColor(Qt::red);
    if (value.toBool())
        return QColor(Qt::white);
    const QColor main = MainColor();
    return main.isValid() ? QVariant(main) : QVariant();
}

bool Converters::BooleanToVisibilityConverter(const QVariant &value) const
{
    if (IsBool(value))
        return value.toBool();
    // Any other value counts by being present, so the number 0 gives true.
    return value.isValid() && !value.isNull();
}

bool Converters::BooleanToVisibilityInverter(const QVariant &value) const
{
    // Not the exact opposite of BooleanToVisibilityConverter: a present value that is not a bool
    // gives true in both.
    return IsBool(value) ? !value.toBool() : true;
}

QVariant Converters::AddCommasToNumbersConverter(const QVariant &value) const
{
    const std::optional<int> number = DepthOf(value);
    if (!number)
        return {};
    QLocale locale = m_locale;
    // Switches grouping on whatever options the set locale carries, on a copy so that m_locale
    // stays as it was. An English locale writes 1234567 as 1,234,567.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(*number);
}

bool Converters::TopMenuButtonVisibilityConverter(const QVariant &value) const
{
    return !(IsText(value) && value.toString() == QLatin1String("Bottom"));
}

bool Converters::BottomMenuButtonVisibilityConverter(const QVariant &value) const
{
    // The exact negation of the top button's test, so one and only one of the two shows for any
    // value.
    return IsText(value) && value.toString() == QLatin1String("Bottom");
}

QVariant Converters::TextDecodeConverter(const QVariant &value) const
{
    if (!IsText(value))
        return {};
    return HtmlEntities::Decode(value.toString());
}

QString Converters::HtmlDecoderConverter(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    // Unlike TextDecodeConverter, a value that is not text is turned into text first.
    return HtmlEntities::Decode(value.toString());
}

bool Converters::SubscribeButtonEnabledConverter(const QVariant &value) const
{
    // A value that holds no object gives null here, and qobject_cast passes null on to the check
    // below.
    const auto *about = qobject_cast<const SideBar::Data *>(value.value<QObject *>());
    if (!about)
        return false;
    static const QStringList fixed{QStringLiteral("frontpage"), QStringLiteral("all"), QStringLiteral("saved")};
    return !fixed.contains(about->display_name());
}

double Converters::HeaderOpacityConverter(const QVariant &value) const
{
    if (!IsBool(value))
        return 0;
    return value.toBool() ? 0.5 : 1.0;
}

QVariant Converters::StringToUriConverter(const QVariant &value) const
{
    if (!IsText(value) || value.toString().isEmpty())
        return kDefaultSubLogo;
    // Missing text has already become the default logo; malformed text or an address without a
    // scheme gives an empty value instead.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return {};
    // Only the web's own icons are fetched; any other scheme shows the default logo.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return kDefaultSubLogo;
    return url;
}

QUrl Converters::PictureSourceConverter(const QVariant &value) const
{
    if (!IsText(value) && value.typeId() != QMetaType::QUrl)
        return {};
    // A QUrl is parsed again from its text, so both accepted types meet the same strict parse and
    // the same host check.
    const QUrl url(value.toString(), QUrl::StrictMode);
    return ServiceHosts::IsPictureSource(url) ? url : QUrl();
}

QVariant Converters::ConvertBack(const QString &converter, const QVariant &) const
{
    // Without an engine behind this object there is nowhere to throw, and the caller just gets the
    // empty value.
    if (QJSEngine *engine = qjsEngine(this))
        engine->throwError(QStringLiteral("%1.ConvertBack is not implemented").arg(converter));
    return {};
}

} // namespace converters
