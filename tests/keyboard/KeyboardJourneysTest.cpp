// The everyday journeys with synthesized keys only: open a post from the list and read its
// comments, vote, reply and send, search, reach Settings and the Inbox, go back.
#include "AppFixture.h"
#include "platform/KeyboardFocus.h"

#include <QAccessible>

namespace {
class KeyboardJourneysTest : public AppFixture
{
protected:
    QQuickItem *List(const char *name) const
    {
        auto *frame = qobject_cast<platform::Frame *>(Find("navFrame"));
        QQuickItem *content = frame ? frame->Content() : nullptr;
        return content ? Find(name, content) : nullptr;
    }
    static int CurrentIndex(QQuickItem *list) { return list ? list->property("currentIndex").toInt() : -2; }
    static QQuickItem *CurrentRow(QQuickItem *list) { return list ? list->property("currentItem").value<QQuickItem *>() : nullptr; }
    int SelectedIndex() const
    {
        for (int i = 0; i < vm->PostList()->Count(); ++i)
            if (vm->PostList()->At(i) == vm->SelectedPost())
                return i;
        return -1;
    }
    // The card's menu is made at its first opening, as a popup of the card's own.
    static QQuickItem *HideEntry(QQuickItem *row)
    {
        QObject *card = row ? row->property("item").value<QObject *>() : nullptr;
        QObject *menu = card ? card->property("flyoutMenu").value<QObject *>() : nullptr;
        return menu ? menu->findChild<QQuickItem *>(QStringLiteral("HidePostButton")) : nullptr;
    }
    size_t Sent(const char *path) const { return service->Requests(path).size(); }
    // Tab until the focus is on a row of the named list of the page shown.
    bool TabToRowOf(const char *listName)
    {
        return TabTo([&](QQuickItem *item) {
            QQuickItem *list = List(listName);
            return list && item == CurrentRow(list);
        });
    }
};
} // namespace

TEST_F(KeyboardJourneysTest, OpenAPostFromTheListAndReadItsComments)
{
    Launch(800);
    ASSERT_TRUE(TabToRowOf("lstPosts")) << "the post list is a few Tab presses away";
    QQuickItem *list = List("lstPosts");
    const int count = vm->PostList()->Count();
    ASSERT_GT(count, 4);
    // The row is one item for a screen reader: its title, and where it is from.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Focused())->text(QAccessible::Name), vm->PostList()->At(CurrentIndex(list))->title());

    const struct {
        Qt::Key key;
        std::function<int(int)> expected;
    } moves[] = {{Qt::Key_Home, [](int) { return 0; }},
                 {Qt::Key_Down, [](int at) { return at + 1; }},
                 {Qt::Key_Down, [](int at) { return at + 1; }},
                 {Qt::Key_Up, [](int at) { return at - 1; }},
                 {Qt::Key_End, [count](int) { return count - 1; }},
                 {Qt::Key_PageUp, [](int at) { return at - 1; }}, // at least one row back
                 {Qt::Key_Home, [](int) { return 0; }},
                 {Qt::Key_PageDown, [](int at) { return at + 1; }}};
    for (const auto &move : moves) {
        const int before = CurrentIndex(list);
        Key(move.key);
        const int now = CurrentIndex(list);
        SCOPED_TRACE(QKeySequence(move.key).toString().toStdString());
        if (move.key == Qt::Key_PageUp)
            EXPECT_LE(now, move.expected(before));
        else if (move.key == Qt::Key_PageDown)
            EXPECT_GE(now, move.expected(before));
        else
            EXPECT_EQ(now, move.expected(before));
        EXPECT_EQ(SelectedIndex(), now) << "the arrows select the post";
        EXPECT_EQ(Focused(), CurrentRow(list)) << "the focus moves with the row";
        EXPECT_TRUE(testsupport::WaitUntil([&] { return platform::keyboard::IsShown(CurrentRow(list)); })) << "the list scrolls to the row";
    }
    Key(Qt::Key_Home);
    Key(Qt::Key_Down);
    const auto post = vm->SelectedPost();
    ASSERT_EQ(post, vm->PostList()->At(1));

    Key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("FlipviewMainView"); }));
    EXPECT_EQ(vm->SelectedPost(), post);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return post->commentList() && post->commentList()->Count() > 1; }));
    Settle();
    // The comments: Tab reaches their list, Down walks the rows, each named by its author.
    ASSERT_TRUE(TabTo([&](QQuickItem *item) {
        QQuickItem *comments = nullptr;
        for (QQuickItem *at = item; at && !comments; at = at->parentItem())
            if (at->objectName() == QLatin1String("lstComments") && platform::keyboard::IsShown(at))
                comments = at;
        return comments && item == CurrentRow(comments);
    })) << "the comments are a few Tab presses away";
    QQuickItem *comments = Focused()->parentItem()->parentItem();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(Focused());
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->role(), QAccessible::ListItem);
        EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(reader->text(QAccessible::Description).isEmpty()) << "the comment's text";
        EXPECT_TRUE(testsupport::WaitUntil([&] { return platform::keyboard::IsShown(Focused()); })) << "the list scrolls to the row";
        Key(Qt::Key_Down);
    }
    EXPECT_EQ(CurrentIndex(comments), 2);

    // Back to the list, where the post is still selected.
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("PostListView"); }));
    EXPECT_EQ(vm->SelectedPost(), post);
}

