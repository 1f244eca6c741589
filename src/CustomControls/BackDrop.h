#pragma once
// Frosted glass: BackDrop.qml paints over its own area what lies behind it (the `source` item),
// blurred by blurAmount, soft-lit with tintColor, saturated and overlaid with noise. Reading
// VisualProperties switches it for good to following that property set ("BlurAmount",
// "TintColor"), which animations may then drive.
#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace customcontrols {

class BackDrop : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BackDropBase)
    Q_PROPERTY(double blurAmount READ BlurAmount WRITE SetBlurAmount NOTIFY BlurAmountChanged)
    Q_PROPERTY(QColor tintColor READ TintColor WRITE SetTintColor NOTIFY TintColorChanged)
    Q_PROPERTY(QQmlPropertyMap *VisualProperties READ VisualProperties CONSTANT)
    // The content behind, which the backdrop samples.
    Q_PROPERTY(QQuickItem *source READ Source WRITE SetSource NOTIFY SourceChanged)
    // What the effect draws with: the values, or the property set's once it is followed.
    Q_PROPERTY(double effectBlurAmount READ EffectBlurAmount NOTIFY EffectChanged)
    Q_PROPERTY(QColor effectTintColor READ EffectTintColor NOTIFY EffectChanged)
    // The noise picture once it has loaded; empty before or when it failed.
    Q_PROPERTY(QUrl noiseSource READ NoiseSource NOTIFY NoiseChanged)
public:
    static constexpr const char *BlurAmountProperty = "BlurAmount";
    static constexpr const char *TintColorProperty = "TintColor";
    static inline const QUrl kNoise = QUrl(QStringLiteral("qrc:/assets/Noise.jpg"));

    explicit BackDrop(QQuickItem *parent = nullptr);

    double BlurAmount() const;
    void SetBlurAmount(double value);
    QColor TintColor() const;
    void SetTintColor(const QColor &color);
    QQmlPropertyMap *VisualProperties();
    bool FollowsVisualProperties() const { return m_setUpExpressions; }
    QQuickItem *Source() const { return m_source; }
    void SetSource(QQuickItem *source);
    double EffectBlurAmount() const { return m_effectBlur; }
    QColor EffectTintColor() const { return m_effectTint; }
    QUrl NoiseSource() const { return m_noiseLoaded ? kNoise : QUrl(); }
    const QImage &NoiseSurface() const { return m_noise; }

signals:
    void BlurAmountChanged();
    void TintColorChanged();
    void SourceChanged();
    void EffectChanged();
    void NoiseChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void SetUpPropertySetExpressions();
    void FollowPropertySet();
    QCoro::Task<> OnLoading();

    QQmlPropertyMap m_properties;
    bool m_setUpExpressions = false;
    double m_effectBlur = 0;
    QColor m_effectTint;
    QPointer<QQuickItem> m_source;
    QImage m_noise;
    bool m_noiseLoaded = false;
};

} // namespace customcontrols
