// The comment row: bindings by depth and flags, the buttons' commands and events, the permalink,
// the profile walk and swipe-to-vote behind its setting.
#include "ViewsFixture.h"
#include "CustomControls/ThemeRoles.h"
#include "Views/CommentsView.h"
#include "Views/DepthGuides.h"
#include "Views/ViewSupport.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace {
CommentsView *Row(QQuickItem *item)
{
    return qobject_cast<CommentsView *>(item);
}

// The property receives the raw pointer and takes no share in the ownership, which stays with the
// caller's shared_ptr.
void Show(QQuickItem *row, const std::shared_ptr<modelComments::Data2> &comment)
{
    row->setProperty("Comment", QVariant::fromValue(comment.get()));
}

// Whether the row shows the named part; a part made only when it applies may not be there.
bool Shows(QQuickItem *row, const char *name)
{
    auto *item = row->findChild<QQuickItem *>(QString::fromLatin1(name));
    return item && item->isVisible();
}
} // namespace

// Leads a single row through no comment, two depths, an own comment and someone else's. Because
// the row is reused, each step also checks that the bindings let go of the previous comment's
// values.
TEST_F(ViewsTest, RowFallbacksDepthAndMarks)
{
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    ASSERT_TRUE(row);
    // No comment has been set yet, so these are the texts the row falls back to.
    EXPECT_EQ(Text(row, "btnCollapse"), "collapse");
    EXPECT_EQ(Named(row, "tbBody")->property("markdown").toString(), "bodytext");
    EXPECT_EQ(Text(row, "flairText"), "flair");
    EXPECT_EQ(Text(row, "ageText"), "time");
    EXPECT_EQ(Text(row, "scoreText"), "score");
    EXPECT_EQ(Text(row, "authorText"), "author");

    // A top-level row sits 4 pixels down with no indent. A reply has no gap above it and moves in
    // 10 pixels a level, so depth 3 gives 30.
    const struct
    {
        int depth;
        qreal top, indent;
    } depths[] = {{0, 4, 0}, {3, 0, 30}};
    for (const auto &d : depths) {
        SCOPED_TRACE(d.depth);
        auto comment = CommentAt(d.depth);
        Show(row, comment);
        QCoreApplication::processEvents();
        EXPECT_EQ(Named(row, "mainPanel")->y(), d.top);
        EXPECT_EQ(Named(row, "mainPanelInside")->x(), d.indent);
        // One guide line per level, in the guide colour, nothing between them.
        auto *guides = qobject_cast<DepthGuides *>(Named(row, "depthGuides"));
        ASSERT_TRUE(guides);
        EXPECT_EQ(guides->Levels(), d.depth);
        EXPECT_EQ(guides->width(), d.depth * 10);
        // Depth 0 has no width to paint. For depth 3 the image is 30 columns wide, and only x = 4,
        // 14 and 24 may hold a line.
        if (d.depth > 0) {
            QImage image(int(guides->width()), 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            guides->paint(&painter);
            painter.end();
            for (int x = 0; x < image.width(); ++x) {
                SCOPED_TRACE(x);
                // The two checks together rule out half-transparent columns, such as antialiasing
                // would leave: a pixel has to be fully opaque or fully clear.
                EXPECT_EQ(image.pixelColor(x, 2).alpha() == 255, x % 10 == 4);
                EXPECT_EQ(image.pixelColor(x, 2).alpha() == 0, x % 10 != 4);
            }
            // The colour has to be opaque for the next comparison, since a translucent one could
            // come back altered from the premultiplied image. Column 14 is the second level's
            // line.
            EXPECT_EQ(guides->Color().alpha(), 255);
            EXPECT_EQ(image.pixelColor(14, 2), guides->Color());
        }
    }

    // Own comments offer edit and delete; the post's author gets the accent badge and white text.
    auto own = CommentAt(1, "mine &amp; yours");
    // The empty author and the missing edit time cover the empty cases in the same pass, and the
    // escaped ampersand in the body has to reach the markdown as a plain one.
    own->setIsCommenter(true);
    own->setIsOP(true);
    own->setAuthor(QString());
    own->setEdited(std::nullopt);
    Show(row, own);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Named(row, "btnEditComment")->isVisible());
    EXPECT_TRUE(Named(row, "btnDeleteComment")->isVisible());
    EXPECT_EQ(Text(row, "authorText"), "");
    EXPECT_FALSE(Shows(row, "gridEdited"));
    EXPECT_EQ(Named(row, "tbBody")->property("markdown").toString(), "mine & yours");
    const QColor accent = views::ThemeColor(QStringLiteral("MainColor"));
    EXPECT_EQ(Named(row, "authorBadge")->property("color").value<QColor>(), accent);
    // The author's name reads on the badge and, without one, on the page, whatever the accent.
    const auto contrast = [&](const char *name, const QColor &under) {
        return customcontrols::ThemeRoles::Contrast(Named(row, name)->property("color").value<QColor>(), under);
    };
    EXPECT_GE(contrast("authorText", accent), 4.5);
    // The flag changes on the comment already shown, with no new Show and no event processing, so
    // the button has to follow the property itself.
    own->setIsCommenter(false);
    EXPECT_FALSE(Shows(row, "btnEditComment"));

    auto other = CommentAt(0);
    Show(row, other);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Shows(row, "btnDeleteComment"));
    // The badge is clear here, so the name is measured against a light page colour and not against
    // the accent.
    EXPECT_EQ(Named(row, "authorBadge")->property("color").value<QColor>().alpha(), 0);
    EXPECT_GE(contrast("authorText", QColor(0xFA, 0xFA, 0xFA)), 4.5);
    EXPECT_EQ(Text(row, "authorText"), "writer");
}

