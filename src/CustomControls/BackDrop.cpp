/*
 * Keeps blur and tint twice: in the property map and in the effect fields that drawing reads.
 * Until VisualProperties is first read, the setters write the effect fields themselves; afterwards
 * FollowPropertySet copies them from the map. Entering a window starts loading the noise picture,
 * which NoiseChanged announces later.
 */
#include "CustomControls/BackDrop.h"

#include "CustomControls/SurfaceLoader.h"

#include <QQuickWindow>

namespace customcontrols {

BackDrop::BackDrop(QQuickItem *parent) : QQuickItem(parent)
{
    SetBlurAmount(9);
    SetTintColor(QColor(Qt::transparent));
    connect(&m_properties, &QQmlPropertyMap::valueChanged, this, [this] {
        if (m_setUpExpressions)
            FollowPropertySet();
    });
}

double BackDrop::BlurAmount() const
{
    return m_properties.value(QLatin1String(BlurAmountProperty)).toDouble();
}

void BackDrop::SetBlurAmount(double value)
{
    if (!m_setUpExpressions && m_effectBlur != value) {
        m_effectBlur = value;
        emit EffectChanged();
    }
    m_properties.insert(QLatin1String(BlurAmountProperty), value);
    // QQmlPropertyMap does not emit valueChanged for an insert from C++, so the effect has to be
    // updated by hand here.
    if (m_setUpExpressions)
        FollowPropertySet();
    emit BlurAmountChanged();
}

QColor BackDrop::TintColor() const
{
    const QVariant color = m_properties.value(QLatin1String(TintColorProperty));
    return color.isValid() ? color.value<QColor>() : QColor(0, 0, 0, 0);
}

void BackDrop::SetTintColor(const QColor &color)
{
    if (!m_setUpExpressions && m_effectTint != color) {
        m_effectTint = color;
        emit EffectChanged();
    }
    m_properties.insert(QLatin1String(TintColorProperty), color);
    if (m_setUpExpressions)
        FollowPropertySet();
    emit TintColorChanged();
}

QQmlPropertyMap *BackDrop::VisualProperties()
{
    if (!m_setUpExpressions)
        SetUpPropertySetExpressions();
    return &m_properties;
}

void BackDrop::SetUpPropertySetExpressions()
{
    m_setUpExpressions = true;
    FollowPropertySet();
}

void BackDrop::FollowPropertySet()
{
    const double blur = BlurAmount();
    const QColor tint = TintColor();
    // Stops a repeated write of the same values from announcing a change.
    if (blur == m_effectBlur && tint == m_effectTint)
        return;
    m_effectBlur = blur;
    m_effectTint = tint;
    emit EffectChanged();
}

void BackDrop::SetSource(QQuickItem *source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit SourceChanged();
}

void BackDrop::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // The window is null when the item leaves its scene; each entry into a window starts a load.
    if (change == ItemSceneChange && data.window)
        OnLoading();
}

QCoro::Task<> BackDrop::OnLoading()
{
    SurfaceLoader::Initialize(window());
    // The item may be destroyed while the load is awaited, so after the wait no member may be
    // touched before this guard is checked.
    QPointer<BackDrop> self(this);
    QImage noise;
    try {
        noise = co_await SurfaceLoader::LoadFromUri(kNoise);
    } catch (const std::exception &) {
        // Without its noise the glass still blurs, tints and saturates.
        co_return;
    }
    if (!self)
        co_return;
    m_noise = std::move(noise);
    m_noiseLoaded = true;
    emit NoiseChanged();
}

} // namespace customcontrols
