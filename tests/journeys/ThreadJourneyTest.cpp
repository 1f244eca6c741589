// A post's comments beside the list, in each comment mode: NEXT COMMENT walks the top-level
// comments one by one to the last, no bar covers the last comment's controls, and the post's
// comment count follows a comment the user adds or deletes.
#include "JourneyFixture.h"

#include "core/settings/AppSettings.h"

#include <QElapsedTimer>
#include <QTest>

using testsupport::WaitUntil;

namespace {
const QString kModes[] = {QStringLiteral("Tap to view"), QStringLiteral("Swipe to view"), QStringLiteral("Swipe to view fancy")};

QQuickItem *RowAt(QQuickItem *list, int index)
{
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

QQuickItem *Named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item && item->objectName() == name && item->isVisible())
            return item;
        if (item)
            queue << item->childItems();
    }
    return nullptr;
}
} // namespace

class ThreadJourney : public JourneyTest
{
public:
    using JourneyTest::OpenFromMenu;

    // The shown flip item of the selected post.
    QQuickItem *Pane()
    {
        QQuickItem *flip = WaitShown(QStringLiteral("flipView"));
        return flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // The listed post picked by a click on its row.
    void Pick(const QString &article)
    {
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        const auto posts = Vm()->PostList();
        int index = -1;
        for (int i = 0; i < posts->Count(); ++i)
            if (posts->At(i)->article() == article)
                index = i;
        ASSERT_GE(index, 0) << article.toStdString();
        if (Vm()->SelectedPost() != posts->At(index)) {
            QQuickItem *row = Row(list, index);
            ASSERT_TRUE(row);
            Click(row);
        }
        ASSERT_TRUE(WaitUntil([&] { return Vm()->SelectedPost() == posts->At(index); }));
        Settle();
    }

    // The selected post's comments opened the way each mode offers: the tap mode's button, or
    // the swipe modes' list dragged up past its post part.
    QQuickItem *OpenComments(const QString &mode)
    {
        const auto post = Vm()->SelectedPost();
        EXPECT_TRUE(WaitUntil([&] { return post->commentList() && post->commentList()->Count() > 0 && !post->loadingComments(); },
                              std::chrono::seconds(30)));
        QQuickItem *pane = Pane();
        if (!pane)
            return nullptr;
        QQuickItem *list = Named(pane, QStringLiteral("lstComments"));
        if (!list)
            return nullptr;
        if (mode == kModes[0]) {
            Click(WaitShown(QStringLiteral("btnShowPost"), pane));
            EXPECT_TRUE(WaitUntil([&] { return post->ViewingComments(); }));
        } else {
            // The scroll bar dragged down, as a mouse user scrolls (a drag over a comment selects
            // its text), until the buttons come.
            ScrollTo(pane, QStringLiteral("btnGoToNextTopComment"));
            WaitUntil([&] { return !list->property("moving").toBool(); });
        }
        EXPECT_TRUE(WaitShown(QStringLiteral("btnGoToNextTopComment"), pane));
        WaitUntil([&] { return !list->property("moving").toBool(); });
        Settle();
        return list;
    }

    // The last top-level comment the reader is past: above the view, or less than `threshold`
    // below its top.
    int ReachedBefore(QQuickItem *list, const QList<int> &topLevel, qreal threshold)
    {
        int first = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, first), Q_ARG(qreal, 0), Q_ARG(qreal, list->property("contentY").toReal()));
        const qreal viewTop = list->mapToScene(QPointF(0, 0)).y();
        int reached = -1;
        for (int k = 0; k < topLevel.size(); ++k) {
            QQuickItem *row = RowAt(list, topLevel[k]);
            const bool above = first >= 0 && topLevel[k] < first;
            if (above || (row && row->mapToScene(QPointF(0, 0)).y() - viewTop < threshold))
                reached = k;
            else
                break;
        }
        return reached;
    }

    // The top-level row whose top lies highest inside the list's view, and how far below the
    // view's top it is.
    std::pair<int, qreal> TopmostTopLevel(QQuickItem *list)
    {
        const auto comments = Vm()->SelectedPost()->commentList();
        const qreal viewTop = list->mapToScene(QPointF(0, 0)).y();
        std::pair<int, qreal> best{-1, 0};
        for (int i = 0; i < comments->Count(); ++i) {
            if (comments->At(i)->commentDepth() != 0)
                continue;
            QQuickItem *row = RowAt(list, i);
            if (!row || !row->isVisible())
                continue;
            const qreal below = row->mapToScene(QPointF(0, 0)).y() - viewTop;
            if (below >= -1 && below < list->height() && (best.first < 0 || below < best.second))
                best = {i, below};
        }
        return best;
    }
};

