// The editor inside a real panel, and the new-comment panel against the fake service.
#include "ComposingFixture.h"

// Runs the comment and link-post panels in a real window and checks what a user's typing and
// clicks lead to. A test opens a panel through the shared fixture, drives its controls by name,
// then compares the text box, the preview, the requests the fake service recorded and the rows of
// the comment list. Uploads and replies finish asynchronously, so a test waits for a visible
// result before it checks the rest. Replies are steered by faults, which have to be added before
// the click that sends the request. The plugin imports come first because statically linked QML
// modules are found only when the executable references them.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_EditorPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)

namespace {
// Joins the parent's fullname and the title into the one argument the comment panel is opened
// with: "t1_dp2", this character, then the title come out as the panel's parentFullname and title.
const QChar kSeparator(0x014A);

// Starts each test with the comment panel already open on a post, so the tests deal only with the
// editor inside it.
class EditorTest : public ComposingTest
{
protected:
    void SetUp() override
    {
        ComposingTest::SetUp();
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test goes on to
        // look for controls in a panel that did not open.
        ASSERT_TRUE(Open(QStringLiteral("NewCommentPanel"), QStringLiteral("commentpost"), QStringLiteral("t3_as400") + kSeparator + "A title"));
    }
    // Calls the text box's own QML method by name. The end is exclusive: Select(4, 9) on "say
    // hello now" selects "hello".
    void Select(int start, int end) { QMetaObject::invokeMethod(Part("txtBody"), "select", Q_ARG(int, start), Q_ARG(int, end)); }
    int SelectionStart() const { return Part("txtBody")->property("selectionStart").toInt(); }
    QString SelectedText() const { return Part("txtBody")->property("selectedText").toString(); }
    // Returns the entries that can be seen, in menu order. Visibility in Qt Quick includes that of
    // the parents, so the menu has to be open when this is called; with a closed menu the list is
    // empty.
    static QList<QQuickItem *> MenuEntries(QObject *menu)
    {
        QList<QQuickItem *> entries;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            if (entry && entry->isVisible())
                entries << entry;
        }
        return entries;
    }
};

class CommentTest : public ComposingTest
{
protected:
    // The demo thread ten deep: as400 with dp0 > dp1 > dp2 > dp3 ...
    void OpenOn(const QString &parent, std::shared_ptr<SubRedditPost> post = {})
    {
        // Without a post a fresh copy of the thread is loaded. A test that compares row counts
        // across several openings passes its post in, so that it keeps looking at the same list.
        if (!post)
            post = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
        // The parameter hides the member of the same name, hence the explicit this.
        this->post = post;
        vm->SetSelectedPost(post);
        // An ASSERT in a helper returns from the helper only; the calling test records the failure
        // but carries on with its next line.
        ASSERT_TRUE(Open(QStringLiteral("NewCommentPanel"), QStringLiteral("commentpost"), parent + kSeparator + QStringLiteral("**answered** text")));
    }
    // Returns right after the click, without waiting for a reply. Callers wait for the recorded
    // request or for the panel to close before they check the outcome.
    void Submit(const QString &body)
    {
        SetText("txtBody", body);
        Click("btnSubmit");
    }
    // The post selected in the main list, kept so that tests can count and read its comment rows
    // after a submit.
    std::shared_ptr<SubRedditPost> post;
};
} // namespace

