#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// LoadImgurAlbum on a grid view: fetches the image host's album and fills the record behind the
// grid (a post for the flip-view twin, the tapped link for the full-screen twin) with one entry
// per picture, its title and its count. The flip-view twin turns a one-picture album into a
// picture or GIF post instead.
class LoadImgurAlbumAttachedBase : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString loadImgurAlbum READ LoadImgurAlbum WRITE SetLoadImgurAlbum NOTIFY LoadImgurAlbumChanged)
    // The last load ended in "Error loading album...": the panel offers Retry and the browser.
    Q_PROPERTY(bool failed READ Failed NOTIFY FailedChanged)
public:
    enum class Twin { FlipView, FullScreen };
    LoadImgurAlbumAttachedBase(QObject *target, Twin twin);
    QString LoadImgurAlbum() const { return m_value; }
    void SetLoadImgurAlbum(const QString &value);
    bool IsSettled() const { return m_running == 0; }
    bool Failed() const { return m_failed; }
    // Loads the same album again.
    Q_INVOKABLE void retry();

signals:
    void LoadImgurAlbumChanged();
    void FailedChanged();
    void settled();

private:
    QCoro::Task<> OnPropertyChanged(QString value, quint64 generation);
    void SetFailed(bool failed);

    QPointer<QObject> m_target;
    Twin m_twin;
    QString m_value;
    quint64 m_generation = 0;
    int m_running = 0;
    bool m_failed = false;
};

class LoadImgurAlbumAttachedProperty : public LoadImgurAlbumAttachedBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(LoadImgurAlbumAttachedProperty)
public:
    explicit LoadImgurAlbumAttachedProperty(QObject *target) : LoadImgurAlbumAttachedBase(target, Twin::FlipView) {}
    static LoadImgurAlbumAttachedProperty *qmlAttachedProperties(QObject *target) { return new LoadImgurAlbumAttachedProperty(target); }
    static void SetLoadImgurAlbum(QObject *target, const QString &value);
    using LoadImgurAlbumAttachedBase::SetLoadImgurAlbum;
};

class LoadImgurAlbumFullscreenAttachedProperty : public LoadImgurAlbumAttachedBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached property")
    QML_ATTACHED(LoadImgurAlbumFullscreenAttachedProperty)
public:
    explicit LoadImgurAlbumFullscreenAttachedProperty(QObject *target) : LoadImgurAlbumAttachedBase(target, Twin::FullScreen) {}
    static LoadImgurAlbumFullscreenAttachedProperty *qmlAttachedProperties(QObject *target)
    {
        return new LoadImgurAlbumFullscreenAttachedProperty(target);
    }
    static void SetLoadImgurAlbum(QObject *target, const QString &value);
    using LoadImgurAlbumAttachedBase::SetLoadImgurAlbum;
};
