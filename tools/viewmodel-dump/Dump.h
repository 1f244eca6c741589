#pragma once
// The headless run the subcommands share: settings in a temporary home, the service hosts, an
// optional in-memory account, dialogs answered and kept, stand-in pages in a real navigation
// frame, and the JSON-lines printer.
#include <QCoroTask>
#include <QJsonObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class MainPageViewModel;
class Navigation;
class ObservableCollectionBase;
namespace platform {
class Frame;
}

namespace vmdump {

struct Options {
    QString host;                   // scheme and host of every service host and the web domain
    std::optional<QString> account; // signed in under this name, in memory
    QString answer = QStringLiteral("No"); // for every yes/no question
};

// Each record as one line: "type" (its class without namespace), then its properties by name;
// `list` names where it came from when there are several.
QJsonObject RecordObject(const QObject *record, int depth = 0);
void PrintRecord(const QObject *record, const QString &list = {});
// Every row of a list, each as a record line.
void PrintList(const ObservableCollectionBase *rows, const QString &list = {});
void PrintLine(const QJsonObject &line);

class Run
{
public:
    explicit Run(const Options &options);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Waits for the view model's start-up; false when it did not end in time.
    bool Start();
    // Ends once no request has been in flight and no load flag set for a short while (at most 60 s).
    QCoro::Task<> LoadsEnded();
    MainPageViewModel &ViewModel() { return *m_vm; }
    platform::Frame &Frame() { return *m_frame; }
    // The dialogs seen, the links the desktop would have opened ({"type":"launch","uri":…}), then the
    // view model's bool and text properties: the last lines.
    void PrintTail() const;

private:
    bool Busy() const;
    QStringList m_dialogs;
    QStringList m_launched; // links for the desktop's programs, kept instead

    std::unique_ptr<QQmlEngine> m_engine;
    platform::Frame *m_frame = nullptr;
    std::unique_ptr<MainPageViewModel> m_vm;
    std::unique_ptr<Navigation> m_navigation;
    QMetaObject::Connection m_dialogConnection;
};

} // namespace vmdump
