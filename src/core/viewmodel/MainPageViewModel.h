#pragma once
// The one view model of the app: the state every view binds to, the seventeen commands, the
// start-up sequence, the link and command handlers of the views, suspension and resumption.
// State and start-up: MainPageState.cpp; commands: MainPageCommands.cpp; lifecycle:
// MainPageLifecycle.cpp; the link hub: MainPageLinkHub.cpp; the inbox, profile and search:
// MainPageInbox.cpp, MainPageProfile.cpp, MainPageSearch.cpp.
#include "core/bindable/DelegateCommand.h"
#include "core/bindable/ViewModelBase.h"
#include "core/models/ObservableCollection.h"
#include "core/models/ServiceRecords.h"
#include "core/models/StoredListXml.h"
#include "core/models/ViewRecords.h"
#include "core/viewmodel/ViewEvents.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/settings/AppSettings.h"
class QQuickItem;
namespace platform {
class SettingsContainer;
class SuspendingEventArgs;
} // namespace platform

using SubRedditInfoCollection = ObservableCollection<SubRedditInfo>;
using SubRedditPostCollection = ObservableCollection<SubRedditPost>;
using CommentCollection = ObservableCollection<modelComments::Data2>;
using MessageThreadCollection = ObservableCollection<Messages::MessageThread>;

// The view model's static event: the title bar follows the search bar.
class MainPageViewModelEvents : public ViewEventHub<MainPageViewModelEvents>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
signals:
    // "Hide" when the search bar opens, "Show" when it closes.
    void ShowHideCustomTitleBar(const QString &sender);
};

