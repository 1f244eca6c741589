// The views' static events: each of the thirty-four rows reaches its handler with its payload.
#include "ViewModelFixture.h"

namespace {
// Adds nothing to ViewModelTest; it gives these cases their own suite name while reusing Make()
// and the teardown that destroys the model.
class EventsTest : public ViewModelTest
{
};

using K = ViewCommand::Kind;
// Spells the line that RecordingViewModel::SelfPostContentPanel_LinkTapped records, so the two
// formats must change together. With "t1_abc" and "the body" it gives "LinkTapped(n,t1_abc,the
// body)", n being the kind as an integer.
QString Tapped(ViewCommand::Kind kind, const QString &fullname, const QString &text)
{
    // The kind fills %1 first; the two strings then go in together in one pass, so a percent
    // sequence inside fullname is not replaced by text.
    return QStringLiteral("LinkTapped(%1,%2,%3)").arg(int(kind)).arg(fullname, text);
}
} // namespace

// Table-driven: a row emits one signal and names the record it must leave. Several views share a
// handler, so rows 3, 6, 8 and 10 all expect "SaveTapped:P" from different event objects.
TEST_F(EventsTest, EveryRowReachesItsHandler)
{
    // The model has to exist before the first emit, because it is the receiver; a signal raised
    // without one would record nothing.
    auto &model = Make();
    auto post = std::make_shared<SubRedditPost>();
    post->setTitle("P");
    auto comment = std::make_shared<modelComments::Data2>();
    comment->setBody("C");
    // The signals carry raw pointers. The shared pointers above keep both objects alive until the
    // test ends, and the title "P" and body "C" are what the recorder appends to its lines.
    SubRedditPost *p = post.get();
    modelComments::Data2 *cm = comment.get();
    const ViewCommand link = ViewCommand::Link("https://example.org/a.png");
    const ViewCommand reply = ViewCommand::Command(K::CommentPost, "t1_abc", "the body");
    const ViewCommand edit = ViewCommand::Command(K::EditComment, "t1_abc");
    const ViewCommand remove = ViewCommand::Command(K::DeleteComment, "t1_abc");
    // Built from the kind alone; the rows using it expect both the fullname and the text to come
    // through empty.
    const ViewCommand flair = ViewCommand::Command(K::GetSetFlair);
    const ViewCommand editPost = ViewCommand::Command(K::EditPost);
    const ViewCommand comment3 = ViewCommand::Command(K::CommentPost, "t3_xyz", "a title");
    const ViewCommand newPost = ViewCommand::Command(K::SelfTextPost);
    auto &selfPost = SelfPostContentPanelEvents::Instance();
    auto &comments = CommentsViewEvents::Instance();
    auto &postView = PostViewEvents::Instance();
    auto &postSmall = PostViewSmallEvents::Instance();
    auto &title = FlipviewTitleContentViewEvents::Instance();
    auto &swipe = FlipviewTitleContentViewSwipeCommentsEvents::Instance();
    auto &fancy = FlipviewTitleContentViewFancyEvents::Instance();
    auto &flipMain = FlipviewMainViewEvents::Instance();
    auto &flipControl = FlipviewMainUserControlEvents::Instance();
    auto &postList = PostListViewEvents::Instance();
    auto &profile = ProfileViewCommentsEvents::Instance();
    auto &inbox = InboxCommentViewEvents::Instance();
    // Taken from link.text rather than a second literal, so the expected line follows whatever the
    // command stores. The fullname of a link is expected to be empty.
    const auto linkCall = Tapped(K::Link, "", link.text);
    // Each raise is a lambda so that the emit waits until the loop has cleared the old records.
    // The row number serves only to name the failing entry.
    const struct {
        int row;
        std::function<void()> raise;
        QString call;
    } rows[] = {
        {1, [&] { emit selfPost.LinkTapped(link); }, linkCall},
        {2, [&] { emit comments.LinkTapped(reply); }, Tapped(K::CommentPost, "t1_abc", "the body")},
        {3, [&] { emit postView.SaveTapped(p); }, "SaveTapped:P"},
        {4, [&] { emit postView.UpvoteDownvote(p); }, "UpvoteDownvote:P"},
        {5, [&] { emit postSmall.UpvoteDownvote(p); }, "UpvoteDownvote:P"},
        {6, [&] { emit title.SaveTapped(p); }, "SaveTapped:P"},
        {7, [&] { emit title.UpvoteDownvote(p); }, "UpvoteDownvote:P"},
        {8, [&] { emit swipe.SaveTapped(p); }, "SaveTapped:P"},
        {9, [&] { emit swipe.UpvoteDownvote(p); }, "UpvoteDownvote:P"},
        {10, [&] { emit fancy.SaveTapped(p); }, "SaveTapped:P"},
        {11, [&] { emit fancy.UpvoteDownvote(p); }, "UpvoteDownvote:P"},
        {12, [&] { emit flipMain.ShowHideComments(); }, "ShowHideComments"},
        {13, [&] { emit title.OpenPostFullscreen(link); }, linkCall},
        {14, [&] { emit swipe.OpenPostFullscreen(link); }, linkCall},
        {15, [&] { emit fancy.OpenPostFullscreen(link); }, linkCall},
        {16, [&] { emit postList.SubmitNewPost(newPost); }, Tapped(K::SelfTextPost, "", "")},
        {17, [&] { emit flipMain.AddCommentTapped(comment3); }, Tapped(K::CommentPost, "t3_xyz", "a title")},
        {18, [&] { emit flipControl.AddCommentTapped(comment3); }, Tapped(K::CommentPost, "t3_xyz", "a title")},
        {19, [&] { emit comments.UpvoteDownvoteComment(cm); }, "UpvoteDownvoteComment:C"},
        {20, [&] { emit comments.CollapseChildrenComments(cm); }, "Collapse:C"},
        {21, [&] { emit comments.ShowChildrenComments(cm); }, "Show:C"},
        {22, [&] { emit profile.UpvoteDownvoteComment(cm); }, "UpvoteDownvoteComment:C"},
        {23, [&] { emit profile.LinkTapped(link); }, linkCall},
        {24, [&] { emit inbox.UpvoteDownvoteComment(cm); }, "UpvoteDownvoteComment:C"},
        {25, [&] { emit inbox.LinkTapped(reply); }, Tapped(K::CommentPost, "t1_abc", "the body")},
        {26, [&] { emit inbox.EditComment(edit); }, Tapped(K::EditComment, "t1_abc", "")},
        {27, [&] { emit flipMain.GetSetFlair(flair); }, Tapped(K::GetSetFlair, "", "")},
        {28, [&] { emit flipControl.GetSetFlair(flair); }, Tapped(K::GetSetFlair, "", "")},
        {29, [&] { emit flipMain.EditPost(editPost); }, Tapped(K::EditPost, "", "")},
        {30, [&] { emit flipControl.EditPost(editPost); }, Tapped(K::EditPost, "", "")},
        {31, [&] { emit comments.EditComment(edit); }, Tapped(K::EditComment, "t1_abc", "")},
        {32, [&] { emit comments.DeleteComment(remove); }, Tapped(K::DeleteComment, "t1_abc", "")},
        {33, [&] { emit postSmall.HidePost(p); }, "HidePost:P"},
        {34, [&] { emit postView.HidePost(p); }, "HidePost:P"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        // Drops what start-up recorded before the first row, and the previous row's calls after
        // that.
        model.calls.clear();
        r.raise();
        // Stops here when nothing was recorded, since first() must not be called on an empty list.
        ASSERT_FALSE(model.calls.isEmpty());
        // The recorder writes its line before it passes a tap on to the base class, so the handler
        // comes first and any opening step after it.
        EXPECT_EQ(model.calls.first(), r.call) << "exactly one handler, once";
        // A tap can also record the opening step it leads to, which is not a handler. Row 1 leaves
        // LinkTapped and OpenTappedLink: 2 - 1 = 1. The filter matches "Open" anywhere in a line,
        // so a row's payload must not contain that word.
        const qsizetype handlerCalls = model.calls.size() - model.calls.filter("Open").size();
        EXPECT_EQ(handlerCalls, 1);
    }
}

// Looks at the step after the handler: the command's kind, not the wording of its text, decides
// between OpenTappedLink and OpenCommand.
TEST_F(EventsTest, LinksOpenAsLinksAndCommandsAsCommands)
{
    auto &model = Make();
    // The opened field is the whole second record. A deletion carries no text, so its line ends in
    // a comma directly before the parenthesis.
    const struct {
        const char *name;
        ViewCommand command;
        QString opened;
    } cases[] = {
        {"a link", ViewCommand::Link("/r/pics"), "OpenTappedLink(/r/pics,view)"},
        {"a body holding a command word stays a link", ViewCommand::Link(QStringLiteral("deletecomment\u014At1_x")),
         QStringLiteral("OpenTappedLink(deletecomment\u014At1_x,view)")},
        {"a deletion", ViewCommand::Command(K::DeleteComment, "t1_x"), QStringLiteral("OpenCommand(%1,t1_x,)").arg(int(K::DeleteComment))},
        {"a reply", ViewCommand::Command(K::CommentPost, "t1_x", "body"), QStringLiteral("OpenCommand(%1,t1_x,body)").arg(int(K::CommentPost))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model.calls.clear();
        // The records are read straight after the emit with no event loop turn between, so the
        // handler and the opening step must both have recorded by the time it returns.
        emit CommentsViewEvents::Instance().LinkTapped(c.command);
        // Guards the at(1) below and also shows that the tap led to one handler and one opening
        // step, no more.
        ASSERT_EQ(model.calls.size(), 2);
        EXPECT_EQ(model.calls.at(1), c.opened);
    }
}
