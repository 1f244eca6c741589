/*
 * Runs the app's main view model without a window and prints what it holds as JSON lines. Building
 * a Run redirects the service hosts, answers dialogs and catches launched links before the view
 * model exists; after that Start pumps events until start-up has ended. Subcommands then trigger
 * loads, wait in LoadsEnded and print records, which are read through Qt's property system, so new
 * properties appear without changes here. PrintTail comes last, since it reports the dialogs and
 * links gathered over the whole run.
 */
#include "Dump.h"

#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/models/ObservableCollection.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceNetwork.h"
#include "core/session/Session.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/ApplicationData.h"
#include "platform/BackgroundScheduler.h"
#include "platform/DeviceInfo.h"
#include "platform/DialogHost.h"
#include "platform/Frame.h"
#include "platform/Launcher.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QTimer>
#include <QUrl>
#include <cstdio>

using namespace std::chrono_literals;

namespace vmdump {
namespace {
// Cuts at the last colon, so "a::B" becomes "B". Without a colon lastIndexOf gives -1, and the
// whole name is kept.
QString TypeName(const QMetaObject *meta)
{
    const QString name = QString::fromLatin1(meta->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The order of the checks matters: enums become their key names before they could be taken for
// numbers, and object pointers are handled before the general conversion, which has no JSON form
// for them.
QJsonValue ValueOf(const QMetaProperty &property, const QVariant &value, int depth)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *object = value.value<QObject *>();
        if (!object)
            return QJsonValue::Null;
        // Lists are shown by their row count alone, which keeps a record's line short; PrintList
        // is the way to see the rows.
        if (const auto *rows = qobject_cast<const ObservableCollectionBase *>(object))
            return QJsonObject{{"type", "ObservableCollection"}, {"count", rows->rowCount()}};
        // One level of nested records; deeper ones only by type.
        return depth < 1 ? QJsonValue(RecordObject(object, depth + 1)) : QJsonObject{{"type", TypeName(object->metaObject())}};
    }
    // Converted to UTC so that the output does not depend on the time zone of the machine.
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return value.toDateTime().toUTC().toString(Qt::ISODate);
    const QJsonValue json = QJsonValue::fromVariant(value);
    // A type with no JSON counterpart falls back to its text form instead of showing as null.
    return json.isNull() ? QJsonValue(value.toString()) : json;
}

// The timer lives in the coroutine's frame and so survives the suspension. Starting it before the
// wait loses nothing, as it can only fire once control is back in the event loop.
QCoro::Task<> Sleep(std::chrono::milliseconds ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}
} // namespace

QJsonObject RecordObject(const QObject *record, int depth)
{
    // Together with ValueOf this recurses with a rising depth: the record at depth 0 shows a
    // nested object in full at depth 1, and anything nested in that only as its type. The limit
    // also ends cycles between objects that point at each other.
    QJsonObject object{{"type", TypeName(record->metaObject())}};
    const QMetaObject *meta = record->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        // objectName belongs to every QObject and says nothing about the record. A property called
        // "type" would overwrite the class name set above.
        if (name == u"objectName" || name == u"type")
            continue;
        object.insert(name, ValueOf(property, property.read(record), depth));
    }
    return object;
}

// QJsonObject sorts its keys, so the leading ones are taken out, written as one-member objects and
// stripped of their braces. For type "dialog" and text "Hi" the text grows from { to
// {"type":"dialog", and then to {"type":"dialog","text":"Hi"}.
void PrintLine(const QJsonObject &line)
{
    // "type" then "list" lead; the rest follow by name.
    QByteArray text = "{";
    QJsonObject rest = line;
    for (const char *lead : {"type", "list"}) {
        if (!rest.contains(QLatin1String(lead)))
            continue;
        const QByteArray one = QJsonDocument(QJsonObject{{lead, rest.take(QLatin1String(lead))}}).toJson(QJsonDocument::Compact);
        text += one.mid(1, one.size() - 2) + ',';
    }
    const QByteArray others = QJsonDocument(rest).toJson(QJsonDocument::Compact);
    text += others.mid(1);
    // With nothing left over, the text ends in a comma and a brace; both are cut and the brace is
    // put back.
    if (rest.isEmpty())
        text = text.chopped(2) + '}';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
}

// A null record prints nothing, so callers can pass an optional selection without testing it.
void PrintRecord(const QObject *record, const QString &list)
{
    if (!record)
        return;
    QJsonObject line = RecordObject(record);
    if (!list.isEmpty())
        line.insert("list", list);
    PrintLine(line);
}

void PrintList(const ObservableCollectionBase *rows, const QString &list)
{
    if (!rows)
        return;
    // A row that yields no object becomes a null pointer, which PrintRecord skips.
    for (int i = 0; i < rows->rowCount(); ++i)
        PrintRecord(rows->data(rows->index(i), Qt::UserRole).value<QObject *>(), list);
}

