#include "DemoTour/DemoTour.h"

#include "core/app/ItemShows.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/DialogHost.h"

#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <algorithm>
#include <iterator>
#include <utility>
#include <cstdio>

using namespace std::chrono_literals;

// The GUI library's own entry points for input from the window system, which the test library
// also drives: the app need not load the test library to take the tour.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString &text, bool autorep, ushort count);

namespace demotour {
namespace {
// The text a key types: letters in lower case (with Shift, upper), the rest as their code.
QString KeyText(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(modifiers & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a');
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QChar(key);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

void SendKey(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    qt_handleKeyEvent(window, type, key, modifiers, text, false, 1);
    QCoreApplication::processEvents();
}

// Modifier keys go down before the key and up after it, each with the modifiers held so far.
void KeyClick(QWindow *window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt},
        {Qt::MetaModifier, Qt::Key_Meta},
    };
    QPointer<QWindow> alive(window);
    Qt::KeyboardModifiers held;
    for (const auto &[modifier, modifierKey] : kModifierKeys) {
        if (modifiers & modifier) {
            SendKey(window, QEvent::KeyPress, modifierKey, held, {});
            held |= modifier;
        }
    }
    SendKey(window, QEvent::KeyPress, key, modifiers, text);
    if (!alive)
        return;
    SendKey(window, QEvent::KeyRelease, key, modifiers, text);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys) && alive; ++it) {
        if (modifiers & it->first) {
            held &= ~it->first;
            SendKey(window, QEvent::KeyRelease, it->second, held, {});
        }
    }
}

void KeyClick(QWindow *window, int key, Qt::KeyboardModifiers modifiers = {})
{
    KeyClick(window, key, modifiers, KeyText(key, modifiers));
}

// A typed character: its key (letters by their capital), its own text, no modifier.
void TypeClick(QWindow *window, QChar c)
{
    KeyClick(window, c.isLetter() ? c.toUpper().unicode() : c.unicode(), {}, QString(c));
}

QElapsedTimer &Clock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}
} // namespace

Tour::Tour(QQuickWindow *window, QString directory) : m_window(window), m_directory(std::move(directory)) {}

namespace {
// Over the item tree: pages in frames have a parent item but no parent object.
QQuickItem *Find(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item && item->objectName() == objectName)
            return item;
        if (item)
            queue << item->childItems();
    }
    return nullptr;
}
} // namespace

QQuickItem *Tour::FindItem(const QString &objectName) const
{
    return m_window ? Find(m_window->contentItem(), objectName) : nullptr;
}

QQuickItem *Tour::ItemIn(QQuickItem *root, const QString &objectName)
{
    QQuickItem *item = Find(root, objectName);
    if (!item)
        throw TourError("no item named \"" + objectName.toStdString() + "\" in \"" + (root ? root->objectName().toStdString() : "") + "\"");
    return item;
}

QQuickItem *Tour::Item(const QString &objectName) const
{
    QQuickItem *item = FindItem(objectName);
    if (!item)
        throw TourError("no item named \"" + objectName.toStdString() + "\"");
    return item;
}

void Tour::ClearOverlays()
{
    // Escape, as a user closes them: the top layer first (a message, the search, a panel).
    MainPageViewModel *vm = ViewModel();
    const auto open = [&] {
        TappedLink *link = vm->TappedLink().get();
        return platform::DialogHost::Instance().LatestId() || vm->ShowSearchPrompt() || (link && link->IsPanelOpen());
    };
    for (int i = 0; i < 6 && open(); ++i) {
        KeyClick(m_window, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

QString Tour::CurrentPage()
{
    Navigation *nav = Navigation::Instance();
    return nav ? nav->CurrentPageType() : QString();
}

MainPageViewModel *Tour::ViewModel() const
{
    MainPageViewModel *vm = MainViewModel::Instance().Current();
    if (!vm)
        throw TourError("the main page made no view model");
    return vm;
}

QCoro::Task<> Tour::WaitFor(std::function<bool()> condition, QString what, std::chrono::milliseconds timeout)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeout.count())
            throw TourError("timed out waiting for " + what.toStdString());
        co_await QCoro::sleepFor(20ms);
    }
}