// A row's commands stay on one line: short of room for every command's words (a narrow window,
// a deep reply, the commenter's own edit and delete), those after reply show their glyphs alone;
// with room, every command shows its words.
TEST_F(ViewsTest, RowCommandsStayOnOneLine)
{
    // Cases of -1 check only the common line and the right edge, because whether the words fit at
    // 400 pixels depends on the fonts. The own comment at the same width is expected to lose its
    // words, as edit and delete add two more buttons.
    const struct
    {
        qreal width;
        int depth;
        bool own;
        int words; // 1 shown, 0 glyphs alone, -1 as the fonts allow
    } cases[] = {{400, 0, false, -1}, {400, 6, false, -1}, {400, 2, true, 0}, {300, 0, false, 0}, {900, 0, true, 1}, {900, 6, false, 1}};
    const QStringList commands = {QStringLiteral("btnPermalink"), QStringLiteral("btnGoToUser"), QStringLiteral("btnCollapse"),
                                  QStringLiteral("btnEditComment"), QStringLiteral("btnDeleteComment")};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + " wide, depth " + std::to_string(c.depth) + (c.own ? ", own" : ""));
        QQuickItem *row = Create(QStringLiteral("CommentsView"), c.width);
        auto comment = CommentAt(c.depth);
        comment->setIsCommenter(c.own);
        Show(row, comment);
        Settle();
        auto *reply = Named(row, "btnReplyComment");
        auto *line = Named(row, "commentCommands");
        ASSERT_TRUE(reply && line);
        // The reply button is the reference for the line, which is why it is not among the
        // commands compared with it.
        const qreal top = reply->mapToItem(row, QPointF(0, 0)).y();
        const auto shownCommands = [&] {
            QList<QQuickItem *> shown;
            for (const QString &name : commands)
                if (auto *button = Named(row, name); button && button->isVisible())
                    shown << button;
            return shown;
        };
        // The row lays out over a few frames: the words go, then the buttons narrow, then the line.
        testsupport::WaitUntil([&] {
            // The outcome of this wait is not asserted. If it runs out, the expectations in the
            // loop below fail instead, under the name of the button that is out of place.
            const auto shown = shownCommands();
            return std::all_of(shown.cbegin(), shown.cend(), [&](QQuickItem *b) {
                return std::abs(b->mapToItem(row, QPointF(0, 0)).y() - top) < 0.5 && b->mapToItem(row, QPointF(b->width(), 0)).x() <= row->width() + 0.5;
            });
        });
        // One command without its words makes this false. A case of 1 therefore needs words on
        // every visible command, while a case of 0 is met as soon as one has dropped them.
        bool shown = true;
        for (QQuickItem *button : shownCommands()) {
            const QString name = button->objectName();
            SCOPED_TRACE(name.toStdString());
            EXPECT_NEAR(button->mapToItem(row, QPointF(0, 0)).y(), top, 0.5);
            EXPECT_LE(button->mapToItem(row, QPointF(button->width(), 0)).x(), row->width() + 0.5);
            // The words are taken to be the second child of the button's content item, so a change
            // of that order in the markup breaks this line.
            const bool words = button->property("contentItem").value<QQuickItem *>()->childItems().at(1)->isVisible();
            shown = shown && words;
            // Words or not, the command keeps its name.
            EXPECT_FALSE(button->property("text").toString().isEmpty());
        }
        if (c.words >= 0)
            EXPECT_EQ(shown, c.words == 1);
        // Each case creates a new row; hiding the finished one keeps it from showing during the
        // next.
        row->setVisible(false);
    }
}

