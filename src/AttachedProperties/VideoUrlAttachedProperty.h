#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MediaElementBase;

// VideoUrl on a media element: resolves the link by its host and plays the stream; a service
// video's sound plays from the element's own sound player, kept in step with the element, and
// the screen stays on while the element plays.
class VideoUrlAttachedProperty : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(VideoUrlAttachedProperty)
    // Markup spells attached names lower-case ("videoUrl"): after a type name an upper-case one
    // would read as another type.
    Q_PROPERTY(QString videoUrl READ VideoUrl WRITE SetVideoUrl NOTIFY VideoUrlChanged)
    // Why the last change found no player for a video-site link (the resolver is missing, failed
    // or took too long), in words; empty otherwise.
    Q_PROPERTY(QString resolverProblem READ ResolverProblem NOTIFY ResolverProblemChanged)
public:
    explicit VideoUrlAttachedProperty(QObject *target);
    ~VideoUrlAttachedProperty() override;
    static VideoUrlAttachedProperty *qmlAttachedProperties(QObject *target);

    static QString GetVideoUrl(QObject *target);
    static void SetVideoUrl(QObject *target, const QString &value);

    QString VideoUrl() const { return m_value; }
    void SetVideoUrl(const QString &value);
    QString ResolverProblem() const { return m_resolverProblem; }

    // Completes when the newest change has been applied (tests).
    bool IsSettled() const { return m_running == 0; }

signals:
    void VideoUrlChanged();
    void ResolverProblemChanged();
    void settled();

private:
    QCoro::Task<> PropertyChanged(QString value, quint64 generation);
    void SetUpElement(MediaElementBase *element, const QUrl &video);
    void MpElement_CurrentStateChanged();
    void MpElement_VolumeChanged();
    void MpElement_SeekCompleted();
    void MpElement_Unloaded();
    void KeepSoundInStep();
    void HoldDisplay(bool hold);
    void SetResolverProblem(const QString &value);

    QPointer<QObject> m_target;
    QString m_value;
    quint64 m_generation = 0;
    int m_running = 0;
    bool m_handlersAttached = false;
    bool m_soundHandlersAttached = false;
    bool m_holdsDisplay = false;
    QString m_resolverProblem;
};
