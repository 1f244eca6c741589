// The shell's building blocks on real Qt Quick items, without a window: the rules of the list,
// the behaviours' animation rows and what they leave on screen, the template triggers, the
// converters.
#include "AttachedProperties/AppHeaderMode.h"
#include "AttachedProperties/ImageReveal.h"
#include "AttachedProperties/TemplateTriggers.h"
#include "Behaviors/CurtainBehaviors.h"
#include "Behaviors/FadeBehaviors.h"
#include "Behaviors/PaneBehaviors.h"
#include "Converters/Converters.h"
#include "CustomControls/AutoLoadListView.h"
#include "CustomControls/BackDrop.h"
#include "CustomControls/SurfaceLoader.h"
#include "CustomControls/ContentControl.h"
#include "TestSupport.h"
#include "core/app/Navigation.h"
#include "core/models/SubredditRecords.h"
#include "platform/QmlAttached.h"

#include <QFile>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Real QML is built from strings by the fixture, driven through the C++ setters of the block under
// test, and then compared with what its items show. Parts are reached by object name, and a
// behaviour declared inside an item is reached through a property alias on the root. Rules that
// are plain values, such as animation rows, the near-end test and the converter results, are
// compared directly. Effects that take time run as real animations, which the tests wait for by
// polling a condition or by spying on a signal. The imported plugins are static, so the modules
// that the markup imports must be linked in here by name.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_BehaviorsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ConvertersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Tests_BlocksPlugin)

using namespace attachedproperties;
using namespace behaviors;
using customcontrols::AutoLoadListView;
using customcontrols::BackDrop;
using customcontrols::ContentControl;

namespace {

// The view model's two open flags.
class Flags : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsMenuOpen MEMBER IsMenuOpen)
    Q_PROPERTY(bool IsSideBarOpen MEMBER IsSideBarOpen)
public:
    // Neither flag has a change signal, so writing one tells nobody. A test that opens the pane
    // sets the flag by hand and then calls the behaviour's own setter, as a binding would have
    // done. The menu test also expects the behaviour to write false back here after a light
    // dismiss.
    bool IsMenuOpen = false;
    // Set by hand in the side bar test, before the matching call on the behaviour, when opening
    // and again when closing.
    bool IsSideBarOpen = false;
};

// gtest builds a new fixture object for each test, so QML types, singletons and items of one
// test's engine do not reach the next. State held in C++ statics does carry over, which is why the
// surface test resets its loader before it starts.
class BlocksTest : public ::testing::Test
{
protected:
    // An import such as Brindlecap.Platform is looked up as the directory Brindlecap/Platform
    // below each import path. The modules live in the resources, so without this root the imports
    // that Make writes would not resolve.
    void SetUp() override { engine.addImportPath(QStringLiteral("qrc:/")); }
    // Builds markup; the test owns the root.
    template <typename T = QQuickItem>
    std::unique_ptr<T> Make(const QByteArray &qml)
    {
        // The component is a local, but the object it creates lives on and needs only the engine,
        // which the fixture keeps until after the test body's own variables are gone.
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Brindlecap.Platform\nimport Brindlecap.Behaviors\n"
                          "import Brindlecap.AttachedProperties\nimport Brindlecap.CustomControls\nimport Brindlecap.Converters\n" + qml,
                          QUrl(QStringLiteral("qrc:/blocks-test.qml")));
        // create() gives null when the markup does not compile, and the error text is then in the
        // component.
        QObject *object = component.create();
        // This has to be EXPECT and not ASSERT: the fatal form returns without a value, which a
        // function with a result cannot do. Callers therefore check the returned pointer
        // themselves.
        EXPECT_TRUE(object) << component.errorString().toStdString();
        // qobject_cast takes null and gives null, so a failed create passes through here as an
        // empty result.
        auto *typed = qobject_cast<T *>(object);
        // A root of another type than T would otherwise have no owner. When nothing was created,
        // object is null and the delete does nothing.
        if (!typed)
            delete object;
        // The caller gets the only owning pointer. The root has no parent, so it goes when the
        // test's variable goes, together with the children it owns.
        return std::unique_ptr<T>(typed);
    }
    // Looks a part up by objectName. Where two nested parts share a name, the outer one is found,
    // which the header test relies on.
    static QQuickItem *Part(QQuickItem *root, const char *name) { return FindPart(root, QString::fromLatin1(name)); }
    // Returns false when the condition has not come true within five seconds. The slowest
    // animation waited for here, the tenth row's entrance, ends after about 1.35 s, so the limit
    // leaves room for a slow machine.
    static bool Settle(const std::function<bool()> &condition) { return testsupport::WaitUntil(condition, std::chrono::seconds(5)); }

    // Declared in the fixture and not in the tests so that it outlives the objects Make hands out:
    // locals of the test body are destroyed before the fixture is.
    QQmlEngine engine;
};

} // namespace

// The end of the list: past 95 % of a scroll range, never at exactly 95 % or with no range.
TEST_F(BlocksTest, AutoLoadListViewRaisesPastNinetyFivePercentUnlessSuppressed)
{
    // The mark is a strict comparison: 96 of 100 is past it, 95 of 100 is not. A maximum of 0
    // means that the content fits, and then no value counts as the end, not even 10.
    const struct { qreal value, maximum; bool end; } rule[] = {
        {96, 100, true}, {95, 100, false}, {0, 0, false}, {10, 0, false}, {100, 100, true}};
    for (const auto &c : rule) {
        // Names the failing pair in the message, since the expectation below sits on one line for
        // the whole table.
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.maximum);
        EXPECT_EQ(AutoLoadListView::IsNearEnd(c.value, c.maximum), c.end);
    }

    // The handler counts in a property of the list itself, so the test can read how often the
    // event was raised without a spy.
    auto list = Make("ListView { width: 100; height: 100; model: 100; delegate: Item { width: 100; height: 10 }\n"
                     "  property int ends: 0\n  AutoLoadListView.onEndDetectedEvent: ends++ }");
    ASSERT_TRUE(list);
    // Gives the attached object that the markup's handler already belongs to, so the suppress flag
    // set on it later governs the same event.
    AutoLoadListView *autoLoad = AutoLoadListView::Of(list.get());
    QCoreApplication::processEvents();
    // A hundred rows of 10 make a content of 1000, and taking off the viewport of 100 leaves a
    // range of 900. The mark is then at 855.
    const qreal maximum = list->property("contentHeight").toReal() - list->height();
    // Without a range the near-end rule can never hold, and the counts below would fail for a
    // reason that has nothing to do with the event.
    ASSERT_GT(maximum, 0);
    // Lands exactly on the mark, 855 of 900, which must not count.
    list->setProperty("contentY", maximum * 0.95);
    EXPECT_EQ(list->property("ends").toInt(), 0);
    // Every change past the mark raises it again, also scrolling back up.
    list->setProperty("contentY", maximum);
    // Goes back from 900 to 873. Both positions are past 855, so two changes give two events; the
    // event follows the position and not the crossing of the mark.
    list->setProperty("contentY", maximum * 0.97);
    EXPECT_EQ(list->property("ends").toInt(), 2);
    // While suppressed, the move to 891 is dropped and not saved up: after the flag is cleared the
    // count grows by just one, for the next move.
    autoLoad->SetSuppressEndOfListEvent(true);
    list->setProperty("contentY", maximum * 0.99);
    EXPECT_EQ(list->property("ends").toInt(), 2);
    autoLoad->SetSuppressEndOfListEvent(false);
    // 882 is past the mark again, and it is this change that raises the third event.
    list->setProperty("contentY", maximum * 0.98);
    EXPECT_EQ(list->property("ends").toInt(), 3);
}

