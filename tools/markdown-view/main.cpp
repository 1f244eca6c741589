// Shows a markdown file in the real control: in a window, or offscreen with --plain or --grab.
#include "markdown/MarkdownTextBlock.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <memory>

// Builds a small QML window around a MarkdownTextBlock, hands it the file's text, and then prints
// its texts and links, saves a picture of it, or runs as a normal window. The link and ready
// handlers are connected before the text is set, so a failure signalled while it is being set ends
// the program with code 1. The import links the static QML plugin in, which the "import
// Brindlecap.Markdown" line in the QML text relies on.
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)

namespace {
// Flushed after each line, so a reader on a pipe sees a tapped link at once while the window stays
// open.
void Print(const QString &line)
{
    const QByteArray out = line.toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    // --plain and --grab need no screen.
    for (int i = 1; i < argc; ++i) {
        // This must happen before QGuiApplication is built, because that is when Qt picks its
        // platform. A platform already set in the environment is kept.
        if ((qstrcmp(argv[i], "--plain") == 0 || qstrcmp(argv[i], "--grab") == 0) &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a markdown file in the markdown control."));
    parser.addHelpOption();
    QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Width of the control in pixels."),
                             QStringLiteral("N"), QStringLiteral("560"));
    QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("dark or light."), QStringLiteral("THEME"),
                             QStringLiteral("dark"));
    QCommandLineOption plain(QStringLiteral("plain"),
                             QStringLiteral("Print each text item's text, then LINK <url> per link, and exit."));
    QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Write a screenshot to F.png and exit."),
                            QStringLiteral("F.png"));
    parser.addOptions({width, theme, plain, grab});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The markdown text."));
    parser.process(app);
    // showHelp ends the process, so the code below can count on exactly one file name.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    QFile file(parser.positionalArguments().constFirst());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "markdown-view: cannot read %s: %s\n", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
        return 1;
    }
    bool widthOk = false;
    const int pixels = parser.value(width).toInt(&widthOk);
    if (!widthOk || pixels < 1 || pixels > 20000) {
        std::fprintf(stderr, "markdown-view: --width takes a number of pixels\n");
        return 2;
    }
    // Any value other than "light" gives the dark theme.
    const bool light = parser.value(theme) == QLatin1String("light");

    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The window is 24 pixels wider than asked, 12 on each side of the control: --width 560 makes
    // a window of 584, and parent.width - 24 is 560 again.
    component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                                     "import Brindlecap.Markdown\n"
                                     "ApplicationWindow {\n"
                                     "    width: %1; height: 800; visible: true\n"
                                     "    Material.theme: %2\n"
                                     "    property alias view: view\n"
                                     "    Flickable {\n"
                                     "        anchors.fill: parent; contentHeight: view.implicitHeight + 24\n"
                                     "        ScrollBar.vertical: ScrollBar {}\n"
                                     "        MarkdownTextBlock { id: view; x: 12; y: 12; width: parent.width - 24 }\n"
                                     "    }\n"
                                     "}\n")
                          .arg(pixels + 24)
                          .arg(light ? QStringLiteral("Material.Light") : QStringLiteral("Material.Dark"))
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/markdown-view.qml")));
    // Declared after the engine, so the window is destroyed before the engine it depends on. The
    // pointer is null if the QML fails to load or its root is not a window.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        std::fprintf(stderr, "markdown-view: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *view = window->property("view").value<Markdown::MarkdownTextBlock *>();
    QObject::connect(view, &Markdown::MarkdownTextBlock::OnMarkdownLinkTapped,
                     [](const QString &link) { Print(QStringLiteral("LINK ") + link); });
    bool failed = false;
    // `failed` is captured by reference, which holds because the event loop also runs inside main.
    // A failure signalled after the check below is still printed but no longer changes the exit
    // code.
    QObject::connect(view, &Markdown::MarkdownTextBlock::OnMarkdownReady, [&failed](bool wasError, const QString &error) {
        if (wasError)
            std::fprintf(stderr, "markdown-view: render failed: %s\n", qPrintable(error));
        failed = wasError;
    });
    view->setMarkdown(QString::fromUtf8(file.readAll()));
    if (failed)
        return 1;

    // Checked before --grab, so with both options given only the text is printed.
    if (parser.isSet(plain)) {
        for (const QString &text : view->TextItemTexts())
            Print(text);
        for (const QString &link : view->ListeningLinks())
            Print(QStringLiteral("LINK ") + link);
        return 0;
    }
    if (parser.isSet(grab)) {
        // The window grows to the full height of the content plus the 12 pixel margins, so the
        // picture is not cut off at the initial 800. The height is rounded up to keep a last
        // partial row.
        window->resize(window->width(), int(std::ceil(view->implicitHeight())) + 24);
        // Lets the pending resize and layout events run before the window is grabbed.
        QCoreApplication::processEvents();
        const QImage image = window->grabWindow();
        if (image.isNull() || !image.save(parser.value(grab))) {
            std::fprintf(stderr, "markdown-view: cannot write %s\n", qPrintable(parser.value(grab)));
            return 1;
        }
        return 0;
    }
    return app.exec();
}