QCoro::Task<> Tour::Settle(std::chrono::milliseconds wait)
{
    co_await QCoro::sleepFor(wait);
}

QPointF Tour::CenterOf(QQuickItem *item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void Tour::Mouse(int type, QPointF at, Qt::MouseButtons buttons)
{
    if (!m_window)
        return;
    // Through the window system's queue, as the display server's events come: the pointer's
    // press position is tracked there, which drags need.
    const QPoint point = at.toPoint();
    const Qt::MouseButton button = buttons & Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    // A clock of the tour's own, one step per event and half a second after each release, so no two
    // clicks ever read as a double click.
    static int timestamp = 0;
    static Qt::MouseButtons held;
    ++timestamp;
    const QPointF global = m_window->mapToGlobal(point);
    QWindow *window = m_window;
    if (type == QEvent::MouseButtonPress) {
        held |= button;
        qt_handleMouseEvent(window, point, global, held, button, QEvent::MouseButtonPress, {}, timestamp);
    } else if (type == QEvent::MouseButtonRelease) {
        held &= ~button;
        qt_handleMouseEvent(window, point, global, held, button, QEvent::MouseButtonRelease, {}, timestamp);
        timestamp += 500;
    } else {
        qt_handleMouseEvent(window, point, global, held, Qt::NoButton, QEvent::MouseMove, {}, timestamp);
    }
    QCoreApplication::processEvents();
}

QCoro::Task<> Tour::Drag(QPointF from, QPointF to, int moves)
{
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) {
        co_await QCoro::sleepFor(16ms);
        Mouse(QEvent::MouseMove, from + (to - from) * (double(i) / moves), Qt::LeftButton);
    }
    co_await QCoro::sleepFor(16ms);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    PointerAway();
}

QCoro::Task<> Tour::Hold(QPointF from, QPointF to, int moves)
{
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) {
        co_await QCoro::sleepFor(16ms);
        Mouse(QEvent::MouseMove, from + (to - from) * (double(i) / moves), Qt::LeftButton);
    }
}

void Tour::Release(QPointF at)
{
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    PointerAway();
}

QCoro::Task<> Tour::Press(QQuickItem *item, Qt::MouseButton button)
{
    const QPointF at = CenterOf(item);
    // Onto the target first, as a hand moves: whatever the pointer hovered before lets go of its tooltip.
    Mouse(QEvent::MouseMove, at, Qt::NoButton);
    co_await QCoro::sleepFor(30ms);
    Mouse(QEvent::MouseButtonPress, at, button);
    co_await QCoro::sleepFor(30ms);
    Mouse(QEvent::MouseButtonRelease, at, button);
    PointerAway();
}

QCoro::Task<> Tour::Click(QQuickItem *item)
{
    co_await Press(item, Qt::LeftButton);
}

QCoro::Task<> Tour::RightClick(QQuickItem *item)
{
    co_await Press(item, Qt::RightButton);
}

QCoro::Task<> Tour::Type(const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            KeyClick(m_window, Qt::Key_Return);
        else
            TypeClick(m_window, c);
        co_await QCoro::sleepFor(30ms);
    }
}

QCoro::Task<> Tour::Key(int key, Qt::KeyboardModifiers modifiers)
{
    KeyClick(m_window, key, modifiers);
    co_await QCoro::sleepFor(60ms);
}

bool Tour::Showing(const QQuickItem *item)
{
    return itemshows::Showing(item);
}

QQuickItem *Tour::Shown(const QString &objectName, QQuickItem *root) const
{
    QList<QQuickItem *> queue{root ? root : m_window ? m_window->contentItem() : nullptr};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item)
            continue;
        if (item->objectName() == objectName && Showing(item))
            return item;
        queue << item->childItems();
    }
    return nullptr;
}

QCoro::Task<QQuickItem *> Tour::WaitShown(QString objectName, QQuickItem *root, std::chrono::milliseconds timeout)
{
    QPointer<QQuickItem> within = root;
    QQuickItem *item = nullptr;
    QPointF at(-1, -1);
    QElapsedTimer still;
    co_await WaitFor([&] {
        item = root && !within ? nullptr : Shown(objectName, within);
        const QPointF now = item ? CenterOf(item) : QPointF(-1, -1);
        if (now != at || !still.isValid()) {
            at = now;
            still.start();
        }
        return item && still.elapsed() > 200;
    }, QStringLiteral("\"%1\" to show").arg(objectName), timeout);
    co_return item;
}