// Markup reaches every block by the names it can bind, and flipping the flag runs them all
// without a warning.
TEST_F(BlocksTest, MarkupUsesEveryBlock)
{
    // The extra import comes first because QML wants all imports ahead of the root object, and
    // Make puts its own lines in front of this text.
    auto markup = Make("import Brindlecap.Tests.Blocks\nBlocksMarkup {}");
    ASSERT_TRUE(markup);
    // Going on, off and on again runs the bindings in both directions and also covers a second
    // switching on, when the blocks already hold state from the first.
    for (const bool flag : {true, false, true}) {
        markup->setProperty("flag", flag);
        // Lets work that the blocks have queued for the event loop run before the flag turns
        // again.
        QCoreApplication::processEvents();
    }
}

// The tree search collects exactly the type asked for, depth first; a derived type does not count.
TEST_F(BlocksTest, FindChildrenTakesTheExactType)
{
    // Derived has no Q_OBJECT, so its meta-object is that of QQuickItem and cannot tell the two
    // apart. The search has to compare the real C++ type to leave it out.
    struct Derived : QQuickItem {};
    QQuickItem root;
    auto *first = new QQuickItem(&root);
    auto *derived = new Derived;
    // Only the visual parent is set here, and that does not own the item.
    derived->setParentItem(&root);
    auto *inner = new QQuickItem(derived);
    auto *last = new QQuickItem(&root);
    // Makes root, which is on the stack, the QObject owner of all four, so they are deleted with
    // it. The visual tree stays as built: inner still sits below derived.
    for (QQuickItem *item : {first, static_cast<QQuickItem *>(derived), inner, last})
        item->setParent(&root);
    QList<QQuickItem *> found;
    MyVisualTreeHelper::FindChildren<QQuickItem>(&root, found);
    // The derived item is left out, yet the search still goes down into it: inner is found, and it
    // comes before last because a branch is finished before the next sibling.
    EXPECT_EQ(found, (QList<QQuickItem *>{first, inner, last}));
    // A null start adds nothing and does not clear the list, so the three earlier finds remain.
    MyVisualTreeHelper::FindChildren<QQuickItem>(nullptr, found);
    EXPECT_EQ(found.size(), 3);
}

