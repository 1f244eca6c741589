#pragma once
// The value converters the bindings call: Converters.UnixTimeConverter(post.created_utc). Each looks
// only at its value; failures give the converter's fixed fallback. Visibility results are true for
// Visible, brushes are colours, margins are Thickness values. The clock and the locale can be
// replaced (times are read in UTC).
#include "platform/Singleton.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace converters {

struct Thickness
{
    Q_GADGET
    QML_VALUE_TYPE(thickness)
    Q_PROPERTY(qreal left MEMBER left)
    Q_PROPERTY(qreal top MEMBER top)
    Q_PROPERTY(qreal right MEMBER right)
    Q_PROPERTY(qreal bottom MEMBER bottom)
public:
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    bool operator==(const Thickness &) const = default;
};

class Converters : public QObject, public platform::Singleton<Converters>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The application resource "MainColor": the accent.
    Q_PROPERTY(QColor MainColor READ MainColor WRITE SetMainColor NOTIFY MainColorChanged)
public:
    static inline const QUrl kDefaultSubLogo = QUrl(QStringLiteral("qrc:/assets/defaultsublogo.png"));
    // Comments deeper than this are indented as this deep.
    static constexpr int MaxIndentedCommentDepth = 30;

    QColor MainColor() const;
    void SetMainColor(const QColor &color);
    void SetClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    void SetLocale(const QLocale &locale) { m_locale = locale; }

    Q_INVOKABLE QString ShowHideCommentsConverter(const QVariant &value) const;
    Q_INVOKABLE converters::Thickness MarginConverterForComments(const QVariant &value) const;
    Q_INVOKABLE converters::Thickness TopMarginConverterForComments(const QVariant &value) const;
    Q_INVOKABLE bool FullscreenButtonVisibilityConverter(const QVariant &value) const;
    Q_INVOKABLE QString UnixTimeConverter(const QVariant &value) const;
    Q_INVOKABLE QString UnixTimeConverterYears(const QVariant &value) const;
    Q_INVOKABLE QVariant OPBackgroundConverter(const QVariant &value) const;
    Q_INVOKABLE QVariant OPForegroundConverter(const QVariant &value) const;
    Q_INVOKABLE bool BooleanToVisibilityConverter(const QVariant &value) const;
    Q_INVOKABLE bool BooleanToVisibilityInverter(const QVariant &value) const;
    Q_INVOKABLE QVariant AddCommasToNumbersConverter(const QVariant &value) const;
    Q_INVOKABLE bool TopMenuButtonVisibilityConverter(const QVariant &value) const;
    Q_INVOKABLE bool BottomMenuButtonVisibilityConverter(const QVariant &value) const;
    Q_INVOKABLE QVariant TextDecodeConverter(const QVariant &value) const;
    Q_INVOKABLE QString HtmlDecoderConverter(const QVariant &value) const;
    Q_INVOKABLE bool SubscribeButtonEnabledConverter(const QVariant &value) const;
    Q_INVOKABLE double HeaderOpacityConverter(const QVariant &value) const;
    Q_INVOKABLE QVariant StringToUriConverter(const QVariant &value) const;
    // A picture address from a reply, or an empty one when the views may not load it.
    Q_INVOKABLE QUrl PictureSourceConverter(const QVariant &value) const;
    // No converter converts back: a script error "not implemented".
    Q_INVOKABLE QVariant ConvertBack(const QString &converter, const QVariant &value) const;

signals:
    void MainColorChanged();

private:
    friend class platform::Singleton<Converters>;
    Converters() = default;
    // Whole seconds since `value` (seconds since 1970 UTC); false when the value does not parse.
    bool Elapsed(const QVariant &value, double *seconds, double *parsed) const;

    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    QLocale m_locale;
    std::optional<QColor> m_mainColor;
};

} // namespace converters
