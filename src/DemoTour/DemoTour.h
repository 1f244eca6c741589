#pragma once
// The demo tour: walks named steps over the running app by synthesized input (clicks, keys, drags),
// saves one window grab per step as DIR/NAME.png and ends the app: 0 when every step ran, 3 when
// a step failed (its item was not found or its state never came), naming the step.
// Each area's steps live in their own file (ShellSteps.cpp, ...); Steps.cpp lists the areas.
#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <chrono>
#include <functional>
#include <stdexcept>

class MainPageViewModel;
class QQuickItem;

namespace demotour {

// A step's failure; the tour names the step and ends.
struct TourError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Tour;
struct Step
{
    QString name;
    std::function<QCoro::Task<>(Tour &)> run;
    // Runs after the grab: puts back what the step changed for its picture only.
    std::function<QCoro::Task<>(Tour &)> after = {};
};

// Every step of the tour, area by area, in order.
QList<Step> AllSteps();
QList<Step> ShellSteps();
QList<Step> JourneySteps();
QList<Step> PostListSteps();
QList<Step> FlipSteps();
QList<Step> MediaSteps();
QList<Step> MediaClickSteps();
QList<Step> FlipModeSteps();
QList<Step> InboxProfileSteps();
QList<Step> ComposeSteps();
QList<Step> SettingsSteps();
QList<Step> KeyboardSteps();
QList<Step> ServiceDataSteps();
QList<Step> CommentContextSteps();
QList<Step> ReadingShareSteps();

class Tour
{
public:
    Tour(QQuickWindow *window, QString directory);

    // Runs the steps and answers the exit code.
    QCoro::Task<int> Run(QList<Step> steps);

    // --- for the steps ---
    QQuickWindow *Window() const { return m_window; }
    // The item with that objectName anywhere in the window; throws when there is none.
    QQuickItem *Item(const QString &objectName) const;
    QQuickItem *FindItem(const QString &objectName) const;
    // The page type the navigation service shows; empty before it exists.
    static QString CurrentPage();
    // The main view model; throws before the main page made it.
    MainPageViewModel *ViewModel() const;
    // Until the condition holds; throws naming `what` after the timeout.
    QCoro::Task<> WaitFor(std::function<bool()> condition, QString what,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // Closes what the previous area or the start may leave over the page: a message, a panel
    // (the update notes of a first start), the search prompt.
    void ClearOverlays();
    // Lets animations and image loads end.
    QCoro::Task<> Settle(std::chrono::milliseconds wait = std::chrono::milliseconds(800));
    // A left-button press at `from`, moves to `to` in `moves` steps of 16 ms, and a release
    // (window coordinates).
    QCoro::Task<> Drag(QPointF from, QPointF to, int moves = 20);
    QCoro::Task<> Click(QQuickItem *item);
    // A right-button click at the item's centre, as the options flyouts take it.
    QCoro::Task<> RightClick(QQuickItem *item);
    // Key presses for the text (letters, digits, signs; a line break is Return), to the item with
    // the keyboard focus.
    QCoro::Task<> Type(const QString &text);
    // One key press (and release) to the window, as the keyboard sends it.
    QCoro::Task<> Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QPointF CenterOf(QQuickItem *item) const;
    // --- what a user sees ---
    // Visible, opaque, its centre inside the window and every clipping ancestor.
    static bool Showing(const QQuickItem *item);
    // The first item of that name that shows (under `root` when given); null when none does.
    QQuickItem *Shown(const QString &objectName, QQuickItem *root = nullptr) const;
    // The item once it shows and has stopped moving; throws after the timeout.
    QCoro::Task<QQuickItem *> WaitShown(QString objectName, QQuickItem *root = nullptr,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // Clicks the item of that name once it shows.
    QCoro::Task<> ClickShown(QString objectName, QQuickItem *root = nullptr);
    // Opens the combo box and clicks the choice with that text.
    QCoro::Task<> Choose(QQuickItem *comboBox, QString text);
    // The side menu opened with the hamburger button, when it is not open.
    QCoro::Task<> OpenMenu();
    // A command bar's command clicked: in the bar when it shows there, else in the bar's "More" menu.
    QCoro::Task<> Command(QString objectName);
    // The search from the post list's header: the type chosen, the text typed, Return.
    QCoro::Task<> Search(QString type, QString text);
    // The side menu's entry of the subreddit clicked, its list read.
    QCoro::Task<> OpenSubreddit(QString name);
    // The card of a listed post scrolled into view, its title whole in the list (its scroll bar
    // dragged); the card's cell.
    QCoro::Task<QQuickItem *> CardOf(QString article);
    // That, and its title clicked: the post picked.
    QCoro::Task<> PickPost(QString article);
    // Back (the back button, then Escape) until the post list shows, nothing over it.
    QCoro::Task<> BackToTheList();
    // Drags the vertical scroll bar inside `over` until `objectName` shows whole inside it.
    QCoro::Task<QQuickItem *> ScrollTo(QQuickItem *over, QString objectName);
    // A setting changed on the settings page, as a user does: the menu's Settings, the control
    // scrolled to and set (a switch turned to `on`, or a combo box's `choice`), any question
    // answered yes, and back to where the tour was.
    QCoro::Task<> ChangeSetting(QString control, QString choice);
    QCoro::Task<> TurnSetting(QString control, bool on);
    // The left button pressed at `from` and moved to `to`, kept down; Release lets it go.
    QCoro::Task<> Hold(QPointF from, QPointF to, int moves = 12);
    void Release(QPointF at);
    // Drags the vertical scroll bar inside `over` by `share` of the bar's length (negative: up).
    QCoro::Task<> ScrollBy(QQuickItem *over, qreal share);

    // The item with that objectName under `root` (included); throws when there is none.
    static QQuickItem *ItemIn(QQuickItem *root, const QString &objectName);

    // Frame times of the window while `Probe` records (ms between swaps, longest render).
    void StartFrameProbe();
    void StopFrameProbe(const QString &label);

private:
    // `buttons` names the button pressed or let go (left unless it holds the right one).
    void Mouse(int type, QPointF at, Qt::MouseButtons buttons);
    // A click with that button at the item's centre, the pointer moved there first.
    QCoro::Task<> Press(QQuickItem *item, Qt::MouseButton button);
    void PointerAway();
    QPointer<QQuickWindow> m_window;
    QString m_directory;
    QList<QMetaObject::Connection> m_probe;
    QList<double> m_renderMs;
    qint64 m_renderStart = 0;
};

} // namespace demotour