// One button works in both directions, so the second click has to undo what the first did. The row
// only announces the change through the shared events; taking the replies out is not its work, so
// the test sets the hidden count by hand.
TEST_F(ViewsTest, RowCollapseRoundTrip)
{
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    auto comment = CommentAt(0);
    Show(row, comment);
    Settle();
    QSignalSpy collapsed(&CommentsView::Events(), &CommentsViewEvents::CollapseChildrenComments);
    QSignalSpy shown(&CommentsView::Events(), &CommentsViewEvents::ShowChildrenComments);

    Click(Named(row, "btnCollapse"));
    EXPECT_FALSE(comment->ShowChildren());
    EXPECT_EQ(collapsed.size(), 1);
    EXPECT_FALSE(Named(row, "tbBody")->isVisible());
    EXPECT_TRUE(Named(row, "collapsedMark")->isVisible());
    EXPECT_EQ(Text(row, "btnCollapse"), "show");
    // The count the view model gives the row once it has taken the replies out.
    EXPECT_FALSE(Shows(row, "hiddenReplies")); // none yet
    // Covers the singular and the plural wording, which have to follow the count without another
    // Show.
    for (const auto &[count, words] : {std::pair{1, "1 reply hidden"}, std::pair{12, "12 replies hidden"}}) {
        comment->setHiddenReplies(count);
        EXPECT_TRUE(Shows(row, "hiddenReplies"));
        EXPECT_EQ(Text(row, "hiddenReplies"), words);
    }

    Click(Named(row, "btnCollapse"));
    EXPECT_TRUE(comment->ShowChildren());
    EXPECT_EQ(shown.size(), 1);
    // Still 1: opening the row again must not raise the collapse event a second time.
    EXPECT_EQ(collapsed.size(), 1);
    EXPECT_TRUE(Named(row, "tbBody")->isVisible());
    EXPECT_FALSE(Named(row, "collapsedMark")->isVisible());
    EXPECT_FALSE(Shows(row, "hiddenReplies"));
    EXPECT_EQ(Text(row, "btnCollapse"), "collapse");
}

