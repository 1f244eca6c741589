// The two post cards: bindings and their fallbacks, the boxes, the context menu, the width states
// and swipe-to-vote, driven with the mouse.
#include "ViewsFixture.h"
#include "Views/PostView.h"
#include "Views/ViewSupport.h"

#include <QQuickItem>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Names of the QML types the looped tests run on. The same strings choose what differs between the
// cards, such as the domain label's name or the events object.
const QStringList kCards = {QStringLiteral("PostView"), QStringLiteral("PostViewSmall")};

// The domain label has a different object name on each card; a type other than PostView gets the
// small card's name.
QString DomainName(const QString &card)
{
    return card == QLatin1String("PostView") ? QStringLiteral("domainText") : QStringLiteral("tbDomain");
}
} // namespace

// A missing post and a post with empty texts are different cases: the first shows placeholder
// words such as "author", the second must leave the labels blank.
TEST_F(ViewsTest, CardsShowFallbacksWithoutAPostAndEmptyForAbsentTexts)
{
    for (const QString &type : kCards) {
        SCOPED_TRACE(type.toStdString());
        QQuickItem *card = Create(type);
        ASSERT_TRUE(card);
        EXPECT_EQ(Text(card, "scoreRun"), "0");
        EXPECT_EQ(Text(card, "commentCountRun"), "0");
        EXPECT_EQ(Text(card, "authorText"), "author");
        EXPECT_EQ(Text(card, "ageText"), "time");
        EXPECT_EQ(Text(card, DomainName(type)), "domain");

        auto post = std::make_shared<SubRedditPost>();
        // The card is handed a raw pointer, so the shared pointer in this scope has to outlive the
        // binding; the property is cleared again before the iteration ends.
        card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
        Settle();
        for (const QString &name : {QStringLiteral("tbTitle"), QStringLiteral("authorText"), DomainName(type)}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(Text(card, name), "");
        }
        // The score is a number, so a fresh record shows 0, the same text as with no post at all.
        EXPECT_EQ(Text(card, "scoreRun"), "0");
        // The flair and the new-comment count are made only for a post that has them, and
        // taken away again when it no longer has them.
        EXPECT_FALSE(Named(card, "flairText"));
        EXPECT_FALSE(Named(card, "newCommentRun"));
        post->setLinkFlair(QStringLiteral("Meta"));
        // Text and flag are set separately. Further down only the flags are cleared while the
        // texts stay, which shows that the flags alone decide whether the labels exist.
        post->setIsLinkFlairPresent(true);
        post->setNewCommentCount(QStringLiteral("3"));
        post->setHasNewComments(true);
        Settle();
        EXPECT_EQ(Text(card, "flairText"), "Meta");
        EXPECT_EQ(Text(card, "newCommentRun"), "3");
        EXPECT_TRUE(Named(card, "flairText")->isVisible());
        EXPECT_TRUE(Named(card, "newCommentRun")->isVisible());
        post->setIsLinkFlairPresent(false);
        post->setHasNewComments(false);
        Settle();
        EXPECT_FALSE(Named(card, "flairText"));
        EXPECT_FALSE(Named(card, "newCommentRun"));
        // The score follows the post.
        post->setScore(42);
        // There is no Settle() before this check: the label has to follow the score's change
        // signal at once.
        EXPECT_EQ(Text(card, "scoreRun"), "42");
        // Clearing the property brings the placeholders back and also lets go of the record before
        // it is destroyed at the end of the iteration.
        card->setProperty("SubRedditPost", QVariant());
        Settle();
        EXPECT_EQ(Text(card, "authorText"), "author");
    }
}

// The limit is exclusive: 399.9 is already Narrow and exactly 400 is Normal. Going back to 400 on
// the same card shows that the state is also left again.
TEST_F(ViewsTest, LargeCardNarrowsBelow400)
{
    QQuickItem *card = Create(QStringLiteral("PostView"), 450);
    auto *states = Named(card, "VisualStateGroup");
    ASSERT_TRUE(states);
    EXPECT_EQ(states->state(), "Normal");
    card->setWidth(399.9);
    EXPECT_EQ(states->state(), "Narrow");
    card->setWidth(400);
    EXPECT_EQ(states->state(), "Normal");
}