namespace {
// A post of the list opened by keys, its comments shown, the focus on the first comment row.
class CommentKeysTest : public KeyboardJourneysTest
{
protected:
    void OpenFirstComment()
    {
        Launch(800);
        ASSERT_TRUE(TabToRowOf("lstPosts"));
        Key(Qt::Key_Home);
        post = vm->SelectedPost();
        Key(Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("FlipviewMainView"); }));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return post->commentList() && post->commentList()->Count() > 1; }));
        Settle();
        ASSERT_TRUE(TabTo([&](QQuickItem *item) {
            comments = nullptr;
            for (QQuickItem *at = item; at && !comments; at = at->parentItem())
                if (at->objectName() == QLatin1String("lstComments") && platform::keyboard::IsShown(at))
                    comments = at;
            return comments && item == CurrentRow(comments);
        }));
        row = Focused();
    }
    // Tab from the row to its control of that name.
    bool TabToControl(const char *name)
    {
        return TabTo([&](QQuickItem *item) { return Named(item, name) && row->isAncestorOf(item); }, 12);
    }
    QString Comment(const char *property) const
    {
        return row->property("Comment").value<QObject *>()->property(property).toString();
    }
    std::shared_ptr<SubRedditPost> post;
    QQuickItem *comments = nullptr;
    QQuickItem *row = nullptr;
};
} // namespace

TEST_F(CommentKeysTest, SpaceAndEnterVoteOnAFocusedBox)
{
    OpenFirstComment();
    ASSERT_TRUE(TabToControl("cboUpvote")) << "the row's vote box is the next stop";
    service->ClearRequests();
    const struct {
        Qt::Key key;
        bool checked;
        const char *dir;
    } presses[] = {{Qt::Key_Space, true, "dir=1"}, {Qt::Key_Return, false, "dir=0"}, {Qt::Key_Enter, true, "dir=1"}};
    size_t sent = 0;
    for (const auto &press : presses) {
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        Key(press.key);
        EXPECT_EQ(Focused()->property("checked").toBool(), press.checked);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Sent("/api/vote") > sent; }));
        EXPECT_NE(service->Requests("/api/vote").back().body.find(press.dir), std::string::npos) << service->Requests("/api/vote").back().body;
        sent = Sent("/api/vote");
    }
    EXPECT_EQ(Shown(), QStringLiteral("FlipviewMainView")) << "Enter on the box did not open or close anything";
}