class MainPageViewModel : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString CurrentUIMode READ CurrentUIMode WRITE SetCurrentUIMode)
    Q_PROPERTY(ObservableCollectionBase *PostList READ PostListModel NOTIFY PostListChanged)
    Q_PROPERTY(SubRedditPost *SelectedPost READ SelectedPostObject WRITE SetSelectedPostObject NOTIFY SelectedPostChanged)
    Q_PROPERTY(SubRedditPost *PreviousSelectedPost READ PreviousSelectedPostObject NOTIFY PreviousSelectedPostChanged)
    Q_PROPERTY(AsyncDelegateCommand *LoadCommentsCommand READ LoadCommentsCommand CONSTANT)
    Q_PROPERTY(QString UserAccountName READ UserAccountName WRITE SetUserAccountName NOTIFY UserAccountNameChanged)
    Q_PROPERTY(bool LoadingSubs READ LoadingSubs WRITE SetLoadingSubs NOTIFY LoadingSubsChanged)
    Q_PROPERTY(int HeaderMode READ HeaderModeValue WRITE SetHeaderModeValue NOTIFY HeaderModeChanged)
    Q_PROPERTY(QString HeaderText READ HeaderText WRITE SetHeaderText NOTIFY HeaderTextChanged)
    Q_PROPERTY(bool IsSubLoading READ IsSubLoading WRITE SetIsSubLoading NOTIFY IsSubLoadingChanged)
    Q_PROPERTY(bool ShowHeaderImage READ ShowHeaderImage WRITE SetShowHeaderImage NOTIFY ShowHeaderImageChanged)
    Q_PROPERTY(::AppSettings *AppSettings READ AppSettingsObject NOTIFY AppSettingsChanged)
    Q_PROPERTY(bool IsMenuOpen READ IsMenuOpen WRITE SetIsMenuOpen NOTIFY IsMenuOpenChanged)
    Q_PROPERTY(DelegateCommand *OpenSideMenuCommand READ OpenSideMenuCommand CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *ReSortSubRedditListCommand READ ReSortSubRedditListCommand CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *LoadSearchedSub READ LoadSearchedSub CONSTANT)
    Q_PROPERTY(DelegateCommand *RefreshAndPostSortCommand READ RefreshAndPostSortCommand CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *LoadSubscriptions READ LoadSubscriptions CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *LoadMultiRedditsCommand READ LoadMultiRedditsCommand CONSTANT)
    Q_PROPERTY(ObservableCollectionBase *SubRedditList READ SubRedditListModel NOTIFY SubRedditListChanged)
    Q_PROPERTY(ObservableCollectionBase *PinnedSubRedditList READ PinnedSubRedditListModel NOTIFY PinnedSubRedditListChanged)
    Q_PROPERTY(QString CurrentSubReddit READ CurrentSubReddit WRITE SetCurrentSubReddit NOTIFY CurrentSubRedditChanged)
    Q_PROPERTY(SubRedditInfo *SelectedSubReddit READ SelectedSubRedditObject WRITE SetSelectedSubRedditObject NOTIFY SelectedSubRedditChanged)
    Q_PROPERTY(SubRedditInfo *SearchedSub READ SearchedSubObject NOTIFY SearchedSubChanged)
    Q_PROPERTY(QString SearchedSubName READ SearchedSubName WRITE SetSearchedSubName NOTIFY SearchedSubNameChanged)
    Q_PROPERTY(SubRedditInfo *MyHomePageSub READ MyHomePageSubObject NOTIFY MyHomePageSubChanged)
    Q_PROPERTY(ObservableCollectionBase *SearchSuggestions READ SearchSuggestionsModel NOTIFY SearchSuggestionsChanged)
    Q_PROPERTY(bool HasUnreadMessages READ HasUnreadMessages WRITE SetHasUnreadMessages NOTIFY HasUnreadMessagesChanged)
    Q_PROPERTY(int UnreadMessageCount READ UnreadMessageCount WRITE SetUnreadMessageCount NOTIFY UnreadMessageCountChanged)
    Q_PROPERTY(bool IsSideBarOpen READ IsSideBarOpen WRITE SetIsSideBarOpen NOTIFY IsSideBarOpenChanged)
    Q_PROPERTY(DelegateCommand *OpenSideBarCommand READ OpenSideBarCommand CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *SetSubscriptionCommand READ SetSubscriptionCommand CONSTANT)
    Q_PROPERTY(QVariantMap CurrentSubSideBar READ CurrentSubSideBarValue NOTIFY CurrentSubSideBarChanged)
    Q_PROPERTY(DelegateCommand *LoadHomePageCommand READ LoadHomePageCommand CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *LoadSubRedditCommand READ LoadSubRedditCommand CONSTANT)
    Q_PROPERTY(QString CurrentSortMode READ CurrentSortMode WRITE SetCurrentSortMode NOTIFY CurrentSortModeChanged)
    Q_PROPERTY(bool ShowPostListAppBarButtons READ ShowPostListAppBarButtons WRITE SetShowPostListAppBarButtons NOTIFY ShowPostListAppBarButtonsChanged)
    Q_PROPERTY(::TappedLink *TappedLink READ TappedLinkObject NOTIFY TappedLinkChanged)
    Q_PROPERTY(AsyncDelegateCommand *LoadMorePostsCommand READ LoadMorePostsCommand CONSTANT)
    Q_PROPERTY(bool LoadingMorePosts READ LoadingMorePosts WRITE SetLoadingMorePosts NOTIFY LoadingMorePostsChanged)
    Q_PROPERTY(AsyncDelegateCommand *GoToProfilePage READ GoToProfilePage CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *LoadProfileInfo READ LoadProfileInfo CONSTANT)
    Q_PROPERTY(AsyncDelegateCommand *LoadSinglePostCommentsCommand READ LoadSinglePostCommentsCommand CONSTANT)
    Q_PROPERTY(ProfileModel *Profile READ ProfileObject NOTIFY ProfileChanged)
    Q_PROPERTY(ObservableCollectionBase *UserSubmittedPosts READ UserSubmittedPostsModel NOTIFY UserSubmittedPostsChanged)
    Q_PROPERTY(ObservableCollectionBase *UserSubmittedComments READ UserSubmittedCommentsModel NOTIFY UserSubmittedCommentsChanged)
    Q_PROPERTY(SubRedditPost *SelectedProfilePost READ SelectedProfilePostObject WRITE SetSelectedProfilePostObject NOTIFY SelectedProfilePostChanged)
    Q_PROPERTY(SubRedditPost *PreviousProfilePost READ PreviousProfilePostObject NOTIFY PreviousProfilePostChanged)
    Q_PROPERTY(bool LoadingProfilePosts READ LoadingProfilePosts WRITE SetLoadingProfilePosts NOTIFY LoadingProfilePostsChanged)
    Q_PROPERTY(bool LoadingProfileComments READ LoadingProfileComments WRITE SetLoadingProfileComments NOTIFY LoadingProfileCommentsChanged)
    Q_PROPERTY(bool ShowLogoutButton READ ShowLogoutButton WRITE SetShowLogoutButton NOTIFY ShowLogoutButtonChanged)
    // An account is signed in; follows sign-in and sign-out.
    Q_PROPERTY(bool SignedIn READ SignedIn NOTIFY SignedInChanged)
    Q_PROPERTY(DelegateCommand *ShowHideSearchCommand READ ShowHideSearchCommand CONSTANT)
    Q_PROPERTY(bool ShowSearchPrompt READ ShowSearchPrompt WRITE SetShowSearchPrompt NOTIFY ShowSearchPromptChanged)
    Q_PROPERTY(ObservableCollectionBase *SearchedSubs READ SearchedSubsModel NOTIFY SearchedSubsChanged)
    Q_PROPERTY(bool IsSearching READ IsSearching WRITE SetIsSearching NOTIFY IsSearchingChanged)
    Q_PROPERTY(AsyncDelegateCommand *GoToInboxCommand READ GoToInboxCommand CONSTANT)
    Q_PROPERTY(ObservableCollectionBase *PrivateMessageList READ PrivateMessageListModel NOTIFY PrivateMessageListChanged)
    Q_PROPERTY(Messages::MessageThread *SelectedMessageThread READ SelectedMessageThreadObject WRITE SetSelectedMessageThreadObject NOTIFY SelectedMessageThreadChanged)
    Q_PROPERTY(bool LoadingInboxMessages READ LoadingInboxMessages WRITE SetLoadingInboxMessages NOTIFY LoadingInboxMessagesChanged)
    Q_PROPERTY(ObservableCollectionBase *InboxCommentReplies READ InboxCommentRepliesModel NOTIFY InboxCommentRepliesChanged)
    Q_PROPERTY(bool LoadingInboxCommentReplies READ LoadingInboxCommentReplies WRITE SetLoadingInboxCommentReplies NOTIFY LoadingInboxCommentRepliesChanged)
    Q_PROPERTY(ObservableCollectionBase *InboxPostReplies READ InboxPostRepliesModel NOTIFY InboxPostRepliesChanged)
    Q_PROPERTY(bool LoadingInboxPostReplies READ LoadingInboxPostReplies WRITE SetLoadingInboxPostReplies NOTIFY LoadingInboxPostRepliesChanged)

