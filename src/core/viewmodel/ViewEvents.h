#pragma once
// The views' static events: one hub per view class, reached from C++ as PostView::Events() (the
// views forward to the hubs here) and from QML as a singleton of the same name + "Events".
// Link and command events carry a typed ViewCommand, never a string searched for command words.
#include "core/models/ViewRecords.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What a view asks the link hub for: a link to open, or a panel command with its arguments.
struct ViewCommand
{
    Q_GADGET
    QML_VALUE_TYPE(viewCommand)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString fullname MEMBER fullname)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString poster MEMBER poster)
public:
    enum class Kind {
        Link,            // text: the link
        AccountLogin,    // the sign-in panel
        ShowUpdateNotes, // the update notes
        SelfTextPost,    // a new text post
        LinkPost,        // a new link post
        CommentPost,     // fullname: the parent; text: what is replied to
        EditPost,        // the selected post
        GetSetFlair,     // the selected post
        EditComment,     // fullname: the comment
        DeleteComment,   // fullname: the comment
        Gif,             // text: an animation to play full screen
        Video,           // text: a video to play full screen; poster: its still picture
    };
    Q_ENUM(Kind)

    Kind kind = Kind::Link;
    QString fullname;
    QString text;
    QString poster;

    static ViewCommand Link(const QString &url) { return {Kind::Link, {}, url, {}}; }
    static ViewCommand Command(Kind kind, const QString &fullname = {}, const QString &text = {})
    {
        return {kind, fullname, text, {}};
    }
    static ViewCommand Media(Kind kind, const QString &url, const QString &poster = {}) { return {kind, {}, url, poster}; }
    bool operator==(const ViewCommand &other) const
    {
        return kind == other.kind && fullname == other.fullname && text == other.text && poster == other.poster;
    }
};
Q_DECLARE_METATYPE(ViewCommand)

// What a post's full-screen button (and a click on its media) opens: an "image" post its picture,
// a "link" post its address, a "gif" post its animation, a "video" post its video with the post's
// picture as the poster; other kinds nothing.
std::optional<ViewCommand> FullScreenCommandOf(const SubRedditPost &post);

// One instance per hub type for the process, owned by C++. A hub type is abstract, so the QML
// engine cannot make one of its own with `new` (it would, for a default-constructible singleton)
// and takes this one from create().
template <typename Hub, typename Signals = QObject>
class ViewEventHub : public Signals
{
public:
    static Hub &Instance()
    {
        struct Made final : Hub
        {
            void MadeByInstance() override {}
        };
        static Made hub;
        return hub;
    }
    static Hub *create(QQmlEngine *, QJSEngine *)
    {
        Hub *hub = &Instance();
        QQmlEngine::setObjectOwnership(hub, QQmlEngine::CppOwnership);
        return hub;
    }

protected:
    ViewEventHub() = default;
    virtual void MadeByInstance() = 0;
};

// Builds typed commands for markup: ViewCommands.link(url), ViewCommands.command(kind, fullname, text).
class ViewCommands : public ViewEventHub<ViewCommands>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    Q_INVOKABLE ViewCommand link(const QString &url) const { return ViewCommand::Link(url); }
    Q_INVOKABLE ViewCommand command(int kind, const QString &fullname = {}, const QString &text = {}) const
    {
        return ViewCommand::Command(ViewCommand::Kind(kind), fullname, text);
    }
};

class SelfPostContentPanelEvents : public ViewEventHub<SelfPostContentPanelEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    void LinkTapped(const ViewCommand &link);
};

class CommentsViewEvents : public ViewEventHub<CommentsViewEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    // A tapped link, or the reply button's CommentPost.
    void LinkTapped(const ViewCommand &link);
    void EditComment(const ViewCommand &command);
    void DeleteComment(const ViewCommand &command);
    void UpvoteDownvoteComment(modelComments::Data2 *comment);
    void CollapseChildrenComments(modelComments::Data2 *comment);
    void ShowChildrenComments(modelComments::Data2 *comment);
};

class PostViewEvents : public ViewEventHub<PostViewEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    void SaveTapped(SubRedditPost *post);
    void UpvoteDownvote(SubRedditPost *post);
    void HidePost(SubRedditPost *post);
};

class PostViewSmallEvents : public ViewEventHub<PostViewSmallEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    void UpvoteDownvote(SubRedditPost *post);
    void HidePost(SubRedditPost *post);
};

// The three flip-view title cards raise the same events.
class FlipviewTitleCardSignals : public QObject
{
    Q_OBJECT
signals:
    void SaveTapped(SubRedditPost *post);
    void UpvoteDownvote(SubRedditPost *post);
    void OpenPostFullscreen(const ViewCommand &link);
};

class FlipviewTitleContentViewEvents : public ViewEventHub<FlipviewTitleContentViewEvents, FlipviewTitleCardSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};

class FlipviewTitleContentViewSwipeCommentsEvents
    : public ViewEventHub<FlipviewTitleContentViewSwipeCommentsEvents, FlipviewTitleCardSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};

class FlipviewTitleContentViewFancyEvents : public ViewEventHub<FlipviewTitleContentViewFancyEvents, FlipviewTitleCardSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};

// The post commands of both flip views.
class FlipviewPostCommandSignals : public QObject
{
    Q_OBJECT
signals:
    void AddCommentTapped(const ViewCommand &command);
    void GetSetFlair(const ViewCommand &command);
    void EditPost(const ViewCommand &command);
};

class FlipviewMainViewEvents : public ViewEventHub<FlipviewMainViewEvents, FlipviewPostCommandSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    void ShowHideComments();
};

class FlipviewMainUserControlEvents : public ViewEventHub<FlipviewMainUserControlEvents, FlipviewPostCommandSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};

class PostListViewEvents : public ViewEventHub<PostListViewEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    void SubmitNewPost(const ViewCommand &command);
};

// The comment rows of the profile and the inbox.
class CommentRowSignals : public QObject
{
    Q_OBJECT
signals:
    void UpvoteDownvoteComment(modelComments::Data2 *comment);
    void LinkTapped(const ViewCommand &link);
};

class ProfileViewCommentsEvents : public ViewEventHub<ProfileViewCommentsEvents, CommentRowSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    // A comment row's full-comments or context button opened the comment's post.
    void ShowSinglePostFullScreenEvent();
};

// The profile and inbox pages ask the wide layout's single-post panel to show or go.
class SinglePostPanelSignals : public QObject
{
    Q_OBJECT
signals:
    void ShowSinglePostFullScreenEvent();
    void HideSinglePostFullScreenEvent();
};

class ProfileViewEvents : public ViewEventHub<ProfileViewEvents, SinglePostPanelSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};

class MessagingViewEvents : public ViewEventHub<MessagingViewEvents, SinglePostPanelSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};

class SettingsViewEvents : public ViewEventHub<SettingsViewEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    // Raised when the settings page is left for any page but the companion setup page.
    void exitingSettingsPage();
    // Asks the compact header to keep its icon and title out of sight.
    void HideHeader();
};

class InboxCommentViewEvents : public ViewEventHub<InboxCommentViewEvents, CommentRowSignals>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    void EditComment(const ViewCommand &command);
};