TEST_F(ViewsTest, VoteBoxesOnCards)
{
    // The worked values; the hub hears each tap once, after the record changed.
    const struct
    {
        const char *name;
        int start; // 1 up, -1 down, 0 none
        const char *box;
        // Expected score after the tap, from a post that starts at 10 with its starting vote
        // already counted in. Taking back an upvote gives 10 - 1 = 9, and turning a downvote into
        // an upvote moves by two, 10 + 2 = 12.
        int score;
        int current;
        bool up, down;
    } cases[] = {
        {"none, up", 0, "cbUpvote", 11, 1, true, false},
        {"up, up again", 1, "cbUpvote", 9, 0, false, false},
        {"down, up", -1, "cbUpvote", 12, 1, true, false},
        {"none, down", 0, "cbDownvote", 9, -1, false, true},
        {"up, down", 1, "cbDownvote", 8, -1, false, true},
    };
    for (const QString &type : kCards) {
        // One card serves all the cases, so each new post must also reset the boxes that the
        // previous case left checked.
        QQuickItem *card = Create(type);
        for (const auto &c : cases) {
            SCOPED_TRACE(type.toStdString() + ": " + c.name);
            auto post = Post(QStringLiteral("Voted"));
            // The two flags and the current vote are separate fields of the record, so a
            // consistent starting state needs all three set.
            post->setUpvoted(c.start == 1);
            post->setDownvoted(c.start == -1);
            post->setCurrentVote(c.start);
            card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
            Settle();
            // Stays 0 if the event never comes and becomes -999 if it names another post; neither
            // can be mistaken for an expected score, which lies between 8 and 12.
            int scoreAtEvent = 0;
            auto record = [&](SubRedditPost *sent) { scoreAtEvent = sent == post.get() ? sent->score() : -999; };
            // Each card type reports through its own events object with its own signal, so the
            // connection is picked by type. The handler reads the score while the signal is being
            // sent, which proves that the record changed first.
            QMetaObject::Connection connection =
                type == QLatin1String("PostView")
                    ? QObject::connect(&PostView::Events(), &PostViewEvents::UpvoteDownvote, record)
                    : QObject::connect(&PostViewSmall::Events(), &PostViewSmallEvents::UpvoteDownvote, record);
            Click(Named(card, c.box));
            // The handler refers to locals of this iteration and the events object outlives them,
            // so it must be disconnected before the next case makes its own.
            QObject::disconnect(connection);
            EXPECT_EQ(post->score(), c.score);
            EXPECT_EQ(scoreAtEvent, c.score);
            EXPECT_EQ(post->CurrentVote(), c.current);
            EXPECT_EQ(post->upvoted(), c.up);
            EXPECT_EQ(post->downvoted(), c.down);
            EXPECT_EQ(Named(card, "cbUpvote")->property("checked").toBool(), c.up);
            EXPECT_EQ(Named(card, "cbDownvote")->property("checked").toBool(), c.down);
        }
    }
}