TEST_F(ViewsTest, RowVotesWithTheWorkedValues)
{
    RecordingViewModel &model = Start();
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    // The score starts at 5 and changes by the new vote minus the old one. From down to up is 1 -
    // (-1) = 2, so 5 becomes 7; pressing up again withdraws the vote, 0 - 1 = -1, and gives 4.
    const struct
    {
        const char *name;
        int start;
        const char *box;
        int delta;
    } cases[] = {
        {"none, up", 0, "cboUpvote", 1},   {"up, up again", 1, "cboUpvote", -1}, {"down, up", -1, "cboUpvote", 2},
        {"up, down", 1, "cboDownvote", -2}, {"down, down again", -1, "cboDownvote", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name serves as the body, and the recorded call ends with it, which ties the
        // call to this comment.
        auto comment = CommentAt(0, QString::fromLatin1(c.name));
        // The two flags and the number describe the same vote and are set together, so the row
        // does not start from a contradictory state.
        comment->setUpvoted(c.start == 1);
        comment->setDownvoted(c.start == -1);
        comment->setCurrentVote(c.start);
        Show(row, comment);
        Settle();
        model.calls.clear();
        Click(Named(row, c.box));
        EXPECT_EQ(comment->score(), 5 + c.delta);
        EXPECT_EQ(model.calls, QStringList{QStringLiteral("UpvoteDownvoteComment:") + c.name});
    }
}

TEST_F(ViewsTest, RowCommandsAreTypedAndCarryTheWholeBody)
{
    RecordingViewModel &model = Start();
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    // The body imitates delete and edit commands for other comments and holds a line break. It has
    // to travel whole, as plain data, and set off neither event.
    const QString body = QString::fromUtf8("see deletecomment\xC5\x8At1_x, editcomment\xC5\x8At1_y and a line\nmore");
    auto comment = CommentAt(0, body);
    comment->setIsCommenter(true);
    Show(row, comment);
    Settle();
    QSignalSpy deletes(&CommentsView::Events(), &CommentsViewEvents::DeleteComment);
    QSignalSpy edits(&CommentsView::Events(), &CommentsViewEvents::EditComment);

    Click(Named(row, "btnReplyComment"));
    // The command may reach the model some time after the click, hence the wait. Once it has
    // arrived, the delete and edit events must still be silent.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.calls.filter("OpenCommand").size() == 1; }));
    EXPECT_EQ(model.calls.filter("OpenCommand"),
              QStringList{QStringLiteral("OpenCommand(%1,t1_c1,%2)").arg(int(ViewCommand::Kind::CommentPost)).arg(body)});
    EXPECT_EQ(deletes.size(), 0);
    EXPECT_EQ(edits.size(), 0);
    EXPECT_TRUE(model.calls.filter("OpenTappedLink").isEmpty());

    Click(Named(row, "btnEditComment"));
    Click(Named(row, "btnDeleteComment"));
    ASSERT_EQ(edits.size(), 1);
    ASSERT_EQ(deletes.size(), 1);
    // Edit and delete go out as events, and the expected commands are built from the kind and the
    // comment's id alone, without the body.
    EXPECT_EQ(edits.at(0).at(0).value<ViewCommand>(), ViewCommand::Command(ViewCommand::Kind::EditComment, "t1_c1"));
    EXPECT_EQ(deletes.at(0).at(0).value<ViewCommand>(), ViewCommand::Command(ViewCommand::Kind::DeleteComment, "t1_c1"));

    // A link in the body goes to the link hub as a link.
    QSignalSpy links(&CommentsView::Events(), &CommentsViewEvents::LinkTapped);
    // The handler is called directly, since this body has no link to click.
    Row(row)->tbBody_OnMarkdownLinkTapped(QStringLiteral("https://example.org/x"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0).at(0).value<ViewCommand>(), ViewCommand::Link("https://example.org/x"));
}

TEST_F(ViewsTest, RowCopiesThePermalink)
{
    // In place before the click, so that it is there when the confirmation opens. Its count also
    // tells the test that the row has finished.
    DialogAnswerer dialogs;
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    auto comment = CommentAt(0);
    Show(row, comment);
    Settle();
    Click(Named(row, "btnPermalink"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs.Count("Permalink has been copied to the clipboard.") == 1; }));
    QString host = ServiceHosts::PublicWebHost();
    host.remove(QRegularExpression("^[a-z]+://"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), host + "/r/pics/comments/abc/comment/c1");
}