TEST_F(EditorTest, ButtonsFormatTheBoxAndGiveItFocusBack)
{
    SetText("txtBody", QStringLiteral("say hello now"));
    Select(4, 9);
    Click("btnBold");
    EXPECT_EQ(Text("txtBody"), QLatin1String("say **hello** now"));
    // The caret goes to the end of the whole text, not behind the word: 4 characters before the
    // markers, 9 for "**hello**" and 4 for " now" make 17.
    EXPECT_EQ(SelectionStart(), 17);
    EXPECT_TRUE(Part("txtBody")->hasActiveFocus());
    EXPECT_EQ(BodyText(), Text("txtBody"));
    EXPECT_EQ(Part("txtMarkdown")->property("markdown").toString(), Text("txtBody"));

    // Moves the focus off the box first, so that the focus check after the link button proves the
    // press gave it back.
    Part("btnUpload")->forceActiveFocus();
    Select(0, 3);
    Click("btnLink");
    EXPECT_EQ(Text("txtBody"), QLatin1String("[say](link url) **hello** now"));
    // The placeholder is left selected, so the next thing typed replaces it with the address.
    EXPECT_EQ(SelectedText(), QLatin1String("link url"));
    EXPECT_TRUE(Part("txtBody")->hasActiveFocus());

    // One press per button, each on an empty selection at the end.
    for (const char *button : {"btnItalics", "btnQuote", "btnSuperscript", "btnList", "btnNumberedList", "btnCodeBlock"}) {
        SetText("txtBody", QString());
        Click(button);
        EXPECT_FALSE(Text("txtBody").isEmpty()) << button;
        // With nothing selected only the markers go in and the caret follows them: btnSuperscript
        // leaves "^" with the caret at 1.
        EXPECT_EQ(SelectionStart(), Text("txtBody").size()) << button;
    }
}

// The tools keep to one line at any width: each tool on the line inside the editor or in the "More"
// menu at its end, the picture button always on the line; a tool picked in the menu formats the
// selection as its button does and gives the box its focus back.
TEST_F(EditorTest, ToolsKeepToOneLineWithTheRestInTheMoreMenu)
{
    // The picture button is left out because it must never move to the menu; it is checked
    // separately at each width.
    const char *const formats[] = {"btnBold", "btnItalics", "btnQuote", "btnLink", "btnSuperscript", "btnList", "btnNumberedList", "btnCodeBlock"};
    const struct {
        int width;
        bool overflows;
    } cases[] = {{1400, false}, {400, false}, {300, true}, {240, true}};
    // Gives the item's rectangle in window coordinates, trimmed by half a pixel on each side so
    // that fractional layout positions do not fail the contains checks.
    auto scene = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(0.5, 0.5, -0.5, -0.5); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        window->resize(c.width, 700);
        panel->setSize(QSizeF(c.width, 700));
        // Lets the pending layout work run, since the positions and visibilities read below depend
        // on the new width.
        QCoreApplication::processEvents();
        QQuickItem *strip = Part("editorTools");
        QQuickItem *upload = Part("btnUpload");
        QQuickItem *more = Part("btnMoreTools");
        ASSERT_TRUE(strip && upload && more);
        // The half pixel trimmed by scene() and the one added here leave the line half a pixel
        // larger than the strip on each side.
        const QRectF line = scene(strip).adjusted(-1, -1, 1, 1);
        EXPECT_LE(line.right(), c.width + 1);
        EXPECT_TRUE(upload->isVisible());
        EXPECT_EQ(more->isVisible(), c.overflows);
        // Stays empty when there is no "More" button, so at 1400 and 400 a hidden tool fails the
        // lookup below instead of going unnoticed.
        QStringList inMenu;
        if (more->isVisible()) {
            EXPECT_TRUE(line.contains(scene(more)));
            Click("btnMoreTools");
            // A QML menu is a popup, which is a plain QObject and not an item, so it is looked up
            // by object name as a QObject.
            auto *menu = panel->findChild<QObject *>(QStringLiteral("moreToolsMenu"));
            ASSERT_TRUE(menu);
            // The property turns true only once the opening transition is over; the entries are
            // read after that.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->property("opened").toBool(); }));
            // An entry is named after its button plus "_overflow", which is 9 characters:
            // "btnLink_overflow" gives back "btnLink".
            for (QQuickItem *entry : MenuEntries(menu))
                inMenu << entry->objectName().chopped(9);
            QMetaObject::invokeMethod(menu, "close");
            // A popup stays visible through its closing transition, so this waits for it to be
            // gone before the window is resized for the next case.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return !menu->property("visible").toBool(); }));
        }
        for (const char *name : formats) {
            SCOPED_TRACE(name);
            QQuickItem *tool = Part(name);
            ASSERT_TRUE(tool);
            // Checks that a tool is in exactly one place: a visible one must be absent from the
            // menu, a hidden one must be listed there.
            if (tool->isVisible()) {
                EXPECT_TRUE(line.contains(scene(tool)));
                // Lying inside the strip is not enough, because a strip that wrapped would grow
                // taller and still contain the tool. Equal tops with the picture button rule that
                // out.
                EXPECT_EQ(tool->mapToScene({}).y(), upload->mapToScene({}).y()) << "on a line of its own";
                EXPECT_FALSE(inMenu.contains(QLatin1String(name)));
            } else {
                EXPECT_TRUE(inMenu.contains(QLatin1String(name))) << inMenu.join(',').toStdString();
            }
        }
        EXPECT_TRUE(line.contains(scene(upload)));
    }

    // At 240 px the link tool is in the menu; picked there, it formats the selection.
    SetText("txtBody", QStringLiteral("say hello now"));
    Part("txtBody")->forceActiveFocus();
    // The selection is made before the menu opens and has to outlast the focus moving to the menu,
    // or the link would not wrap "hello".
    Select(4, 9);
    Click("btnMoreTools");
    auto *menu = panel->findChild<QObject *>(QStringLiteral("moreToolsMenu"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->property("opened").toBool(); }));
    QQuickItem *entry = nullptr;
    for (QQuickItem *each : MenuEntries(menu))
        if (each->objectName() == QLatin1String("btnLink_overflow"))
            entry = each;
    ASSERT_TRUE(entry);
    // Clicks the middle of the entry with a real mouse event, so the menu's own handling,
    // including its closing, takes part in the test.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Text("txtBody") != QLatin1String("say hello now"); }));
    EXPECT_EQ(Text("txtBody"), QLatin1String("say [hello](link url) now"));
    EXPECT_EQ(SelectedText(), QLatin1String("link url"));
    // The focus comes back in its own time after the text has changed, so it is waited for and not
    // checked at once.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Part("txtBody")->hasActiveFocus(); }));
}

