/*
 * Checks how the records behind the views announce changes and keep their linked fields in step. A
 * signal spy on PropertyChanged records which names are raised, how often and in what order, as
 * setters run on posts, comments, messages, links and pictures. Votes, button captions and album
 * pictures are checked for the second field that a setter updates as well. The last tests fix the
 * numbers of the view modes and the order in which a post's flags choose its content panel.
 */
#include "core/models/ContentChoice.h"
#include "core/models/ViewRecords.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// The property names notified, in order.
QStringList Names(const QSignalSpy &spy)
{
    QStringList names;
    for (const auto &args : spy)
        names << args.at(0).toString();
    return names;
}
} // namespace

TEST(ViewRecords, SetterForms)
{
    // Each setter is called twice with the same value: a notify-on-change setter raises once, an
    // always-notify setter twice, a plain one never. Counts and names the app changes notify on change.
    SubRedditPost post;
    SubRedditInfo info;
    TappedLink link;
    ImgurAlbumImageModel picture;
    modelComments::Data2 comment;
    SideBar::Data side;
    Messages::MessageThread thread;
    // The records are declared before the table because the setters capture them by reference.
    // Cases on the same record share its state, so each property appears once per record.
    const struct
    {
        const char *name;
        // Held by the base type, so one loop can watch every kind of record.
        ViewModelBase *object;
        std::function<void()> set;
        // The notifications from both calls together: 2, 1 or 0.
        int expected;
    } cases[] = {
        {"score", &post, [&] { post.setScore(5); }, 2},
        {"saved", &post, [&] { post.setSaved(true); }, 2},
        {"loadingComments", &post, [&] { post.setLoadingComments(true); }, 2},
        {"loadingContent", &post, [&] { post.setLoadingContent(true); }, 2},
        {"IsRead", &post, [&] { post.setIsRead(true); }, 1},
        {"AlbumTitle", &post, [&] { post.setAlbumTitle(QStringLiteral("t")); }, 1},
        {"CurrentVote", &post, [&] { post.setCurrentVote(1); }, 1},
        {"linkFlair", &post, [&] { post.setLinkFlair(QStringLiteral("OC")); }, 1},
        {"title", &post, [&] { post.setTitle(QStringLiteral("plain")); }, 0},
        {"num_comments", &post, [&] { post.setNum_comments(3); }, 1},
        {"all_awardings", &post, [&, list = std::make_shared<QList<AllAwardsModel>>()] { post.setAll_awardings(list); }, 1},
        {"Favorite", &info, [&] { info.setFavorite(true); }, 1},
        {"Name", &info, [&] { info.setName(QStringLiteral("pics")); }, 1},
        {"Url", &link, [&] { link.setUrl(QStringLiteral("https://x")); }, 1},
        {"IsPanelOpen", &link, [&] { link.setIsPanelOpen(true); }, 1},
        {"UrlToLoad", &picture, [&] { picture.setUrlToLoad(QStringLiteral("u")); }, 1},
        {"Url", &picture, [&] { picture.setUrl(QStringLiteral("u")); }, 0},
        {"likes", &comment, [&] { comment.setLikes(true); }, 2},
        {"ShowChildren", &comment, [&] { comment.setShowChildren(true); }, 2},
        {"score", &comment, [&] { comment.setScore(4); }, 1},
        {"body", &comment, [&] { comment.setBody(QStringLiteral("b")); }, 1},
        {"isCommenter", &comment, [&] { comment.setIsCommenter(true); }, 1},
        {"author", &comment, [&] { comment.setAuthor(QStringLiteral("a")); }, 0},
        {"user_is_subscriber", &side, [&] { side.setUser_is_subscriber(false); }, 2},
        {"title", &side, [&] { side.setTitle(QStringLiteral("t")); }, 0},
        {"MarkAsButtonText", &thread, [&] { thread.setMarkAsButtonText(QStringLiteral("m")); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so notifications from earlier cases on the same record are not
        // counted.
        QSignalSpy spy(c.object, &ViewModelBase::PropertyChanged);
        c.set();
        c.set();
        EXPECT_EQ(spy.count(), c.expected);
        // Also fails a setter that raises some other property's name, even when the count is
        // right.
        for (const auto &args : spy)
            EXPECT_EQ(args.at(0).toString(), QString::fromLatin1(c.name));
    }
}

TEST(ViewRecords, ChangeComparesTextNotObject)
{
    SubRedditPost post;
    post.setAlbumTitle(QStringLiteral("Dolomites"));
    QSignalSpy spy(&post, &ViewModelBase::PropertyChanged);
    // Put together from two pieces, so the equal text lies in a different buffer from the first
    // title.
    QString other = QStringLiteral("Dolo");
    other += QStringLiteral("mites");
    post.setAlbumTitle(other);
    EXPECT_EQ(spy.count(), 0);
    QSignalSpy notify(&post, &SubRedditPost::IsReadChanged);
    post.setIsRead(true);
    EXPECT_EQ(notify.count(), 1); // the property's own signal too
}

namespace {
// One step of the vote rule: a starting vote, one setter call, and the state it must leave behind.
struct VoteCase
{
    const char *name;
    const char *start; // "" none, "U" an up vote, "D" a down vote
    bool setUp;        // which flag is set
    // No value means that the flag is cleared, which differs from setting it to false.
    std::optional<bool> value;
    std::optional<bool> upAfter, downAfter;
    // The vote that stood before the call: 1 for up, -1 for down, 0 for none.
    int previous;
};
// One case per row of the vote rule: flag set, other flag before, new value.
const VoteCase kVotes[] = {
    {"up on a down vote", "D", true, true, true, false, -1},
    {"up cleared while down", "D", true, std::nullopt, std::nullopt, true, -1},
    {"fresh up", "", true, true, true, false, 0},
    {"up off", "U", true, false, false, false, 1},
    {"down on an up vote", "U", false, true, false, true, 1},
    {"down cleared while up", "U", false, std::nullopt, true, std::nullopt, 1},
    {"fresh down", "", false, true, false, true, 0},
    {"down off", "D", false, false, false, false, -1},
};

// A template, so the same table runs on posts and comments through setters of the same names.
template <typename R>
void CheckVotes()
{
    for (const auto &c : kVotes) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so no vote carries over.
        R r;
        // The starting vote goes through the real setter, which also sets the other flag to false.
        // That is why clearing the other flag is a real change in the "cleared while" cases.
        if (c.start == std::string_view("U"))
            r.setUpvoted(true);
        if (c.start == std::string_view("D"))
            r.setDownvoted(true);
        // Seven is a value that no row expects, so the last check proves that the setter under
        // test wrote PreviousVote. For "up on a down vote", it goes from 7 to -1 as up becomes
        // true and down false.
        r.setPreviousVote(7);
        if (c.setUp)
            r.setUpvoted(c.value);
        else
            r.setDownvoted(c.value);
        EXPECT_EQ(r.upvoted(), c.upAfter);
        EXPECT_EQ(r.downvoted(), c.downAfter);
        EXPECT_EQ(r.PreviousVote(), c.previous);
    }
}
} // namespace

TEST(ViewRecords, VoteArithmetic)
{
    CheckVotes<SubRedditPost>();
    CheckVotes<modelComments::Data2>();
}

TEST(ViewRecords, VoteNotificationOrder)
{
    modelComments::Data2 comment;
    comment.setDownvoted(true);
    // Set before the spy is attached, so it is not recorded, and different from the -1 expected at
    // the end.
    comment.setPreviousVote(5);
    QSignalSpy spy(&comment, &ViewModelBase::PropertyChanged);
    comment.setUpvoted(true);
    // The other flag goes through its own setter first; PreviousVote settles; the flag comes last.
    EXPECT_EQ(Names(spy), (QStringList{"PreviousVote", "downvoted", "PreviousVote", "upvoted"}));
    EXPECT_EQ(comment.PreviousVote(), -1);
    EXPECT_EQ(comment.downvoted(), false);
    spy.clear();
    comment.setUpvoted(true); // equal value: nothing
    EXPECT_EQ(spy.count(), 0);
    // The setters leave the sent vote and the score alone.
    EXPECT_EQ(comment.CurrentVote(), 0);
    EXPECT_EQ(comment.score(), 0);
}

TEST(ViewRecords, DerivedTexts)
{
    Messages::MessageThread thread;
    // The flag starts out false, so setting false first is no change: no caption is made and
    // nothing is raised.
    EXPECT_FALSE(thread.New());
    QSignalSpy spy(&thread, &ViewModelBase::PropertyChanged);
    thread.setNew(false);
    EXPECT_TRUE(thread.MarkAsButtonText().isEmpty()); // a read thread gets its caption only through true
    thread.setNew(true);
    EXPECT_EQ(thread.MarkAsButtonText(), "mark as read");
    thread.setNew(false);
    EXPECT_EQ(thread.MarkAsButtonText(), "mark as unread");
    // The first setNew(false) adds nothing to this list. The caption comes before New each time,
    // so a listener on New already finds the new caption.
    EXPECT_EQ(Names(spy), (QStringList{"MarkAsButtonText", "New", "MarkAsButtonText", "New"}));

    modelComments::Data2 comment;
    comment.setNew(std::nullopt);
    // Setting no value on a new comment makes no caption, yet the same call after true, below,
    // gives "mark as unread": the caption follows a change, not the call.
    EXPECT_TRUE(comment.MarkAsButtonText().isNull());
    comment.setNew(false);
    EXPECT_EQ(comment.MarkAsButtonText(), "mark as unread");
    comment.setNew(true);
    EXPECT_EQ(comment.MarkAsButtonText(), "mark as read");
    comment.setNew(std::nullopt);
    EXPECT_EQ(comment.MarkAsButtonText(), "mark as unread");

    // The derived flag turns on at 2 and off with no value, and neither change raises a
    // notification, so a view has to read it afresh.
    QSignalSpy quiet(&comment, &ViewModelBase::PropertyChanged);
    comment.setControversiality(2);
    EXPECT_TRUE(comment.IsControversial());
    comment.setControversiality(std::nullopt);
    EXPECT_FALSE(comment.IsControversial());
    EXPECT_EQ(quiet.count(), 0);
}

TEST(ViewRecords, AlbumSelectionAndFlairOptions)
{
    // A tapped link and a post follow the same rule for the selected picture, so the same steps
    // run on both.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which ? "TappedLink" : "SubRedditPost");
        SubRedditPost post;
        TappedLink link;
        // The cast gives both branches one type; pointers to the two record classes have no common
        // type by themselves.
        ViewModelBase *owner = which ? static_cast<ViewModelBase *>(&link) : &post;
        auto select = [&](const std::shared_ptr<ImgurAlbumImageModel> &p) {
            which ? link.setSelectedAlbumImage(p) : post.setSelectedAlbumImage(p);
        };
        auto picture = std::make_shared<ImgurAlbumImageModel>();
        picture->setUrl(QStringLiteral("https://i.imgur.com/aB3dE5f.jpg"));
        QSignalSpy ownerSpy(owner, &ViewModelBase::PropertyChanged);
        QSignalSpy pictureSpy(picture.get(), &ViewModelBase::PropertyChanged);
        select(picture);
        // Selecting a picture copies its Url to UrlToLoad, so an image address is filled in only
        // once the picture is chosen.
        EXPECT_EQ(picture->UrlToLoad(), picture->Url());
        EXPECT_EQ(Names(pictureSpy), QStringList{"UrlToLoad"});
        EXPECT_EQ(Names(ownerSpy), QStringList{"SelectedAlbumImage"});
        select(picture); // the same picture: nothing
        EXPECT_EQ(ownerSpy.count(), 1);
        auto loaded = std::make_shared<ImgurAlbumImageModel>();
        loaded->setUrl(QStringLiteral("u"));
        loaded->setUrlToLoad(QStringLiteral("u"));
        QSignalSpy loadedSpy(loaded.get(), &ViewModelBase::PropertyChanged);
        select(loaded);
        // UrlToLoad already equals Url here, so selecting the picture raises nothing on it.
        EXPECT_EQ(loadedSpy.count(), 0);
        select(nullptr);
        // Three changes of selection: the first picture, the loaded one and none. Choosing the
        // same picture again added nothing.
        EXPECT_EQ(ownerSpy.count(), 3);
    }

    SubRedditPost post;
    QSignalSpy spy(&post, &ViewModelBase::PropertyChanged);
    auto options = std::make_shared<ObservableCollection<FlairModel::Choice>>();
    // Attached before the items are added, so it watches the insertion and aborts the run if the
    // model's signals and row counts disagree.
    QAbstractItemModelTester tester(options.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    post.setFlairOptions(options);
    // The record holds the very collection it was given, so choices added afterwards show up
    // through the post without another setter call.
    EXPECT_EQ(post.FlairOptions(), options);
    EXPECT_EQ(spy.count(), 0);
    FlairModel::Choice choice;
    choice.flair_text = QStringLiteral("OC");
    // Adds two items in one call; index 1 below is the second, so the whole range must have
    // arrived.
    options->AddRange({choice, choice});
    EXPECT_EQ(options->get(1).value<FlairModel::Choice>().flair_text, "OC");
}

TEST(ViewRecords, ModeNumbers)
{
    // The values are fixed one by one, so a mode inserted in the middle or a changed order fails
    // here.
    EXPECT_EQ(qint32(Mode::Small), 0);
    EXPECT_EQ(qint32(Mode::SmallWithButtons), 1);
    EXPECT_EQ(qint32(Mode::Default), 2);
    EXPECT_EQ(qint32(Mode::Hidden), 3);
}

TEST(ContentChoice, FirstRuleThatHoldsPicksThePanel)
{
    using T = ContentTemplate;
    // Flags by letter: L LoadContent, N nsfw, F filternsfw, i image, s self post (t: with text),
    // g GIF, v video, p linked post, a album, k link.
    const struct {
        // Most cases set two flags that would each choose a panel, which shows which rule comes
        // first: "Lgv" is both a GIF and a video and must give Gif.
        const char *flags;
        T chosen;
    } cases[] = {
        {"NFi", T::Loading},      // not to be shown yet, even when marked
        {"LNFi", T::NSFW},
        {"LNi", T::Image},        // marked, filter off
        {"LFi", T::Image},        // filter on, not marked
        {"Lis", T::Image},        // image before self post
        {"Lst", T::SelfPost},
        {"Ls", T::SelfPostNoText},
        {"Lgv", T::Gif},
        {"Lvp", T::Video},
        {"Lpa", T::LinkedPost},
        {"Lak", T::Album},
        {"Lk", T::WebView},
        {"L", T::Loading},        // no kind at all
    };
    for (const auto &c : cases) {
        const QString f = QString::fromLatin1(c.flags);
        SubRedditPost post;
        // A letter that is missing sets its flag to false, so each case states the post in full.
        // "LNFi" is loaded, marked and filtered and gives NSFW; without the N, the same post gives
        // Image.
        post.setLoadContent(f.contains('L'));
        post.setNsfw(f.contains('N'));
        post.setFilternsfw(f.contains('F'));
        post.setIsImage(f.contains('i'));
        post.setIsSelfPost(f.contains('s'));
        // With no "t" the text is null, which turns a self post into SelfPostNoText.
        post.setSelfPostText(f.contains('t') ? QStringLiteral("text") : QString());
        post.setIsGif(f.contains('g'));
        post.setIsVideo(f.contains('v'));
        post.setIsLinkedPost(f.contains('p'));
        post.setIsAlbum(f.contains('a'));
        post.setIsLink(f.contains('k'));
        EXPECT_EQ(ChooseContent(&post), c.chosen) << c.flags;
    }
    // No post at all is a valid argument and gives the same panel as a post with no kind.
    EXPECT_EQ(ChooseContent(nullptr), T::Loading);
    // The panel's name is not always the template's name with a suffix, so it must come from this
    // lookup.
    EXPECT_EQ(ContentPanelName(T::Album), QStringLiteral("ImgurAlbumPanel"));
    EXPECT_EQ(ContentPanelName(T::SelfPostNoText), QStringLiteral("SelfPostNoTextContentPanel"));
}