// The order is part of the set-up: hosts, session and the hooks for links, background tasks and
// dialogs must be in place before the view model is made, or its start-up could run with the real
// ones.
Run::Run(const Options &options)
{
    auto &local = platform::ApplicationData::LocalSettings();
    local.Insert(ServiceHosts::PublicWebHostKey, options.host);
    local.Insert(ServiceHosts::OAuthApiHostKey, options.host);
    local.Insert(ServiceHosts::ImageHostKey, options.host);
    // The other settings take the full address, but this one takes the host name alone, without
    // scheme or port.
    local.Insert(ServiceHosts::WebDomainKey, QUrl(options.host).host());
    Session::BaseUrl = options.host;
    Session::AccountName = options.account;
    if (options.account) {
        // Any token does for a stand-in service; nothing is stored.
        Session::AccessToken = QStringLiteral("viewmodel-dump");
        Session::RefreshToken = QStringLiteral("viewmodel-dump");
        platform::ApplicationData::RoamingSettings().Insert(QStringLiteral("AccountName"), *options.account);
    }
    App::SetShowUpdateNotes(false);
    platform::SetClipboardText(QString());
    // A mail link is printed, not handed to the user's mail program.
    platform::Launcher::SetHandler([this](const QUrl &uri) {
        m_launched << uri.toString();
        return true;
    });
    // The start-up registers the background tasks: never with the user's own service manager.
    platform::BackgroundScheduler::SetSystemctlRunner([](QStringList) -> QCoro::Task<std::optional<int>> { co_return std::nullopt; });

    auto &host = platform::DialogHost::Instance();
    // Only "yes", in any letter case, picks the first command of a dialog; every other answer
    // picks the second.
    const bool yes = options.answer.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    m_dialogConnection = QObject::connect(&host, &platform::DialogHost::Shown, &host,
                                          [this, yes](int id, const QString &, const QString &content, const QStringList &commands) {
                                              m_dialogs << content;
                                              auto &h = platform::DialogHost::Instance();
                                              // A dialog without commands has nothing to answer
                                              // and is closed instead.
                                              if (commands.isEmpty())
                                                  h.Dismiss(id);
                                              else
                                                  h.Answer(id, yes ? 0 : 1);
                                          });

    RegisterPlaceholderPages();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_frame = new platform::Frame;
    QQmlEngine::setContextForObject(m_frame, m_engine->rootContext());
    m_frame->Navigate(QStringLiteral("PostListView"));
    m_vm = std::make_unique<MainPageViewModel>();
    m_navigation = std::make_unique<Navigation>(m_frame, m_vm.get());
}

// The dialog and link handlers capture this, so they are detached first. The navigation holds
// plain pointers to the frame and the view model and has to go before both, and the frame uses the
// engine's root context, so the engine goes last.
Run::~Run()
{
    QObject::disconnect(m_dialogConnection);
    platform::Launcher::SetHandler({});
    m_navigation.reset();
    m_vm.reset();
    delete m_frame;
    m_engine.reset();
}

// Pumps the event loop by hand for up to 30 seconds, because start-up advances only through
// events. The flag is read again at the end, so a start-up that finishes in the last pass still
// counts.
bool Run::Start()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_vm->StartUpFinished() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return m_vm->StartUpFinished();
}

// Finds load flags by name: any bool property of the view model containing "Loading", with that
// capital, is waited for. A new flag named that way is covered at once, and one named otherwise is
// missed.
bool Run::Busy() const
{
    if (service::RequestsInFlight() > 0)
        return true;
    const QMetaObject *meta = m_vm->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.metaType() == QMetaType::fromType<bool>() && QByteArray(property.name()).contains("Loading")
            && property.read(m_vm.get()).toBool())
            return true;
    }
    // The comment flag sits on the posts, not on the view model, so the search above cannot see
    // it.
    for (const auto &post : {m_vm->SelectedPost(), m_vm->SelectedProfilePost()})
        if (post && post->loadingComments())
            return true;
    return false;
}

// One idle moment is not enough, since a finished request may be followed shortly by another. Each
// busy check restarts the quiet clock: if work stops at 1000 ms and resumes at 1100 ms, the wait
// goes on, and it ends only after 300 ms without any. Running into the 60 second limit is not
// reported to the caller.
QCoro::Task<> Run::LoadsEnded()
{
    QElapsedTimer clock, quiet;
    clock.start();
    quiet.start();
    while (clock.elapsed() < 60000 && quiet.elapsed() < 300) {
        if (Busy())
            quiet.restart();
        // Waiting through a timer hands control back to the event loop, which the loads need in
        // order to progress.
        co_await Sleep(20ms);
    }
}

void Run::PrintTail() const
{
    for (const QString &text : m_dialogs)
        PrintLine(QJsonObject{{"type", "dialog"}, {"text", text}});
    for (const QString &uri : m_launched)
        PrintLine(QJsonObject{{"type", "launch"}, {"uri", uri}});
    QJsonObject line{{"type", "MainPageViewModel"}};
    const QMetaObject *meta = m_vm->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QMetaType type = property.metaType();
        // Types are compared exactly, so numbers, lists and nested objects are left out of this
        // summary.
        if (type != QMetaType::fromType<bool>() && type != QMetaType::fromType<QString>())
            continue;
        if (qstrcmp(property.name(), "objectName") == 0)
            continue;
        line.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(property.read(m_vm.get())));
    }
    PrintLine(line);
}

} // namespace vmdump