TEST_F(EditorTest, PreviewAndBodyGetLineFeedsOnly)
{
    // "\r\n" has to become one line feed, not two; a lone "\r" counts as a line break as well.
    for (const char *typed : {"a\r\nb", "a\rb", "a\nb"}) {
        SetText("txtBody", QString::fromLatin1(typed));
        EXPECT_EQ(BodyText(), QLatin1String("a\nb")) << typed;
        EXPECT_EQ(Part("txtMarkdown")->property("markdown").toString(), QLatin1String("a\nb")) << typed;
    }
}

TEST_F(EditorTest, UploadAppendsAtTheEndAndKeepsTheSelection)
{
    PickerQueue picker;
    // Each press of the upload button asks the picker once, and the queued files are its answers.
    // With nothing queued the picker counts as closed without a choice.
    picker.picks = {PictureFile()};
    SetText("txtBody", QStringLiteral("one two three"));
    Select(4, 7);
    Click("btnUpload");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Text("txtBody").contains(QLatin1String("[link](")); }));
    // The link goes behind "three" with no space between, although "two" is selected: an upload
    // neither replaces the selection nor inserts at the caret.
    EXPECT_TRUE(Text("txtBody").startsWith(QLatin1String("one two three[link](http://127.0.0.1:"))) << Text("txtBody").toStdString();
    EXPECT_TRUE(Text("txtBody").endsWith(QLatin1Char(')')));
    EXPECT_EQ(SelectedText(), QLatin1String("two"));
    EXPECT_EQ(BodyText(), Text("txtBody"));
    // The ring may stop a little after the text has changed, so it gets a wait of its own.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !Part("imageUploadingProgressRing")->property("running").toBool(); }));
}

TEST_F(EditorTest, CancelledOrFailedUploadsInsertNothing)
{
    PickerQueue picker;
    SetText("txtBody", QStringLiteral("kept"));
    Click("btnUpload"); // closed picker
    // The ring is also still before anything has started, so the count of asked pickers is needed
    // to tell a finished upload from one not yet begun.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return picker.asked == 1 && !Part("imageUploadingProgressRing")->property("running").toBool(); }));

    picker.picks = {PictureFile()};
    // The fault serves a single request and must be in place before the click.
    service->AddFault(Once(Reply("/3/image", 502, "<html>bad gateway</html>")));
    Click("btnUpload");
    ASSERT_TRUE(WaitForDialog(QStringLiteral("An error occurred during upload.")));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Part("imageUploadingProgressRing")->property("running").toBool(); }));
    EXPECT_EQ(Text("txtBody"), QLatin1String("kept"));
    // Exactly one dialog after both attempts means that the closed picker raised none and the
    // failed upload raised one.
    EXPECT_EQ(dialogs.Count(QStringLiteral("An error occurred during upload.")), 1);
}

