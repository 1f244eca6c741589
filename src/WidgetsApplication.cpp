// The app object as a Qt Widgets one, in a module of its own: loaded only where the desktop's X11
// system tray needs the widgets' tray icon.
#include <QApplication>

extern "C" Q_DECL_EXPORT QGuiApplication *brindlecap_widgets_application(int *argc, char **argv)
{
    return new QApplication(*argc, argv);
}