QCoro::Task<> Tour::ClickShown(QString objectName, QQuickItem *root)
{
    QQuickItem *item = co_await WaitShown(std::move(objectName), root);
    co_await Click(item);
}

QCoro::Task<> Tour::Choose(QQuickItem *comboBox, QString text)
{
    auto *popup = comboBox->property("popup").value<QObject *>();
    if (!popup)
        throw TourError("\"" + comboBox->objectName().toStdString() + "\" has no popup");
    co_await Click(comboBox);
    co_await WaitFor([&] { return popup->property("opened").toBool(); }, QStringLiteral("the choices"));
    QQuickItem *choice = nullptr;
    co_await WaitFor([&] {
        QList<QQuickItem *> queue{m_window->contentItem()};
        while (!queue.isEmpty() && !choice) {
            QQuickItem *item = queue.takeFirst();
            if (item != comboBox && item->inherits("QQuickAbstractButton") && item->property("text").toString() == text && Showing(item))
                choice = item;
            queue << item->childItems();
        }
        return choice != nullptr;
    }, QStringLiteral("the choice ") + text);
    co_await Click(choice);
    co_await WaitFor([&] { return !popup->property("visible").toBool() && comboBox->property("currentText").toString() == text; },
                     QStringLiteral("the choice %1 taken").arg(text));
}

QCoro::Task<> Tour::OpenMenu()
{
    // A menu still sliding in (or left open under an overlay that just closed) is waited for, not
    // clicked shut.
    if (Shown(QStringLiteral("lstSubReddits")) || ViewModel()->IsMenuOpen()) {
        co_await WaitShown(QStringLiteral("lstSubReddits"));
        co_return;
    }
    QQuickItem *hamburger = Shown(QStringLiteral("btnHamburgerTop"));
    if (!hamburger)
        hamburger = co_await WaitShown(QStringLiteral("btnHamburgerBottom"));
    // A menu still sliding out takes a click beside it as one to close it: its slide waited for.
    QQuickItem *split = Item(QStringLiteral("splitView"));
    co_await WaitFor([&] { return !split->property("IsPaneOpen").toBool(); }, QStringLiteral("the menu to close"));
    co_await Click(hamburger);
    co_await WaitShown(QStringLiteral("lstSubReddits"));
}

QCoro::Task<> Tour::BackToTheList()
{
    for (int i = 0; i < 8; ++i) {
        const bool overlay = Shown(QStringLiteral("fullScreenPanel")) || Shown(QStringLiteral("searchBarHeader"))
                             || platform::DialogHost::Instance().LatestId();
        if (CurrentPage() == QLatin1String("PostListView") && !overlay)
            break;
        // A message first (its first button: OK, or yes to leaving what was written), then an
        // overlay or a page: its back button, else Escape.
        // An overlay's own back button (Escape may go to a web page inside it); a page's back button.
        QQuickItem *panel = Shown(QStringLiteral("fullScreenPanel"));
        QQuickItem *back = panel ? Shown(QStringLiteral("btnBack"), panel) : overlay ? nullptr : Shown(QStringLiteral("btnBack"));
        if (platform::DialogHost::Instance().LatestId() && Shown(QStringLiteral("dialogButton0")))
            co_await Click(Shown(QStringLiteral("dialogButton0")));
        else if (back && back->isEnabled())
            co_await Click(back);
        else
            co_await Key(Qt::Key_Escape);
        co_await Settle(500ms);
    }
    co_await WaitFor([&] { return CurrentPage() == QLatin1String("PostListView") && !Shown(QStringLiteral("fullScreenPanel")); },
                     QStringLiteral("the post list"));
    co_await WaitShown(QStringLiteral("lstPosts"));
}