TEST_F(EditorTest, TwoOverlappingUploadsBothAppend)
{
    PickerQueue picker;
    picker.picks = {PictureFile(), PictureFile()};
    // Both replies are held back so that the first upload is still running when the second click
    // comes.
    service->AddFault(Slow("/3/image", 300));
    service->AddFault(Slow("/3/image", 300));
    Click("btnUpload");
    Click("btnUpload"); // the button stays enabled while the first runs
    EXPECT_TRUE(Part("imageUploadingProgressRing")->property("running").toBool());
    // Counts the links and not their order, since either upload may finish first.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Text("txtBody").count(QLatin1String("[link](")) == 2; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !Part("imageUploadingProgressRing")->property("running").toBool(); }));
    // Two requests show that the second click was neither swallowed nor merged with the first.
    EXPECT_EQ(Posts("/3/image").size(), 2u);
}

// Built on the base fixture because it opens a different panel, whose argument is the subreddit
// name alone, without a separator.
TEST_F(ComposingTest, LinkPostUploadOverwritesTheAddress)
{
    ASSERT_TRUE(Open(QStringLiteral("NewLinkPostPanel"), QStringLiteral("linkpost"), QStringLiteral("pics")));
    PickerQueue picker;
    picker.picks = {PictureFile()};
    SetText("txtUrl", QStringLiteral("https://typed.example/"));
    Click("btnUpload");
    // Here the upload replaces the whole field with the bare address; the Markdown form
    // "[link](...)" belongs to the comment box only.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Text("txtUrl").startsWith(QLatin1String("http://127.0.0.1:")); }));
    EXPECT_FALSE(Text("txtUrl").contains(QLatin1String("typed")));
    EXPECT_FALSE(Text("txtUrl").contains(QLatin1String("[link]")));
}

TEST_F(CommentTest, LoadsParentAndTitleAndSendsExactBodies)
{
    OpenOn(QStringLiteral("t1_dp2"));
    EXPECT_EQ(panel->property("parentFullname").toString(), QLatin1String("t1_dp2"));
    EXPECT_EQ(panel->property("title").toString(), QLatin1String("**answered** text"));
    EXPECT_EQ(Part("txtTitle")->property("markdown").toString(), QLatin1String("**answered** text"));

    Submit(QString());
    // An empty body is stopped in the panel: nothing is sent, and the button stays usable for the
    // next attempt.
    EXPECT_TRUE(Enabled("btnSubmit"));
    EXPECT_TRUE(Posts("/api/comment").empty());

    // Hostile texts reach the service whole; spaces only are the service's to judge.
    const QString hostile = QStringLiteral("a&thing_id=t3_x +%20 %\nline=é");
    // The "&" and "=" in the text are encoded, so "thing_id=t3_x" stays part of the text and the
    // only real thing_id is the parent's. A typed "%20" becomes "%2520", which decodes to what was
    // typed and not to a space.
    const struct {
        QString body;
        std::string form;
    } cases[] = {
        {hostile, "text=a%26thing_id%3Dt3_x%20%2B%2520%20%25%0Aline%3D%C3%A9&thing_id=t1_dp2"},
        {QStringLiteral("   "), "text=%20%20%20&thing_id=t1_dp2"},
    };
    size_t sent = 0;
    for (const auto &c : cases) {
        // A refused reply keeps the panel open, which lets the next body go out from the same
        // panel.
        service->AddFault(Once(Reply("/api/comment", 200, R"({"jquery": [], "success": false})")));
        Submit(c.body);
        // The count covers the whole test, so each round waits for one request more than the last
        // and cannot be satisfied by an earlier one.
        ASSERT_TRUE(WaitForPosts("/api/comment", ++sent));
        EXPECT_EQ(Posts("/api/comment").back().body, c.form);
    }
    EXPECT_EQ(Text("txtBody"), QLatin1String("   "));
}