TEST_F(ViewsTest, SaveAndHideReportTheirPost)
{
    QQuickItem *card = Create(QStringLiteral("PostView"));
    auto post = Post(QStringLiteral("Kept"));
    card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
    Settle();

    // An optional tells "no event came" (empty) apart from "the event came before the record was
    // saved" (false).
    std::optional<bool> savedAtEvent;
    QObject::connect(&PostView::Events(), &PostViewEvents::SaveTapped, card, [&](SubRedditPost *sent) { savedAtEvent = sent->saved(); });
    Click(Named(card, "cbSaved"));
    EXPECT_EQ(savedAtEvent, std::optional<bool>(true));
    // A press on the save box must not count as a vote.
    EXPECT_EQ(post->score(), 10);

    QSignalSpy hidden(&PostView::Events(), &PostViewEvents::HidePost);
    // The context menu is opened by a right click on the title, away from the boxes.
    Click(Named(card, "tbTitle"), Qt::RightButton);
    auto *menu = Named<QObject>(card, "flyoutMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menu->property("opened").toBool(); }));
    auto *hide = Named<QQuickItem>(menu, "HidePostButton");
    ASSERT_TRUE(hide);
    // An open menu may not have laid out its entries yet; a click aimed at an entry with no width
    // would miss it.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return hide->isVisible() && hide->width() > 0; }));
    Click(hide);
    // Fatal on purpose, because the next line reads the first recorded signal.
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(hidden.at(0).at(0).value<SubRedditPost *>(), post.get());
}

// The tap changes the card at once, as in VoteBoxesOnCards (10 to 11). Without a signed-in user,
// the view model must undo this and say so exactly once.
TEST_F(ViewsTest, SignedOutVoteOnACardIsRolledBackAndTold)
{
    DialogAnswerer dialogs;
    // The view model's own vote handler, not the recording one.
    auto model = std::make_unique<MainPageViewModel>();
    // The model has to finish starting up before the tap, so that the vote meets its final
    // signed-out state.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model->StartUpFinished(); }));
    QQuickItem *card = Create(QStringLiteral("PostViewSmall"));
    auto post = Post(QStringLiteral("Not signed in"));
    card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
    Settle();
    Click(Named(card, "cbUpvote"));
    // The message is the sign that the vote was refused, so the record must be back at its old
    // values by the time it is counted.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs.Count("You must be logged in to vote.") == 1; }));
    EXPECT_EQ(post->score(), 10);
    EXPECT_EQ(post->CurrentVote(), 0);
    EXPECT_EQ(post->upvoted(), false);
    EXPECT_FALSE(Named(card, "cbUpvote")->property("checked").toBool());
}

TEST_F(ViewsTest, SwipeOnCards)
{
    const QColor armed = views::ThemeColor(QStringLiteral("MainColor"));
    const QColor resting = views::ThemeColor(QStringLiteral("SubRedditPointerOverItemBackground"));
    for (const QString &type : kCards) {
        SCOPED_TRACE(type.toStdString());
        QQuickItem *card = Create(type);
        auto *inside = Named(card, "mainPanelInside");
        auto *content = Named(card, "mainPanelInside2");
        auto *up = Named(card, "UpvoteGrid");
        auto *down = Named(card, "DownvoteGrid");
        auto *upBG = Named(card, "UpvoteGridBG");
        auto *downBG = Named(card, "DownvoteGridBG");
        ASSERT_TRUE(inside && content && up && down && upBG && downBG);
        // On the title: the boxes take their own presses.
        const QPointF start = Centre(Named(card, "tbTitle"));
        // Drags from the title through the given offsets, each measured from the press point and
        // not from the previous offset. For {-90, -30} the moves go to -22.5, -45, -67.5, -90 and
        // then -7.5, -15, -22.5, -30. With release false the button stays down and the caller must
        // release it.
        auto swipe = [&](std::initializer_list<qreal> xs, bool release = true) {
            QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
            for (qreal x : xs) {
                // Small steps, so the drag threshold is crossed before the first measured move.
                for (int i = 1; i <= 4; ++i)
                    QTest::mouseMove(window.get(), (start + QPointF(x * i / 4, 0)).toPoint(), 5);
            }
            // Releases at the last offset, so that letting go adds no movement of its own. The
            // list must not be empty.
            if (release)
                QTest::mouseRelease(window.get(), Qt::LeftButton, {}, (start + QPointF(*(xs.end() - 1), 0)).toPoint(), 5);
            Settle();
        };
        // True once the card has slid back and both vote panels are hidden. Each swipe waits for
        // this, so that the next press does not land on a moving card.
        auto settled = [&] { return !up->isVisible() && !down->isVisible() && inside->x() == 0; };

        // The blocks below share this post and build on each other, so their order matters: the
        // vote goes 0, 1, 0, 0, -1 and the score 10, 11, 10, 10, 9.
        auto post = Post(QStringLiteral("Swiped"));
        card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
        Settle();
        EXPECT_FALSE(up->isVisible());

        {
            SCOPED_TRACE("70 does not vote");
            // Exactly 70 is still too short; the vote needs more than 70, as the 71 in the next
            // block shows.
            swipe({70});
            EXPECT_EQ(post->CurrentVote(), 0);
            EXPECT_EQ(post->score(), 10);
            ASSERT_TRUE(testsupport::WaitUntil(settled));
        }
        {
            SCOPED_TRACE("71 upvotes");
            swipe({71});
            EXPECT_EQ(post->CurrentVote(), 1);
            EXPECT_EQ(post->score(), 11);
            ASSERT_TRUE(testsupport::WaitUntil(settled));
        }
        {
            SCOPED_TRACE("held at 150 on an upvoted post takes the vote back");
            swipe({150}, false);
            // The slide is capped: the pointer is 150 away, but the panel stops at 100 and its
            // content at 10. Both backgrounds take the armed colour, whichever way the card is
            // dragged.
            EXPECT_EQ(inside->x(), 100);
            EXPECT_EQ(content->x(), 10);
            EXPECT_EQ(up->x(), 0);
            EXPECT_EQ(upBG->property("color").value<QColor>(), armed);
            EXPECT_EQ(downBG->property("color").value<QColor>(), armed);
            // Ends the swipe that was left held, at the same 150 offset. The post was upvoted by
            // the previous block, so a second upvote removes the vote: 11 - 1 = 10.
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, (start + QPointF(150, 0)).toPoint(), 5);
            Settle();
            EXPECT_EQ(post->upvoted(), false);
            EXPECT_EQ(post->CurrentVote(), 0);
            EXPECT_EQ(post->score(), 10);
            EXPECT_EQ(upBG->property("color").value<QColor>(), resting);
            ASSERT_TRUE(testsupport::WaitUntil(settled));
            EXPECT_EQ(content->x(), 0);
        }
        {
            SCOPED_TRACE("past 70, back to 30: no vote");
            // The distance at release decides, not the furthest one reached: -90 arms the vote and
            // coming back to -30 disarms it.
            swipe({-90, -30});
            EXPECT_EQ(post->CurrentVote(), 0);
            EXPECT_EQ(post->score(), 10);
            ASSERT_TRUE(testsupport::WaitUntil(settled));
        }
        {
            SCOPED_TRACE("a tap after an armed swipe does not vote again");
            // A swipe to the left is a downvote: from no vote, 10 - 1 = 9.
            swipe({-80});
            EXPECT_EQ(post->CurrentVote(), -1);
            EXPECT_EQ(post->score(), 9);
            ASSERT_TRUE(testsupport::WaitUntil(settled));
            // A press without movement. If the armed state outlived the swipe, this release would
            // vote once more and change both values.
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, start.toPoint());
            Settle();
            EXPECT_EQ(post->CurrentVote(), -1);
            EXPECT_EQ(post->score(), 9);
        }
    }
}