// The three parts share one frame and build on each other's history: the first leaves a profile
// page, the second walks back to it, and the third puts one page on top of it.
TEST_F(ViewsTest, RowProfileWalk)
{
    RecordingViewModel &model = Start();
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    auto comment = CommentAt(0);
    Show(row, comment);
    auto *view = Row(row);

    {
        SCOPED_TRACE("no profile page behind: the command at once, which opens the profile page");
        ASSERT_TRUE(frame->Navigate("PostListView"));
        model.calls.clear();
        testsupport::Run(view->GoToUser());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return model.calls.contains("GetProfileInfo:writer"); }));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == "ProfileView"; }));
    }
    {
        SCOPED_TRACE("a profile page two back: two steps, then the command there");
        ASSERT_TRUE(frame->Navigate("FlipviewMainView"));
        ASSERT_TRUE(frame->Navigate("MessagingView"));
        // Made after the two forward steps, so it counts only the walk: from MessagingView to
        // FlipviewMainView to ProfileView is 2.
        QSignalSpy navigated(frame.data(), &platform::Frame::Navigated);
        model.calls.clear();
        testsupport::Run(view->GoToUser());
        EXPECT_EQ(frame->CurrentPageType(), "ProfileView");
        EXPECT_EQ(navigated.size(), 2);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return model.calls.contains("GetProfileInfo:writer"); }));
        EXPECT_EQ(frame->CurrentPageType(), "ProfileView");
    }
    {
        SCOPED_TRACE("a refused back step ends the walk");
        ASSERT_TRUE(frame->Navigate("FlipviewMainView"));
        // Counts the request and leaves the frame where it is, as a page that refuses to be left
        // would.
        struct Refusing : Navigation {
            using Navigation::Navigation;
            int steps = 0;
            QCoro::Task<> NavigateBack() override
            {
                ++steps;
                co_return;
            }
        };
        // The old object is destroyed before its replacement is built, so two never exist on the
        // same frame.
        navigation.reset();
        auto refusing = std::make_unique<Refusing>(frame, &model);
        Refusing *nav = refusing.get();
        navigation = std::move(refusing);
        model.calls.clear();
        testsupport::Run(view->GoToUser());
        // The walk has to notice that the page did not change after one step; otherwise it would
        // go on asking. The profile command must not be sent from the wrong page either.
        EXPECT_EQ(nav->steps, 1);
        EXPECT_EQ(frame->CurrentPageType(), "FlipviewMainView");
        EXPECT_TRUE(model.calls.filter("GetProfileInfo").isEmpty());
    }
}