TEST_F(CommentTest, FailedRepliesKeepTheTextAndRepeatTheSameBytes)
{
    OpenOn(QStringLiteral("t1_dp2"));
    // The first reply carries a comment's name but no success flag, and that still counts as a
    // failure. "Failed" is turned into a bare status 500 below.
    const std::string replies[] = {R"({"jquery": [[{"name": "t1_abc123"}]]})", R"({"jquery": [], "success": false})", "Failed", "not json"};
    size_t sent = 0;
    for (const std::string &reply : replies) {
        SCOPED_TRACE(reply);
        service->AddFault(Once(reply == "Failed" ? Reply("/api/comment", 500) : Reply("/api/comment", 200, reply)));
        const qsizetype rows = post->commentList()->Count();
        Submit(QStringLiteral("a + b"));
        ASSERT_TRUE(WaitForPosts("/api/comment", ++sent));
        // One dialog per attempt: the count has to rise in step with the requests, so a missing or
        // doubled message fails here.
        EXPECT_EQ(dialogs.Count(QStringLiteral("Error submitting comment.")), int(sent));
        EXPECT_EQ(Text("txtBody"), QLatin1String("a + b"));
        EXPECT_FALSE(Closed());
        EXPECT_EQ(post->commentList()->Count(), rows);
        // Compares the newest request with the very first, so text that was encoded a second time
        // on a retry would show up.
        EXPECT_EQ(Posts("/api/comment").back().body, Posts("/api/comment").front().body);
    }
    service->AddFault(Once(Reply("/api/comment", 403)));
    Submit(QStringLiteral("a + b"));
    ASSERT_TRUE(WaitForPosts("/api/comment", ++sent));
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error submitting comment.")), int(sent));
}