public:
    explicit MainPageViewModel(QObject *parent = nullptr);
    ~MainPageViewModel() override;

    // Read by the post collection builder; set by the post loaders.
    static inline bool isFrontPage = false;
    static inline bool isAllPage = false;

    // --- state (declaration order of the members) ---
    QString CurrentUIMode() const { return m_CurrentUIMode; }
    void SetCurrentUIMode(const QString &value) { m_CurrentUIMode = value; }
    std::shared_ptr<SubRedditPostCollection> PostList() const { return m_PostList; }
    void SetPostList(std::shared_ptr<SubRedditPostCollection> value);
    std::shared_ptr<StoredListXml::ViewedPostList> ViewedPostList() const { return m_ViewedPostList; }
    void SetViewedPostList(std::shared_ptr<StoredListXml::ViewedPostList> value) { m_ViewedPostList = std::move(value); }
    std::shared_ptr<SubRedditPost> SelectedPost() const { return m_SelectedPost; }
    virtual void SetSelectedPost(std::shared_ptr<SubRedditPost> value);
    std::shared_ptr<SubRedditPost> PreviousSelectedPost() const { return m_PreviousSelectedPost; }
    virtual void SetPreviousSelectedPost(std::shared_ptr<SubRedditPost> value);
    AsyncDelegateCommand *LoadCommentsCommand() const { return m_LoadCommentsCommand; }
    QString UserAccountName() const { return m_UserAccountName; }
    void SetUserAccountName(const QString &value) { SetIfChanged(m_UserAccountName, value, "UserAccountName"); }
    bool LoadingSubs() const { return m_LoadingSubs; }
    void SetLoadingSubs(bool value) { SetIfChanged(m_LoadingSubs, value, "LoadingSubs"); }
    Mode HeaderMode() const { return m_HeaderMode; }
    void SetHeaderMode(Mode value) { SetAndNotify(m_HeaderMode, value, "HeaderMode"); }
    QString HeaderText() const { return m_HeaderText; }
    void SetHeaderText(const QString &value) { SetAndNotify(m_HeaderText, value, "HeaderText"); }
    bool IsSubLoading() const { return m_IsSubLoading; }
    void SetIsSubLoading(bool value) { SetIfChanged(m_IsSubLoading, value, "IsSubLoading"); }
    bool ShowHeaderImage() const { return m_ShowHeaderImage; }
    void SetShowHeaderImage(bool value) { SetIfChanged(m_ShowHeaderImage, value, "ShowHeaderImage"); }
    std::shared_ptr<::AppSettings> AppSettings() const { return m_AppSettings; }
    void SetAppSettings(std::shared_ptr<::AppSettings> value);
    bool IsMenuOpen() const { return m_IsMenuOpen; }
    void SetIsMenuOpen(bool value) { SetIfChanged(m_IsMenuOpen, value, "IsMenuOpen"); }
    DelegateCommand *OpenSideMenuCommand() const { return m_OpenSideMenuCommand; }
    AsyncDelegateCommand *ReSortSubRedditListCommand() const { return m_ReSortSubRedditListCommand; }
    AsyncDelegateCommand *LoadSearchedSub() const { return m_LoadSearchedSub; }
    DelegateCommand *RefreshAndPostSortCommand() const { return m_RefreshAndPostSortCommand; }
    AsyncDelegateCommand *LoadSubscriptions() const { return m_LoadSubscriptions; }
    AsyncDelegateCommand *LoadMultiRedditsCommand() const { return m_LoadMultiRedditsCommand; }
    std::shared_ptr<SubRedditInfoCollection> SubRedditList() const { return m_SubRedditList; }
    void SetSubRedditList(std::shared_ptr<SubRedditInfoCollection> value);
    std::shared_ptr<SubRedditInfoCollection> PinnedSubRedditList() const { return m_PinnedSubRedditList; }
    void SetPinnedSubRedditList(std::shared_ptr<SubRedditInfoCollection> value);
    QString CurrentSubReddit() const { return m_CurrentSubReddit; }
    void SetCurrentSubReddit(const QString &value);
    std::shared_ptr<SubRedditInfo> SelectedSubReddit() const { return m_SelectedSubReddit; }
    void SetSelectedSubReddit(std::shared_ptr<SubRedditInfo> value);
    std::shared_ptr<SubRedditInfo> SearchedSub() const { return m_SearchedSub; }
    void SetSearchedSub(std::shared_ptr<SubRedditInfo> value);
    QString SearchedSubName() const { return m_SearchedSubName; }
    void SetSearchedSubName(const QString &value);
    std::shared_ptr<SubRedditInfo> MyHomePageSub() const { return m_MyHomePageSub; }
    void SetMyHomePageSub(std::shared_ptr<SubRedditInfo> value);
    std::shared_ptr<SubRedditInfoCollection> SearchSuggestions() const { return m_SearchSuggestions; }
    void SetSearchSuggestions(std::shared_ptr<SubRedditInfoCollection> value);
    bool HasUnreadMessages() const { return m_HasUnreadMessages; }
    void SetHasUnreadMessages(bool value) { SetIfChanged(m_HasUnreadMessages, value, "HasUnreadMessages"); }
    qint32 UnreadMessageCount() const { return m_UnreadMessageCount; }
    void SetUnreadMessageCount(qint32 value) { SetIfChanged(m_UnreadMessageCount, value, "UnreadMessageCount"); }
    bool IsSideBarOpen() const { return m_IsSideBarOpen; }
    void SetIsSideBarOpen(bool value) { SetIfChanged(m_IsSideBarOpen, value, "IsSideBarOpen"); }
    DelegateCommand *OpenSideBarCommand() const { return m_OpenSideBarCommand; }
    AsyncDelegateCommand *SetSubscriptionCommand() const { return m_SetSubscriptionCommand; }
    std::shared_ptr<SideBar::SubInfo> CurrentSubSideBar() const { return m_CurrentSubSideBar; }
    void SetCurrentSubSideBar(std::shared_ptr<SideBar::SubInfo> value) { SetIfChanged(m_CurrentSubSideBar, std::move(value), "CurrentSubSideBar"); }
    DelegateCommand *LoadHomePageCommand() const { return m_LoadHomePageCommand; }
    AsyncDelegateCommand *LoadSubRedditCommand() const { return m_LoadSubRedditCommand; }
    QString CurrentSortMode() const { return m_CurrentSortMode; }
    void SetCurrentSortMode(const QString &value) { SetAndNotify(m_CurrentSortMode, value, "CurrentSortMode"); }
    bool ShowPostListAppBarButtons() const { return m_ShowPostListAppBarButtons; }
    void SetShowPostListAppBarButtons(bool value) { SetIfChanged(m_ShowPostListAppBarButtons, value, "ShowPostListAppBarButtons"); }
    std::shared_ptr<::TappedLink> TappedLink() const { return m_TappedLink; }
    void SetTappedLink(std::shared_ptr<::TappedLink> value);
    AsyncDelegateCommand *LoadMorePostsCommand() const { return m_LoadMorePostsCommand; }
    bool LoadingMorePosts() const { return m_LoadingMorePosts; }
    void SetLoadingMorePosts(bool value) { SetIfChanged(m_LoadingMorePosts, value, "LoadingMorePosts"); }
    AsyncDelegateCommand *GoToProfilePage() const { return m_GoToProfilePage; }
    AsyncDelegateCommand *LoadProfileInfo() const { return m_LoadProfileInfo; }
    AsyncDelegateCommand *LoadSinglePostCommentsCommand() const { return m_LoadSinglePostCommentsCommand; }
    std::shared_ptr<ProfileModel> Profile() const { return m_Profile; }
    void SetProfile(std::shared_ptr<ProfileModel> value);
    std::shared_ptr<SubRedditPostCollection> UserSubmittedPosts() const { return m_UserSubmittedPosts; }
    void SetUserSubmittedPosts(std::shared_ptr<SubRedditPostCollection> value);
    std::shared_ptr<CommentCollection> UserSubmittedComments() const { return m_UserSubmittedComments; }
    void SetUserSubmittedComments(std::shared_ptr<CommentCollection> value);
    std::shared_ptr<SubRedditPost> SelectedProfilePost() const { return m_SelectedProfilePost; }
    virtual void SetSelectedProfilePost(std::shared_ptr<SubRedditPost> value);
    std::shared_ptr<SubRedditPost> PreviousProfilePost() const { return m_PreviousProfilePost; }
    virtual void SetPreviousProfilePost(std::shared_ptr<SubRedditPost> value);
    bool LoadingProfilePosts() const { return m_LoadingProfilePosts; }
    void SetLoadingProfilePosts(bool value) { SetIfChanged(m_LoadingProfilePosts, value, "LoadingProfilePosts"); }
    bool LoadingProfileComments() const { return m_LoadingProfileComments; }
    void SetLoadingProfileComments(bool value) { SetIfChanged(m_LoadingProfileComments, value, "LoadingProfileComments"); }
    bool ShowLogoutButton() const { return m_ShowLogoutButton; }
    void SetShowLogoutButton(bool value) { SetIfChanged(m_ShowLogoutButton, value, "ShowLogoutButton"); }
    DelegateCommand *ShowHideSearchCommand() const { return m_ShowHideSearchCommand; }
    bool ShowSearchPrompt() const { return m_ShowSearchPrompt; }
    void SetShowSearchPrompt(bool value);
    std::shared_ptr<SubRedditInfoCollection> SearchedSubs() const { return m_SearchedSubs; }
    void SetSearchedSubs(std::shared_ptr<SubRedditInfoCollection> value);
    bool IsSearching() const { return m_IsSearching; }
    void SetIsSearching(bool value) { SetIfChanged(m_IsSearching, value, "IsSearching"); }
    AsyncDelegateCommand *GoToInboxCommand() const { return m_GoToInboxCommand; }
    std::shared_ptr<MessageThreadCollection> PrivateMessageList() const { return m_PrivateMessageList; }
    void SetPrivateMessageList(std::shared_ptr<MessageThreadCollection> value);
    std::shared_ptr<Messages::MessageThread> SelectedMessageThread() const { return m_SelectedMessageThread; }
    void SetSelectedMessageThread(std::shared_ptr<Messages::MessageThread> value);
    bool LoadingInboxMessages() const { return m_LoadingInboxMessages; }
    void SetLoadingInboxMessages(bool value) { SetIfChanged(m_LoadingInboxMessages, value, "LoadingInboxMessages"); }
    std::shared_ptr<CommentCollection> InboxCommentReplies() const { return m_InboxCommentReplies; }
    void SetInboxCommentReplies(std::shared_ptr<CommentCollection> value);
    bool LoadingInboxCommentReplies() const { return m_LoadingInboxCommentReplies; }
    void SetLoadingInboxCommentReplies(bool value) { SetIfChanged(m_LoadingInboxCommentReplies, value, "LoadingInboxCommentReplies"); }
    std::shared_ptr<CommentCollection> InboxPostReplies() const { return m_InboxPostReplies; }
    void SetInboxPostReplies(std::shared_ptr<CommentCollection> value);
    bool LoadingInboxPostReplies() const { return m_LoadingInboxPostReplies; }
    void SetLoadingInboxPostReplies(bool value) { SetIfChanged(m_LoadingInboxPostReplies, value, "LoadingInboxPostReplies"); }

    // --- the link hub (MainPageLinkHub.cpp); the Q_INVOKABLE form starts without waiting ---
    // A tapped link, always taken as a link: a subreddit or user to go to, a post of the service
    // to load, a mail link for the mail program, else a web link for the overlay. `fromClipboard`
    // only changes the wording of the post question.
    virtual QCoro::Task<> OpenTappedLink(QString url, bool fromClipboard);
    Q_INVOKABLE void OpenTappedLink(const QString &url);
    // A view's panel command, or the deletion of the comment `fullname`.
    virtual QCoro::Task<> OpenCommand(ViewCommand::Kind kind, QString fullname, QString text);
    // The overlay kind of a web link ("image", "gif", "video", "album", "link"); may rewrite it.
    static QString QualifyLink(QString &url);
    // A click on a post's picture, animation or video: what its full-screen button opens.
    Q_INVOKABLE void OpenPostFullScreen(SubRedditPost *post);

    // --- the views' event handlers (connected once at start-up) ---
    virtual void SelfPostContentPanel_LinkTapped(const ViewCommand &command);
    virtual void PostView_SaveTapped(SubRedditPost *post);
    virtual void PostView_UpvoteDownvote(SubRedditPost *post);
    virtual void PostViewSmall_HidePost(SubRedditPost *post);
    virtual void FlipviewTitleContentView_ShowHideComments();
    virtual void CommentsView_UpvoteDownvoteComment(modelComments::Data2 *comment);
    virtual void CommentsView_CollapseChildrenComments(modelComments::Data2 *comment);
    virtual void CommentsView_ShowChildrenComments(modelComments::Data2 *comment);

    // --- operations of the list, post, comment, inbox and profile work ---
    virtual QCoro::Task<> LoadPosts(std::shared_ptr<SubRedditInfo> subReddit);
    virtual QCoro::Task<> LoadMorePosts();
    virtual QCoro::Task<> LoadSideBar(std::shared_ptr<SubRedditInfo> subReddit);
    virtual QCoro::Task<std::shared_ptr<SubRedditInfoCollection>> LoadSubRedditsFromFile();
    virtual QCoro::Task<> LoadSubRedditsFromReddit();
    virtual QCoro::Task<> UpdateSavedSubRedditList();
    virtual QCoro::Task<> ReSortSubRedditList(QVariant tapArgs);
    virtual QCoro::Task<> SetSubscription(std::shared_ptr<SideBar::SubInfo> about, std::shared_ptr<SubRedditInfo> entry);
    virtual QCoro::Task<> LoadMultiReddits();
    virtual QCoro::Task<> GetComments(std::optional<QString> sort);
    virtual QCoro::Task<> LoadSinglePostComments(std::optional<QString> sort);
    virtual QCoro::Task<> GetProfileInfo(QString userName);
    virtual QCoro::Task<> GetUserSubmissions(QString userName, QString pageQuery);
    virtual QCoro::Task<> GetUserComments(QString userName, QString pageQuery);
    // The inbox loaders answer whether their page loaded; a reload supersedes a running load of
    // the same list, and a further page asked for while that list loads is not asked for.
    virtual QCoro::Task<bool> GetCommentReplies(bool loadMore);
    virtual QCoro::Task<bool> GetPostReplies(bool loadMore);
    virtual QCoro::Task<bool> GetMessages(bool loadMore);
    // True when the service took the mark.
    virtual QCoro::Task<bool> MarkAllAsRead();
    // The search bar's search: "Post", "User" or "SubReddit"; `sort` and `time` only for posts.
    virtual QCoro::Task<> StartSearch(QString searchType, QString searchValue, QString sort = {}, QString time = {});
    // The service's value for a time window text of the search bar ("Past Week" -> "week").
    static QString SearchTimeValue(const QString &timeWindow);
    virtual void PinnedSubRedditList_CollectionChanged();
    // Moves one entry to its side-list place (a removal, then an insertion); a fixed entry gets
    // its star back instead. False when the list does not hold the entry.
    bool SortSubs(std::shared_ptr<SubRedditInfo> entry);
    void AddRemoveNewSubscriptionFromList(std::shared_ptr<SideBar::SubInfo> about, bool subscribed);
    QCoro::Task<> UnsubscribeSubReddit(std::shared_ptr<SubRedditInfo> entry);
    QCoro::Task<> ResortSubRedditList2(std::shared_ptr<SubRedditInfo> entry);
    // The main page's unsubscribe and favourite buttons, for a side-list entry; start at once.
    Q_INVOKABLE void UnsubscribeSubReddit(SubRedditInfo *entry);
    Q_INVOKABLE void ResortSubRedditList2(SubRedditInfo *entry);
    QCoro::Task<> SearchForSubReddits(QString text);
    // The posts of one listing page, built with the view model's state (not yet marked read).
    std::shared_ptr<SubRedditPostCollection> CreatePostCollection(SubRedditPostsModel::SubPosts &subs, bool filterNsfw) const;
    // The profile's post, whole (`loadFullComments`) or one comment in its context; `contextUrl` is
    // the comment's own context path, when it has one.
    QCoro::Task<> LoadSinglePost(bool loadFullComments, QString subReddit, QString postId, QString commentId,
                                 std::optional<QString> contextUrl);
    // Its request path; none when a name or path would not stay a plain service path.
    static std::optional<QString> SinglePostPath(bool loadFullComments, const QString &subReddit, const QString &postId,
                                                 const QString &commentId, const std::optional<QString> &contextUrl,
                                                 const QString &commentSort);
    // A post link's post with its comments: beside the selected post in the main list
    // (`loadIntoFlipView`), else as the profile's post.
    QCoro::Task<> LoadAndInsertLinkedPost(QString url, bool loadIntoFlipView);
    // A post the account just submitted, read from its address: first in the list shown when that
    // is its subreddit's (and picked), first among the account's posts when its profile is open.
    QCoro::Task<> ShowSubmittedPost(QString address);
    // Where a video-host link leads after its redirects, each kept to the service's own hosts (at
    // most 5); none when one leaves them or the link is not the video host's.
    static QCoro::Task<std::optional<QString>> FollowVideoLink(QString url);
    // The comment page of a post link on the service's own hosts; none for any other link.
    static std::optional<QString> LinkedPostPath(const QString &url);
    // The post actions; a refused or failed vote or save restores the state last accepted.
    QCoro::Task<> UpvoteDownvotePost(QPointer<SubRedditPost> post);
    QCoro::Task<> SaveUnSavePost(QPointer<SubRedditPost> post);
    // Leaves the post list only when the service took the hide.
    QCoro::Task<> HidePost(QPointer<SubRedditPost> post);
    // Sends the vote a comment row has set; a refused or failed one restores the row's last vote.
    QCoro::Task<> UpvoteDownvoteComment(QPointer<modelComments::Data2> comment);
    // The post whose comment rows the current page shows: the main list's on its pages, else the profile's.
    std::shared_ptr<SubRedditPost> PostOfCommentRows() const;
    // The flip views' visit of the selected post: read, and its history entry appended (the
    // oldest dropped when the history is full) or given the post's comment count.
    Q_INVOKABLE void MarkSelectedPostViewed();
    static constexpr int ViewedHistoryLimit = 200;
    // Now as whole seconds since 1970 UTC in decimal text, the form of the history's stamps.
    static QString UtcSecondsNow();
    // Sets MyHomePageSub from the local setting "HomePageSub" ("frontpage" when absent).
    void GetSavedHomePageSubReddit();

    // Starts a task without waiting for it; its error goes to the last-chance handler. The views'
    // handlers start their work this way too.
    static void StartDetached(QCoro::Task<> task);
    // Set on a post whose comments came with it (a linked post's page): selecting it then reads
    // them no second time.
    static constexpr const char *CommentsCameWithPost = "brindlecapCommentsCameWithPost";
    // A linked post as read, its comments with it; whether the page had them.
    struct LinkedPost
    {
        std::shared_ptr<SubRedditPost> post;
        bool commentsCame = false;
    };
    QCoro::Task<std::optional<LinkedPost>> ReadLinkedPost(QString url);
    // The view model of the first ancestor of `item` (itself included) whose "DataContext" is one.
    static MainPageViewModel *FindFrom(const QQuickItem *item);

    // --- the account ---
    // Tokens and name gone (settings, secret store, session), "Log In", the public host.
    QCoro::Task<> ForgetAccount();
    // ForgetAccount, the favourites file removed, the side list reloaded and, 2 s later, its first
    // entry as home.
    QCoro::Task<> SignOut();
    // The side list's first entry becomes home; nothing when the list is empty.
    void UseFirstSubAsHome();
    // After a sign-in or sign-out: the views that show the account (the listing's vote and save
    // marks, the inbox's count and entry, the profile lists) are built again for the account now
    // signed in, or for none.
    QCoro::Task<> ShowAccountChange();
    bool SignedIn() const;

    // --- lifecycle ---
    void Current_Suspending(platform::SuspendingEventArgs *args);
    void Current_Resuming();
    // Never fails: a failed or unreadable answer leaves the count as it was.
    QCoro::Task<> CheckNewMessageCount();

    // Completes when the start-up sequence has run to its end or stopped at a failing step.
    bool StartUpFinished() const { return m_startUpFinished; }