// The comment count stays on the votes' line at the widths a card gets (the whole of a narrow
// window, the list pane of at least 460 px beside the post): it gives up its word first, never
// wraps under the votes and leaves the card taller than its picture needs; with room, the word
// shows, and the list pane has that room for a picture's card.
TEST_F(ViewsTest, CardCountsStayOnTheVotesLine)
{
    const struct
    {
        const char *type;
        qreal width;
        bool picture;
        bool marks; // new comments, NSFW and pinned as well
        int comments;
        // A picture and a long number both take room from the word: at 418 px with a picture 12345
        // comments push it out, while at 460 px 9999 still leave space. Rows with -1 skip only the
        // check of the word; the line and edge checks still apply.
        int word; // 1 shown, 0 given up, -1 as the fonts allow
    } cases[] = {
        {"PostView", 400, true, false, 48, -1},      {"PostView", 418, true, false, 48, -1},
        {"PostView", 418, false, false, 48, 1},      {"PostView", 900, true, true, 48, 1},
        {"PostView", 418, true, false, 12345, 0},    {"PostView", 460, true, false, 9999, 1},
        {"PostViewSmall", 400, true, false, 48, -1},
        {"PostViewSmall", 418, true, false, 48, -1}, {"PostViewSmall", 900, true, true, 48, 1},
        {"PostViewSmall", 300, true, false, 12345, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(int(c.width)) + (c.picture ? " with a picture" : "")
                     + (c.marks ? " and marks" : "") + ", " + std::to_string(c.comments) + " comments");
        auto post = Post(QStringLiteral("Harbour at first light"), 2210);
        post->setNum_comments(c.comments);
        post->setHasPreview(c.picture);
        if (c.marks) {
            post->setNsfw(true);
            post->setIsSticky(true);
            post->setHasNewComments(true);
            post->setNewCommentCount(QStringLiteral("3"));
        }
        QQuickItem *card = Create(QString::fromLatin1(c.type), c.width);
        card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
        auto *frame = Named(card, "previewFrame");
        ASSERT_TRUE(frame);
        // The counts get the room the picture's frame leaves, so measuring waits until the frame
        // is laid out, or hidden for a post without a picture.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->isVisible() == c.picture && (!c.picture || frame->width() > 0); }));
        Settle();
        auto *votes = Named(card, "spActionButtons");
        auto *counts = Named(card, "spCommentCount");
        auto *comments = Named(card, "tbComments");
        ASSERT_TRUE(votes && counts && comments);
        // Both boxes are mapped into the card's coordinates, since positions inside different
        // parents cannot be compared directly.
        const QRectF votesBox = votes->mapRectToItem(card, votes->boundingRect());
        // Uses the width the counts want, not the width they were given; otherwise a row too wide
        // for its place would pass the check against the card's right edge.
        const QRectF countsBox = counts->mapRectToItem(card, QRectF(0, 0, counts->implicitWidth(), counts->height()));
        // Wrapped counts would have a lower top than the votes; half a pixel allows for fractional
        // layout.
        EXPECT_NEAR(countsBox.top(), votesBox.top(), 0.5);
        EXPECT_GT(countsBox.left(), votesBox.right());
        EXPECT_LE(countsBox.right(), card->width() + 0.5);
        // The word is found as the second child of tbComments, so this check depends on the order
        // of the children there.
        if (c.word >= 0)
            EXPECT_EQ(comments->childItems().at(1)->isVisible(), c.word == 1);
        // The number itself is never shortened, even where the word is given up.
        EXPECT_EQ(Text(card, "commentCountRun"), QString::number(c.comments));
        // Nothing below the votes' line but the card's own margin.
        EXPECT_LE(card->height() - votesBox.bottom(), 16);
        card->setProperty("SubRedditPost", QVariant());
        // The card is not deleted here, so it is hidden to keep it from lying over the card of the
        // next case.
        card->setVisible(false);
        Settle();
    }
}

