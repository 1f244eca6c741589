// The single-post viewers in real QML: the mode rule, the load order, their own post, the
// full-screen button and votes sent straight to the view model; the swipe and fancy viewers'
// post part and scroll rules.
#include "../../media/MediaFixture.h"
#include "ViewsFixture.h"
#include "Views/FlipView/OffsetPostView.h"
#include "Views/SinglePostViewer/SinglePostViewerBase.h"
#include "core/settings/CommentViewingModes.h"
#include "platform/Frame.h"

#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked in statically, so a plugin must be imported here by name or the
// linker may drop it. The QML text in Viewer() could then not resolve its import.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_SinglePostViewerPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)

namespace {
// Adds three things to ViewsTest: the page modules with the panels and the viewers, a fake media
// player, and Viewer(), which builds a viewer by its QML type name. Tests put a post in the view
// model with SetSelectedProfilePost and then build the viewer that shows it.
class SinglePostViewerTest : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.TextContentPanels"));
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.SinglePostViewer"));
        // The factory is set on the class, not on one element, so it outlasts the elements of a
        // test. TearDown puts an empty one back so that the next test does not inherit the fake.
        MediaElementBase::SetPlayerFactory([] { return std::make_unique<FakePlayer>(); });
    }
    void TearDown() override
    {
        MediaElementBase::SetPlayerFactory({});
        ViewsTest::TearDown();
    }
    // Builds the viewer from a line of QML at a fixed 480 by 700, which the scroll numbers in the
    // tests rely on. A failed build records the QML error and returns null, so callers assert on
    // the result. Anything listed in `created` is deleted by ViewsTest::TearDown, before the
    // engine goes.
    SinglePostViewerBase *Viewer(const QString &type = QStringLiteral("SinglePostView"))
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import Brindlecap.Views.SinglePostViewer\n%1 { width: 480; height: 700 }").arg(type).toUtf8(),
                          QUrl(QStringLiteral("qrc:/single-post-test-%1.qml").arg(type)));
        auto *viewer = qobject_cast<SinglePostViewerBase *>(component.create());
        EXPECT_TRUE(viewer) << component.errorString().toStdString();
        if (viewer) {
            viewer->setParentItem(window->contentItem());
            created << viewer;
        }
        return viewer;
    }
};
} // namespace

TEST(SinglePostViewerRule, ModeTextPicksTheViewer)
{
    EXPECT_EQ(SinglePostViewerBase::ViewerFor(QStringLiteral("Tap to view")), QStringLiteral("SinglePostView"));
    EXPECT_EQ(SinglePostViewerBase::ViewerFor(QStringLiteral("Swipe to view")), QStringLiteral("SinglePostViewSwipeComments"));
    // Only the two exact texts above have a viewer of their own. Anything else falls to the fancy
    // one: another case, an empty text, or a trailing space, since nothing is trimmed.
    for (const char *other : {"Swipe to view fancy", "tap to view", "", "Tap to view "})
        EXPECT_EQ(SinglePostViewerBase::ViewerFor(QString::fromLatin1(other)), QStringLiteral("SinglePostViewFancy")) << other;
}

