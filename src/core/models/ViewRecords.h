/*
 * Holds the state the views show: a post, an album picture, a side-list entry and the overlay, as
 * objects QML binds to. Setters built on SetIfChanged or SetAndNotify pass the property's name
 * along for notification; the plain setters behind CONSTANT properties send nothing and have to
 * run before a view reads the record. Lists and pictures are held by shared_ptr, and accessors
 * ending in Object lend QML the raw pointer. SubRedditPost and TappedLink both carry an album,
 * where selecting a picture fills its UrlToLoad. Flags and counts are set by the caller, not
 * derived from neighbouring fields.
 */
#pragma once
// The app's own records that the views bind to, and the two plain records of the list files.
// Text setters that notify on change still store a text that compares equal (an empty text for a
// null one), so a record keeps exactly what it was given (the list files tell the two apart).
#include "core/models/ObservableCollection.h"
#include "core/models/ServiceRecords.h"
#include "core/bindable/ViewModelBase.h"
#include "core/models/Votable.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

// One picture of an image-host album; UrlToLoad stays empty until the picture is first selected.

class ImgurAlbumImageModel : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString Url READ Url CONSTANT)
    Q_PROPERTY(QString UrlToLoad READ UrlToLoad WRITE setUrlToLoad NOTIFY UrlToLoadChanged)
    Q_PROPERTY(QString Thumbnail READ Thumbnail CONSTANT)
    Q_PROPERTY(QString Text READ Text CONSTANT)
    Q_PROPERTY(bool IsGif READ IsGif CONSTANT)
    Q_PROPERTY(bool ImageHasText READ ImageHasText CONSTANT)
public:
    using ViewModelBase::ViewModelBase;
    QString Url() const { return m_Url; }
    // Set this before the picture can be selected: selection copies the Url of that moment into
    // UrlToLoad, and a later change here neither signals nor reaches UrlToLoad until the picture
    // is selected anew.
    void setUrl(const QString &value) { m_Url = value; }
    QString UrlToLoad() const { return m_UrlToLoad; }
    // Called when the picture becomes the selected one of a post or of the overlay. Bind the full
    // picture to UrlToLoad and not to Url, otherwise an album would load its full pictures at once
    // instead of one by one as they are selected.
    void setUrlToLoad(const QString &value) { SetIfChanged(m_UrlToLoad, value, "UrlToLoad"); }
    QString Thumbnail() const { return m_Thumbnail; }
    void setThumbnail(const QString &value) { m_Thumbnail = value; }
    QString Text() const { return m_Text; }
    void setText(const QString &value) { m_Text = value; }
    bool IsGif() const { return m_IsGif; }
    void setIsGif(bool value) { m_IsGif = value; }
    bool ImageHasText() const { return m_ImageHasText; }
    // Not worked out from Text, so whoever fills the record has to set both. Setting Text alone
    // leaves this false.
    void setImageHasText(bool value) { m_ImageHasText = value; }

signals:
    void UrlToLoadChanged();

private:
    QString m_Url;
    QString m_UrlToLoad;
    QString m_Thumbnail;
    QString m_Text;
    bool m_IsGif = false;
    bool m_ImageHasText = false;
};

// A post as the lists, flip views and viewers show it.