TEST_F(ViewsTest, CardTitlesTrimAndPreviewsFadeInAtCardSize)
{
    QTemporaryDir dir;
    // The file's 800 x 600 pixels let the sourceSize check below tell a decode at the frame's size
    // from one at the file's own size.
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("preview.png"))).toString();
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("preview.png"))));
    for (const QString &type : kCards) {
        SCOPED_TRACE(type.toStdString());
        QQuickItem *card = Create(type);
        auto *title = Named(card, "tbTitle");
        auto *img = Named(card, "img");
        ASSERT_TRUE(title && img);

        auto post = Post(QStringLiteral("A title"));
        post->setTrimTitle(true);
        post->setHasPreview(true);
        post->setPreviewUrl(url);
        card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
        Settle();
        EXPECT_EQ(title->property("maximumLineCount").toInt(), 2);

        // Decoded off the UI thread at the frame's size, then faded in.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return img->property("status").toInt() == 1; }));
        EXPECT_EQ(img->property("source").toUrl(), QUrl(url));
        EXPECT_TRUE(img->property("asynchronous").toBool());
        EXPECT_EQ(img->property("sourceSize").toSize(), img->size().toSize());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return img->opacity() == 1; }));

        // The reused card, on an untrimmed post without a preview: full title, no picture.
        auto plain = Post(QStringLiteral("No picture"));
        // Swaps the post without clearing the card first, as a reused card would see it. The old
        // picture must go, and the title's limit rises from 2 lines to 20.
        card->setProperty("SubRedditPost", QVariant::fromValue(plain.get()));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return img->property("source").toUrl().isEmpty(); }));
        EXPECT_EQ(title->property("maximumLineCount").toInt(), 20);
        card->setProperty("SubRedditPost", QVariant());
        Settle();
    }
}

