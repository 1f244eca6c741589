import QtQml
import Brindlecap.Core.Models

// Binds to every field of a post, a comment and the two subreddit entries that the app changes, and
// reads records out of a list the way delegates and handlers do.
QtObject {
    id: root

    required property SubRedditPost post
    required property Comment comment
    required property SubRedditInfo subreddit
    required property SubredditAbout about
    required property ObservableCollection comments

    readonly property int postScore: root.post.score
    readonly property var postSaved: root.post.saved
    readonly property var postUpvoted: root.post.upvoted
    readonly property var postDownvoted: root.post.downvoted
    readonly property int postCurrentVote: root.post.CurrentVote
    readonly property int postPreviousVote: root.post.PreviousVote
    readonly property int postNumComments: root.post.num_comments
    readonly property string postNewCommentCount: root.post.NewCommentCount
    readonly property bool postHasNewComments: root.post.HasNewComments
    readonly property bool postIsRead: root.post.IsRead
    readonly property string postLinkFlair: root.post.linkFlair
    readonly property bool postLinkFlairPresent: root.post.isLinkFlairPresent
    readonly property string postCommentSort: root.post.commentSort
    readonly property string postSelfText: root.post.selfPostText
    readonly property string postTitle: root.post.title
    readonly property int postCommentCount: root.post.commentList ? root.post.commentList.count : -1
    readonly property string postSelectedPicture: root.post.SelectedAlbumImage ? root.post.SelectedAlbumImage.Url : ""

    readonly property int commentScore: root.comment.score
    readonly property var commentLikes: root.comment.likes
    readonly property var commentUpvoted: root.comment.upvoted
    readonly property var commentDownvoted: root.comment.downvoted
    readonly property int commentCurrentVote: root.comment.CurrentVote
    readonly property bool commentSaved: root.comment.saved
    readonly property int commentUps: root.comment.ups
    readonly property int commentDowns: root.comment.downs
    readonly property var commentNew: root.comment.New
    readonly property string commentMarkAs: root.comment.MarkAsButtonText
    readonly property string commentBody: root.comment.body
    readonly property string commentBodyHtml: root.comment.body_html
    readonly property var commentFlair: root.comment.link_flair_text
    readonly property string commentAuthorFlair: root.comment.author_flair_text
    readonly property bool commentShowChildren: root.comment.ShowChildren
    readonly property string commentAuthor: root.comment.author

    readonly property string subredditName: root.subreddit.Name
    readonly property string subredditDescription: root.subreddit.Description
    readonly property string subredditIcon: root.subreddit.IconImage
    readonly property string subredditUrl: root.subreddit.Url
    readonly property bool subredditTop: root.subreddit.alwaysTopOfList
    readonly property bool subredditFavorite: root.subreddit.Favorite

    readonly property var aboutSubscriber: root.about.user_is_subscriber
    readonly property int aboutSubscribers: root.about.subscribers
    readonly property int aboutActive: root.about.accounts_active
    readonly property string aboutName: root.about.display_name

    // Reads every record of the list, keeps no reference and answers the sum of their scores.
    function sumOfScores(): int {
        let sum = 0;
        for (let i = 0; i < root.comments.count; ++i) {
            const record = root.comments.get(i) as Comment;
            sum += record.score;
        }
        return sum;
    }
}