class SubRedditPost : public Votable
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(bool nsfw READ nsfw CONSTANT)
    Q_PROPERTY(bool filternsfw READ filternsfw CONSTANT)
    Q_PROPERTY(QString permalink READ permalink CONSTANT)
    Q_PROPERTY(QString imgUrl READ imgUrl CONSTANT)
    Q_PROPERTY(QString previewUrl READ previewUrl CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(double created READ created CONSTANT)
    Q_PROPERTY(QString author READ author CONSTANT)
    Q_PROPERTY(QString domain READ domain CONSTANT)
    Q_PROPERTY(int num_comments READ num_comments WRITE setNum_comments NOTIFY num_commentsChanged)
    Q_PROPERTY(bool hasPreview READ hasPreview CONSTANT)
    Q_PROPERTY(QString youTubeUrl READ youTubeUrl CONSTANT)
    Q_PROPERTY(QString gifUrl READ gifUrl CONSTANT)
    Q_PROPERTY(QString postUrl READ postUrl CONSTANT)
    Q_PROPERTY(QString postType READ postType CONSTANT)
    Q_PROPERTY(bool isVideo READ isVideo CONSTANT)
    Q_PROPERTY(bool isYoutube READ isYoutube CONSTANT)
    Q_PROPERTY(bool isGif READ isGif CONSTANT)
    Q_PROPERTY(bool isImage READ isImage CONSTANT)
    Q_PROPERTY(bool isAlbum READ isAlbum CONSTANT)
    Q_PROPERTY(bool isSticky READ isSticky CONSTANT)
    Q_PROPERTY(bool isLink READ isLink CONSTANT)
    Q_PROPERTY(bool isSelfPost READ isSelfPost CONSTANT)
    Q_PROPERTY(bool isLinkedPost READ isLinkedPost CONSTANT)
    Q_PROPERTY(bool isGilded READ isGilded CONSTANT)
    Q_PROPERTY(bool canPeek READ canPeek CONSTANT)
    Q_PROPERTY(QString subReddit READ subReddit CONSTANT)
    Q_PROPERTY(QString article READ article CONSTANT)
    Q_PROPERTY(bool isOP READ isOP CONSTANT)
    Q_PROPERTY(QString commentSort READ commentSort WRITE setCommentSort NOTIFY commentSortChanged)
    Q_PROPERTY(QString NewCommentCount READ NewCommentCount WRITE setNewCommentCount NOTIFY NewCommentCountChanged)
    Q_PROPERTY(bool HasNewComments READ HasNewComments WRITE setHasNewComments NOTIFY HasNewCommentsChanged)
    Q_PROPERTY(bool TrimTitle READ TrimTitle CONSTANT)
    Q_PROPERTY(QString AlbumTitle READ AlbumTitle WRITE setAlbumTitle NOTIFY AlbumTitleChanged)
    Q_PROPERTY(QString ImgurAlbumImageCount READ ImgurAlbumImageCount WRITE setImgurAlbumImageCount NOTIFY ImgurAlbumImageCountChanged)
    Q_PROPERTY(bool ShowAlbumFlipView READ ShowAlbumFlipView WRITE setShowAlbumFlipView NOTIFY ShowAlbumFlipViewChanged)
    Q_PROPERTY(QVariant saved READ savedValue NOTIFY savedChanged)
    Q_PROPERTY(int score READ score WRITE setScore NOTIFY scoreChanged)
    Q_PROPERTY(bool ViewingComments READ ViewingComments WRITE setViewingComments NOTIFY ViewingCommentsChanged)
    Q_PROPERTY(bool LoadComments READ LoadComments WRITE setLoadComments NOTIFY LoadCommentsChanged)
    Q_PROPERTY(bool loadingComments READ loadingComments WRITE setLoadingComments NOTIFY loadingCommentsChanged)
    Q_PROPERTY(bool loadingContent READ loadingContent WRITE setLoadingContent NOTIFY loadingContentChanged)
    Q_PROPERTY(bool IsCurrentPost READ IsCurrentPost WRITE setIsCurrentPost NOTIFY IsCurrentPostChanged)
    Q_PROPERTY(QString linkFlair READ linkFlair WRITE setLinkFlair NOTIFY linkFlairChanged)
    Q_PROPERTY(bool isLinkFlairPresent READ isLinkFlairPresent WRITE setIsLinkFlairPresent NOTIFY isLinkFlairPresentChanged)
    Q_PROPERTY(QString selfPostText READ selfPostText WRITE setSelfPostText NOTIFY selfPostTextChanged)
    Q_PROPERTY(bool canEditSelfPostText READ canEditSelfPostText WRITE setCanEditSelfPostText NOTIFY canEditSelfPostTextChanged)
    Q_PROPERTY(bool LoadContent READ LoadContent WRITE setLoadContent NOTIFY LoadContentChanged)
    Q_PROPERTY(bool IsRead READ IsRead WRITE setIsRead NOTIFY IsReadChanged)
    Q_PROPERTY(ObservableCollectionBase *commentList READ commentListObject NOTIFY commentListChanged)
    Q_PROPERTY(ObservableCollectionBase *albumImageList READ albumImageListObject NOTIFY albumImageListChanged)
    Q_PROPERTY(ImgurAlbumImageModel *SelectedAlbumImage READ SelectedAlbumImageObject NOTIFY SelectedAlbumImageChanged)
    Q_PROPERTY(ObservableCollectionBase *FlairOptions READ FlairOptionsObject NOTIFY FlairOptionsChanged)
public:
    using Votable::Votable;
    bool nsfw() const { return m_nsfw; }
    // Like the other setters here that only assign, this one sends no signal. Fill such fields
    // while building the post; a view that has already read the property keeps the old value.
    void setNsfw(bool value) { m_nsfw = value; }
    bool filternsfw() const { return m_filternsfw; }
    void setFilternsfw(bool value) { m_filternsfw = value; }
    QString permalink() const { return m_permalink; }
    void setPermalink(const QString &value) { m_permalink = value; }
    QString imgUrl() const { return m_imgUrl; }
    void setImgUrl(const QString &value) { m_imgUrl = value; }
    QString previewUrl() const { return m_previewUrl; }
    void setPreviewUrl(const QString &value) { m_previewUrl = value; }
    QString title() const { return m_title; }
    void setTitle(const QString &value) { m_title = value; }
    double created() const { return m_created; }
    void setCreated(double value) { m_created = value; }
    QString author() const { return m_author; }
    void setAuthor(const QString &value) { m_author = value; }
    QString domain() const { return m_domain; }
    void setDomain(const QString &value) { m_domain = value; }
    qint32 num_comments() const { return m_num_comments; }
    // An equal count is not stored again and causes no signal, so refreshing a list with unchanged
    // numbers leaves the bindings alone.
    void setNum_comments(qint32 value) { SetIfChanged(m_num_comments, value, "num_comments"); }
    bool hasPreview() const { return m_hasPreview; }
    void setHasPreview(bool value) { m_hasPreview = value; }
    QString youTubeUrl() const { return m_youTubeUrl; }
    void setYouTubeUrl(const QString &value) { m_youTubeUrl = value; }
    QString gifUrl() const { return m_gifUrl; }
    void setGifUrl(const QString &value) { m_gifUrl = value; }
    QString postUrl() const { return m_postUrl; }
    void setPostUrl(const QString &value) { m_postUrl = value; }
    QString postType() const { return m_postType; }
    // The text and the is... flags below are independent fields. Nothing here keeps them in
    // agreement or stops two flags from being true together, so code that classifies a post must
    // set the whole group consistently.
    void setPostType(const QString &value) { m_postType = value; }
    bool isVideo() const { return m_isVideo; }
    void setIsVideo(bool value) { m_isVideo = value; }
    bool isYoutube() const { return m_isYoutube; }
    void setIsYoutube(bool value) { m_isYoutube = value; }
    bool isGif() const { return m_isGif; }
    void setIsGif(bool value) { m_isGif = value; }
    bool isImage() const { return m_isImage; }
    void setIsImage(bool value) { m_isImage = value; }
    bool isAlbum() const { return m_isAlbum; }
    void setIsAlbum(bool value) { m_isAlbum = value; }
    bool isSticky() const { return m_isSticky; }
    void setIsSticky(bool value) { m_isSticky = value; }
    bool isLink() const { return m_isLink; }
    void setIsLink(bool value) { m_isLink = value; }
    bool isSelfPost() const { return m_isSelfPost; }
    void setIsSelfPost(bool value) { m_isSelfPost = value; }
    bool isLinkedPost() const { return m_isLinkedPost; }
    void setIsLinkedPost(bool value) { m_isLinkedPost = value; }
    bool isGilded() const { return m_isGilded; }
    void setIsGilded(bool value) { m_isGilded = value; }
    bool canPeek() const { return m_canPeek; }
    void setCanPeek(bool value) { m_canPeek = value; }
    QString subReddit() const { return m_subReddit; }
    void setSubReddit(const QString &value) { m_subReddit = value; }
    QString article() const { return m_article; }
    void setArticle(const QString &value) { m_article = value; }
    bool isOP() const { return m_isOP; }
    void setIsOP(bool value) { m_isOP = value; }
    std::shared_ptr<ObservableCollection<modelComments::Data2>> commentList() const { return m_commentList; }
    // A null list is accepted, so the ownership call may be given a null pointer. It comes before
    // the store because storing signals the views, which may then fetch the list. The comparison
    // is of pointers: setting the same list again after adding comments sends no
    // commentListChanged, and the list has to report its own changes.
    void setCommentList(const std::shared_ptr<ObservableCollection<modelComments::Data2>> &value) { bindable::KeepInCpp(value.get()); SetIfChanged(m_commentList, value, "commentList"); }
    QString commentSort() const { return m_commentSort; }
    // The second assignment covers texts that compare equal but are not the same, a null and an
    // empty one. It is silent, as a view shows both alike.
    void setCommentSort(const QString &value) { if (!SetIfChanged(m_commentSort, value, "commentSort")) m_commentSort = value; }
    QString NewCommentCount() const { return m_NewCommentCount; }
    // Already text for display, not a number. It does not touch HasNewComments, so a caller that
    // changes one should look at the other.
    void setNewCommentCount(const QString &value) { if (!SetIfChanged(m_NewCommentCount, value, "NewCommentCount")) m_NewCommentCount = value; }
    bool HasNewComments() const { return m_HasNewComments; }
    void setHasNewComments(bool value) { SetIfChanged(m_HasNewComments, value, "HasNewComments"); }
    // Returns a copy of the hash, so inserting into the result does not change the post; the
    // changed hash has to go back through setCollapsedComments. The lists inside are shared
    // pointers, though, so comments added to or removed from one of them show up in the post at
    // once.
    QHash<QString, std::shared_ptr<ObservableCollection<modelComments::Data2>>> CollapsedComments() const { return m_CollapsedComments; }
    void setCollapsedComments(const QHash<QString, std::shared_ptr<ObservableCollection<modelComments::Data2>>> &value) { m_CollapsedComments = value; }
    bool TrimTitle() const { return m_TrimTitle; }
    void setTrimTitle(bool value) { m_TrimTitle = value; }
    std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> albumImageList() const { return m_albumImageList; }
    // Replacing the list does not reset the selected picture, the title or the image count. When a
    // post gets another album, the caller updates those as well, or they go on describing the
    // earlier one.
    void setAlbumImageList(const std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> &value) { bindable::KeepInCpp(value.get()); SetIfChanged(m_albumImageList, value, "albumImageList"); }
    QString AlbumTitle() const { return m_AlbumTitle; }
    // Without the extra store that setCommentSort has, a text that compares equal is not taken
    // over: a null title given "" stays null. The same goes for the image count, flair and self
    // post setters.
    void setAlbumTitle(const QString &value) { SetIfChanged(m_AlbumTitle, value, "AlbumTitle"); }
    QString ImgurAlbumImageCount() const { return m_ImgurAlbumImageCount; }
    // Takes finished text and is not kept in step with albumImageList, so set it again when
    // pictures are added or removed.
    void setImgurAlbumImageCount(const QString &value) { SetIfChanged(m_ImgurAlbumImageCount, value, "ImgurAlbumImageCount"); }
    std::shared_ptr<ImgurAlbumImageModel> SelectedAlbumImage() const { return m_SelectedAlbumImage; }
    // Also gives the picture its full address, before the change is signalled, so a view that
    // reacts to the new selection finds UrlToLoad filled. Null clears the selection.
    void setSelectedAlbumImage(const std::shared_ptr<ImgurAlbumImageModel> &value);
    bool ShowAlbumFlipView() const { return m_ShowAlbumFlipView; }
    void setShowAlbumFlipView(bool value) { SetIfChanged(m_ShowAlbumFlipView, value, "ShowAlbumFlipView"); }
    std::optional<bool> saved() const { return m_saved; }
    // Three states reach QML: undefined while it is unknown, then true or false. A plain truth
    // test shows unknown as not saved. The property has no WRITE, so changes go through setSaved
    // in C++.
    QVariant savedValue() const { return m_saved ? QVariant(*m_saved) : QVariant(); }
    void setSaved(std::optional<bool> value) { SetAndNotify(m_saved, value, "saved"); }
    qint32 score() const { return m_score; }
    // Uses SetAndNotify where num_comments uses SetIfChanged. Do not swap the two without looking
    // at what the views expect when the same score is set again.
    void setScore(qint32 value) { SetAndNotify(m_score, value, "score"); }
    bool ViewingComments() const { return m_ViewingComments; }
    void setViewingComments(bool value) { SetIfChanged(m_ViewingComments, value, "ViewingComments"); }
    bool LoadComments() const { return m_LoadComments; }
    void setLoadComments(bool value) { SetIfChanged(m_LoadComments, value, "LoadComments"); }
    bool loadingComments() const { return m_loadingComments; }
    // LoadComments and loadingComments are separate fields with separate signals, as are
    // LoadContent and loadingContent. Setting one of a pair does not move the other, and names
    // that close are easily mixed up in a binding.
    void setLoadingComments(bool value) { SetAndNotify(m_loadingComments, value, "loadingComments"); }
    bool loadingContent() const { return m_loadingContent; }
    void setLoadingContent(bool value) { SetAndNotify(m_loadingContent, value, "loadingContent"); }
    bool IsCurrentPost() const { return m_IsCurrentPost; }
    void setIsCurrentPost(bool value) { SetIfChanged(m_IsCurrentPost, value, "IsCurrentPost"); }
    std::shared_ptr<ObservableCollection<FlairModel::Choice>> FlairOptions() const { return m_FlairOptions; }
    // Sends no signal, although the property names one. Set the choices before a view first reads
    // FlairOptions; a view that already holds the old list is not told of the new one.
    void setFlairOptions(const std::shared_ptr<ObservableCollection<FlairModel::Choice>> &value);
    QString linkFlair() const { return m_linkFlair; }
    void setLinkFlair(const QString &value) { SetIfChanged(m_linkFlair, value, "linkFlair"); }
    bool isLinkFlairPresent() const { return m_isLinkFlairPresent; }
    // Independent of linkFlair: clearing the flair text does not set this to false, so change the
    // two together.
    void setIsLinkFlairPresent(bool value) { SetIfChanged(m_isLinkFlairPresent, value, "isLinkFlairPresent"); }
    QString selfPostText() const { return m_selfPostText; }
    void setSelfPostText(const QString &value) { SetIfChanged(m_selfPostText, value, "selfPostText"); }
    bool canEditSelfPostText() const { return m_canEditSelfPostText; }
    // Only records whether editing is offered. setSelfPostText does not check it, so C++ code can
    // replace the text either way.
    void setCanEditSelfPostText(bool value) { SetIfChanged(m_canEditSelfPostText, value, "canEditSelfPostText"); }
    bool LoadContent() const { return m_LoadContent; }
    void setLoadContent(bool value) { SetIfChanged(m_LoadContent, value, "LoadContent"); }
    bool IsRead() const { return m_IsRead; }
    void setIsRead(bool value) { SetIfChanged(m_IsRead, value, "IsRead"); }
    // Available to C++ alone, as no property exposes it. The pointer may be null, and the list is
    // shared: a change made through the returned pointer alters the post's own awards without a
    // signal.
    std::shared_ptr<QList<AllAwardsModel>> all_awardings() const { return m_all_awardings; }
    void setAll_awardings(const std::shared_ptr<QList<AllAwardsModel>> &value) { SetIfChanged(m_all_awardings, value, "all_awardings"); } // compares the list object
    // The raw pointers given out here do not own anything. They are null while no list or picture
    // is set, and stay valid as long as some shared_ptr, such as the post's own, holds the object.
    // C++ code that keeps one for longer should take the shared_ptr accessor instead.
    ObservableCollectionBase *commentListObject() const { return m_commentList.get(); }
    ObservableCollectionBase *albumImageListObject() const { return m_albumImageList.get(); }
    ImgurAlbumImageModel *SelectedAlbumImageObject() const { return m_SelectedAlbumImage.get(); }
    ObservableCollectionBase *FlairOptionsObject() const { return m_FlairOptions.get(); }

signals:
    // The setters name their property as text, for example "num_comments" for num_commentsChanged.
    // Keep property, text and signal in step, since a misspelt text still compiles.
    void num_commentsChanged();
    void commentSortChanged();
    void NewCommentCountChanged();
    void HasNewCommentsChanged();
    void commentListChanged();
    void albumImageListChanged();
    void AlbumTitleChanged();
    void ImgurAlbumImageCountChanged();
    void SelectedAlbumImageChanged();
    void ShowAlbumFlipViewChanged();
    void savedChanged();
    void scoreChanged();
    void ViewingCommentsChanged();
    void LoadCommentsChanged();
    void loadingCommentsChanged();
    void loadingContentChanged();
    void IsCurrentPostChanged();
    void FlairOptionsChanged();
    void linkFlairChanged();
    void isLinkFlairPresentChanged();
    void selfPostTextChanged();
    void canEditSelfPostTextChanged();
    void LoadContentChanged();
    void IsReadChanged();
    void all_awardingsChanged();

private:
    QString m_permalink;
    QString m_imgUrl;
    QString m_previewUrl;
    QString m_title;
    QString m_author;
    QString m_domain;
    QString m_youTubeUrl;
    QString m_gifUrl;
    QString m_postUrl;
    QString m_postType;
    QString m_subReddit;
    QString m_article;
    std::shared_ptr<ObservableCollection<modelComments::Data2>> m_commentList;
    QString m_commentSort;
    QString m_NewCommentCount;
    QHash<QString, std::shared_ptr<ObservableCollection<modelComments::Data2>>> m_CollapsedComments;
    std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> m_albumImageList;
    QString m_AlbumTitle;
    QString m_ImgurAlbumImageCount;
    // Holds a share of its own, so the selected picture survives being removed from
    // albumImageList, and clearing the list does not clear the selection.
    std::shared_ptr<ImgurAlbumImageModel> m_SelectedAlbumImage;
    std::shared_ptr<ObservableCollection<FlairModel::Choice>> m_FlairOptions;
    QString m_linkFlair;
    QString m_selfPostText;
    std::shared_ptr<QList<AllAwardsModel>> m_all_awardings;
    double m_created = 0;
    qint32 m_num_comments = 0;
    qint32 m_score = 0;
    // Empty at first, meaning unknown, while the bool fields below start as a definite false.
    std::optional<bool> m_saved;
    bool m_nsfw = false;
    bool m_filternsfw = false;
    bool m_hasPreview = false;
    bool m_isVideo = false;
    bool m_isYoutube = false;
    bool m_isGif = false;
    bool m_isImage = false;
    bool m_isAlbum = false;
    bool m_isSticky = false;
    bool m_isLink = false;
    bool m_isSelfPost = false;
    bool m_isLinkedPost = false;
    bool m_isGilded = false;
    bool m_canPeek = false;
    bool m_isOP = false;
    bool m_HasNewComments = false;
    bool m_TrimTitle = false;
    bool m_ShowAlbumFlipView = false;
    bool m_ViewingComments = false;
    bool m_LoadComments = false;
    bool m_loadingComments = false;
    bool m_loadingContent = false;
    bool m_IsCurrentPost = false;
    bool m_isLinkFlairPresent = false;
    bool m_canEditSelfPostText = false;
    bool m_LoadContent = false;
    bool m_IsRead = false;
};

