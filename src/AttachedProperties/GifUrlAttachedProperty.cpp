/*
 * Resolves a GIF address set on a media element to a video and makes that the element's source.
 * Each changed value gets a new generation number and its own coroutine run, which after either
 * wait gives up if the attached object or the element is gone, or if a newer value has arrived.
 */
#include "AttachedProperties/GifUrlAttachedProperty.h"

#include "CustomControls/MediaElement.h"
#include "platform/Dispatcher.h"
#include "platform/QmlAttached.h"

#include <QScopeGuard>
#include <QtQml/qqml.h>

GifUrlAttachedBase::GifUrlAttachedBase(QObject *target, media::GifTwin twin) : QObject(target), m_target(target), m_twin(twin) {}

void GifUrlAttachedBase::SetGifUrl(const QString &value)
{
    // QString treats null and empty as equal, so the second test is what makes going from null to
    // "" count as a change.
    const bool changed = value != m_value || value.isNull() != m_value.isNull();
    m_value = value;
    if (!changed)
        return;
    emit GifUrlChanged();
    OnPropertyChanged(value, ++m_generation);
}

QCoro::Task<> GifUrlAttachedBase::OnPropertyChanged(QString value, quint64 generation)
{
    auto *element = qobject_cast<MediaElementBase *>(m_target.data());
    if (!element)
        co_return;
    if (m_twin == media::GifTwin::AutoPlay) {
        // Set at every change, also when the link later finds nothing.
        element->SetAutoPlay(true);
        element->SetAreTransportControlsEnabled(true);
        element->SetIsLooping(true);
    }
    // A null value leaves the element's current source alone, while an empty string still goes to
    // the resolver.
    if (value.isNull())
        co_return;
    QPointer<GifUrlAttachedBase> self(this);
    QPointer<MediaElementBase> guard(element);
    ++m_running;
    // Runs on every exit from here on. Lookups can overlap: with two running, the first to end
    // lowers the count to 1 and stays silent, and the second emits settled.
    auto settle = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->settled();
    });
    const std::optional<QUrl> video = co_await media::ResolveGif(value, m_twin);
    // If a second value arrives during the wait, this run holds 1 while m_generation is 2, so its
    // late result is dropped.
    if (!self || !guard || generation != m_generation || !video)
        co_return;
    co_await platform::Dispatcher::YieldLowPriority();
    if (!self || !guard || generation != m_generation)
        co_return;
    // This twin is configured only once a video is found, so a failed lookup leaves the element's
    // settings untouched.
    if (m_twin == media::GifTwin::NoAutoPlay) {
        element->SetAreTransportControlsEnabled(true);
        element->SetAutoPlay(false);
        element->SetIsLooping(true);
    }
    element->SetSource(*video);
}

using platform::AttachedOf;

QString GifUrlAttachedProperty::GetGifUrl(QObject *target)
{
    auto *attached = AttachedOf<GifUrlAttachedProperty>(target, false);
    return attached ? attached->GifUrl() : QString();
}

void GifUrlAttachedProperty::SetGifUrl(QObject *target, const QString &value)
{
    if (auto *attached = AttachedOf<GifUrlAttachedProperty>(target, true))
        attached->SetGifUrl(value);
}

QString GifUrlAttachedPropertyNoAutoPlay::GetGifUrl(QObject *target)
{
    auto *attached = AttachedOf<GifUrlAttachedPropertyNoAutoPlay>(target, false);
    return attached ? attached->GifUrl() : QString();
}

void GifUrlAttachedPropertyNoAutoPlay::SetGifUrl(QObject *target, const QString &value)
{
    if (auto *attached = AttachedOf<GifUrlAttachedPropertyNoAutoPlay>(target, true))
        attached->SetGifUrl(value);
}