TEST_F(CommentKeysTest, ReplyWriteFormatAndSend)
{
    OpenFirstComment();
    const QString parent = Comment("name");
    ASSERT_TRUE(TabToControl("btnReplyComment"));
    Key(Qt::Key_Return);
    QQuickItem *box = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (box = Focused()) && Named(box, "txtBody") && platform::keyboard::IsShown(box); }))
        << "the reply box has the focus when it opens";
    Type(QStringLiteral("kind words"));
    // Ctrl+B acts as the Bold button (the inbox's Ctrl+I stays out of the editor too).
    Key(Qt::Key_B, Qt::ControlModifier);
    Key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Shown(), QStringLiteral("FlipviewMainView"));
    const QString written = box->property("text").toString();
    EXPECT_TRUE(written.contains(QStringLiteral("kind words"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("**"))) << written.toStdString();
    EXPECT_TRUE(written.contains(u'*')) << written.toStdString();

    // Tab stays inside the overlay, and reaches Submit.
    ASSERT_TRUE(TabTo([&](QQuickItem *item) {
        EXPECT_TRUE(Within(item, "fullScreenPanel")) << item->objectName().toStdString();
        return Named(item, "btnSubmit");
    }));
    service->ClearRequests();
    Key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Sent("/api/comment") == 1; }));
    const std::string body = service->Requests("/api/comment").front().body;
    EXPECT_NE(body.find("kind"), std::string::npos) << body;
    EXPECT_NE(body.find(parent.toStdString()), std::string::npos) << body;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Within(Focused(), "fullScreenPanel") && Focused(); }));
    EXPECT_TRUE(Within(Focused(), "lstComments")) << "the focus went back to the comments";
}

TEST_F(CommentKeysTest, EscapeInAnEditorWithTextAsksFirst)
{
    OpenFirstComment();
    ASSERT_TRUE(TabToControl("btnReplyComment"));
    Key(Qt::Key_Space);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtBody"); }));
    QQuickItem *box = Focused();
    Type(QStringLiteral("draft"));
    shownDialogs.clear();
    service->ClearRequests();
    // Escape asks, with the focus on the question's first button; Escape on the question
    // answers No and the text stays, and so does Tab to No and Space on it.
    const auto askedWithFocusOn = [&](size_t asked, const char *button) {
        return testsupport::WaitUntil([&] { return shownDialogs.size() == asked && Named(Focused(), button); });
    };
    for (const Qt::Key no : {Qt::Key_Escape, Qt::Key_Tab}) {
        SCOPED_TRACE(QKeySequence(no).toString().toStdString());
        shownDialogs.clear();
        Key(Qt::Key_Escape);
        ASSERT_TRUE(askedWithFocusOn(1, "dialogButton0"));
        Key(no);
        if (no == Qt::Key_Tab) {
            ASSERT_TRUE(askedWithFocusOn(1, "dialogButton1"));
            EXPECT_EQ(Focused()->property("text").toString(), QStringLiteral("No"));
            Key(Qt::Key_Space);
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtBody"); })) << "the focus is back in the box";
        EXPECT_EQ(box->property("text").toString(), QStringLiteral("draft"));
        EXPECT_EQ(Shown(), QStringLiteral("FlipviewMainView"));
    }
    // Asked again, Enter takes the focused first answer: the panel closes without sending.
    Key(Qt::Key_Escape);
    ASSERT_TRUE(askedWithFocusOn(2, "dialogButton0"));
    EXPECT_EQ(Focused()->property("text").toString(), QStringLiteral("Yes"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Find("txtBody", Find("fullScreenPanel")) || !Find("fullScreenPanel")->isVisible(); }));
    EXPECT_EQ(Sent("/api/comment"), 0u);
    EXPECT_EQ(Shown(), QStringLiteral("FlipviewMainView"));

    // An editor with nothing written closes at once.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), "lstComments"); }));
    row = CurrentRow(comments);
    ASSERT_TRUE(TabToControl("btnReplyComment"));
    Key(Qt::Key_Space);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtBody"); }));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Within(Focused(), "fullScreenPanel"); }));
    EXPECT_EQ(shownDialogs.size(), 2);
}