// An entry of the subreddit side lists (subreddit, multireddit or fixed entry); kept in list files.

class SubRedditInfo : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString Name READ Name WRITE setName NOTIFY NameChanged)
    Q_PROPERTY(QString Description READ Description WRITE setDescription NOTIFY DescriptionChanged)
    Q_PROPERTY(QString ID READ ID CONSTANT)
    Q_PROPERTY(QString IconImage READ IconImage WRITE setIconImage NOTIFY IconImageChanged)
    Q_PROPERTY(QString Url READ Url WRITE setUrl NOTIFY UrlChanged)
    Q_PROPERTY(bool alwaysTopOfList READ alwaysTopOfList WRITE setAlwaysTopOfList NOTIFY alwaysTopOfListChanged)
    Q_PROPERTY(bool IsMulti READ IsMulti CONSTANT)
    Q_PROPERTY(bool Favorite READ Favorite WRITE setFavorite NOTIFY FavoriteChanged)
public:
    using ViewModelBase::ViewModelBase;
    QString Name() const { return m_Name; }
    // An entry is written to a list file that tells null from empty, so the text is stored even
    // when it compares equal. Going from null to "" returns false from SetIfChanged, and the
    // assignment then stores "" without a signal.
    void setName(const QString &value) { if (!SetIfChanged(m_Name, value, "Name")) m_Name = value; }
    QString Description() const { return m_Description; }
    void setDescription(const QString &value) { if (!SetIfChanged(m_Description, value, "Description")) m_Description = value; }
    QString ID() const { return m_ID; }
    // Assign it before the entry is shown: ID is CONSTANT, so a view does not hear of a later
    // change. IsMulti follows the same rule.
    void setID(const QString &value) { m_ID = value; }
    QString IconImage() const { return m_IconImage; }
    void setIconImage(const QString &value) { if (!SetIfChanged(m_IconImage, value, "IconImage")) m_IconImage = value; }
    QString Url() const { return m_Url; }
    void setUrl(const QString &value) { if (!SetIfChanged(m_Url, value, "Url")) m_Url = value; }
    bool alwaysTopOfList() const { return m_alwaysTopOfList; }
    // Changes the flag and signals, but does not move the entry. Whoever owns the list has to sort
    // it again.
    void setAlwaysTopOfList(bool value) { SetIfChanged(m_alwaysTopOfList, value, "alwaysTopOfList"); }
    bool IsMulti() const { return m_IsMulti; }
    void setIsMulti(bool value) { m_IsMulti = value; }
    bool Favorite() const { return m_Favorite; }
    void setFavorite(bool value) { SetIfChanged(m_Favorite, value, "Favorite"); }