signals:
    void StartUpEnded();

    void PostListChanged();
    void SelectedPostChanged();
    void PreviousSelectedPostChanged();
    void UserAccountNameChanged();
    void LoadingSubsChanged();
    void HeaderModeChanged();
    void HeaderTextChanged();
    void IsSubLoadingChanged();
    void ShowHeaderImageChanged();
    void AppSettingsChanged();
    void IsMenuOpenChanged();
    void SubRedditListChanged();
    void PinnedSubRedditListChanged();
    void CurrentSubRedditChanged();
    void SelectedSubRedditChanged();
    void SearchedSubChanged();
    void SearchedSubNameChanged();
    void MyHomePageSubChanged();
    void SearchSuggestionsChanged();
    void HasUnreadMessagesChanged();
    void UnreadMessageCountChanged();
    void IsSideBarOpenChanged();
    void CurrentSubSideBarChanged();
    void CurrentSortModeChanged();
    void ShowPostListAppBarButtonsChanged();
    void TappedLinkChanged();
    void LoadingMorePostsChanged();
    void ProfileChanged();
    void UserSubmittedPostsChanged();
    void UserSubmittedCommentsChanged();
    void SelectedProfilePostChanged();
    void PreviousProfilePostChanged();
    void LoadingProfilePostsChanged();
    void LoadingProfileCommentsChanged();
    void ShowLogoutButtonChanged();
    void SignedInChanged();
    void ShowSearchPromptChanged();
    void SearchedSubsChanged();
    void IsSearchingChanged();
    void PrivateMessageListChanged();
    void SelectedMessageThreadChanged();
    void LoadingInboxMessagesChanged();
    void InboxCommentRepliesChanged();
    void LoadingInboxCommentRepliesChanged();
    void InboxPostRepliesChanged();
    void LoadingInboxPostRepliesChanged();