// A panel that opens by itself while a question waits (the update notes at a first start) opens
// under it: the question keeps the keys, and the panel has them once it is answered.
TEST_F(KeyboardJourneysTest, AQuestionKeepsTheKeysWhenAPanelOpensUnderIt)
{
    Launch(800);
    ASSERT_TRUE(TabToRowOf("lstPosts"));
    const QPointer<QQuickItem> row = Focused();
    auto asked = App::ShowYesNoDialog(QStringLiteral("Would you like to log out?"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "dialogButton0"); }));
    auto notes = vm->OpenCommand(ViewCommand::Kind::ShowUpdateNotes, {}, {});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return vm->TappedLink()->IsPanelOpen() && Find("fullScreenPanel") && Find("fullScreenPanel")->isVisible(); }));
    Settle();
    EXPECT_TRUE(Named(Focused(), "dialogButton0")) << "the panel took the focus from the question";
    Key(Qt::Key_Return);
    EXPECT_EQ(testsupport::Run(std::move(asked)), QStringLiteral("Yes"));
    EXPECT_TRUE(vm->TappedLink()->IsPanelOpen()) << "Return reached the panel under the question";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), "fullScreenPanel"); })) << "the panel has the keys after the answer";
    Settle();
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !vm->TappedLink()->IsPanelOpen(); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Focused() == row; })) << "back on the row the question found";
    testsupport::Run(std::move(notes));
}

// The overlay's back button and the system's back step (Alt+Left) ask before written text goes,
// as Escape does; with nothing written they close at once.
TEST_F(CommentKeysTest, BackStepsAskBeforeWrittenTextGoes)
{
    OpenFirstComment();
    const auto openReply = [&] {
        ASSERT_TRUE(TabToControl("btnReplyComment"));
        Key(Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtBody"); }));
    };
    const auto closed = [&] { return !Find("fullScreenPanel") || !Find("fullScreenPanel")->isVisible(); };
    const struct {
        const char *name;
        std::function<void()> back;
    } steps[] = {
        {"the back button",
         [&] {
             QQuickItem *back = Find("btnBack", Find("fullScreenPanel"));
             ASSERT_TRUE(back && back->isVisible());
             QTest::mouseClick(window, Qt::LeftButton, {}, back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
         }},
        {"Alt+Left", [&] { Key(Qt::Key_Left, Qt::AltModifier); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        openReply();
        if (HasFatalFailure())
            return;
        QQuickItem *box = Focused();
        Type(QStringLiteral("draft"));
        shownDialogs.clear();
        step.back();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return shownDialogs.size() == 1 && Named(Focused(), "dialogButton0"); }))
            << "the text went without a question";
        // No: the editor stays with its text, the keys back where they were in it.
        Key(Qt::Key_Escape);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), "fullScreenPanel"); }));
        EXPECT_FALSE(closed());
        EXPECT_EQ(box->property("text").toString(), QStringLiteral("draft"));
        step.back();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return shownDialogs.size() == 2 && Named(Focused(), "dialogButton0"); }));
        Key(Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil(closed));
        EXPECT_EQ(Shown(), QStringLiteral("FlipviewMainView"));
        // Nothing written: closed without a question.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), "lstComments"); }));
        row = CurrentRow(comments);
        openReply();
        step.back();
        ASSERT_TRUE(testsupport::WaitUntil(closed));
        EXPECT_EQ(shownDialogs.size(), 2);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), "lstComments"); }));
        row = CurrentRow(comments);
    }
    EXPECT_EQ(Sent("/api/comment"), 0u);
}

TEST_F(KeyboardJourneysTest, SearchByKeys)
{
    Launch(800);
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtSearch"); })) << "Ctrl+F puts the focus in the search box";
    service->ClearRequests();
    Type(QStringLiteral("harbour"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        for (const auto &request : service->Requests())
            if (request.path.find("search") != std::string::npos && request.target.find("harbour") != std::string::npos)
                return true;
        return false;
    }));
}