// Follows each mode text through the whole chain: text to type name, type name to registered page,
// and page to a live viewer. The type name is also the object name the viewer must carry, so the
// three have to agree.
TEST_F(SinglePostViewerTest, EachModeMakesItsOwnViewer)
{
    Start();
    const struct {
        const char *mode, *viewer;
        bool offset, fancy; // the post part heads the comments; with the fancy effects
    } modes[] = {
        {"Tap to view", "SinglePostView", false, false},
        {"Swipe to view", "SinglePostViewSwipeComments", true, false},
        {"Swipe to view fancy", "SinglePostViewFancy", true, true},
        {"swipe to view", "SinglePostViewFancy", true, true},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        // This is the settings side's own lookup, not SinglePostViewerBase::ViewerFor, and the
        // table holds it to the same answers. The last row shows that case counts here too.
        const QString type = commentviewing::ViewerFor(QString::fromLatin1(m.mode));
        EXPECT_EQ(type, QString::fromLatin1(m.viewer));
        // The registered type is the viewer of this module, not a stand-in.
        const QUrl url = platform::Frame::RegisteredPageTypes().value(type);
        EXPECT_TRUE(url.toString().contains(QStringLiteral("SinglePostViewer/") + type)) << url.toString().toStdString();
        auto *viewer = Viewer(type);
        ASSERT_TRUE(viewer);
        // The spy is attached after the viewer has been created. The wait below passes only
        // because ready comes after the load delay and not during creation.
        QSignalSpy ready(viewer, &SinglePostViewerBase::ready);
        EXPECT_EQ(viewer->objectName(), type);
        auto *body = Named<OffsetPostViewBase>(viewer, QStringLiteral("OffsetPostBody"));
        // The tap viewer must have no such part at all, so a null body is the right answer there
        // and not a failed lookup.
        EXPECT_EQ(body != nullptr, m.offset);
        if (body) {
            EXPECT_EQ(body->property("fancy").toBool(), m.fancy);
            EXPECT_FALSE(body->property("flipItem").toBool());
        }
        // The viewers that carry the post above the comments wait 1000 ms, the tap viewer 500. The
        // 3000 ms allowed for ready covers either.
        EXPECT_EQ(viewer->LoadDelayMs(), m.offset ? 1000 : 500);
        EXPECT_TRUE(ready.wait(3000));
    }
}

// Takes both offset viewers through one life: load, scroll past the mark, then vote and save. A
// second post sits in the flip view as a decoy and must come out untouched.
TEST_F(SinglePostViewerTest, SwipeAndFancyViewersScrollTheirOwnPost)
{
    SignIn();
    auto &m = Start();
    auto flip = Post(QStringLiteral("In the flip view"));
    m.SetSelectedPost(flip);
    for (const char *type : {"SinglePostViewSwipeComments", "SinglePostViewFancy"}) {
        SCOPED_TRACE(type);
        auto single = Post(QStringLiteral("On its own"));
        single->setPostType(QStringLiteral("gif")); // the viewer goes by the type, not the flag
        auto comments = std::make_shared<CommentCollection>();
        // Thirty comments give the list enough length to be scrolled to the offsets used below,
        // the furthest being 900.
        for (int i = 0; i < 30; ++i)
            comments->Add(CommentAt(0, QStringLiteral("comment %1").arg(i)));
        single->setCommentList(comments);
        // Cleared first, so that the true found after Viewer() can only have been set by the
        // viewer itself.
        single->setLoadContent(false);
        m.SetSelectedProfilePost(single);
        auto *viewer = Viewer(QString::fromLatin1(type));
        ASSERT_TRUE(viewer);
        EXPECT_TRUE(single->LoadContent());
        QSignalSpy ready(viewer, &SinglePostViewerBase::ready);
        auto *body = Named<OffsetPostViewBase>(viewer, QStringLiteral("OffsetPostBody"));
        ASSERT_TRUE(body);
        // Stands for the clip of a gif post. It is a child of the body under the name "mpElement",
        // and the scroll checks below expect MpElement() to return this very object. As the body
        // owns it, it goes when the viewer is deleted.
        auto *clip = new MediaElementBase(Named(body, QStringLiteral("flipViewContentControl")));
        clip->setParent(body);
        clip->setObjectName(QStringLiteral("mpElement"));
        QQuickItem *list = Named(body, QStringLiteral("lstComments"));
        // Offsets count from originY, because a list view may place its first content somewhere
        // other than 0. With the origin at -650, an offset of 350 would set contentY to -300.
        auto scrollTo = [&](qreal offset) {
            list->setProperty("contentY", list->property("originY").toReal() + offset);
            QCoreApplication::processEvents();
        };
        // Not hooked before the pause: the buttons stay as they are.
        scrollTo(500);
        EXPECT_FALSE(body->ButtonsVisible());
        EXPECT_TRUE(ready.wait(3000));
        Settle();
        EXPECT_EQ(Text(viewer, QStringLiteral("tbTitle")), QStringLiteral("On its own"));

        // The post part is the panel less 48 in height, its full width.
        auto *rootpanel = Named(viewer, QStringLiteral("rootpanel"));
        auto *mainGrid = Named(viewer, QStringLiteral("mainGrid"));
        ASSERT_TRUE(rootpanel && mainGrid);
        EXPECT_EQ(mainGrid->height(), rootpanel->height() - 48);
        EXPECT_EQ(mainGrid->width(), rootpanel->width());

        // Half of the viewer's own height is the mark; the blur stays on a view down.
        scrollTo(350);
        EXPECT_FALSE(body->ButtonsVisible());
        EXPECT_EQ(body->MpElement(), clip);
        // The viewer is 700 high, so the mark is 350. At exactly 350 the buttons stay hidden and
        // one pixel further shows them: the comparison is strict.
        scrollTo(351);
        EXPECT_TRUE(body->ButtonsVisible());
        scrollTo(900);
        EXPECT_EQ(body->BlurAttached(), QString::fromLatin1(type).endsWith("Fancy"));

        // The boxes go straight to the view model, no static event on the way.
        m.calls.clear();
        // Counts and score are taken just before the clicks, so the checks measure only what this
        // pass adds.
        const int votes = int(service->Requests("/api/vote").size());
        const int score = single->score();
        scrollTo(0);
        Click(Named(viewer, QStringLiteral("cbUpvote")));
        // The post itself already shows the vote here, while the request to the service is only
        // waited for further down.
        EXPECT_EQ(single->upvoted(), true);
        EXPECT_EQ(single->score(), score + 1);
        Click(Named(viewer, QStringLiteral("cbSaved")));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return int(service->Requests("/api/vote").size()) == votes + 1; }));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !service->Requests("/api/save").empty(); }));
        // The recording view model would have logged these names had the boxes gone through the
        // static events.
        EXPECT_TRUE(m.calls.filter(QStringLiteral("UpvoteDownvote:")).isEmpty());
        EXPECT_TRUE(m.calls.filter(QStringLiteral("SaveTapped:")).isEmpty());
        // Without this the second viewer's wait for "/api/save" would be met at once by the
        // request of the first.
        service->ClearRequests();
        EXPECT_FALSE(flip->IsRead());
        // Removed before the next pass, which puts its viewer at the same place in the same
        // window.
        delete viewer;
    }
}