signals:
    void NameChanged();
    void DescriptionChanged();
    void IconImageChanged();
    void UrlChanged();
    void alwaysTopOfListChanged();
    void FavoriteChanged();

private:
    QString m_Name;
    QString m_Description;
    QString m_ID;
    QString m_IconImage;
    QString m_Url;
    bool m_alwaysTopOfList = false;
    bool m_IsMulti = false;
    bool m_Favorite = false;
};

// What the full-screen overlay shows; one for the app's lifetime.

class TappedLink : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString Url READ Url WRITE setUrl NOTIFY UrlChanged)
    Q_PROPERTY(QString LinkType READ LinkType WRITE setLinkType NOTIFY LinkTypeChanged)
    // A video's still picture, shown until it plays; empty for every other kind.
    Q_PROPERTY(QString Poster READ Poster WRITE setPoster NOTIFY PosterChanged)
    Q_PROPERTY(bool IsLoading READ IsLoading WRITE setIsLoading NOTIFY IsLoadingChanged)
    Q_PROPERTY(bool IsPanelOpen READ IsPanelOpen WRITE setIsPanelOpen NOTIFY IsPanelOpenChanged)
    Q_PROPERTY(bool ShowOpenInBrowserButton READ ShowOpenInBrowserButton WRITE setShowOpenInBrowserButton NOTIFY ShowOpenInBrowserButtonChanged)
    Q_PROPERTY(QString AlbumTitle READ AlbumTitle WRITE setAlbumTitle NOTIFY AlbumTitleChanged)
    Q_PROPERTY(QString ImgurAlbumImageCount READ ImgurAlbumImageCount WRITE setImgurAlbumImageCount NOTIFY ImgurAlbumImageCountChanged)
    Q_PROPERTY(bool ShowAlbumFlipView READ ShowAlbumFlipView WRITE setShowAlbumFlipView NOTIFY ShowAlbumFlipViewChanged)
    Q_PROPERTY(ObservableCollectionBase *albumImageList READ albumImageListObject NOTIFY albumImageListChanged)
    Q_PROPERTY(ImgurAlbumImageModel *SelectedAlbumImage READ SelectedAlbumImageObject NOTIFY SelectedAlbumImageChanged)