protected:
    // The start-up sequence; the constructor starts it and returns at its first wait.
    QCoro::Task<> InitializeProperties();
    friend class PostActions;
    friend class VideoHandOff;

private:
    // Shows again the rows `post` gave up when it was left, unless a sort is chosen; true when it did.
    bool TakeBackLeftComments(const std::shared_ptr<SubRedditPost> &post, const std::optional<QString> &sort);
    void CreateCommands();
    void ConnectViewEvents();
    // Command bodies.
    // False when the view model went away meanwhile.
    QCoro::Task<bool> LoadPostsAndSideBar(std::shared_ptr<SubRedditInfo> subReddit, bool sideBarOfSelection);
    // Waits, hides the header, waits; false when the view model went away meanwhile.
    QCoro::Task<bool> HideHeaderForPage();
    // The one side-list entry of that name; null for none or several.
    std::shared_ptr<SubRedditInfo> OnlyListedAs(const QString &name) const;
    QCoro::Task<> LoadSubRedditBody(QVariant sort);
    QCoro::Task<> LoadSearchedSubBody(QVariant sort);
    QCoro::Task<> GoToProfilePageBody(QVariant userName);
    QCoro::Task<> LoadProfileInfoBody(QVariant userName);
    QCoro::Task<> GoToInboxBody();
    QCoro::Task<> LoadSearchPosts(QString searchValue, QString sort, QString time, bool loadMore);
    QCoro::Task<> SearchForProfile(QString userName);
    // One list's loads: a reload takes the next number and an older load that resumes drops its
    // page; the flag goes false only at the end of the load that holds the number.
    struct ListLoad
    {
        quint64 generation = 0;
        bool running = false;
    };
    struct ListLoadEnd
    {
        QPointer<MainPageViewModel> vm;
        ListLoad MainPageViewModel::*load;
        void (MainPageViewModel::*setFlag)(bool);
        quint64 generation;
        ~ListLoadEnd()
        {
            if (vm && (vm->*load).generation == generation) {
                (vm->*load).running = false;
                (vm.data()->*setFlag)(false);
            }
        }
    };
    // Starts a load of one list and sets its flag; its number, or 0 (nothing started) for a further
    // page asked for while the list loads.
    quint64 BeginListLoad(ListLoad MainPageViewModel::*load, void (MainPageViewModel::*setFlag)(bool), bool reload);
    bool IsCurrent(const ListLoadEnd &end) const { return (this->*end.load).generation == end.generation; }
    // A post list load started on the flip page goes back to the list first, with a pause either
    // side; false when the view model is gone or a newer load of the list took over meanwhile.
    QCoro::Task<bool> LeaveFlipPageFor(quint64 generation);
    enum class ReplyList { Post, Comment };
    QCoro::Task<bool> GetReplies(ReplyList which, bool loadMore);
    void LoadHomePageBody();
    QCoro::Task<> ClipboardOffer();
    // The link hub's steps; a refused link throws.
    QCoro::Task<> OpenLink(QString url, bool fromClipboard);
    // A post's animation or video, full screen, as the kind the post says.
    QCoro::Task<> OpenMedia(ViewCommand command);
    QCoro::Task<> DeleteComment(QString fullname);
    void RecordScreenSize();

    // QML views.
    ObservableCollectionBase *PostListModel() const { return m_PostList.get(); }
    SubRedditPost *SelectedPostObject() const { return m_SelectedPost.get(); }
    void SetSelectedPostObject(SubRedditPost *value);
    SubRedditPost *PreviousSelectedPostObject() const { return m_PreviousSelectedPost.get(); }
    int HeaderModeValue() const { return int(m_HeaderMode); }
    void SetHeaderModeValue(int value) { SetHeaderMode(Mode(value)); }
    ::AppSettings *AppSettingsObject() const { return m_AppSettings.get(); }
    ObservableCollectionBase *SubRedditListModel() const { return m_SubRedditList.get(); }
    ObservableCollectionBase *PinnedSubRedditListModel() const { return m_PinnedSubRedditList.get(); }
    SubRedditInfo *SelectedSubRedditObject() const { return m_SelectedSubReddit.get(); }
    void SetSelectedSubRedditObject(SubRedditInfo *value);
    SubRedditInfo *SearchedSubObject() const { return m_SearchedSub.get(); }
    SubRedditInfo *MyHomePageSubObject() const { return m_MyHomePageSub.get(); }
    ObservableCollectionBase *SearchSuggestionsModel() const { return m_SearchSuggestions.get(); }
    QVariantMap CurrentSubSideBarValue() const;
    ::TappedLink *TappedLinkObject() const { return m_TappedLink.get(); }
    ProfileModel *ProfileObject() const { return m_Profile.get(); }
    ObservableCollectionBase *UserSubmittedPostsModel() const { return m_UserSubmittedPosts.get(); }
    ObservableCollectionBase *UserSubmittedCommentsModel() const { return m_UserSubmittedComments.get(); }
    SubRedditPost *SelectedProfilePostObject() const { return m_SelectedProfilePost.get(); }
    void SetSelectedProfilePostObject(SubRedditPost *value);
    SubRedditPost *PreviousProfilePostObject() const { return m_PreviousProfilePost.get(); }
    ObservableCollectionBase *SearchedSubsModel() const { return m_SearchedSubs.get(); }
    ObservableCollectionBase *PrivateMessageListModel() const { return m_PrivateMessageList.get(); }
    Messages::MessageThread *SelectedMessageThreadObject() const { return m_SelectedMessageThread.get(); }
    void SetSelectedMessageThreadObject(Messages::MessageThread *value);
    ObservableCollectionBase *InboxCommentRepliesModel() const { return m_InboxCommentReplies.get(); }
    ObservableCollectionBase *InboxPostRepliesModel() const { return m_InboxPostReplies.get(); }

    QString m_CurrentUIMode;
    bool allowMenuToClose = true;
    std::shared_ptr<SubRedditPostCollection> m_PostList;
    std::shared_ptr<StoredListXml::ViewedPostList> m_ViewedPostList;
    std::shared_ptr<SubRedditPost> m_SelectedPost;
    std::shared_ptr<SubRedditPost> m_PreviousSelectedPost;
    // The rows the last posts left behind gave up: going back to one of them shows them again
    // without reading them anew.
    struct LeftComments {
        std::weak_ptr<SubRedditPost> post;
        QList<CommentCollection::Item> rows;
        QHash<QString, std::shared_ptr<CommentCollection>> collapsed;
    };
    QList<LeftComments> m_LeftComments;
    AsyncDelegateCommand *m_LoadCommentsCommand = nullptr;
    QString m_UserAccountName;
    bool m_LoadingSubs = false;
    Mode m_HeaderMode = Mode::Small;
    QString m_HeaderText;
    bool m_IsSubLoading = false;
    bool m_ShowHeaderImage = false;
    std::shared_ptr<::AppSettings> m_AppSettings;
    bool m_IsMenuOpen = false;
    DelegateCommand *m_OpenSideMenuCommand = nullptr;
    AsyncDelegateCommand *m_ReSortSubRedditListCommand = nullptr;
    AsyncDelegateCommand *m_LoadSearchedSub = nullptr;
    DelegateCommand *m_RefreshAndPostSortCommand = nullptr;
    AsyncDelegateCommand *m_LoadSubscriptions = nullptr;
    AsyncDelegateCommand *m_LoadMultiRedditsCommand = nullptr;
    QString LoadSelectedOrSearchedSub = QStringLiteral("Selected");
    std::shared_ptr<SubRedditInfoCollection> m_SubRedditList;
    std::shared_ptr<SubRedditInfoCollection> m_PinnedSubRedditList;
    QString m_CurrentSubReddit;
    std::shared_ptr<SubRedditInfo> m_SelectedSubReddit;
    std::shared_ptr<SubRedditInfo> m_SearchedSub;
    // The shown subreddit when a search, a link or a post header opened one the side list lacks.
    std::shared_ptr<SubRedditInfo> m_ShownUnlistedSub;
    QString m_SearchedSubName;
    std::shared_ptr<SubRedditInfo> m_MyHomePageSub;
    platform::SettingsContainer *localSettings = nullptr;