TEST_F(KeyboardJourneysTest, SettingsAndInboxByShortcutAndByTheMenu)
{
    Launch(800);
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *menuEntry;
        const char *page;
        Qt::Key back;
        Qt::KeyboardModifiers backModifiers;
    } routes[] = {
        {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, nullptr, "SettingsView", Qt::Key_Escape, Qt::NoModifier},
        {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, nullptr, "MessagingView", Qt::Key_Left, Qt::AltModifier},
        {"menu Settings", Qt::Key_unknown, Qt::NoModifier, "btnGoToSettings", "SettingsView", Qt::Key_Left, Qt::AltModifier},
        {"menu Inbox", Qt::Key_unknown, Qt::NoModifier, "btnMessaging", "MessagingView", Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        if (route.menuEntry) {
            // The menu button of the header, then the entry, by Tab alone.
            ASSERT_TRUE(TabTo([](QQuickItem *item) { return Named(item, "btnHamburgerTop"); }));
            Key(Qt::Key_Space);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtAutoSuggestBox"); })) << "the open menu has the focus";
            Settle();
            ASSERT_TRUE(TabTo([&](QQuickItem *item) { return Named(item, route.menuEntry); }));
            Key(Qt::Key_Return);
        } else {
            Key(route.key, route.modifiers);
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String(route.page); }));
        Settle();
        Key(route.back, route.backModifiers);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("PostListView"); }));
        Settle();
    }
}

TEST_F(KeyboardJourneysTest, TheShortcutsHelpOpensOnF1AndClosesAlone)
{
    Launch(800);
    Key(Qt::Key_F1);
    QQuickItem *help = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), "shortcutsHelp") || ((help = Find("shortcutList")) && help->isVisible()); }));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !(help = Find("shortcutList")) || !help->isVisible(); }));
    EXPECT_EQ(Shown(), QStringLiteral("PostListView"));
}

// F5, the desktop's refresh key, reads the shown posts again; on another page it does nothing.
TEST_F(KeyboardJourneysTest, RefreshKeyReadsThePostsAgain)
{
    Launch(800);
    const auto listings = [&] {
        size_t count = 0;
        for (const auto &request : service->Requests())
            count += request.method == "GET" && request.path.size() > 5 && request.path.compare(request.path.size() - 5, 5, ".json") == 0
                     && request.path.find("/api/") == std::string::npos && request.path.find("/comments/") == std::string::npos;
        return count;
    };
    Key(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("SettingsView"); }));
    Settle();
    service->ClearRequests();
    Key(Qt::Key_F5);
    Settle();
    EXPECT_EQ(listings(), 0u) << "the settings page has no posts to read again";
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("PostListView"); }));
    Settle();

    service->ClearRequests();
    Key(Qt::Key_F5);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return listings() > 0 && !vm->IsSubLoading(); }));
    EXPECT_GT(vm->PostList()->Count(), 0);
}

