#pragma once
// The whole main page with its real views over the demo service, signed in as the demo account,
// driven as a user drives it: items found by name where they show, clicked, typed into.
#include "FakeService.h"
#include "MainPage.h"
#include "ServiceFixture.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Activation.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <memory>

class JourneyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The main page in a window of that width, its start-up done and its first list shown.
    void Open(int width = 1100, bool signedIn = true);
    // The same, started as the desktop starts it for a link handed to it (the start-up not waited for).
    void OpenWithLink(const QUrl &link);
    void Close();
    void Resize(int width);
    MainPageViewModel *Vm() const;
    QString ShownPage() const;

    // The first item of that name that shows: visible, opaque, its centre inside the window.
    QQuickItem *Shown(const QString &name, QQuickItem *root = nullptr) const;
    // Every such item.
    QList<QQuickItem *> AllShown(const QString &name, QQuickItem *root = nullptr) const;
    // The item once it shows and has stopped moving; a failure (and null) when it never does.
    QQuickItem *WaitShown(const QString &name, QQuickItem *root = nullptr);
    // A command of a command bar, where it shows: in the bar, or behind the bar's "More" button
    // when the bar lists it in its menu. False (and a failure) when it is in neither.
    bool ClickCommand(const QString &name);
    // Whether the item is the top one under its own centre (nothing lies over it).
    bool OnTop(QQuickItem *item) const;
    // A delegate of a list view, once it exists.
    QQuickItem *Row(QQuickItem *list, int index);

    void Click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    void ClickAt(QPointF scene, Qt::MouseButton button = Qt::LeftButton);
    void Type(const QString &text);
    // Drags over the item until `name` shows whole inside it (or the drags run out).
    QQuickItem *ScrollTo(QQuickItem *over, const QString &name);
    void Key(Qt::Key key);
    // Turns of the mouse wheel over the item's centre, down for positive `notches`.
    void Wheel(QQuickItem *over, int notches);
    // A grab of the window into $JOURNEY_GRABS/NAME.png, when that is set: what a failure saw.
    void Grab(const QString &name) const;
    // Events until the service has been quiet a moment and the scene is drawn.
    void Settle();

    // The journeys that reach a subreddit: the side menu's entry, a search for subreddits.
    void OpenFromMenu(const QString &name);
    void OpenFromSearch(const QString &query, const QString &name);
    void OpenMenu();
    // A page of the side menu's buttons (Settings, Inbox, the account).
    void OpenFromMenuButton(const QString &button, const QString &pageType);
    // Waits until the post at `row` is the selected one, the list highlights it, the flip view
    // stands on it and the pane shows it whole (its title and its content read); empty then, else
    // what showed instead.
    QString PaneMismatch(int row);
    // The side menu's account entry opens the profile, which signs out after asking.
    void SignOut();
    // Picks `text` in the combo box.
    void Choose(QQuickItem *comboBox, const QString &text);

    static inline std::unique_ptr<fakeservice::FakeService> demo;
    void Start(int width, bool signedIn, const platform::IActivatedEventArgs &activation);
    static inline std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    MainPage *page = nullptr;
    std::unique_ptr<DialogAnswerer> dialogs;
};
