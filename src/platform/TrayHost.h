#pragma once
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace platform {

// Whether the desktop has a tray the app's icon can go into: a StatusNotifier host on the session
// bus (Plasma, GNOME's AppIndicator extension, Xfce, Cinnamon, LXQt...), which Qt speaks itself, or,
// where the app object is a Qt Widgets one, the X11 system tray its widgets fall back to. The tray
// icon is made only then: without either, Qt's tray types print an error for nothing.
class TrayHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ Available NOTIFY AvailableChanged)
public:
    explicit TrayHost(QObject *parent = nullptr);

    bool Available() const { return m_widgets || m_hostRegistered; }

    // An X11 system tray (the XEmbed kind) owns its selection on the display the app would use.
    static bool XEmbedTrayOnDisplay();
    // The app object: a Qt Widgets one, from the module that links them, only where the desktop has
    // an X11 system tray for the widgets' tray icon; else a plain one. Qt Widgets, loaded, cost
    // every start a few megabytes of relocations and code that nothing else uses.
    static std::unique_ptr<QGuiApplication> MakeApplication(int &argc, char **argv);

signals:
    void AvailableChanged();

private slots:
    void Ask();

private:
    void SetHostRegistered(bool registered);

    bool m_widgets = false;
    bool m_hostRegistered = false;
    QDBusServiceWatcher m_watcher;
};

} // namespace platform