public:
    using ViewModelBase::ViewModelBase;
    QString Url() const { return m_Url; }
    // Stores an empty text over a null one and the reverse, silently. The other text setters of
    // this class leave the stored text alone when the two compare equal.
    void setUrl(const QString &value) { if (!SetIfChanged(m_Url, value, "Url")) m_Url = value; }
    QString LinkType() const { return m_LinkType; }
    // An empty kind means that nothing is shown, which is how ClosePanel leaves it. Setting a kind
    // does not open the overlay; IsPanelOpen is a field of its own.
    void setLinkType(const QString &value) { SetIfChanged(m_LinkType, value, "LinkType"); }
    QString Poster() const { return m_Poster; }
    void setPoster(const QString &value) { SetIfChanged(m_Poster, value, "Poster"); }
    bool IsLoading() const { return m_IsLoading; }
    void setIsLoading(bool value) { SetIfChanged(m_IsLoading, value, "IsLoading"); }
    bool IsPanelOpen() const { return m_IsPanelOpen; }
    void setIsPanelOpen(bool value) { SetIfChanged(m_IsPanelOpen, value, "IsPanelOpen"); }
    bool ShowOpenInBrowserButton() const { return m_ShowOpenInBrowserButton; }
    void setShowOpenInBrowserButton(bool value) { SetIfChanged(m_ShowOpenInBrowserButton, value, "ShowOpenInBrowserButton"); }
    std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> albumImageList() const { return m_albumImageList; }
    // The overlay shares the list with whoever passed it in. Close() empties that same object, so
    // pass a list of the overlay's own if its pictures must outlast the overlay, for example in a
    // post.
    void setAlbumImageList(const std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> &value) { bindable::KeepInCpp(value.get()); SetIfChanged(m_albumImageList, value, "albumImageList"); }
    QString AlbumTitle() const { return m_AlbumTitle; }
    void setAlbumTitle(const QString &value) { SetIfChanged(m_AlbumTitle, value, "AlbumTitle"); }
    QString ImgurAlbumImageCount() const { return m_ImgurAlbumImageCount; }
    void setImgurAlbumImageCount(const QString &value) { SetIfChanged(m_ImgurAlbumImageCount, value, "ImgurAlbumImageCount"); }
    std::shared_ptr<ImgurAlbumImageModel> SelectedAlbumImage() const { return m_SelectedAlbumImage; }
    // Works as in SubRedditPost: the picture's UrlToLoad is filled before the signal goes out, and
    // choosing the current picture again does nothing.
    void setSelectedAlbumImage(const std::shared_ptr<ImgurAlbumImageModel> &value);
    // Closes the overlay as the system back button and the tap outside do: no kind, not open, not
    // loading, no link, and an album emptied back to its grid.
    Q_INVOKABLE void Close();
    // The panel's own back button: the same, but the album keeps its pictures and its mode.
    Q_INVOKABLE void ClosePanel();
    // A panel that keeps the user's words from going with a back step (an editor asks first);
    // set by the panel while it shows.
    void SetBackGuard(QObject *panel) { m_backGuard = panel; }
    // Null when no guard was set, when it was set to null, or once the panel has been destroyed.
    // There is room for one guard, so a later SetBackGuard replaces the earlier panel.
    QObject *BackGuard() const { return m_backGuard.data(); }
    // A back step (the panel's back button, the system's back) handed to the guarding panel,
    // which closes the overlay itself once it may; false when no panel guards it.
    bool HandBackStepToPanel();
    bool ShowAlbumFlipView() const { return m_ShowAlbumFlipView; }
    // Switches between the album's grid (false) and its single-picture view (true). Close() sets
    // it back to false, but only if the album held pictures; ClosePanel() leaves it alone.
    void setShowAlbumFlipView(bool value) { SetIfChanged(m_ShowAlbumFlipView, value, "ShowAlbumFlipView"); }
    // Lends QML the list without a share in it. A null result means that no album list has been
    // set, which is not the same as the emptied list that Close() leaves behind.
    ObservableCollectionBase *albumImageListObject() const { return m_albumImageList.get(); }
    ImgurAlbumImageModel *SelectedAlbumImageObject() const { return m_SelectedAlbumImage.get(); }

