// The inbox's and the profile's comment rows: votes, marks, the post they open, reply and edit.
#include "PagesFixture.h"

namespace {
const QString kInbox = QStringLiteral("Brindlecap.Views.Messaging");
const QString kProfile = QStringLiteral("Brindlecap.Views.ProfilePage");

// The QML module and type name a row is loaded by. The tests also compare the module to decide
// which expectations hold for that row.
struct RowKind {
    QString module, type;
};
// The order matters: tests that need one particular row take the inbox row as kRows[0] and the
// profile row as kRows[1], while the others loop over both.
const RowKind kRows[] = {{kInbox, QStringLiteral("InboxCommentView")}, {kProfile, QStringLiteral("ProfileViewComments")}};
} // namespace

class CommentRowsTest : public PagesTest
{
protected:
    // The row gets a raw pointer through its "comment" property, so the caller keeps the smart
    // pointer from CommentAt in a local for as long as the row is used.
    QQuickItem *RowFor(const RowKind &kind, modelComments::Data2 *comment)
    {
        return Row(kind.module, kind.type, "comment", comment);
    }
};

// The score has to move by the difference between the old and the new vote, not by a fixed step.
// Going from down to up takes back -1 and adds +1, so 5 becomes 7; unticking an upvote takes back
// +1, so 5 becomes 4 and the vote is 0.
TEST_F(CommentRowsTest, VotesMoveTheScoreByTheChangeAndRaiseTheRowsEvent)
{
    StartOn(QStringLiteral("PostListView"));
    SignIn(); // the vote goes out signed in; its answer is the view model's business
    const struct {
        const char *name;
        bool up, down;    // the boxes before
        const char *box;  // the box tapped
        int score, vote;  // after, from 5
    } cases[] = {
        {"tick up", false, false, "cboUpvote", 6, 1},
        {"untick up", true, false, "cboUpvote", 4, 0},
        {"down to up", false, true, "cboUpvote", 7, 1},
        {"tick down", false, false, "cboDownvote", 4, -1},
    };
    for (const RowKind &kind : kRows) {
        for (const auto &c : cases) {
            SCOPED_TRACE(kind.type.toStdString() + ": " + c.name);
            auto comment = CommentAt(0);
            comment->setUpvoted(c.up);
            comment->setDownvoted(c.down);
            comment->setPreviousVote(0);
            // Set after the two boxes, so each case starts from 5 whatever the earlier setters did
            // to the score.
            comment->setScore(5);
            QQuickItem *row = RowFor(kind, comment.get());
            // Both event objects are watched for every tap: the row must raise its own event once
            // and leave the other object silent. The spies are made just before the click, so
            // nothing from building the row is counted.
            QSignalSpy inbox(&InboxCommentViewEvents::Instance(), &CommentRowSignals::UpvoteDownvoteComment);
            QSignalSpy profile(&ProfileViewCommentsEvents::Instance(), &CommentRowSignals::UpvoteDownvoteComment);
            Click(Named(row, QString::fromLatin1(c.box)));
            EXPECT_EQ(comment->score(), c.score);
            EXPECT_EQ(comment->CurrentVote(), c.vote);
            EXPECT_EQ(inbox.size(), kind.module == kInbox ? 1 : 0);
            EXPECT_EQ(profile.size(), kind.module == kProfile ? 1 : 0);
            Quiet();
        }
    }
}

TEST_F(CommentRowsTest, TheInboxRowHasNoScoreTextButTheProfileRowFollowsTheScore)
{
    StartOn(QStringLiteral("PostListView"));
    auto comment = CommentAt(0);
    QQuickItem *inbox = RowFor(kRows[0], comment.get());
    QQuickItem *profile = RowFor(kRows[1], comment.get());
    // Named gives null when the row has no such item, so this checks that the text is absent, not
    // merely hidden.
    EXPECT_FALSE(Named(inbox, QStringLiteral("scoreText")));
    // Changed after both rows exist, so the profile text can only show 42 by following the
    // comment's change and not by reading it once when built.
    comment->setScore(42);
    Settle();
    EXPECT_EQ(Text(profile, QStringLiteral("scoreText")), QStringLiteral("42"));
}