protected:
    std::shared_ptr<SubRedditInfoCollection> favSubs;

private:
    std::shared_ptr<SubRedditInfoCollection> m_SearchSuggestions;
    bool m_HasUnreadMessages = false;
    qint32 m_UnreadMessageCount = 0;
    bool m_IsSideBarOpen = false;
    DelegateCommand *m_OpenSideBarCommand = nullptr;
    AsyncDelegateCommand *m_SetSubscriptionCommand = nullptr;
    std::shared_ptr<SideBar::SubInfo> m_CurrentSubSideBar;
    DelegateCommand *m_LoadHomePageCommand = nullptr;
    AsyncDelegateCommand *m_LoadSubRedditCommand = nullptr;
    QString m_CurrentSortMode;
    bool m_ShowPostListAppBarButtons = false;
    std::shared_ptr<::TappedLink> m_TappedLink;
    AsyncDelegateCommand *m_LoadMorePostsCommand = nullptr;
    bool m_LoadingMorePosts = false;
    AsyncDelegateCommand *m_GoToProfilePage = nullptr;
    AsyncDelegateCommand *m_LoadProfileInfo = nullptr;
    AsyncDelegateCommand *m_LoadSinglePostCommentsCommand = nullptr;
    std::shared_ptr<ProfileModel> m_Profile;
    std::shared_ptr<SubRedditPostCollection> m_UserSubmittedPosts;
    std::shared_ptr<CommentCollection> m_UserSubmittedComments;
    std::shared_ptr<SubRedditPost> m_SelectedProfilePost;
    std::shared_ptr<SubRedditPost> m_PreviousProfilePost;
    bool m_LoadingProfilePosts = false;
    bool m_LoadingProfileComments = false;
    bool m_ShowLogoutButton = false;
    DelegateCommand *m_ShowHideSearchCommand = nullptr;
    bool m_ShowSearchPrompt = false;
    std::shared_ptr<SubRedditInfoCollection> m_SearchedSubs;
    bool m_IsSearching = false;