// A card's menu, a right click's, opens by the desktop's context-menu keys on the focused row; its
// entries are walked by arrows and the last, Hide post, hides that post and no other. The keys then
// stay in the list: on the card that took the hidden one's place, or the one before for the last,
// and the arrows go on from there.
TEST_F(KeyboardJourneysTest, TheMenuKeysOpenTheFocusedCardsMenuAndHideThePost)
{
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::Key row; // the row reached from the first by this key
    } keys[] = {{"Menu on the second row", Qt::Key_Menu, Qt::NoModifier, Qt::Key_Down},
                {"Shift+F10 on the last row", Qt::Key_F10, Qt::ShiftModifier, Qt::Key_End}};
    Launch(400);
    ASSERT_TRUE(TabToRowOf("lstPosts"));
    for (const auto &menuKey : keys) {
        SCOPED_TRACE(menuKey.name);
        Key(Qt::Key_Home);
        Key(menuKey.row);
        // The list's end brings the next page: End again until it is the last row.
        for (int pages = 0; pages < 5 && menuKey.row == Qt::Key_End; ++pages) {
            Settle();
            if (CurrentIndex(List("lstPosts")) == vm->PostList()->Count() - 1)
                break;
            Key(Qt::Key_End);
        }
        QQuickItem *list = List("lstPosts");
        QQuickItem *card = CurrentRow(list);
        ASSERT_TRUE(card);
        ASSERT_EQ(Focused(), card);
        const int at = CurrentIndex(list);
        const auto hidden = vm->PostList()->At(at);
        const QString title = hidden->title();
        const int count = vm->PostList()->Count();
        ASSERT_GT(count, 3);
        const bool last = at == count - 1;
        ASSERT_EQ(last, menuKey.row == Qt::Key_End) << at << " of " << count;
        const auto next = vm->PostList()->At(last ? at - 1 : at + 1);
        Key(menuKey.key, menuKey.modifiers);
        QQuickItem *hide = nullptr;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            hide = HideEntry(card);
            return hide && hide->isVisible() && hide->width() > 0;
        })) << "the focused card's own menu opens";
        for (int step = 0; step < 10 && !hide->hasActiveFocus(); ++step)
            Key(Qt::Key_Down);
        ASSERT_TRUE(hide->hasActiveFocus()) << "the arrows reach Hide post";
        service->ClearRequests();
        Key(Qt::Key_Return);
        // The hidden last row brings the list's end into view, and with it the next page.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Sent("/api/hide") == 1 && !vm->PostList()->Items().contains(hidden); }));
        EXPECT_GE(vm->PostList()->Count(), count - 1);
        for (int i = 0; i < vm->PostList()->Count(); ++i)
            EXPECT_NE(vm->PostList()->At(i)->title(), title) << "the focused card's post is the one hidden";

        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return CurrentRow(list) && Focused() == CurrentRow(list) && SelectedIndex() == CurrentIndex(list); }))
            << "the keys stay on a card of the list, its post selected";
        // The last row's place may have been taken by the next page's first post, come meanwhile.
        const int now = CurrentIndex(list);
        const bool pageCame = last && now == at && vm->PostList()->Count() > at;
        EXPECT_EQ(now, last && !pageCame ? at - 1 : at);
        EXPECT_EQ(vm->SelectedPost(), pageCame ? vm->PostList()->At(at) : next) << "the card that takes the hidden one's place";
        Key(Qt::Key_Up);
        EXPECT_EQ(CurrentIndex(list), now - 1) << "the arrows go on";
        EXPECT_EQ(Focused(), CurrentRow(list));
        Settle();
    }
    // A plain F10 is not the menu's key.
    Key(Qt::Key_F10);
    Settle();
    QQuickItem *hide = HideEntry(CurrentRow(List("lstPosts")));
    EXPECT_FALSE(hide && hide->isVisible());
}

// In the editors of many lines Tab goes on to the next control and Shift+Tab comes back, the text
// untouched; Ctrl+Tab writes the tab (an indent in markdown) where the cursor is.
TEST_F(CommentKeysTest, TabMovesOnFromTheEditorsAndCtrlTabWritesATab)
{
    const struct {
        const char *name;
        std::function<void()> open;
        const char *box;
        const char *before;
        const char *after;
    } editors[] = {
        {"reply",
         [this] {
             OpenFirstComment();
             ASSERT_TRUE(TabToControl("btnReplyComment"));
             Key(Qt::Key_Return);
         },
         "txtBody", "btnUpload", "btnCancel"},
        {"new text post",
         [this] {
             Launch(800);
             Key(Qt::Key_N, Qt::ControlModifier);
             ASSERT_TRUE(testsupport::WaitUntil([&] { return platform::keyboard::InPopup(Focused()); })) << "the new-post menu";
             Key(Qt::Key_Down);
             ASSERT_TRUE(Named(Focused(), "btnSelfText"));
             Key(Qt::Key_Return);
         },
         "txtBody", "btnUpload", "txtSubReddit"},
        {"new message",
         [this] {
             Launch(800);
             auto *frame = qobject_cast<platform::Frame *>(Find("navFrame"));
             ASSERT_TRUE(frame && frame->Navigate(QStringLiteral("NewMessageView"), QStringLiteral("quietfern")));
         },
         "txtMessage", "txtSubject", "btnSend"},
    };
    const auto text = [](QQuickItem *box) { return box->property("text").toString(); };
    for (const auto &editor : editors) {
        SCOPED_TRACE(editor.name);
        editor.open();
        if (HasFatalFailure())
            return;
        Settle();
        ASSERT_TRUE(TabTo([&](QQuickItem *item) { return Named(item, editor.box) && platform::keyboard::IsShown(item); }))
            << Focused()->objectName().toStdString();
        QQuickItem *box = Focused();
        Type(QStringLiteral("ab"));

        Key(Qt::Key_Tab);
        EXPECT_TRUE(Named(Focused(), editor.after)) << Focused()->objectName().toStdString();
        EXPECT_EQ(text(box), QStringLiteral("ab"));
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), box);
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(Named(Focused(), editor.before)) << Focused()->objectName().toStdString();
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), box);
        EXPECT_EQ(text(box), QStringLiteral("ab"));

        // The cursor stayed at the end: the tab and what follows are written there.
        Key(Qt::Key_Tab, Qt::ControlModifier);
        Type(QStringLiteral("c"));
        EXPECT_EQ(Focused(), box);
        EXPECT_EQ(text(box), QStringLiteral("ab\tc"));

        TearDown();
        SetUp();
    }
}