TEST_F(SinglePostViewerTest, ShowsItsOwnPostAndLoadsInOrder)
{
    auto &m = Start();
    auto flip = Post(QStringLiteral("In the flip view"));
    auto single = Post(QStringLiteral("On its own"));
    single->setCommentList(std::make_shared<CommentCollection>());
    m.SetSelectedPost(flip);
    m.SetSelectedProfilePost(single);
    // Set to false before the viewer exists, so the check below sees the viewer's own change.
    single->setLoadContent(false);
    auto *viewer = Viewer();
    ASSERT_TRUE(viewer);
    QSignalSpy ready(viewer, &SinglePostViewerBase::ready);
    EXPECT_TRUE(single->LoadContent()); // at once, before the pause
    EXPECT_EQ(ready.count(), 0);
    EXPECT_TRUE(ready.wait(2000));
    Settle();
    EXPECT_EQ(Text(viewer, QStringLiteral("tbTitle")), QStringLiteral("On its own"));
    EXPECT_FALSE(flip->IsRead());
}

// The record is a default SubRedditPost, not a null pointer, so the viewers must tell an empty
// post from a real one. They hide both the post part and the command bar for it.
TEST_F(SinglePostViewerTest, TheEmptyRecordLeftByGoingBackShowsNoPost)
{
    auto &m = Start();
    const struct {
        const char *viewer, *part;
    } viewers[] = {{"SinglePostView", "FlipviewTitleContentView"},
                   {"SinglePostViewSwipeComments", "OffsetPostBody"},
                   {"SinglePostViewFancy", "OffsetPostBody"}};
    for (const auto &v : viewers) {
        SCOPED_TRACE(v.viewer);
        m.SetSelectedProfilePost(std::make_shared<SubRedditPost>());
        auto *viewer = Viewer(QString::fromLatin1(v.viewer));
        ASSERT_TRUE(viewer);
        QQuickItem *part = Named(viewer, QString::fromLatin1(v.part));
        QQuickItem *actions = Named(viewer, QStringLiteral("commandBar"));
        ASSERT_TRUE(part);
        ASSERT_TRUE(actions);
        EXPECT_FALSE(part->isVisible());
        EXPECT_FALSE(actions->isVisible());
        auto post = Post(QStringLiteral("Picked"));
        // The viewer is not rebuilt and no events are processed in between: the new selection
        // alone must bring both parts back.
        m.SetSelectedProfilePost(post);
        EXPECT_TRUE(part->isVisible());
        EXPECT_TRUE(actions->isVisible());
    }
}

