#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the GIF, video, web and album panels do besides showing: saving, opening elsewhere.
class MediaPanelActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The GIF panels: no question, a message only when saved.
    Q_INVOKABLE static void SaveGif(const QString &playing);
    // The video panels: asks first (the inline panel's question ends with a blank).
    Q_INVOKABLE static void SaveVideo(const QString &playing, bool inlinePanel);
    // Pictures of an album.
    Q_INVOKABLE static void SavePicture(const QString &url);
    // The launcher; "Error launching browser." when it refuses.
    Q_INVOKABLE static void OpenInBrowser(const QString &url);

    // The album panels, over a post or a tapped link: selecting an item (which loads its
    // picture), the grid's tap that opens the flip view, the back button that closes it.
    Q_INVOKABLE static void AlbumSelect(QObject *record, int index);
    Q_INVOKABLE static void AlbumGridTapped(QObject *record);
    Q_INVOKABLE static void AlbumBackTapped(QObject *record);
    Q_INVOKABLE static int AlbumSelectedIndex(QObject *record);

    static QCoro::Task<> SaveVideoAsync(QString playing, bool inlinePanel);
};