TEST_F(ViewsTest, SwipeOnRows)
{
    RecordingViewModel &model = Start();
    const QColor armed = views::ThemeColor(QStringLiteral("MainColor"));
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    auto *panel = Named(row, "mainPanel");
    auto *upBG = Named(row, "UpvoteGridBG");
    auto *downBG = Named(row, "DownvoteGridBG");
    ASSERT_TRUE(panel && upBG && downBG);

    // With the setting off the same gesture is repeated and must change nothing: the panel stays
    // at 0, the vote at 0 and the score at 5.
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "gate off");
        model.AppSettings()->SetAllowSwipeToVoteComments(allowed);
        for (int depth : {0, 1}) {
            SCOPED_TRACE(depth);
            auto comment = CommentAt(depth);
            Show(row, comment);
            Row(row)->OnLoaded();
            Settle();
            // The drag is purely sideways, so the panel has to keep this height both during the
            // drag and after it.
            const qreal top = depth == 0 ? 4 : 0;
            // On the header: the body's text selection keeps its own drags.
            const QPointF start = Centre(Named(row, "scoreText"));
            QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
            for (int i = 1; i <= 8; ++i)
                QTest::mouseMove(window.get(), (start + QPointF(10 * i, 0)).toPoint(), 5);
            Settle();
            if (allowed) {
                EXPECT_EQ(panel->x(), 80);
                EXPECT_EQ(panel->y(), top);
                EXPECT_EQ(upBG->property("color").value<QColor>(), armed);
                EXPECT_EQ(downBG->property("color").value<QColor>().alpha(), 0);
            } else {
                EXPECT_EQ(panel->x(), 0);
            }
            // Going on from 80 to 120 pixels colours the second background too, yet the release
            // still counts as an upvote and takes the score from 5 to 6.
            for (int i = 9; i <= 12; ++i)
                QTest::mouseMove(window.get(), (start + QPointF(10 * i, 0)).toPoint(), 5);
            Settle();
            if (allowed)
                EXPECT_EQ(downBG->property("color").value<QColor>(), armed);
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, (start + QPointF(120, 0)).toPoint(), 5);
            Settle();
            EXPECT_EQ(comment->CurrentVote(), allowed ? 1 : 0);
            EXPECT_EQ(comment->score(), allowed ? 6 : 5);
            // The panel may take a while to return, and the next round needs a row at rest.
            ASSERT_TRUE(testsupport::WaitUntil([&] { return panel->x() == 0 && !Named(row, "UpvoteGrid")->isVisible(); }));
            EXPECT_EQ(panel->y(), top);
        }
    }
}

// A mouse drag over the body is the text's selection; a finger's drag there is the swipe.
TEST_F(ViewsTest, RowBodySwipesByTouchAndSelectsByMouse)
{
    RecordingViewModel &model = Start();
    model.AppSettings()->SetAllowSwipeToVoteComments(true);
    QQuickItem *row = Create(QStringLiteral("CommentsView"));
    auto comment = CommentAt(1, QStringLiteral("A body long enough to drag a finger and a mouse across it"));
    Show(row, comment);
    Row(row)->OnLoaded();
    Settle();
    QQuickItem *body = Named(row, "tbBody");
    QQuickItem *text = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        // The text item may appear only after a while, so it is searched for by class until one is
        // found. The width test passes over an item too narrow to drag across.
        for (QQuickItem *item : body->findChildren<QQuickItem *>())
            if (item->inherits("QQuickTextEdit") && item->width() > 100)
                return (text = item) != nullptr;
        return false;
    }));
    const QPointF start = text->mapToScene(QPointF(10, text->height() / 2));

    {
        SCOPED_TRACE("a finger across the body votes");
        std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice *screen = device.get();
        QTest::touchEvent(window.get(), screen).press(0, start.toPoint());
        // Twelve moves of 10 pixels make the same 120-pixel gesture as on the header, with the
        // same result: one upvote, 5 to 6.
        for (int i = 1; i <= 12; ++i)
            QTest::touchEvent(window.get(), screen).move(0, (start + QPointF(10 * i, 0)).toPoint());
        QTest::touchEvent(window.get(), screen).release(0, (start + QPointF(120, 0)).toPoint());
        Settle();
        EXPECT_EQ(comment->CurrentVote(), 1);
        EXPECT_EQ(comment->score(), 6);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Named(row, "mainPanel")->x() == 0; }));
    }
    {
        SCOPED_TRACE("the mouse across the body selects its text and votes nothing");
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(window.get(), (start + QPointF(10 * i, 0)).toPoint(), 5);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, (start + QPointF(120, 0)).toPoint(), 5);
        Settle();
        EXPECT_FALSE(text->property("selectedText").toString().isEmpty());
        // Still the 1 left by the finger, so unchanged is the right result here and not 0.
        EXPECT_EQ(comment->CurrentVote(), 1);
        EXPECT_EQ(Named(row, "mainPanel")->x(), 0);
    }
}