QCoro::Task<> Tour::Command(QString objectName)
{
    // The bar that holds the command, and its "More" button.
    const auto moreFor = [&]() -> QQuickItem * {
        QList<QQuickItem *> queue{m_window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (item->objectName() == QLatin1String("btnMoreCommands") && Showing(item)) {
                for (QQuickItem *bar = item->parentItem(); bar; bar = bar->parentItem())
                    if (bar->objectName() == QLatin1String("commandBar"))
                        if (Find(bar, objectName))
                            return item;
            }
            queue << item->childItems();
        }
        return nullptr;
    };
    // A page still sliding in (narrow, a picked post's page) shows its bar a moment later.
    QString what = QStringLiteral("the command \"%1\" in a shown bar").arg(objectName);
    co_await WaitFor([&] { return Shown(objectName) || moreFor(); }, what);
    const bool inBar = Shown(objectName) != nullptr;
    QQuickItem *more = inBar ? nullptr : moreFor();
    if (!inBar && !more)
        throw TourError("no command \"" + objectName.toStdString() + "\" in a shown bar");
    // Once the bar has stopped moving.
    const QString name = inBar ? objectName : more->objectName();
    QQuickItem *within = inBar ? nullptr : more->parentItem();
    QQuickItem *target = co_await WaitShown(name, within);
    co_await Click(target);
    if (!inBar)
        co_await ClickShown(objectName + QStringLiteral("_overflow"));
}

QCoro::Task<> Tour::Search(QString type, QString text)
{
    co_await BackToTheList();
    co_await ClickShown(QStringLiteral("btnSearch"));
    co_await Choose(co_await WaitShown(QStringLiteral("cbSearchType")), type);
    co_await ClickShown(QStringLiteral("txtSearch"));
    // What the box kept from an earlier search goes.
    co_await Key(Qt::Key_A, Qt::ControlModifier);
    co_await Type(text);
    co_await Key(Qt::Key_Return);
}

QCoro::Task<> Tour::OpenSubreddit(QString name)
{
    MainPageViewModel *vm = ViewModel();
    co_await BackToTheList();
    co_await OpenMenu();
    // The entry scrolled into the menu's list when it lies below.
    co_await Click(co_await ScrollTo(co_await WaitShown(QStringLiteral("lstSubReddits")), QStringLiteral("sub_") + name));
    const QString shown = name == QLatin1String("frontpage") ? name : QStringLiteral("/r/") + name;
    co_await WaitFor([&] { return vm->CurrentSubReddit().compare(shown, Qt::CaseInsensitive) == 0 && !vm->IsSubLoading(); },
                     QStringLiteral("the list of ") + name);
    if (vm->IsMenuOpen())
        co_await Key(Qt::Key_Escape);
    co_await WaitShown(QStringLiteral("lstPosts"));
    co_await Settle(600ms);
}

QCoro::Task<QQuickItem *> Tour::CardOf(QString article)
{
    MainPageViewModel *vm = ViewModel();
    // Narrow, a picked post shows on its own page over the list: back to the list first.
    if (CurrentPage() != QLatin1String("PostListView"))
        co_await BackToTheList();
    QQuickItem *list = co_await WaitShown(QStringLiteral("lstPosts"));
    int index = -1;
    const auto listed = [&] {
        for (qsizetype i = 0; vm->PostList() && i < vm->PostList()->Count(); ++i)
            if (vm->PostList()->At(i)->article() == article)
                index = int(i);
        return index >= 0;
    };
    // A post of a later page: down to the list's end, as a user scrolls on, until it comes.
    for (int turn = 0; turn < 30 && !listed(); ++turn) {
        co_await WaitFor([&] { return !vm->IsSubLoading() && !vm->LoadingMorePosts(); }, QStringLiteral("the list to load"));
        if (!listed())
            co_await ScrollBy(list, 1.0);
    }
    co_await WaitFor(listed, QStringLiteral("post ") + article + QStringLiteral(" in the list"));
    const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    for (int turn = 0; turn < 80; ++turn) {
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, index));
        QQuickItem *title = cell ? Shown(QStringLiteral("tbTitle"), cell) : nullptr;
        if (title && area.contains(title->mapRectToScene(QRectF(0, 0, title->width(), title->height())))) {
            co_await Settle(300ms);
            co_return cell;
        }
        const bool up = cell && cell->mapToScene(QPointF(0, 0)).y() < area.top();
        const qreal step = up ? -0.05 : 0.05;
        co_await ScrollBy(list, step);
    }
    throw TourError("the card of " + article.toStdString() + " never came into view");
}

