/*
 * Gives view tests a real window, a QML engine and a frame, joined to the recording view model.
 * SetUp makes the engine and the window, Start adds the model, frame and navigation, and Create or
 * a derived fixture puts items into the window. Input goes through the window as mouse events at
 * scene positions, and Settle then lets the results arrive. TearDown takes all this apart in an
 * order that keeps each object alive for as long as another still uses it.
 */
#include "ViewsFixture.h"

#include "Views/Placeholders/PlaceholderPages.h"
#include "platform/Delay.h"

#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins need a reference from code, or the engine cannot find their modules at run
// time.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Core_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ConvertersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)

void ViewsTest::SetUp()
{
    ViewModelTest::SetUp();
    RegisterPlaceholderPages();
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views"));
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    window = std::make_unique<QQuickWindow>();
    window->resize(480, 800);
    window->show();
    // Mouse events and polishing need a window that is really on show, so a test stops here if it
    // never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void ViewsTest::TearDown()
{
    // Waits until the number of requests stops growing, so that no work still under way reaches
    // views or a model already deleted.
    testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
    for (const auto &item : created)
        delete item.data();
    MainViewModel::Instance().SetCurrent(nullptr);
    // Navigation was built on the frame and the model, so it goes before both.
    navigation.reset();
    delete frame.data();
    // The scene graph lets go of its textures (the boxes' pictures) before the window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->releaseResources();
    QCoreApplication::processEvents();
    window.reset();
    // The engine goes after every item made from it; the pass below then clears the deletions
    // posted meanwhile.
    engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ViewModelTest::TearDown();
}

// Call this before building views that reach the model through MainViewModel::Instance(). The UI
// mode is set before the frame exists, so nothing is built under the wrong one.
RecordingViewModel &ViewsTest::Start(bool narrow)
{
    RecordingViewModel &model = Make();
    model.SetCurrentUIMode(narrow ? QStringLiteral("NarrowState") : QStringLiteral("WideState"));
    QQmlComponent component(engine.get());
    component.setData("import Brindlecap.Platform\nFrameBase {}", QUrl(QStringLiteral("qrc:/views-test-frame.qml")));
    frame = qobject_cast<platform::Frame *>(component.create());
    EXPECT_TRUE(frame) << component.errorString().toStdString();
    frame->setParentItem(window->contentItem());
    frame->setSize(window->size());
    navigation = std::make_unique<Navigation>(frame, &model);
    MainViewModel::Instance().SetCurrent(&model);
    return model;
}

QQuickItem *ViewsTest::Create(const QString &type, qreal width)
{
    // Through the module, as the app's markup reaches its views.
    QQmlComponent component(engine.get());
    component.setData(QStringLiteral("import Brindlecap.Views\n%1 {}").arg(type).toUtf8(), QUrl(QStringLiteral("qrc:/views-test-%1.qml").arg(type)));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    EXPECT_TRUE(item) << component.errorString().toStdString();
    if (!item)
        return nullptr;
    item->setParentItem(window->contentItem());
    item->setWidth(width);
    item->setHeight(item->implicitHeight());
    // No layout holds the item, so its height must be made to follow the content, which may grow
    // after loading. The item is also the context of the connection, which therefore ends with it.
    QObject::connect(item, &QQuickItem::implicitHeightChanged, item, [item] { item->setHeight(item->implicitHeight()); });
    created << item;
    Settle();
    return item;
}

std::shared_ptr<SubRedditPost> ViewsTest::Post(const QString &title, int score)
{
    auto post = std::make_shared<SubRedditPost>();
    post->setTitle(title);
    post->setAuthor(QStringLiteral("someone"));
    post->setDomain(QStringLiteral("self.pics"));
    post->setScore(score);
    post->setNum_comments(3);
    post->setCreated(QDateTime::currentSecsSinceEpoch() - 7200);
    post->setUpvoted(false);
    post->setDownvoted(false);
    post->setSaved(false);
    // The article is derived from the title: "On its own" becomes "onitsown". Posts with the same
    // title therefore share an article.
    post->setArticle(title.toLower().remove(' '));
    return post;
}

std::shared_ptr<modelComments::Data2> ViewsTest::CommentAt(int depth, const QString &body)
{
    auto comment = std::make_shared<modelComments::Data2>();
    comment->setCommentDepth(depth);
    comment->setBody(body);
    comment->setAuthor(QStringLiteral("writer"));
    // Every comment made here has the same id and name, so a test that must tell comments apart
    // has to set its own.
    comment->setId(QStringLiteral("c1"));
    comment->setName(QStringLiteral("t1_c1"));
    comment->setLink_id(QStringLiteral("t3_abc"));
    comment->setSubreddit(QStringLiteral("pics"));
    comment->setScore(5);
    comment->setShowChildren(true);
    comment->setUpvoted(false);
    comment->setDownvoted(false);
    comment->setCreated_utc(QDateTime::currentSecsSinceEpoch() - 120);
    return comment;
}

QString ViewsTest::Text(QObject *root, const QString &name)
{
    auto *item = Named<QObject>(root, name);
    // A missing item gives a text that names it, so a failed comparison shows what was not found.
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

QPointF ViewsTest::Centre(QQuickItem *item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void ViewsTest::Click(QQuickItem *item, Qt::MouseButton button)
{
    ASSERT_TRUE(item);
    // Layouts place items at their polish; the target's place must be the current one.
    QList<QQuickItem *> chain;
    for (QQuickItem *at = item; at; at = at->parentItem())
        chain.prepend(at);
    // Goes from the outermost parent inwards, since polishing a parent can still move its
    // children.
    for (QQuickItem *at : chain)
        at->ensurePolished();
    // The click is aimed at a point and not at the item, so whatever lies on top there receives
    // it.
    QTest::mouseClick(window.get(), button, {}, Centre(item).toPoint());
    Settle();
}

void ViewsTest::Drag(QPointF from, qreal dx, qreal dy, bool release)
{
    const QPoint start = from.toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    constexpr int steps = 10;
    // Ten even moves rather than one jump, so handlers see a drag in progress: a dx of 100 arrives
    // in steps of 10. With `release` false the button stays down, and the state in mid-drag can be
    // checked.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window.get(), (from + QPointF(dx * i / steps, dy * i / steps)).toPoint(), 5);
    if (release)
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, (from + QPointF(dx, dy)).toPoint(), 5);
    Settle();
}

void ViewsTest::Settle()
{
    // Handling one event can post others, hence the three rounds. processEvents() does not deliver
    // deferred deletions, so they are sent by hand. This does not wait for delays or for the
    // service; use WaitUntil for those.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