// New is optional, and an unset value counts as read. The first MarkAs therefore sets it to true
// and posts to unread_message, and the second sets it to false and posts to read_message.
TEST_F(CommentRowsTest, MarkAsFlipsNewFirstAndSendsTheOppositeRequest)
{
    StartOn(QStringLiteral("PostListView"));
    auto comment = CommentAt(0);
    QQuickItem *row = RowFor(kRows[0], comment.get());
    auto *base = qobject_cast<InboxCommentViewBase *>(row);
    ASSERT_TRUE(base);
    // No New: shown as read, so the mark makes it unread.
    EXPECT_FALSE(Named(row, QStringLiteral("unreadMarker"))->isVisible());
    testsupport::Run(base->MarkAs());
    EXPECT_EQ(comment->New(), std::optional<bool>(true));
    EXPECT_EQ(comment->MarkAsButtonText(), QStringLiteral("mark as read"));
    EXPECT_TRUE(Named(row, QStringLiteral("unreadMarker"))->isVisible());
    testsupport::Run(base->MarkAs());
    EXPECT_EQ(comment->New(), std::optional<bool>(false));
    // Compared after both calls: one body in each list shows that neither call sent both requests
    // or sent its own twice.
    EXPECT_EQ(Bodies("/api/unread_message"), std::vector<std::string>{"id=t1_c1"});
    EXPECT_EQ(Bodies("/api/read_message"), std::vector<std::string>{"id=t1_c1"});

    // An id that is not one is never sent (it would add a field), and the mark stays.
    service->ClearRequests();
    // Put into the form body as it stands, this id would give "id=t1_c1&id=t1_other", which is two
    // id fields. New is still false from the second mark, so a refused call must leave it there.
    comment->setId(QStringLiteral("c1&id=t1_other"));
    testsupport::Run(base->MarkAs());
    EXPECT_EQ(comment->New(), std::optional<bool>(false));
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(CommentRowsTest, ContextAndFullCommentsLoadTheCommentsPostAndOnlyTheProfileRowSaysSo)
{
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"), false);
    const struct {
        const char *linkId;
        const char *button;
        const char *path; // the comment page asked for
    } cases[] = {
        {"t3_as400", "btnFullComments", "/r/pics/comments/as400"},
        {"t3_as400", "btnContext", "/r/pics/comments/as400"},
    };
    for (const RowKind &kind : kRows) {
        for (const auto &c : cases) {
            SCOPED_TRACE(kind.type.toStdString() + " " + c.button);
            auto comment = CommentAt(0);
            // The "t3_" prefix must be dropped on the way to the request: t3_as400 is asked for as
            // /r/pics/comments/as400.
            comment->setLink_id(QString::fromLatin1(c.linkId));
            auto *row = qobject_cast<CommentRowBase *>(RowFor(kind, comment.get()));
            ASSERT_TRUE(row);
            QSignalSpy shown(&ProfileViewCommentsEvents::Instance(), &ProfileViewCommentsEvents::ShowSinglePostFullScreenEvent);
            service->ClearRequests();
            // OpenPost is called directly with the flag for the button: true asks for the full
            // comments, false for the comment in its context.
            testsupport::Run(row->OpenPost(QLatin1String(c.button) == QLatin1String("btnFullComments")));
            const auto requests = service->Requests();
            // An assertion that stops the test, because front() on an empty list is undefined.
            ASSERT_FALSE(requests.empty());
            // rfind with position 0 can only match at the start, so this is a "begins with" check
            // that leaves room for whatever follows the post's id.
            EXPECT_EQ(requests.front().path.rfind(c.path, 0), 0u) << requests.front().path;
            const bool context = QLatin1String(c.button) == QLatin1String("btnContext");
            // Only the context request goes on to name the comment itself, so "/c1" must be in its
            // path and must be missing from the full comments' path.
            EXPECT_EQ(requests.front().path.find("/c1") != std::string::npos, context) << requests.front().path;
            EXPECT_EQ(shown.size(), kind.module == kProfile ? 1 : 0);
            EXPECT_TRUE(model.SelectedProfilePost());
        }
    }
    // A comment without a link id yields an empty post id; otherwise the id is what follows the
    // prefix, so t3_abc gives abc.
    auto noLink = CommentAt(0);
    noLink->setLink_id(QString());
    EXPECT_EQ(CommentRowBase::PostIdOf(*noLink), QString());
    noLink->setLink_id(QStringLiteral("t3_abc"));
    EXPECT_EQ(CommentRowBase::PostIdOf(*noLink), QStringLiteral("abc"));
}

TEST_F(CommentRowsTest, ReplyEditAndLinksGoToTheLinkHubAsCommandsAndLinks)
{
    RecordingViewModel &model = StartOn(QStringLiteral("PostListView"));
    auto empty = CommentAt(0, QString());
    empty->setIsCommenter(true);
    QQuickItem *inbox = RowFor(kRows[0], empty.get());
    QQuickItem *profile = RowFor(kRows[1], empty.get());
    EXPECT_TRUE(Named(inbox, QStringLiteral("btnEditComment"))->isVisible());
    EXPECT_FALSE(Named(profile, QStringLiteral("btnEditComment")));
    // Drops what was recorded while the page and rows were set up, so the count of two below comes
    // from the two reply clicks.
    model.calls.clear();
    Click(Named(inbox, QStringLiteral("btnReplyComment")));
    Click(Named(profile, QStringLiteral("btnReplyComment")));
    qobject_cast<InboxCommentViewBase *>(inbox)->btnEditComment_Click();
    qobject_cast<CommentRowBase *>(profile)->tbBody_OnMarkdownLinkTapped(QStringLiteral("commentpost,t1_x"));
    Quiet();
    const QString reply = QStringLiteral("LinkTapped(%1,t1_c1,)").arg(int(ViewCommand::Kind::CommentPost));
    // Both rows show the same comment and so record the same string, once for each row.
    EXPECT_EQ(model.calls.count(reply), 2) << model.calls.join('\n').toStdString();
    EXPECT_TRUE(model.calls.contains(QStringLiteral("LinkTapped(%1,t1_c1,)").arg(int(ViewCommand::Kind::EditComment))));
    // A link in the body that is spelled like a command is still expected as an ordinary tapped
    // link, with its text unchanged.
    EXPECT_TRUE(model.calls.contains(QStringLiteral("OpenTappedLink(commentpost,t1_x,view)"))) << model.calls.join('\n').toStdString();

    auto plain = CommentAt(0);
    plain->setIsCommenter(false);
    // The inbox row has the edit button for every comment and hides it when the user is not the
    // author, unlike the profile row, which has no such item.
    EXPECT_FALSE(Named(RowFor(kRows[0], plain.get()), QStringLiteral("btnEditComment"))->isVisible());
}

TEST_F(CommentRowsTest, WithoutACommentEveryTextShowsItsFallback)
{
    StartOn(QStringLiteral("PostListView"));
    for (const RowKind &kind : kRows) {
        SCOPED_TRACE(kind.type.toStdString());
        // With no property name and no object, the row's comment stays unset, which brings out the
        // fallback texts.
        QQuickItem *row = Row(kind.module, kind.type, nullptr, nullptr);
        EXPECT_EQ(Text(row, QStringLiteral("tbTitle")), QStringLiteral("title"));
        EXPECT_EQ(Named(row, QStringLiteral("tbBody"))->property("markdown").toString(), QStringLiteral("bodytext"));
        EXPECT_EQ(Text(row, QStringLiteral("flairText")), QStringLiteral("flair"));
        EXPECT_EQ(Text(row, QStringLiteral("ageText")), QStringLiteral("time"));
        EXPECT_EQ(Text(row, QStringLiteral("authorText")), QStringLiteral("author"));
        // Only the ending is compared, so the row may put a prefix before the subreddit's name.
        EXPECT_TRUE(Text(row, QStringLiteral("tbSubReddit")).endsWith(QStringLiteral("sub")));
        if (kind.module == kInbox)
            EXPECT_EQ(Text(row, QStringLiteral("btnMarkAs")), QStringLiteral("mark as unread"));
        else
            EXPECT_EQ(Text(row, QStringLiteral("scoreText")), QStringLiteral("score"));
    }
}