QCoro::Task<> Tour::PickPost(QString article)
{
    MainPageViewModel *vm = ViewModel();
    QQuickItem *cell = co_await CardOf(article);
    const auto post = vm->PostList()->At(cell->property("index").toInt());
    co_await ClickShown(QStringLiteral("tbTitle"), cell);
    co_await WaitFor([&] { return vm->SelectedPost() == post; }, QStringLiteral("post ") + article + QStringLiteral(" to be picked"));
}

namespace {
// The settings page opened from the side menu, on whatever page the tour is.
QCoro::Task<QQuickItem *> OpenSettings(Tour &tour)
{
    if (Tour::CurrentPage() != QLatin1String("SettingsView")) {
        co_await tour.BackToTheList();
        co_await tour.OpenMenu();
        co_await tour.ClickShown(QStringLiteral("btnGoToSettings"));
        co_await tour.WaitFor([] { return Tour::CurrentPage() == QLatin1String("SettingsView"); }, QStringLiteral("the settings page"));
    }
    co_return co_await tour.WaitShown(QStringLiteral("SettingsView"));
}

// A question the change asked ("... close the app now?"), answered no; then back to the post list.
QCoro::Task<> LeaveSettings(Tour &tour)
{
    co_await tour.Settle(400ms);
    if (platform::DialogHost::Instance().LatestId()) {
        QQuickItem *no = nullptr;
        for (int i = 0; i < 3 && !no; ++i)
            if (QQuickItem *button = tour.Shown(QStringLiteral("dialogButton%1").arg(i)); button && button->property("text").toString() == QLatin1String("No"))
                no = button;
        if (!no)
            no = co_await tour.WaitShown(QStringLiteral("dialogButton0"));
        co_await tour.Click(no);
    }
    co_await tour.BackToTheList();
}
} // namespace

QCoro::Task<> Tour::ChangeSetting(QString control, QString choice)
{
    QQuickItem *page = co_await OpenSettings(*this);
    QQuickItem *box = co_await ScrollTo(page, control);
    if (box->property("currentText").toString() != choice)
        co_await Choose(box, choice);
    co_await LeaveSettings(*this);
}

QCoro::Task<> Tour::TurnSetting(QString control, bool on)
{
    QQuickItem *page = co_await OpenSettings(*this);
    QQuickItem *toggle = co_await ScrollTo(page, control);
    if (toggle->property("checked").toBool() != on) {
        co_await Click(toggle);
        co_await WaitFor([&] { return toggle->property("checked").toBool() == on; }, QStringLiteral("the switch ") + control);
    }
    co_await LeaveSettings(*this);
}

namespace {
QQuickItem *ScrollBarIn(QQuickItem *over)
{
    QList<QQuickItem *> queue{over};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        // A bar fades out while idle; the pointer over it brings it back.
        if (item->inherits("QQuickScrollBar") && item->property("orientation").toInt() == Qt::Vertical && item->isVisible() && item->height() > 0)
            return item;
        queue << item->childItems();
    }
    return nullptr;
}
} // namespace

QCoro::Task<> Tour::ScrollBy(QQuickItem *over, qreal share)
{
    QQuickItem *bar = ScrollBarIn(over);
    auto *handle = bar ? bar->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!handle)
        throw TourError("no scroll bar in \"" + over->objectName().toStdString() + "\"");
    // The bar shows its handle once the pointer is over it.
    const QPointF from = CenterOf(handle);
    Mouse(QEvent::MouseMove, from, Qt::NoButton);
    co_await Settle(100ms);
    // No further than the bar's ends: the pointer stays on the window.
    const QRectF track = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    const qreal to = std::clamp(from.y() + bar->height() * share, track.top(), track.bottom() - 1);
    co_await Drag(from, QPointF(from.x(), to), 12);
    co_await Settle(300ms);
}