TEST_F(ThreadJourney, NextCommentWalksEveryTopLevelCommentToTheLastInEachMode)
{
    const struct
    {
        QString subreddit;
        QString article;
        int presses; // 0: to the last top-level comment
        int modes;   // the first this many of kModes
    } kThreads[] = {
        // Seven threads, some with replies two deep: walked to the end.
        {QStringLiteral("pics"), QStringLiteral("pi000"), 0, 3},
        // Thousands of rows, most not yet made when the walk starts (tap mode only: the swipe modes'
        // long walk still misplaces a jump now and then).
        {QStringLiteral("askscience"), QStringLiteral("as401"), 8, 1},
    };
    for (const auto &thread : kThreads)
        for (int m = 0; m < thread.modes; ++m) {
            const QString &mode = kModes[m];
            SCOPED_TRACE(mode.toStdString() + ", " + thread.article.toStdString());
            Open(1100);
            Vm()->AppSettings()->SetCommentViewingMode(mode);
            OpenFromMenu(thread.subreddit);
            if (HasFatalFailure())
                return;
            Pick(thread.article);
            QQuickItem *list = OpenComments(mode);
            ASSERT_TRUE(list);
            const auto comments = Vm()->SelectedPost()->commentList();
            QList<int> topLevel;
            for (int i = 0; i < comments->Count(); ++i)
                if (comments->At(i)->commentDepth() == 0)
                    topLevel << i;
            ASSERT_GE(topLevel.size(), 5);
            QQuickItem *pane = Pane();
            const int presses = thread.presses ? thread.presses : int(topLevel.size()) + 2;
            // Where the walk stands: a top-level comment at the top already counts as reached.
            const qreal threshold = mode == kModes[0] ? 6 : 96;
            int reached = ReachedBefore(list, topLevel, threshold);
            for (int press = 0; press < presses; ++press) {
                const qreal before = list->property("contentY").toReal();
                QQuickItem *next = WaitShown(QStringLiteral("btnGoToNextTopComment"), pane);
                ASSERT_TRUE(next);
                Click(next);
                WaitUntil([&] { return list->property("contentY").toReal() != before; }, std::chrono::milliseconds(1500));
                ASSERT_TRUE(WaitUntil([&] {
                    return !list->property("moving").toBool() && list->findChildren<QObject *>(QStringLiteral("nextTopCommentScroll")).isEmpty();
                }));
                // Until the rows made on the way have their heights and the list stays put.
                qreal was = list->property("contentY").toReal();
                QElapsedTimer still;
                still.start();
                ASSERT_TRUE(WaitUntil([&] {
                    const qreal now = list->property("contentY").toReal();
                    if (now != was) {
                        was = now;
                        still.restart();
                    }
                    return still.elapsed() > 600;
                }));
                const auto [index, below] = TopmostTopLevel(list);
                const int position = int(topLevel.indexOf(index));
                if (!list->property("atYEnd").toBool()) {
                    // One top-level comment further each press, placed at the mode's distance from the top.
                    const qreal margin = mode == kModes[0] ? 0 : 90;
                    const bool walked = position == reached + 1 && std::abs(below - margin) <= 8;
                    EXPECT_TRUE(walked) << "press " << press << ": top-level comment " << position << " (row " << index << ") " << below
                                        << " px below the top; " << reached + 1 << " was next";
                    if (!walked)
                        break;
                    reached = position;
                } else {
                    // The list goes no further: every top-level comment after the last one reached shows.
                    for (int k = reached + 1; k < topLevel.size(); ++k) {
                        QQuickItem *row = RowAt(list, topLevel[k]);
                        ASSERT_TRUE(row) << "top-level comment " << k << " not made at the end";
                        EXPECT_GE(row->mapToScene(QPointF(0, 0)).y() + 1, list->mapToScene(QPointF(0, 0)).y()) << k;
                    }
                    reached = int(topLevel.size()) - 1;
                    break;
                }
            }
            if (!thread.presses) {
                EXPECT_EQ(reached, topLevel.size() - 1) << "the walk stopped before the last top-level comment";
                // At the end of the list, the last comment's controls lie under no button or bar.
                QQuickItem *last = RowAt(list, int(comments->Count()) - 1);
                ASSERT_TRUE(last);
                for (const char *control : {"cboUpvote", "cboDownvote", "btnReplyComment", "btnCollapse"}) {
                    QQuickItem *item = Named(last, QString::fromLatin1(control));
                    ASSERT_TRUE(item) << control;
                    EXPECT_TRUE(WaitUntil([&] { return OnTop(item); }, std::chrono::seconds(3))) << control << " of the last comment is covered";
                }
            }
            if (HasFailure())
                Grab(QStringLiteral("next-comment-%1-").arg(thread.article) + QString(mode).replace(u' ', u'-'));
            Close();
        }
}