TEST_F(SinglePostViewerTest, FullScreenAndVotesUseTheViewersPost)
{
    SignIn();
    auto &m = Start();
    auto single = Post(QStringLiteral("Picture"));
    single->setPostType(QStringLiteral("image"));
    single->setImgUrl(QStringLiteral("https://i.example.org/p.jpg"));
    single->setPostUrl(QStringLiteral("https://example.org/page"));
    m.SetSelectedProfilePost(single);
    auto *viewer = Viewer();
    ASSERT_TRUE(viewer);
    const struct {
        const char *type;
        const char *opened; // null: nothing
    } cases[] = {
        {"image", "OpenTappedLink(https://i.example.org/p.jpg,view)"},
        {"link", "OpenTappedLink(https://example.org/page,view)"},
        {"self", nullptr},
    };
    // One viewer serves all the rows and only the post's type changes, so FullScreen has to read
    // the type on each call. An image opens its image address, a link its post address, and a self
    // post opens nothing.
    for (const auto &c : cases) {
        m.calls.clear();
        single->setPostType(QString::fromLatin1(c.type));
        testsupport::Run(viewer->FullScreen());
        EXPECT_EQ(m.calls, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList()) << c.type;
    }

    // Two quick taps: the score moves at once with each, and each vote goes out in order.
    const int score = single->score();
    // The handlers are called directly because Click() settles the event queue, which would put a
    // pause between the taps.
    viewer->cbUpvote_Tapped();
    EXPECT_EQ(single->score(), score + 1);
    viewer->cbDownvote_Tapped();
    // Going from up to down moves the score by two: from a start of 10 it goes to 11 and then to
    // 9, since the upvote is taken back as well.
    EXPECT_EQ(single->score(), score - 1);
    EXPECT_EQ(single->CurrentVote(), -1);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return service->Requests("/api/vote").size() == 2; }));
    const auto votes = service->Requests("/api/vote");
    // "dir=1" does not occur inside "dir=-1", so this check cannot be met by the downvote arriving
    // first.
    EXPECT_NE(votes.at(0).body.find("dir=1"), std::string::npos);
    EXPECT_NE(votes.at(1).body.find("dir=-1"), std::string::npos);
}

TEST_F(SinglePostViewerTest, EveryViewerMarksAGildedPostOnly)
{
    auto &m = Start();
    for (const char *type : {"SinglePostView", "SinglePostViewSwipeComments", "SinglePostViewFancy"}) {
        for (bool gilded : {true, false}) {
            SCOPED_TRACE(std::string(type) + (gilded ? " gilded" : " plain"));
            auto post = Post(QStringLiteral("Gold"));
            post->setIsGilded(gilded);
            m.SetSelectedProfilePost(post);
            auto *viewer = Viewer(QString::fromLatin1(type));
            ASSERT_TRUE(viewer);
            Settle();
            // One mark per viewer, and only the viewer's: the flip item inside the tap viewer has none.
            // The tap viewer makes its mark only for a gilded post.
            const auto marks = viewer->findChildren<QQuickItem *>(QStringLiteral("gridGilded"));
            // A gilded post gives one mark in each viewer. A plain post gives none in the tap
            // viewer and one hidden mark in the other two, which is why visibility is checked only
            // when a mark was found.
            ASSERT_EQ(marks.size(), gilded ? 1 : std::string(type) == "SinglePostView" ? 0 : 1);
            if (!marks.isEmpty())
                EXPECT_EQ(marks.first()->isVisible(), gilded);
            delete viewer;
        }
    }
}