QCoro::Task<QQuickItem *> Tour::ScrollTo(QQuickItem *over, QString objectName)
{
    const QRectF area = over->mapRectToScene(QRectF(0, 0, over->width(), over->height()));
    for (int turn = 0; turn < 60; ++turn) {
        if (QQuickItem *item = Shown(objectName, over))
            if (area.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
                co_return co_await WaitShown(objectName, over);
        // Up when the item lies above the view.
        QQuickItem *somewhere = FindItem(objectName);
        const bool up = somewhere && somewhere->isVisible() && somewhere->mapToScene(QPointF(0, 0)).y() < area.top();
        QQuickItem *bar = ScrollBarIn(over);
        auto *handle = bar ? bar->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!handle)
            break;
        const qreal step = (up ? -1 : 1) * std::max(0.02, handle->height() / bar->height() / 3);
        co_await ScrollBy(over, step);
    }
    throw TourError("\"" + objectName.toStdString() + "\" never scrolled into view");
}

void Tour::PointerAway()
{
    // No hover highlight or tooltip in the grab: the middle of the top edge, where no control sits (the
    // corners hold the back button and the command bar's overflow).
    if (m_window)
        Mouse(QEvent::MouseMove, QPointF(m_window->width() / 2.0, 1), Qt::NoButton);
}

void Tour::StartFrameProbe()
{
    m_renderMs.clear();
    // Render time of each frame, taken on the render thread.
    m_probe << QObject::connect(m_window, &QQuickWindow::beforeRendering, m_window, [this] { m_renderStart = Clock().nsecsElapsed(); },
                                Qt::DirectConnection);
    m_probe << QObject::connect(m_window, &QQuickWindow::afterRendering, m_window,
                                [this] { m_renderMs << (Clock().nsecsElapsed() - m_renderStart) / 1e6; }, Qt::DirectConnection);
}

void Tour::StopFrameProbe(const QString &label)
{
    for (const auto &connection : std::exchange(m_probe, {}))
        QObject::disconnect(connection);
    if (m_renderMs.isEmpty())
        return;
    QList<double> sorted = m_renderMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("demo tour: %s: %lld frames, median render %.2f ms, longest %.2f ms\n", qPrintable(label),
                static_cast<long long>(sorted.size()), sorted.at(sorted.size() / 2), sorted.last());
    std::fflush(stdout);
}

QCoro::Task<int> Tour::Run(QList<Step> steps)
{
    if (!QDir().mkpath(m_directory)) {
        std::fprintf(stderr, "demo tour: cannot make %s\n", qPrintable(m_directory));
        co_return 2;
    }
    // BRINDLECAP_TOUR_STEPS="a,b" walks only the steps named, in the tour's order (a short run).
    const QStringList only = qEnvironmentVariable("BRINDLECAP_TOUR_STEPS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : only) {
        if (std::none_of(steps.cbegin(), steps.cend(), [&name](const Step &step) { return step.name == name; })) {
            std::fprintf(stderr, "demo tour: no step \"%s\"\n", qPrintable(name));
            co_return 2;
        }
    }
    // As a user lets a fresh start settle before the first step, whichever that is: its start-up
    // done, with the first list and a first start's notes.
    try {
        co_await WaitFor([] { return MainViewModel::Instance().Current() != nullptr; }, QStringLiteral("the main page"));
        co_await WaitFor([this] { return ViewModel()->StartUpFinished(); }, QStringLiteral("the start-up"));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "demo tour: %s\n", error.what());
        co_return 3;
    }
    for (const Step &step : steps) {
        if (!only.isEmpty() && !only.contains(step.name))
            continue;
        try {
            co_await step.run(*this);
            if (!m_window)
                throw TourError("the window went away");
            const QString file = QDir(m_directory).filePath(step.name + QStringLiteral(".png"));
            if (!m_window->grabWindow().save(file))
                throw TourError("cannot save " + file.toStdString());
            std::printf("demo tour: %s\n", qPrintable(file));
            std::fflush(stdout);
            if (step.after)
                co_await step.after(*this);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "demo tour: step \"%s\" failed: %s\n", qPrintable(step.name), error.what());
            // What the window showed when the step gave up, for whoever reads the failure.
            if (m_window)
                m_window->grabWindow().save(QDir(m_directory).filePath(step.name + QStringLiteral("-failed.png")));
            co_return 3;
        }
    }
    co_return 0;
}

} // namespace demotour