// The menu: the first change only prepares; then a 350 ms slide in and the pane opens at its end;
// a light dismiss waits for the 250 ms slide out, then closes the pane and clears the flag.
TEST_F(BlocksTest, SideMenuPreparesFirstThenSlidesAndHoldsLightDismiss)
{
    // The alias puts the behaviour, which is not a visual child, within reach of C++ as a property
    // of the root.
    auto split = Make<platform::SplitView>("PaneSplitView { width: 800; height: 600\n"
                                           "  property alias behavior: menu\n"
                                           "  SideMenuBehavior { id: menu } }");
    ASSERT_TRUE(split);
    auto *menu = split->property("behavior").value<SideMenuBehavior *>();
    ASSERT_TRUE(menu);
    // Declaring the behaviour inside the split view is enough to attach it; no explicit call is
    // made.
    EXPECT_EQ(menu->AssociatedObject(), split.get());
    Flags viewModel;
    // The behaviour keeps working with this object until the end of the test, so the flags are a
    // local that lives as long as the calls on the menu.
    menu->SetDataContext(&viewModel);
    QQuickItem *pane = Part(split.get(), "PaneRoot");
    ASSERT_TRUE(pane);

    // The last three values of a row are the end value, the duration and the delay, both times in
    // milliseconds. A row has no start value: the slide begins wherever the pane stands.
    EXPECT_EQ(menu->SlideInRow(), (AnimationRow{QStringLiteral("PaneRoot"), VisualProperty::OffsetX, 0, 350, 0}));
    EXPECT_EQ(menu->SlideOutRow(), (AnimationRow{QStringLiteral("PaneRoot"), VisualProperty::OffsetX, -320, 250, 0}));

    Offset(pane); // the markup's own offset
    // A position that is neither open nor closed, so that the jump to -320 on the next change can
    // be seen.
    SetOffset(pane, {-100, 0});
    menu->SetIsMenuOpen(true);
    // Read before any event is processed, so the pane was placed directly and not animated there.
    EXPECT_EQ(Offset(pane).x(), -320);
    QCoreApplication::processEvents();
    // Still closed after the events have run: the first change set up the position and started no
    // slide.
    EXPECT_FALSE(split->IsPaneOpen());
    menu->SetIsMenuOpen(false);
    // Turning the flag off again must leave the prepared position alone.
    EXPECT_EQ(Offset(pane).x(), -320);

    // A swipe left the pane at -219: the slide starts there.
    SetOffset(pane, {-219, 0});
    // Written by hand beside the call on the menu, because a dismiss is later expected to clear it
    // and that shows only if it was true.
    viewModel.IsMenuOpen = true;
    menu->SetIsMenuOpen(true);
    QCoreApplication::processEvents();
    // The slide goes on from -219. Had the pane been put back to its edge first, it would stand at
    // -320 or close to it here.
    EXPECT_GT(Offset(pane).x(), -320);
    // The slide needs 350 ms, so right after the start the pane has not been marked open yet.
    EXPECT_FALSE(split->IsPaneOpen());
    // Both conditions are waited for together, since the open state comes with the end of the
    // slide and not with its start.
    ASSERT_TRUE(Settle([&] { return split->IsPaneOpen() && Offset(pane).x() == 0; }));

    // A tap outside is cancelled until the slide out has run.
    QSignalSpy finished(menu, &PaneSlideBehavior::SlideOutFinished);
    // False means that the request was refused for now. The refusal is what starts the slide out.
    EXPECT_FALSE(split->RequestClosePane());
    EXPECT_TRUE(split->IsPaneOpen());
    // The flag too keeps its value while the pane is still moving; it is cleared at the end,
    // together with the closing.
    EXPECT_TRUE(viewModel.IsMenuOpen);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(Offset(pane).x(), -320);
    EXPECT_FALSE(split->IsPaneOpen());
    EXPECT_FALSE(viewModel.IsMenuOpen);
    // The closing that the behaviour does itself at the end must not be taken for a new dismiss,
    // which would start another slide out.
    EXPECT_EQ(finished.count(), 1);

    // Many changes: one pane-closing handler, so one slide out per dismiss.
    for (bool open : {true, false, true})
        menu->SetIsMenuOpen(open);
    // The last of the three changes is an opening, so the menu has to end open however the earlier
    // slides were cut short.
    ASSERT_TRUE(Settle([&] { return split->IsPaneOpen(); }));
    // The changes above included a closing, whose signal may have been counted. The spy starts
    // from zero so that the dismiss below is counted alone.
    finished.clear();
    split->RequestClosePane();
    ASSERT_TRUE(finished.wait(5000));
    // A second handler would bring a second signal. One more pass of the event loop gives it the
    // chance to arrive before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

// An offset moves only its own item and stays one transform, in each of several engines made
// and dropped in turn (the parts that make offsets are kept per engine).
TEST_F(BlocksTest, OffsetsMoveTheirOwnItemInEachEngineInTurn)
{
    // A single round could not show a part left over from an engine that is gone. The later rounds
    // run after one has been deleted, and a new engine may even get the same address.
    for (int round = 0; round < 3; ++round) {
        auto other = std::make_unique<QQmlEngine>();
        QQmlComponent component(other.get());
        component.setData("import QtQuick\nItem { width: 100; height: 50\n"
                          "  Item { objectName: \"a\"; width: 10; height: 10 }\n"
                          "  Item { objectName: \"b\"; width: 10; height: 10 } }",
                          QUrl(QStringLiteral("qrc:/offsets-test.qml")));
        // The engine's component makes the root without a parent, so the test owns it and can drop
        // it before the engine.
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        QQuickItem *a = Part(root.get(), "a");
        QQuickItem *b = Part(root.get(), "b");
        ASSERT_TRUE(a && b);
        // False asks for an existing transform without making one. An item that was never moved
        // has none.
        EXPECT_EQ(OffsetTransform(a, false), nullptr);
        SetOffset(a, {5, -7});
        // The value changes with the round, -3, -4, -5, so an offset carried over from an earlier
        // engine would not match.
        SetOffset(b, {-3 - round, 2});
        SetOffset(a, {6, -8}); // the same transform again, not a second one
        EXPECT_EQ(Offset(a), QPointF(6, -8)) << "round " << round;
        EXPECT_EQ(Offset(b), QPointF(-3 - round, 2)) << "round " << round;
        // Two items sharing one transform would move together, and the last write would win for
        // both.
        EXPECT_NE(OffsetTransform(a, false), OffsetTransform(b, false));
        // Both items sit at 0,0 in the root, so the mapped origin is the offset alone. This shows
        // that the transform really takes part in the geometry and is not just a stored number.
        EXPECT_EQ(a->mapToItem(root.get(), QPointF(0, 0)), QPointF(6, -8));
        EXPECT_EQ(b->mapToItem(root.get(), QPointF(0, 0)), QPointF(-3 - round, 2));
        QQmlListProperty<QQuickTransform> transforms = a->transform();
        // Three calls were made and two of them on a. A second transform would add up with the
        // first and double the movement.
        EXPECT_EQ(transforms.count(&transforms), 1);
        // The items go first and the engine after them, since objects made by an engine must not
        // outlive it.
        root.reset();
        other.reset();
    }
}

// The side bar: no preparing run; it slides in from 320 with its pane open throughout.
TEST_F(BlocksTest, SideBarOpensAtOnceFromItsEdge)
{
    // With the pane on the right, its hidden place is at +320, where the menu's is at -320.
    auto split = Make<platform::SplitView>("PaneSplitView { width: 800; height: 600; paneOnRight: true\n"
                                           "  property alias behavior: bar\n"
                                           "  SideBarBehavior { id: bar } }");
    ASSERT_TRUE(split);
    auto *bar = split->property("behavior").value<SideBarBehavior *>();
    Flags viewModel;
    bar->SetDataContext(&viewModel);
    QQuickItem *pane = Part(split.get(), "PaneRoot");
    // The 40 must be ignored. Unlike the menu, which goes on from where a swipe left it, the bar
    // starts from its edge.
    SetOffset(pane, {40, 0});
    viewModel.IsSideBarOpen = true;
    bar->SetIsSideBarOpen(true);
    // The pane has to be open before the slide, or there would be nothing on screen to slide in.
    EXPECT_TRUE(split->IsPaneOpen());
    // Read before the event loop runs, so this is the starting position and not yet a frame of the
    // animation.
    EXPECT_EQ(Offset(pane).x(), 320);
    ASSERT_TRUE(Settle([&] { return Offset(pane).x() == 0; }));

    // Closing through the flag slides out first; the pane closes at the end.
    viewModel.IsSideBarOpen = false;
    bar->SetIsSideBarOpen(false);
    // Closing at once would cut the slide out off; the pane stays open until the way back to 320
    // is done.
    EXPECT_TRUE(split->IsPaneOpen());
    ASSERT_TRUE(Settle([&] { return !split->IsPaneOpen(); }));
    EXPECT_EQ(Offset(pane).x(), 320);
    EXPECT_FALSE(viewModel.IsSideBarOpen);
}

// The curtain of an 800-high post: its rows, where the parts end, and a resize while it is open.
TEST_F(BlocksTest, CurtainOpensAndClosesAndFollowsTheSize)
{
    using R = AnimationRow;
    // The 638 given to the function comes back negated as the way the main grid moves up, while
    // the list's end at 163 is fixed. The counter starts last, after 500 ms, and ends at 900 ms,
    // when the other parts have already stopped.
    EXPECT_EQ(CurtainOpenRows(638), (QList<R>{{QStringLiteral("mainGrid"), VisualProperty::OffsetY, -638, 400, 0},
                                              {QStringLiteral("arrow"), VisualProperty::RotationAngleInDegrees, 180, 400, 300},
                                              {QStringLiteral("lstComments"), VisualProperty::OffsetY, 163, 400, 0},
                                              {QStringLiteral("titleContent"), VisualProperty::Opacity, 0, 600, 0},
                                              {QStringLiteral("tbCommentsLarge"), VisualProperty::Opacity, 1, 400, 500}}));
    // Closing takes no height, because each part goes back to a fixed rest value: 0 for the grid
    // and the arrow, 350 for the list. The counter fades in 200 ms without a delay, so it is gone
    // before the grid is down.
    EXPECT_EQ(CurtainCloseRows(), (QList<R>{{QStringLiteral("mainGrid"), VisualProperty::OffsetY, 0, 400, 0},
                                           {QStringLiteral("arrow"), VisualProperty::RotationAngleInDegrees, 0, 400, 300},
                                           {QStringLiteral("lstComments"), VisualProperty::OffsetY, 350, 400, 0},
                                           {QStringLiteral("titleContent"), VisualProperty::Opacity, 1, 400, 0},
                                           {QStringLiteral("tbCommentsLarge"), VisualProperty::Opacity, 0, 200, 0}}));

    // The behaviour finds the parts by these names, at different depths: the title and the arrow
    // are inside the main grid, while the list and the counter lie beside it.
    auto post = Make("Item { width: 400; height: 800; property alias curtain: curtain\n"
                     "  CurtainBehavior2 { id: curtain }\n"
                     "  Item { objectName: 'mainGrid'; Item { objectName: 'titleContent' } Item { objectName: 'arrow'; width: 15; height: 15 } }\n"
                     "  Item { objectName: 'lstComments' }\n"
                     "  Text { objectName: 'tbCommentsLarge'; text: '12' } }");
    ASSERT_TRUE(post);
    auto *curtain = post->property("curtain").value<CurtainBehavior2 *>();
    QQuickItem *main = Part(post.get(), "mainGrid"), *list = Part(post.get(), "lstComments");
    QQuickItem *arrow = Part(post.get(), "arrow"), *title = Part(post.get(), "titleContent");
    QQuickItem *counter = Part(post.get(), "tbCommentsLarge");
    // Attaching alone sets the closed state: the counter is hidden and the list has its height
    // before the curtain was ever opened.
    EXPECT_EQ(counter->opacity(), 0);
    // The list's height is the post's less 162: 800 gives 638, and the resizes below give 438 for
    // 600 and 538 for 700.
    EXPECT_EQ(list->height(), 638);

    curtain->SetViewingComments(true);
    // The list is put at its starting place in the same call, so that its slide runs from 350 to
    // 163.
    EXPECT_EQ(Offset(list).y(), 350);
    ASSERT_TRUE(Settle([&] { return Offset(main).y() == -638 && Offset(list).y() == 163 && arrow->rotation() == 180 && counter->opacity() == 1; }));
    // Needs no wait of its own: the title's fade ends at 600 ms, and the counter that was just
    // waited for ends at 900 ms.
    EXPECT_EQ(title->opacity(), 0);
    // The arrow has to turn about its own middle. With a corner as origin the 180 degrees would
    // also move it out of its place.
    EXPECT_EQ(arrow->transformOrigin(), QQuickItem::Center);

    post->setHeight(600);
    // An open curtain follows the new height in the same call and without an animation: 600 less
    // 162 is 438, and the grid has to be moved up by just that.
    EXPECT_EQ(Offset(main).y(), -438);
    EXPECT_EQ(list->height(), 438);

    curtain->SetViewingComments(false);
    ASSERT_TRUE(Settle([&] { return Offset(main).y() == 0 && Offset(list).y() == 350 && arrow->rotation() == 0 && title->opacity() == 1 && counter->opacity() == 0; }));
    post->setHeight(700);
    // A closed curtain stays at 0 on a resize; just the list's height is brought up to date, ready
    // for the next opening.
    EXPECT_EQ(Offset(main).y(), 0);
    EXPECT_EQ(list->height(), 538);

    // A layout missing parts attaches and moves nothing.
    auto partial = Make("Item { height: 800; property alias curtain: curtain\n"
                        "  CurtainBehavior2 { id: curtain }\n  Item { objectName: 'mainGrid' } }");
    ASSERT_TRUE(partial);
    partial->property("curtain").value<CurtainBehavior2 *>()->SetViewingComments(true);
    QCoreApplication::processEvents();
    // The grid is there, but the other four parts are not. Moving it alone would lift the post
    // with no comments to show, so nothing moves.
    EXPECT_EQ(Offset(Part(partial.get(), "mainGrid")).y(), 0);
}

// A fade-out ends hidden; a fade-in that comes before its end keeps the item shown.
TEST_F(BlocksTest, AutoFadeInOutFadesThenHides)
{
    auto item = Make("Rectangle { width: 10; height: 10; property alias fade: fade\n  AutoFadeInOutBehavior { id: fade } }");
    ASSERT_TRUE(item);
    auto *fade = item->property("fade").value<AutoFadeInOutBehavior *>();
    // The signal tells when the fade-out ended, which is also the moment when the choice between
    // hiding and keeping the item is made.
    QSignalSpy ended(fade, &AutoFadeInOutBehavior::FadeOutFinished);

    fade->SetIsVisible(false);
    // The item must stay visible while it fades, since an invisible item is not drawn and the fade
    // would not be seen.
    EXPECT_TRUE(item->isVisible());
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(item->opacity(), 0);
    // Hiding at the end matters beyond looks: an item with opacity 0 that is still visible goes on
    // taking its place in layouts such as Row or Column.
    EXPECT_FALSE(item->isVisible());

    fade->SetIsVisible(true);
    EXPECT_TRUE(item->isVisible());
    // The item is made visible first, still at opacity 0, and the fade-in starts from there, so
    // there is no flash at full opacity.
    EXPECT_EQ(item->opacity(), 0);
    ASSERT_TRUE(Settle([&] { return item->opacity() == 1; }));

    // The race: out, then in before the out has ended.
    ended.clear();
    fade->SetIsVisible(false);
    // No event is processed between the two calls, so the fade-in always comes while the fade-out
    // is still pending.
    fade->SetIsVisible(true);
    // The overtaken fade-out still reports its end. What is done at that end has to go by the
    // present wish and not by the one it started with.
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_TRUE(item->isVisible());
    ASSERT_TRUE(Settle([&] { return item->opacity() == 1; }));
}

// The first ten rows slide and fade in, row i after i × 100 ms; later rows come as they are, and
// a list filled again animates its first ten again.
TEST_F(BlocksTest, AnimatedListViewEntrance)
{
    // Row 3 waits 3 × 100 = 300 ms, and both of its animations share that delay and the 450 ms, so
    // the panel arrives just as it becomes opaque.
    EXPECT_EQ(AnimatedListViewBehavior::EntranceRows(3),
              (QList<AnimationRow>{{QStringLiteral("mainPanel"), VisualProperty::OffsetX, 0, 450, 300},
                                   {QStringLiteral("mainPanel"), VisualProperty::Opacity, 1, 450, 300}}));
    // Twelve rows of 20 need 240 of the 400 available, so all rows are created at once and the two
    // beyond the limit can be checked without scrolling.
    auto list = Make("ListView { width: 100; height: 400; model: 12; property alias entrance: entrance\n"
                     "  AnimatedListViewBehavior { id: entrance }\n"
                     "  delegate: Item { width: 100; height: 20; Item { objectName: 'mainPanel'; anchors.fill: parent } } }");
    ASSERT_TRUE(list);
    auto *entrance = list->property("entrance").value<AnimatedListViewBehavior *>();
    QSignalSpy started(entrance, &AnimatedListViewBehavior::EntranceStarted);
    // Waits for at least ten, because an exact match could be missed if several signals came in
    // one go.
    ASSERT_TRUE(Settle([&] { return started.count() >= 10; }));
    QCoreApplication::processEvents();
    // The events just processed would have brought a wrong eleventh start, so here the count has
    // to be exact.
    ASSERT_EQ(started.count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(started.at(i).at(0).toInt(), i);
    // itemAtIndex is reached by name because the list's C++ class is not public. It gives null for
    // a row that has no delegate at the moment, and the lambda passes that on.
    const auto panelAt = [&](int index) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        return row ? Part(row, "mainPanel") : nullptr;
    };
    // Index 10 is the eleventh row, the first one beyond the limit. The check also guards the uses
    // below, which follow the pointer.
    ASSERT_TRUE(panelAt(10));
    EXPECT_EQ(panelAt(10)->opacity(), 1);
    // No transform at all, rather than one with offset 0: the row was left untouched and not
    // animated in no time.
    EXPECT_EQ(OffsetTransform(panelAt(10), false), nullptr);
    // Index 9 is the last animated row. It starts after 900 ms and ends at 1350 ms, so once it is
    // in place the entrance is over.
    ASSERT_TRUE(Settle([&] { return panelAt(9)->opacity() == 1 && Offset(panelAt(9)).x() == 0; }));

    started.clear();
    // Emptying the list is what makes the next filling count as new. Without a fresh start of the
    // count, the ten rows would already be used up.
    list->setProperty("model", 0);
    list->setProperty("model", 12);
    ASSERT_TRUE(Settle([&] { return started.count() >= 10; }));
}

// The three header layouts as rows, and what they leave: offsets, opacities, the outer of two
// parts of one name; an unknown text or a missing part starts nothing.
TEST_F(BlocksTest, HeaderModeLayouts)
{
    using R = AnimationRow;
    // Stands for the header item itself in a row, where the other rows name one of its parts.
    const QString e = AppHeaderMode::kElement;
    const QString icon = QStringLiteral("gridIcon"), buttons = QStringLiteral("panelHeaderButtons"), image = QStringLiteral("imgHeader");
    // The buttons' offset is relative to the header, which carries them, so with both at 0 they
    // stand in their normal place.
    EXPECT_EQ(AppHeaderMode::Rows(QStringLiteral("Default")),
              (QList<R>{{image, VisualProperty::Opacity, .5, 300, 200}, {e, VisualProperty::OffsetY, 0, 300, 200},
                        {icon, VisualProperty::Opacity, 1, 200, 200}, {buttons, VisualProperty::OffsetY, 0, 300, 200}}));
    // The header goes up by 48 and the buttons down by 48 within it, which cancels out: the
    // buttons stay on screen while the rest leaves.
    EXPECT_EQ(AppHeaderMode::Rows(QStringLiteral("SmallWithButtons")),
              (QList<R>{{image, VisualProperty::Opacity, 0, 300, 200}, {e, VisualProperty::OffsetY, -48, 300, 200},
                        {icon, VisualProperty::Opacity, 0, 200, 200}, {buttons, VisualProperty::OffsetY, 48, 300, 200}}));
    // Here the buttons' own offset is 0, so they go up with the header. The rows also start
    // without the 200 ms delay of the other two layouts.
    EXPECT_EQ(AppHeaderMode::Rows(QStringLiteral("Small")),
              (QList<R>{{image, VisualProperty::Opacity, 0, 300, 0}, {e, VisualProperty::OffsetY, -48, 300, 0},
                        {icon, VisualProperty::Opacity, 0, 200, 0}, {buttons, VisualProperty::OffsetY, 0, 300, 0}}));
    // The text is matched by exact case, and an unknown one gives an empty list and not the
    // default layout.
    EXPECT_TRUE(AppHeaderMode::Rows(QStringLiteral("default")).isEmpty());

    auto header = Make("Item { width: 400; height: 96\n"
                       "  Item { objectName: 'gridIcon' }\n"
                       "  Item { objectName: 'panelHeaderButtons' }\n"
                       "  Item { objectName: 'imgHeader'; Item { objectName: 'imgHeader' } } }");
    ASSERT_TRUE(header);
    // Two nested parts carry this name. The lookup gives the outer one, and the rows must act on
    // the same one.
    QQuickItem *outerImage = Part(header.get(), "imgHeader");
    QQuickItem *innerImage = outerImage->childItems().first();
    const auto set = [&](const char *mode) { AppHeaderMode::SetHeaderMode(header.get(), QString::fromLatin1(mode)); };

    set("Default");
    EXPECT_EQ(Offset(header.get()).y(), -48); // placed at once
    // The header's slide and the image's fade both end 500 ms after the start, 200 ms delay and
    // 300 ms duration.
    ASSERT_TRUE(Settle([&] { return Offset(header.get()).y() == 0 && outerImage->opacity() == .5; }));
    EXPECT_EQ(Part(header.get(), "gridIcon")->opacity(), 1);
    // The inner image keeps its own opacity. If it were faded as well, the two would multiply and
    // the picture would look fainter than .5.
    EXPECT_EQ(innerImage->opacity(), 1);

    set("SmallWithButtons");
    // Both offsets are waited for, since together they decide where the buttons are seen.
    ASSERT_TRUE(Settle([&] { return Offset(header.get()).y() == -48 && Offset(Part(header.get(), "panelHeaderButtons")).y() == 48; }));
    set("Small");
    // Going from one small layout to the other leaves the header at -48; the buttons' way back is
    // the one movement left to wait for.
    ASSERT_TRUE(Settle([&] { return Offset(Part(header.get(), "panelHeaderButtons")).y() == 0; }));
    EXPECT_EQ(outerImage->opacity(), 0);
    EXPECT_EQ(Part(header.get(), "gridIcon")->opacity(), 0);

    set("SMALLWITHBUTTONS");
    set("Other");
    QCoreApplication::processEvents();
    // Neither text is a known layout, the first one because of its case, so the header keeps the
    // place that the last valid layout gave it.
    EXPECT_EQ(Offset(header.get()).y(), -48);

    auto partial = Make("Item { Item { objectName: 'gridIcon'; opacity: 0 } Item { objectName: 'imgHeader' } }");
    // The button panel is missing. The result is false, and the layout is dropped as a whole
    // instead of running with the parts that exist.
    EXPECT_FALSE(AppHeaderMode::Show(partial.get(), QStringLiteral("Default"), partial.get()));
    // The starting offset is applied even though the layout is refused, so the header is left
    // moved up.
    EXPECT_EQ(Offset(partial.get()).y(), -48);
    // The icon is present and would go to 1 in this layout, so its unchanged 0 shows that no
    // single row was started.
    EXPECT_EQ(Part(partial.get(), "gridIcon")->opacity(), 0);
}

// A change of a property of the content does not make the control choose again; the triggers do,
// on every change of their value, and a control without a selector stays without one.
TEST_F(BlocksTest, LoadTriggersChooseTheTemplateAgain)
{
    // The selectors read the post inside a function, and that read makes no binding. The attached
    // triggers carry the binding instead, and the third control has a trigger but no selector to
    // ask.
    auto host = Make("Item {\n"
                     "  property QtObject post: QtObject { property bool loadContent: false; property string linkType: 'gif' }\n"
                     "  property QtObject next: QtObject { property string linkType: 'image' }\n"
                     "  Component { id: loading; Item { objectName: 'loading' } }\n"
                     "  Component { id: panel; Item { objectName: 'panel'; property var content } }\n"
                     "  Component { id: gif; Item { objectName: 'gif' } }\n"
                     "  Component { id: image; Item { objectName: 'image'; property QtObject dataContext } }\n"
                     "  ContentControl { objectName: 'flip'; content: parent.post\n"
                     "    FlipViewLoadTriggerProperty.loadContent: parent.post.loadContent\n"
                     "    contentTemplateSelector: DataTemplateSelector { function selectTemplate(item) { return item.loadContent ? panel : loading } } }\n"
                     "  ContentControl { objectName: 'full'; content: parent.post\n"
                     "    FullScreenPanelLoadTriggerProperty.contentType: parent.post.linkType\n"
                     "    contentTemplateSelector: DataTemplateSelector { function selectTemplate(item) { return item.linkType === 'gif' ? gif : image } } }\n"
                     "  ContentControl { objectName: 'bare'; FlipViewLoadTriggerProperty.loadContent: parent.post.loadContent } }");
    ASSERT_TRUE(host);
    auto *flip = qobject_cast<ContentControl *>(Part(host.get(), "flip"));
    auto *full = qobject_cast<ContentControl *>(Part(host.get(), "full"));
    auto *bare = qobject_cast<ContentControl *>(Part(host.get(), "bare"));
    QObject *post = host->property("post").value<QObject *>();
    // Names the template in use by the objectName of the item made from it, or "none" when the
    // control has made no item.
    const auto shown = [](ContentControl *control) {
        return control->ContentItem() ? control->ContentItem()->objectName().toStdString() : std::string("none");
    };
    ASSERT_EQ(shown(flip), "loading");
    ASSERT_EQ(shown(full), "gif");

    // The way back to false is part of the test: the trigger has to act on each change and not
    // just on the first time it turns true.
    for (const bool load : {true, false, true}) {
        post->setProperty("loadContent", load);
        // No events are processed in between, so the new template has to be in place when the
        // property write returns.
        EXPECT_EQ(shown(flip), load ? "panel" : "loading");
    }
    // The panel template declares a property named content, and the control fills it with its own
    // content. The loading template has no such property and works without it.
    EXPECT_EQ(flip->ContentItem()->property("content").value<QObject *>(), post);
    post->setProperty("linkType", QStringLiteral("image"));
    EXPECT_EQ(shown(full), "image");
    // The media panels name the content `dataContext`; it follows a new content too.
    EXPECT_EQ(full->ContentItem()->property("dataContext").value<QObject *>(), post);
    QObject *next = host->property("next").value<QObject *>();
    // The next object has the link type image as well, so the template stays the same and the
    // check below is about the data handed to it.
    full->SetContent(QVariant::fromValue(next));
    EXPECT_EQ(full->ContentItem()->property("dataContext").value<QObject *>(), next);
    full->SetContent(QVariant::fromValue(post));
    EXPECT_EQ(bare->ContentTemplateSelector(), nullptr);
    // A trigger without a selector has nothing to choose from, so the control stays empty even
    // after loadContent has changed several times.
    EXPECT_EQ(shown(bare), "none");

    // A trigger on anything but a content control is left alone.
    auto other = Make("Item { FlipViewLoadTriggerProperty.loadContent: true }");
    // The value is still stored on a plain item and can be read back; it just has no effect there.
    EXPECT_TRUE(FlipViewLoadTriggerProperty::GetLoadContent(other.get()));
}

// Trimming from the first value, also the default one; on anything but a text nothing happens.
TEST_F(BlocksTest, TrimHeaderLimitsTitleLines)
{
    auto host = Make("Column { property bool trim: false\n"
                     "  Text { objectName: 'title'; wrapMode: Text.Wrap; TrimHeader.trimPostHeader: parent.trim }\n"
                     "  Item { objectName: 'other'; TrimHeader.trimPostHeader: true } }");
    ASSERT_TRUE(host);
    QQuickItem *title = Part(host.get(), "title");
    // The binding's first value is false, the same as the default. The limit of 20 shows that this
    // first write is acted on and not skipped as no change.
    EXPECT_EQ(title->property("maximumLineCount").toInt(), 20);
    for (const bool trim : {true, false, true}) {
        host->setProperty("trim", trim);
        // Trimmed titles get 2 lines and others 20, and switching back has to restore the 20.
        EXPECT_EQ(title->property("maximumLineCount").toInt(), trim ? 2 : 20);
    }
    // The plain item has no line count to set, but it keeps the value that was attached to it.
    EXPECT_TRUE(TrimHeader::GetTrimPostHeader(Part(host.get(), "other")));
    LoadCommentsAttachedProperty::SetLoadComments(title, true);
    EXPECT_TRUE(LoadCommentsAttachedProperty::GetLoadComments(title));
    // An object on which the value was never set reads as false, and setting it on the title does
    // not reach its parent.
    EXPECT_FALSE(LoadCommentsAttachedProperty::GetLoadComments(host.get()));
}

// The glass: 9 and Transparent at first; its values drive the effect until the property set is
// read, then the set does; in a window it loads its noise.
TEST_F(BlocksTest, BackDropValuesAndPropertySet)
{
    auto backdrop = Make<customcontrols::BackDrop>("BackDrop { width: 200; height: 48 }");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->BlurAmount(), 9);
    EXPECT_EQ(backdrop->TintColor(), QColor(Qt::transparent));
    EXPECT_EQ(backdrop->EffectBlurAmount(), 9);
    QQuickItem *blur = Part(backdrop.get(), "Blur");
    ASSERT_TRUE(blur);
    // The effect's deviation takes the blur amount one to one, so 9 here is the same 9 as above.
    EXPECT_EQ(blur->property("deviation").toReal(), 9);

    backdrop->SetBlurAmount(4);
    EXPECT_EQ(blur->property("deviation").toReal(), 4);
    // Reading the set is itself the switch: from this call on, the effect takes its values from
    // the set.
    QQmlPropertyMap *set = backdrop->VisualProperties();
    EXPECT_TRUE(backdrop->FollowsVisualProperties());
    // An animation of the set writes it as markup does.
    set->setProperty(BackDrop::BlurAmountProperty, 12.0);
    EXPECT_EQ(backdrop->EffectBlurAmount(), 12);
    // The value written to the set shows in the control's own property too, so the two do not
    // drift apart.
    EXPECT_EQ(backdrop->BlurAmount(), 12);
    backdrop->SetTintColor(QColor(10, 20, 30, 40));
    // The other direction: a plain setter still reaches the effect after the switch, because it
    // goes through the set.
    EXPECT_EQ(backdrop->EffectTintColor(), QColor(10, 20, 30, 40));
    EXPECT_EQ(Part(backdrop.get(), "Color")->property("color").value<QColor>(), QColor(10, 20, 30, 40));

    // The window is never shown. Being placed in its scene is enough for the control to start
    // loading.
    QQuickWindow window;
    // Made before the control enters the window, so a signal sent right away is not missed.
    QSignalSpy noise(backdrop.get(), &customcontrols::BackDrop::NoiseChanged);
    backdrop->setParentItem(window.contentItem());
    ASSERT_TRUE(noise.wait(5000));
    EXPECT_EQ(backdrop->NoiseSource(), BackDrop::kNoise);
    EXPECT_FALSE(backdrop->NoiseSurface().isNull());
    // The window was declared after the control and is therefore destroyed first. Taking the
    // control out beforehand leaves it with no visual parent that is about to go.
    backdrop->setParentItem(nullptr);
}