protected:
    QString _searchType;
    QString _searchValue;
    QString _sort;
    QString _time;

private:
    AsyncDelegateCommand *m_GoToInboxCommand = nullptr;
    std::shared_ptr<MessageThreadCollection> m_PrivateMessageList;
    std::shared_ptr<Messages::MessageThread> m_SelectedMessageThread;
    bool m_LoadingInboxMessages = false;
    std::shared_ptr<CommentCollection> m_InboxCommentReplies;
    bool m_LoadingInboxCommentReplies = false;
    std::shared_ptr<CommentCollection> m_InboxPostReplies;
    bool m_LoadingInboxPostReplies = false;

    bool m_startUpFinished = false;
    // Newest wins: a load that finds its number superseded drops its result.
    quint64 m_sideListGeneration = 0;
    // The load that set LoadingSubs; only it clears it, in every outcome.
    quint64 m_loadingSubsGeneration = 0;
    struct LoadingSubsEnd
    {
        QPointer<MainPageViewModel> vm;
        quint64 generation;
        ~LoadingSubsEnd()
        {
            if (vm && vm->m_loadingSubsGeneration == generation)
                vm->SetLoadingSubs(false);
        }
    };
    quint64 m_searchGeneration = 0;
    quint64 m_startSearchGeneration = 0;
    quint64 m_profileGeneration = 0;
    ListLoad m_messagesLoad, m_postRepliesLoad, m_commentRepliesLoad, m_profilePostsLoad, m_profileCommentsLoad;
    quint64 m_postGeneration = 0;
    bool m_paging = false;
    // The listing whose last page has come (a page without a cursor to the next): no more pages
    // are asked of it, however often its end is scrolled to.
    std::optional<quint64> m_postsEndedAt;
    void NoteListingEnd(const SubRedditPostsModel::SubPosts &page, quint64 generation);
    QMetaObject::Connection m_pinConnections[3];
    // The shared entry of the side list behind a pointer QML handed back; null when not listed.
    std::shared_ptr<SubRedditInfo> ListedEntry(const QObject *entry) const;
    QCoro::Task<> SaveFavourite(std::shared_ptr<SubRedditInfo> entry, bool saveWhenNoneRemoved);
};

// The view model the main page created, as every view reaches it: MainViewModel.current in markup (a name in upper case after a type would be read as an enum).
class MainViewModel : public ViewEventHub<MainViewModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MainPageViewModel *current READ Current NOTIFY CurrentChanged)
public:
    MainPageViewModel *Current() const { return m_current; }
    void SetCurrent(MainPageViewModel *viewModel)
    {
        if (m_current == viewModel)
            return;
        m_current = viewModel;
        emit CurrentChanged();
    }
signals:
    void CurrentChanged();

private:
    QPointer<MainPageViewModel> m_current;
};