signals:
    void albumImageListChanged();
    void UrlChanged();
    void LinkTypeChanged();
    void PosterChanged();
    void IsLoadingChanged();
    void IsPanelOpenChanged();
    void ShowOpenInBrowserButtonChanged();
    void AlbumTitleChanged();
    void ImgurAlbumImageCountChanged();
    void SelectedAlbumImageChanged();
    void ShowAlbumFlipViewChanged();

private:
    QString m_Url;
    QString m_LinkType;
    QString m_Poster;
    std::shared_ptr<ObservableCollection<ImgurAlbumImageModel>> m_albumImageList;
    QString m_AlbumTitle;
    QString m_ImgurAlbumImageCount;
    // Close() clears the album list but not this pointer, so the last selected picture stays alive
    // until another one, or null, is selected.
    std::shared_ptr<ImgurAlbumImageModel> m_SelectedAlbumImage;
    bool m_IsLoading = false;
    bool m_IsPanelOpen = false;
    bool m_ShowOpenInBrowserButton = false;
    bool m_ShowAlbumFlipView = false;
    // A QPointer because the overlay outlives its panels and does not own them. It turns null by
    // itself when the panel is destroyed, so a back step after that finds no guard instead of a
    // dangling pointer.
    QPointer<QObject> m_backGuard;
};

// One entry of the viewed-post history.
struct ViewedPostModel
{
    QString Article;
    // The same integer type as SubRedditPost::num_comments, so the two can be compared or
    // subtracted without conversion.
    qint32 CommentCount = 0;
    // Convert to a number before comparing ages: as text "999" sorts after "1000". An entry that
    // was never stamped holds a null text, which toLongLong() turns into 0.
    QString ViewedTimestamp; // whole seconds since 1970, as decimal text
};

// The header modes of the app header.
enum class Mode : qint32 {
    // A value-initialised Mode is this one, since it has the value 0, and not Default, which is 2.
    // Name the wanted mode explicitly when initialising.
    Small = 0,
    SmallWithButtons = 1,
    Default = 2,
    // The numbers are written out, so a new mode should take a fresh number and leave these as
    // they are for code that converts to or from qint32. Such a conversion accepts numbers without
    // a name too: casting 7 gives a Mode that matches none of the four, so a switch needs a way
    // out for it.
    Hidden = 3,
};