// Surfaces: the picture's own size or stretched onto the target; nothing before Initialize; a
// second Initialize keeps the first compositor.
TEST_F(BlocksTest, SurfaceLoaderSizes)
{
    using customcontrols::SurfaceLoader;
    QTemporaryDir dir;
    // Twice as wide as high, so that a stretch to a square differs from a fit that keeps the
    // proportions.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(path));
    const QUrl url = QUrl::fromLocalFile(path);

    // The loader's state is static and may be left over from other code in this process, so the
    // check below first needs it cleared.
    SurfaceLoader::Uninitialize();
    // The error comes out when the task is run to its end, which is why Run is inside the
    // expectation.
    EXPECT_THROW(testsupport::Run(SurfaceLoader::LoadFromUri(url)), std::logic_error);
    QObject first, second;
    SurfaceLoader::Initialize(&first);
    SurfaceLoader::Initialize(&second);
    // A second caller may initialize again without taking the compositor away from those who
    // already use it.
    EXPECT_EQ(SurfaceLoader::Compositor(), &first);

    const QImage squeezed = testsupport::Run(SurfaceLoader::LoadFromUri(url, QSize(50, 50)));
    EXPECT_EQ(squeezed.size(), QSize(50, 50));
    EXPECT_EQ(squeezed.pixelColor(0, 0), QColor(Qt::red));
    // Red in both opposite corners means that the picture fills the whole square. Keeping the
    // proportions would have given 50 × 25 and empty bands.
    EXPECT_EQ(squeezed.pixelColor(49, 49), QColor(Qt::red));
    // Without a target size the picture keeps its own 200 × 100.
    EXPECT_EQ(testsupport::Run(SurfaceLoader::LoadFromUri(url)).size(), QSize(200, 100));
    // The handler gets the picture and the wanted size, and its result is taken as it is: it
    // doubles the width of 8, and the 16 is not cut back.
    const QImage handled = testsupport::Run(SurfaceLoader::LoadFromUri(url, QSize(8, 8), [](const QImage &bitmap, QSize size) {
        return bitmap.scaled(size.width() * 2, size.height());
    }));
    EXPECT_EQ(handled.size(), QSize(16, 8));
    // The pixel at 19,9 is the last one of a 20 × 10 surface, far from the text, so it shows the
    // background.
    EXPECT_EQ(SurfaceLoader::LoadText(QStringLiteral("x"), QSize(20, 10), QFont(), Qt::white, Qt::blue).pixelColor(19, 9), QColor(Qt::blue));

    // A missing file and an address of the wrong kind are told apart by type: the first is a
    // runtime error, the second an invalid argument.
    EXPECT_THROW(testsupport::Run(SurfaceLoader::LoadFromUri(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png"))))), std::runtime_error);
    EXPECT_THROW(testsupport::Run(SurfaceLoader::LoadFromUri(QUrl(QStringLiteral("https://example.invalid/p.png")))), std::invalid_argument);
    // The loader still points at a local object of this test, so it has to let go before that
    // object is destroyed.
    SurfaceLoader::Uninitialize();
    EXPECT_FALSE(SurfaceLoader::IsInitialized());
}

// Pictures by URL: hidden until they open, then revealed; null and "" clear (the slide keeps its
// picture for ""); the last of two quick changes wins; a picture that fails stays transparent.
TEST_F(BlocksTest, ImageRevealFamily)
{
    QTemporaryDir dir;
    // Writes a picture 280 high and returns its address as text, the form in which the attached
    // properties take it.
    const auto picture = [&](const char *name, QColor color) {
        QImage image(40, 280, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path);
        return QUrl::fromLocalFile(path).toString();
    };
    const QString red = picture("red.png", Qt::red), blue = picture("blue.png", Qt::blue);
    auto host = Make("Item { width: 300; height: 300\n"
                     "  Image { objectName: 'fade'; width: 40; height: 40 }\n"
                     "  Image { objectName: 'low'; width: 40; height: 40 }\n"
                     "  Image { objectName: 'dim' }\n"
                     "  Item { objectName: 'slideParent'; Image { objectName: 'slide' } }\n"
                     "  Item { objectName: 'notImage' } }");
    ASSERT_TRUE(host);
    QQuickItem *fade = Part(host.get(), "fade"), *low = Part(host.get(), "low"), *dim = Part(host.get(), "dim");
    QQuickItem *slide = Part(host.get(), "slide"), *slideParent = Part(host.get(), "slideParent");
    const auto source = [](QQuickItem *image) { return image->property("source").toUrl().toString(); };

    AutoFadeImage::SetUrl(fade, red);
    // Follows the first call with no event in between, so the red picture cannot have finished and
    // its late arrival must not replace the blue one.
    AutoFadeImage::SetUrl(fade, blue);
    AutoFadeImageLowQuality::SetUrl(low, red);
    AutoFadeImageLowOpacity::SetUrl(dim, red);
    AutoSlideImage::SetUrl(slide, red);
    // A plain item has no source to set. The call has to pass without harm.
    AutoFadeImage::SetUrl(Part(host.get(), "notImage"), red);
    // The end values differ by kind: the low-opacity one stops at .4, and the sliding one moves
    // and fades its parent, not the image.
    ASSERT_TRUE(Settle([&] { return fade->opacity() == 1 && low->opacity() == 1 && dim->opacity() == .4 && slideParent->opacity() == 1 && Offset(slideParent).y() == 0; }));
    EXPECT_EQ(source(fade), blue);
    // The file is 280 high and is asked for at 140, so this kind decodes fewer pixels than the
    // file holds.
    EXPECT_EQ(low->property("sourceSize").toSize().height(), 140);
    EXPECT_TRUE(fade->property("asynchronous").toBool());
    EXPECT_EQ(source(slide), red);

    // The same empty text means two things: the fading image is cleared, the sliding one keeps its
    // picture. For the sliding one just null clears.
    AutoFadeImage::SetUrl(fade, QString());
    AutoSlideImage::SetUrl(slide, QString());
    AutoFadeImageLowQuality::SetUrl(low, QVariant::fromValue(nullptr));
    ASSERT_TRUE(Settle([&] { return source(fade).isEmpty() && source(low).isEmpty(); }));
    // Checked after the other two have been cleared, so the events have run and a clearing of this
    // one would have shown.
    EXPECT_EQ(source(slide), red);
    AutoSlideImage::SetUrl(slide, QVariant::fromValue(nullptr));
    ASSERT_TRUE(Settle([&] { return source(slide).isEmpty(); }));

    AutoFadeImage::SetUrl(fade, QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))).toString());
    {
        // The engine warns about the file it cannot open. This object expects that warning for as
        // long as it lives, hence the inner block.
        testsupport::QmlWarningsExpected missing(QRegularExpression(QStringLiteral("missing.png")));
        QSignalSpy revealed(platform::AttachedOf<AutoFadeImage>(fade), SIGNAL(Revealed()));
        // The absence of a signal can be shown only by waiting a fixed time, here 300 ms.
        EXPECT_FALSE(revealed.wait(300));
    }
    // A failed picture must not be revealed, or the item would be shown with nothing in it.
    EXPECT_EQ(fade->opacity(), 0);
}