TEST_F(ViewsTest, ServiceTextsWithMarkupShowTheirCharactersAndFetchNothing)
{
    // A second loopback host stands for a third party: the title's picture would be fetched from
    // it; the post's own preview from it is the sign that the card has loaded its pictures.
    fakeservice::FakeService elsewhere;
    ASSERT_GT(elsewhere.Start(), 0);
    const QString host = QString::fromStdString(elsewhere.BaseUrl());
    // Read as rich text, this would load a picture, draw large red letters and turn the entity
    // into a plain ampersand; as plain text every character stays.
    const QString markup = QStringLiteral("<img src=\"%1/i/pixel.png\"><font color=red size=6>Free</font> &amp;").arg(host);
    for (const QString &type : kCards) {
        SCOPED_TRACE(type.toStdString());
        // Forgets the previous card's requests; otherwise its preview request would satisfy the
        // check below for this card too.
        elsewhere.ClearRequests();
        QQuickItem *card = Create(type);
        auto post = Post(markup);
        post->setAuthor(QStringLiteral("<b>someone</b>"));
        post->setLinkFlair(QStringLiteral("<i>flair</i>"));
        post->setIsLinkFlairPresent(true);
        post->setDomain(QStringLiteral("<u>self.pics</u>"));
        post->setHasPreview(true);
        post->setPreviewUrl(host + QStringLiteral("/icons/canary.png"));
        card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
        auto *img = Named(card, "img");
        ASSERT_TRUE(img);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return img->property("status").toInt() == 1; }));
        Settle();

        const QList<std::pair<QString, QString>> shown = {{QStringLiteral("tbTitle"), markup},
                                                          {QStringLiteral("authorText"), QStringLiteral("<b>someone</b>")},
                                                          {QStringLiteral("flairText"), QStringLiteral("<i>flair</i>")},
                                                          {DomainName(type), QStringLiteral("<u>self.pics</u>")}};
        for (const auto &[name, text] : shown) {
            SCOPED_TRACE(name.toStdString());
            auto *label = Named(card, name);
            ASSERT_TRUE(label);
            // A label keeps the same text property even when it renders markup, so this alone
            // proves little; the format check after it settles how the text is drawn.
            EXPECT_EQ(label->property("text").toString(), text);
            EXPECT_EQ(label->property("textFormat").toInt(), 0); // Text.PlainText: drawn as its characters
        }
        EXPECT_TRUE(elsewhere.Requests("/i/pixel.png").empty());
        // Shows that the host does record what the card fetches, which gives the empty list above
        // its meaning.
        EXPECT_FALSE(elsewhere.Requests("/icons/canary.png").empty());
        card->setProperty("SubRedditPost", QVariant());
        Settle();
    }
}