// A layer opened by keys from a focused control gives the focus back to that very control when it
// closes, not merely somewhere on the page.
TEST_F(CommentKeysTest, AClosingLayerGivesTheFocusBackToWhereItWas)
{
    const auto name = [](QQuickItem *item) {
        return item ? (item->objectName().isEmpty() ? std::string(item->metaObject()->className()) : item->objectName().toStdString())
                    : std::string("nothing");
    };
    const struct {
        const char *name;
        std::function<void()> focusControl; // puts the focus on the control the layer opens from
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool(QQuickItem *)> opened; // true once the layer has the focus
    } layers[] = {
        {"search panel from a comment", [this] { OpenFirstComment(); }, Qt::Key_F, Qt::ControlModifier,
         [](QQuickItem *item) { return Named(item, "txtSearch"); }},
        {"search panel from the post list",
         [this] {
             Launch(800);
             ASSERT_TRUE(TabToRowOf("lstPosts"));
             Key(Qt::Key_Down);
         },
         Qt::Key_F, Qt::ControlModifier, [](QQuickItem *item) { return Named(item, "txtSearch"); }},
        {"shortcuts help", [this] { OpenFirstComment(); }, Qt::Key_F1, Qt::NoModifier,
         [](QQuickItem *item) { return Within(item, "shortcutsHelp") || platform::keyboard::InPopup(item); }},
        {"new-post menu",
         [this] {
             Launch(800);
             ASSERT_TRUE(TabToRowOf("lstPosts"));
         },
         Qt::Key_N, Qt::ControlModifier, [](QQuickItem *item) { return platform::keyboard::InPopup(item); }},
        {"side menu",
         [this] {
             Launch(800);
             ASSERT_TRUE(TabTo([](QQuickItem *item) { return Named(item, "btnHamburgerTop"); }));
         },
         // Once it has slid in: until then Escape is the page's.
         Qt::Key_Space, Qt::NoModifier,
         [this](QQuickItem *item) { return Named(item, "txtAutoSuggestBox") && Find("splitView")->property("IsPaneOpen").toBool(); }},
        {"reply editor",
         [this] {
             OpenFirstComment();
             ASSERT_TRUE(TabToControl("btnReplyComment"));
         },
         Qt::Key_Return, Qt::NoModifier, [](QQuickItem *item) { return Named(item, "txtBody"); }},
        {"discard question",
         [this] {
             OpenFirstComment();
             ASSERT_TRUE(TabToControl("btnReplyComment"));
             Key(Qt::Key_Return);
             ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(Focused(), "txtBody"); }));
             Type(QStringLiteral("draft"));
         },
         Qt::Key_Escape, Qt::NoModifier, [](QQuickItem *item) { return Named(item, "dialogButton0"); }},
    };
    for (const auto &layer : layers) {
        SCOPED_TRACE(layer.name);
        layer.focusControl();
        if (HasFatalFailure())
            return;
        Settle();
        const QPointer<QQuickItem> before = Focused();
        ASSERT_TRUE(before);
        Key(layer.key, layer.modifiers);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return layer.opened(Focused()); })) << name(Focused());
        Settle();
        Key(Qt::Key_Escape);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return Focused() == before; })) << "back on " << name(before) << ", not " << name(Focused());
        Settle();
        EXPECT_EQ(Focused(), before.data()) << "and it stays there: " << name(Focused());
        TearDown();
        SetUp();
    }
}