// A reply naming a FIFO as a picture held the engine's one picture reader, and so every picture
// after it, for good. Only web addresses and plain local files reach an image.
TEST_F(BlocksTest, PicturesComeOnlyFromTheWebOrPlainFiles)
{
    QTemporaryDir dir;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString plain = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(image.save(plain));
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    // The name ends in .png, so a check of the extension could not tell it from a picture; the
    // kind of the file has to be looked at.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The first three are local but are not plain files: a pipe, a directory and a device. The
    // others have a scheme that is not accepted, and the last is https without a host.
    const QString hostile[] = {QUrl::fromLocalFile(fifo).toString(), QUrl::fromLocalFile(dir.path()).toString(),
                               QStringLiteral("file:///dev/zero"), QStringLiteral("ftp://127.0.0.1/p.png"),
                               QStringLiteral("data:image/png;base64,iVBORw0KGgo="), QStringLiteral("image://x/p.png"),
                               QStringLiteral("javascript:alert(1)"), QStringLiteral("https:///p.png")};

    auto &c = converters::Converters::Instance();
    // Refusal is an empty address and not an error, so an image bound to it simply shows nothing.
    for (const QString &url : hostile)
        EXPECT_TRUE(c.PictureSourceConverter(url).isEmpty()) << url.toStdString();
    // Accepted addresses come back unchanged, plain http and a port included.
    for (const QString &url : {QStringLiteral("https://i.example/p.png"), QStringLiteral("http://127.0.0.1:9/p.png"), QUrl::fromLocalFile(plain).toString()})
        EXPECT_EQ(c.PictureSourceConverter(url), QUrl(url)) << url.toStdString();
    EXPECT_TRUE(c.PictureSourceConverter(QVariant()).isEmpty());

    auto host = Make("Item { Image { objectName: 'first' } Image { objectName: 'second' } Image { objectName: 'others' } }");
    ASSERT_TRUE(host);
    QQuickItem *first = Part(host.get(), "first"), *second = Part(host.get(), "second"), *others = Part(host.get(), "others");
    // The pipe goes first on purpose. If it reached the reader, the later pictures would have to
    // queue behind it.
    AutoFadeImage::SetUrl(first, hostile[0]);
    // A reader let at the FIFO opens it soon: this end, held open, then keeps it waiting for bytes.
    int writer = -1;
    // Opening a pipe for writing without blocking fails as long as nobody has it open for reading.
    // Success would thus prove that a reader is there; the expected outcome is that this runs out
    // after a second with writer at -1.
    testsupport::WaitUntil([&] { return (writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
                           std::chrono::seconds(1));
    for (const QString &url : hostile)
        AutoFadeImage::SetUrl(others, url);
    AutoFadeImage::SetUrl(second, QUrl::fromLocalFile(plain).toString());
    // Status 1 is Image.Ready. The result is kept and checked later, so that the pipe is closed
    // first whatever happened.
    const bool opened = Settle([&] { return second->property("status").toInt() == 1; });
    // Closing the end gives a waiting reader its end of file, so it can finish and the engine can
    // shut down even when the expectations below fail.
    if (writer >= 0)
        ::close(writer);
    EXPECT_EQ(writer, -1) << "the FIFO was opened";
    EXPECT_TRUE(opened);
    // The address was dropped before it became the image's source, so there is nothing that could
    // be loaded later.
    EXPECT_TRUE(first->property("source").toUrl().isEmpty());
    EXPECT_TRUE(others->property("source").toUrl().isEmpty());
}

// Every converter on its values, with a fixed clock and an English locale.
TEST_F(BlocksTest, ConverterTable)
{
    auto &c = converters::Converters::Instance();
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // The time is captured by copy, so the clock stays valid however long the converters keep it.
    c.SetClock([now] { return now; });
    c.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    c.SetMainColor(QColor(QStringLiteral("#336699")));
    const qint64 t = now.toSecsSinceEpoch();
    // Gives a time as a double, the way numbers arrive from markup. A negative argument gives a
    // time in the future.
    const auto ago = [t](qint64 seconds) { return QVariant(double(t - seconds)); };
    const qint64 day = 86400;
    auto about = std::make_unique<SideBar::Data>();
    about->setDisplay_name(QStringLiteral("pics"));
    auto all = std::make_unique<SideBar::Data>();
    all->setDisplay_name(QStringLiteral("all"));
    // An invalid variant stands for a missing value as input, and for no result as output.
    const QVariant none;
    // Ten units go to each level, so depth 3 gives a left margin of 30. The cap gives 300, and
    // depth 300 gives the same 300 instead of 3000.
    const auto margin = [](qreal left, qreal top) { return QVariant::fromValue(converters::Thickness{left, top, 0, 0}); };

    // The results are computed while the table is filled, so clock, locale and colour must be set
    // above it. Times are cut down, not rounded: 150 s is 2 minutes. Ages divide by 365 and show a
    // decimal unless the days divide evenly: 730 gives "2", 400 gives 1.096 and so "1.1", 5474
    // gives 14.997 and so "15.0", where 5475 gives "15".
    const struct { const char *name; QVariant actual, expected; } cases[] = {
        {"time 59 s", c.UnixTimeConverter(ago(59)), QStringLiteral("just now")},
        {"time 61 s", c.UnixTimeConverter(ago(61)), QStringLiteral("1 minute ago")},
        {"time 2 min", c.UnixTimeConverter(ago(150)), QStringLiteral("2 minutes ago")},
        {"time 1 h", c.UnixTimeConverter(ago(3600)), QStringLiteral("1 hour ago")},
        {"time 2 h 59", c.UnixTimeConverter(ago(2 * 3600 + 59 * 60)), QStringLiteral("2 hours ago")},
        {"time 1 d 23 h", c.UnixTimeConverter(ago(day + 23 * 3600)), QStringLiteral("1 day ago")},
        {"time 3 d", c.UnixTimeConverter(ago(3 * day)), QStringLiteral("3 days ago")},
        {"time future", c.UnixTimeConverter(ago(-500)), QStringLiteral("just now")},
        {"time zero", c.UnixTimeConverter(0), QStringLiteral("just now")},
        {"time text", c.UnixTimeConverter(QStringLiteral("soon")), QStringLiteral("...")},
        // A reply's time past what a count of days holds read as no time, never as an overflowed count.
        {"time far past", c.UnixTimeConverter(-1e300), QStringLiteral("...")},
        {"time far future", c.UnixTimeConverter(QStringLiteral("1e300")), QStringLiteral("...")},
        {"age far past", c.UnixTimeConverterYears(-1e19), QStringLiteral("...")},
        {"age 0 d", c.UnixTimeConverterYears(ago(10)), QStringLiteral("1 day old")},
        {"age 1 d", c.UnixTimeConverterYears(ago(day)), QStringLiteral("1 day old")},
        {"age 2 d", c.UnixTimeConverterYears(ago(2 * day)), QStringLiteral("2 days old")},
        {"age 364 d", c.UnixTimeConverterYears(ago(364 * day)), QStringLiteral("364 days old")},
        {"age 365 d", c.UnixTimeConverterYears(ago(365 * day)), QStringLiteral("1 year old")},
        {"age 366 d", c.UnixTimeConverterYears(ago(366 * day)), QStringLiteral("1.0 years old")},
        {"age 400 d", c.UnixTimeConverterYears(ago(400 * day)), QStringLiteral("1.1 years old")},
        {"age 730 d", c.UnixTimeConverterYears(ago(730 * day)), QStringLiteral("2 years old")},
        {"age 5474 d", c.UnixTimeConverterYears(ago(5474 * day)), QStringLiteral("15.0 years old")},
        {"age 5475 d", c.UnixTimeConverterYears(ago(5475 * day)), QStringLiteral("15 years old")},
        {"age future", c.UnixTimeConverterYears(ago(-3 * day)), QStringLiteral("1 day old")},
        {"age text", c.UnixTimeConverterYears(none), QStringLiteral("...")},
        {"commas", c.AddCommasToNumbersConverter(1234567), QStringLiteral("1,234,567")},
        {"commas 0", c.AddCommasToNumbersConverter(0), QStringLiteral("0")},
        {"commas 64-bit", c.AddCommasToNumbersConverter(qint64(5000000000)), none},
        {"commas text", c.AddCommasToNumbersConverter(QStringLiteral("12")), none},
        {"commas fraction", c.AddCommasToNumbersConverter(12.5), none},
        {"commas markup number", c.AddCommasToNumbersConverter(1500.0), QStringLiteral("1,500")},
        {"uri empty", c.StringToUriConverter(QString()), converters::Converters::kDefaultSubLogo},
        {"uri none", c.StringToUriConverter(none), converters::Converters::kDefaultSubLogo},
        {"uri relative", c.StringToUriConverter(QStringLiteral("icon.png")), none},
        {"uri https", c.StringToUriConverter(QStringLiteral("https://b.example/i.png")), QUrl(QStringLiteral("https://b.example/i.png"))},
        {"uri file", c.StringToUriConverter(QStringLiteral("file:///etc/passwd")), converters::Converters::kDefaultSubLogo},
        {"margin 3", QVariant::fromValue(c.MarginConverterForComments(3)), margin(30, 0)},
        {"margin at the cap", QVariant::fromValue(c.MarginConverterForComments(converters::Converters::MaxIndentedCommentDepth)), margin(300, 0)},
        {"margin past the cap", QVariant::fromValue(c.MarginConverterForComments(300)), margin(300, 0)},
        {"margin text", QVariant::fromValue(c.MarginConverterForComments(QStringLiteral("3"))), margin(0, 0)},
        {"top margin 0", QVariant::fromValue(c.TopMarginConverterForComments(0)), margin(0, 4)},
        {"top margin 2", QVariant::fromValue(c.TopMarginConverterForComments(2)), margin(0, 0)},
        {"html none", c.HtmlDecoderConverter(none), QString()},
        {"html number", c.HtmlDecoderConverter(5), QStringLiteral("5")},
        {"html text", c.HtmlDecoderConverter(QStringLiteral("a &amp; b &#62;")), QStringLiteral("a & b >")},
        {"decode none", c.TextDecodeConverter(none), none},
        {"decode number", c.TextDecodeConverter(5), none},
        {"decode text", c.TextDecodeConverter(QStringLiteral("&lt;3")), QStringLiteral("<3")},
        {"top menu none", c.TopMenuButtonVisibilityConverter(none), true},
        {"top menu Bottom", c.TopMenuButtonVisibilityConverter(QStringLiteral("Bottom")), false},
        {"bottom menu none", c.BottomMenuButtonVisibilityConverter(none), false},
        {"bottom menu Bottom", c.BottomMenuButtonVisibilityConverter(QStringLiteral("Bottom")), true},
        {"bottom menu bottom", c.BottomMenuButtonVisibilityConverter(QStringLiteral("bottom")), false},
        {"visible true", c.BooleanToVisibilityConverter(true), true},
        {"visible false", c.BooleanToVisibilityConverter(false), false},
        {"visible none", c.BooleanToVisibilityConverter(none), false},
        {"visible text", c.BooleanToVisibilityConverter(QStringLiteral("x")), true},
        {"inverter true", c.BooleanToVisibilityInverter(true), false},
        {"inverter none", c.BooleanToVisibilityInverter(none), true},
        {"inverter text", c.BooleanToVisibilityInverter(QStringLiteral("x")), true},
        {"op back true", c.OPBackgroundConverter(true), QColor(QStringLiteral("#336699"))},
        {"op back false", c.OPBackgroundConverter(false), QColor(Qt::transparent)},
        {"op back text", c.OPBackgroundConverter(QStringLiteral("x")), QColor(Qt::red)},
        {"op fore true", c.OPForegroundConverter(true), QColor(Qt::white)},
        {"op fore false", c.OPForegroundConverter(false), QColor(QStringLiteral("#336699"))},
        {"fullscreen gif", c.FullscreenButtonVisibilityConverter(QStringLiteral("gif")), true},
        {"fullscreen video", c.FullscreenButtonVisibilityConverter(QStringLiteral("video")), true},
        {"fullscreen self", c.FullscreenButtonVisibilityConverter(QStringLiteral("self")), false},
        {"fullscreen album", c.FullscreenButtonVisibilityConverter(QStringLiteral("album")), false},
        {"fullscreen GIF", c.FullscreenButtonVisibilityConverter(QStringLiteral("GIF")), true},
        {"fullscreen number", c.FullscreenButtonVisibilityConverter(3), true},
        {"header opacity true", c.HeaderOpacityConverter(true), 0.5},
        {"header opacity false", c.HeaderOpacityConverter(false), 1.0},
        {"header opacity text", c.HeaderOpacityConverter(QStringLiteral("x")), 0.0},
        {"comments true", c.ShowHideCommentsConverter(true), QStringLiteral("collapse")},
        {"comments number", c.ShowHideCommentsConverter(1), QStringLiteral("show")},
        {"subscribe pics", c.SubscribeButtonEnabledConverter(QVariant::fromValue<QObject *>(about.get())), true},
        {"subscribe all", c.SubscribeButtonEnabledConverter(QVariant::fromValue<QObject *>(all.get())), false},
        {"subscribe none", c.SubscribeButtonEnabledConverter(none), false},
    };
    for (const auto &row : cases) {
        // Puts the row's name in the failure message. The loop goes on after a failure, so one run
        // lists all rows that are wrong.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.actual, row.expected) << row.actual.toString().toStdString();
    }

    // The locale changes the decimal mark and the grouping, but the words stay English.
    c.SetLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(c.UnixTimeConverterYears(ago(400 * day)), QStringLiteral("1,1 years old"));
    EXPECT_EQ(c.AddCommasToNumbersConverter(1234567), QStringLiteral("1.234.567"));

    // Markup reaches them by name; converting back is a script error.
    auto bound = Make<QObject>("QtObject {\n"
                               "  property string age: Converters.UnixTimeConverter(0)\n"
                               "  property real left: Converters.MarginConverterForComments(2).left\n"
                               "  property string back: { try { Converters.ConvertBack('UnixTimeConverter', 1); return '' } catch (e) { return e.message } } }");
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->property("age").toString(), QStringLiteral("just now"));
    // Two levels of ten. Reading .left in markup also shows that the margin's fields can be
    // reached from script.
    EXPECT_EQ(bound->property("left").toReal(), 20);
    // The message carries the name that was passed in, so the caller can see which converter was
    // asked to go backwards.
    EXPECT_EQ(bound->property("back").toString(), QStringLiteral("UnixTimeConverter.ConvertBack is not implemented"));
}

#include "ShellBlocksTest.moc"
