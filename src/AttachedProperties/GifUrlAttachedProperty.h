/*
 * Declares the gifUrl attached property in two variants that share one base and differ in the twin
 * value they hand to it. The base holds the current text, the number of its latest change and a
 * count of lookups under way.
 */
#pragma once
#include "AttachedProperties/MediaLinks.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// GifUrl on a media element: an animated picture played as a looping video. The twins differ in
// when the element is configured and in which tokens of the transcoder they read first.
class GifUrlAttachedBase : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString gifUrl READ GifUrl WRITE SetGifUrl NOTIFY GifUrlChanged)
public:
    GifUrlAttachedBase(QObject *target, media::GifTwin twin);
    QString GifUrl() const { return m_value; }
    void SetGifUrl(const QString &value);
    // Also true after a null value or on a target that is no media element: those return before
    // the count is raised and emit no settled, so test this before waiting for the signal.
    bool IsSettled() const { return m_running == 0; }

signals:
    void GifUrlChanged();
    void settled();

private:
    // The text is taken by value because the coroutine outlives the setter's reference argument.
    QCoro::Task<> OnPropertyChanged(QString value, quint64 generation);

    QPointer<QObject> m_target;
    media::GifTwin m_twin;
    QString m_value;
    quint64 m_generation = 0;
    int m_running = 0;
};

class GifUrlAttachedProperty : public GifUrlAttachedBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(GifUrlAttachedProperty)
public:
    explicit GifUrlAttachedProperty(QObject *target) : GifUrlAttachedBase(target, media::GifTwin::AutoPlay) {}
    static GifUrlAttachedProperty *qmlAttachedProperties(QObject *target) { return new GifUrlAttachedProperty(target); }
    static QString GetGifUrl(QObject *target);
    // This static overload hides the base's setter of the same name, so the using line brings the
    // one-argument form back.
    static void SetGifUrl(QObject *target, const QString &value);
    using GifUrlAttachedBase::SetGifUrl;
};

class GifUrlAttachedPropertyNoAutoPlay : public GifUrlAttachedBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(GifUrlAttachedPropertyNoAutoPlay)
public:
    explicit GifUrlAttachedPropertyNoAutoPlay(QObject *target) : GifUrlAttachedBase(target, media::GifTwin::NoAutoPlay) {}
    static GifUrlAttachedPropertyNoAutoPlay *qmlAttachedProperties(QObject *target)
    {
        return new GifUrlAttachedPropertyNoAutoPlay(target);
    }
    static QString GetGifUrl(QObject *target);
    static void SetGifUrl(QObject *target, const QString &value);
    using GifUrlAttachedBase::SetGifUrl;
};