TEST_F(CommentTest, ReplyGoesDirectlyUnderItsParentAboveOlderReplies)
{
    OpenOn(QStringLiteral("t1_dp2"));
    CommentCollection &list = *post->commentList();
    const qsizetype parent = IndexOf(list, QStringLiteral("dp2"));
    ASSERT_GE(parent, 0);
    ASSERT_EQ(list.At(parent)->commentDepth(), 2);
    // The place under dp2 is already taken by dp3, so the new row can only pass the checks below
    // by pushing dp3 down one.
    ASSERT_EQ(list.At(parent + 1)->id(), QLatin1String("dp3"));

    Submit(QStringLiteral("A reply & more"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    const auto row = list.At(parent + 1);
    EXPECT_EQ(list.At(parent + 2)->id(), QLatin1String("dp3"));
    // One deeper than its parent, which was checked above to be at depth 2.
    EXPECT_EQ(row->commentDepth(), 3);
    EXPECT_EQ(row->body(), QLatin1String("A reply & more"));
    EXPECT_EQ(row->author(), QLatin1String("demo_user"));
    EXPECT_EQ(row->parent_id(), QLatin1String("t1_dp2"));
    // The row's id comes from the name in the service's reply; its fullname is that id behind
    // "t1_".
    EXPECT_EQ(row->name(), QStringLiteral("t1_") + row->id());
    EXPECT_TRUE(row->id().startsWith(QLatin1String("nc")));
    // A new comment starts with its author's own vote: score 1 and already upvoted.
    EXPECT_EQ(row->score(), 1);
    EXPECT_EQ(row->upvoted(), std::optional<bool>(true));
    EXPECT_TRUE(row->isCommenter());
    EXPECT_TRUE(row->ShowChildren());
    EXPECT_TRUE(row->isInContext());
    // Allows 60 seconds either way between the row's time and the clock of the test.
    EXPECT_NEAR(row->created_utc(), double(QDateTime::currentSecsSinceEpoch()), 60);
    EXPECT_EQ(dialogs.shown, QStringList());

    // The service keeps it: a reload of the page shows it in the same place.
    const auto reloaded = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
    // Finding the row by its id in a fresh load works only if the panel took over the id the
    // service had given.
    const qsizetype again = IndexOf(*reloaded->commentList(), row->id());
    ASSERT_GE(again, 0);
    EXPECT_EQ(reloaded->commentList()->At(again - 1)->id(), QLatin1String("dp2"));
    // Sent back escaped, as every text the service sends.
    EXPECT_EQ(reloaded->commentList()->At(again)->body(), QLatin1String("A reply &amp; more"));
}

TEST_F(CommentTest, PlacementByParentAndPage)
{
    // On the post itself: the top, depth 0.
    OpenOn(QStringLiteral("t3_as400"));
    Submit(QStringLiteral("On the post"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    EXPECT_EQ(post->commentList()->At(0)->body(), QLatin1String("On the post"));
    EXPECT_EQ(post->commentList()->At(0)->commentDepth(), 0);
    // Closing does not destroy the panel, so the test deletes it before the next one is opened.
    delete panel.data();

    // On a profile page the profile's post gets it; the main list's stays as it was.
    auto profilePost = LoadPost(QStringLiteral("askscience"), QStringLiteral("as400"));
    // Both the profile's post and the page matter: the main post stays selected, and being on
    // ProfileView is what directs the reply to the other list.
    vm->SetSelectedProfilePost(profilePost);
    ASSERT_TRUE(frame->Navigate(QStringLiteral("ProfileView")));
    const qsizetype mainRows = post->commentList()->Count();
    // The two posts are separate loads of the same thread, so dp0 is in both lists and the parent
    // alone cannot decide which one gets the row.
    OpenOn(QStringLiteral("t1_dp0"), post);
    Submit(QStringLiteral("From the profile"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    EXPECT_EQ(post->commentList()->Count(), mainRows);
    const qsizetype parent = IndexOf(*profilePost->commentList(), QStringLiteral("dp0"));
    EXPECT_EQ(profilePost->commentList()->At(parent + 1)->body(), QLatin1String("From the profile"));
    delete panel.data();

    // A parent that is not in the chosen list (an inbox reply) adds no row anywhere.
    const qsizetype profileRows = profilePost->commentList()->Count();
    OpenOn(QStringLiteral("t1_li200c0"), post);
    Submit(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    // The reply is still sent, making three requests for three submits; only the local row is left
    // out.
    EXPECT_EQ(Posts("/api/comment").size(), 3u);
    EXPECT_EQ(post->commentList()->Count(), mainRows);
    EXPECT_EQ(profilePost->commentList()->Count(), profileRows);
}

TEST_F(CommentTest, ReplyWithoutACommentNameClosesWithoutARow)
{
    OpenOn(QStringLiteral("t1_dp2"));
    const qsizetype rows = post->commentList()->Count();
    // Accepted, but the only name in the reply is a post's ("t3_"), so there is no new comment to
    // build a row from.
    service->AddFault(Once(Reply("/api/comment", 200, R"({"jquery": [[{"name": "t3_as400"}]], "success": true})")));
    Submit(QStringLiteral("text"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    EXPECT_EQ(post->commentList()->Count(), rows);
}

TEST_F(CommentTest, ButtonsAreOffWhileASlowReplyRunsAndCancelCloses)
{
    OpenOn(QStringLiteral("t1_dp2"));
    service->AddFault(Slow("/api/comment", 400));
    Submit(QStringLiteral("slow"));
    // Waits until the request has arrived, so the checks below run while its reply is still held
    // back.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Posts("/api/comment").empty(); }));
    EXPECT_FALSE(Enabled("btnSubmit"));
    EXPECT_FALSE(Enabled("btnCancel"));
    EXPECT_TRUE(Part("submitPostProgressRing")->property("running").toBool());
    EXPECT_TRUE(Enabled("btnUpload"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Closed(); }));
    delete panel.data();

    OpenOn(QStringLiteral("t1_dp2"));
    SetText("txtBody", QStringLiteral("never sent"));
    Click("btnCancel");
    EXPECT_TRUE(Closed());
    // The one request is the slow reply from before; the cancelled text added none.
    EXPECT_EQ(Posts("/api/comment").size(), 1u);
}