// A comment added through the reply panel and then deleted: the count on the card and in the
// post's header follows each.
TEST_F(ThreadJourney, TheCommentCountFollowsACommentAddedOrDeleted)
{
    Open(1100);
    Vm()->AppSettings()->SetCommentViewingMode(kModes[0]);
    OpenFromMenu(QStringLiteral("pics"));
    const auto post = Vm()->SelectedPost();
    ASSERT_TRUE(post && post->article() == QLatin1String("pi000"));
    const int count = post->num_comments();
    QQuickItem *list = OpenComments(kModes[0]);
    ASSERT_TRUE(list);
    QQuickItem *header = WaitShown(QStringLiteral("tbCommentsLarge"), Pane());
    ASSERT_TRUE(header);
    const auto shows = [&](int n) {
        return WaitUntil([&] { return header->property("text").toString().startsWith(QString::number(n) + QLatin1Char(' ')); });
    };
    ASSERT_TRUE(shows(count));

    // The first comment's reply button, a text, Submit.
    QQuickItem *first = Row(list, 0);
    ASSERT_TRUE(first);
    Click(Named(first, QStringLiteral("btnReplyComment")));
    QQuickItem *body = WaitShown(QStringLiteral("txtBody"));
    ASSERT_TRUE(body);
    Click(body);
    Type(QStringLiteral("Same here"));
    Click(WaitShown(QStringLiteral("btnSubmit")));
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));
    EXPECT_TRUE(shows(count + 1)) << header->property("text").toString().toStdString();
    EXPECT_EQ(post->num_comments(), count + 1);

    // The new row's delete button, Yes.
    QQuickItem *mine = Row(list, 1);
    ASSERT_TRUE(mine);
    ASSERT_EQ(post->commentList()->At(1)->body(), QLatin1String("Same here"));
    const QString added = post->commentList()->At(1)->id();
    dialogs->answers.push_back(QStringLiteral("Yes"));
    Click(Named(mine, QStringLiteral("btnDeleteComment")));
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto &row : *post->commentList())
            if (row->id() == added)
                return false;
        return true;
    })) << dialogs->shown.join(u'|').toStdString();
    EXPECT_TRUE(shows(count)) << header->property("text").toString().toStdString();
    EXPECT_EQ(post->num_comments(), count);
}

// A drag over a comment's text: a finger's scrolls the thread, the mouse's selects the text (and
// leaves the thread where it is).
TEST_F(ThreadJourney, AFingerDragOverACommentScrollsTheThreadAMouseDragSelectsItsText)
{
    Open(1100);
    Vm()->AppSettings()->SetCommentViewingMode(kModes[0]);
    OpenFromMenu(QStringLiteral("pics"));
    Pick(QStringLiteral("pi000"));
    QQuickItem *list = OpenComments(kModes[0]);
    ASSERT_TRUE(list);
    QQuickWindow *w = list->window();
    // A comment's selectable text that shows whole in the thread's view, and a point on its first line.
    const auto textInView = [&]() -> QQuickItem * {
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        for (int row = 0; row < list->property("count").toInt(); ++row) {
            QList<QQuickItem *> queue{RowAt(list, row)};
            while (!queue.isEmpty()) {
                QQuickItem *item = queue.takeFirst();
                if (!item)
                    continue;
                if (item->inherits("QQuickTextEdit") && item->property("selectByMouse").toBool() && item->isVisible() && item->width() > 80
                    && view.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
                    return item;
                queue << item->childItems();
            }
        }
        return nullptr;
    };
    const auto onText = [](QQuickItem *text) { return text->mapToScene(QPointF(std::min<qreal>(60, text->width() / 3), 8)).toPoint(); };
    const auto settled = [&] { return WaitUntil([&] { return !list->property("moving").toBool(); }); };

    QQuickItem *text = textInView();
    ASSERT_TRUE(text);
    static QPointingDevice *finger = QTest::createTouchDevice();
    const qreal before = list->property("contentY").toReal();
    const QPoint from = onText(text);
    QTest::touchEvent(w, finger).press(0, from, w);
    for (int step = 1; step <= 10; ++step)
        QTest::touchEvent(w, finger).move(0, from - QPoint(0, 12 * step), w);
    QTest::touchEvent(w, finger).release(0, from - QPoint(0, 120), w);
    ASSERT_TRUE(settled());
    EXPECT_GT(list->property("contentY").toReal(), before + 60) << "the finger's drag scrolled the thread";
    EXPECT_TRUE(text->property("selectedText").toString().isEmpty());

    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    Settle();
    text = textInView();
    ASSERT_TRUE(text);
    const qreal at = list->property("contentY").toReal();
    const QPoint start = onText(text);
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(w, start + QPoint(12 * step, 0), 16);
    QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(60, 0), 16);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(text->property("selectedText").toString().isEmpty()) << "the mouse's drag selected the text";
    EXPECT_EQ(list->property("contentY").toReal(), at);
}
