// Records as the views meet them: read from QML, bound, collected, and in list models.
#include "core/models/RecordReaders.h"
#include "core/models/ViewRecords.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <gtest/gtest.h>

// A statically linked QML plugin is referred to by nothing else in the program, so the linker may
// drop it. The macro names the plugin class to keep it in, and without it the markup's imports
// could fail to resolve.
Q_IMPORT_QML_PLUGIN(Brindlecap_Core_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Tests_RecordsPlugin)

namespace {
using Comments = ObservableCollection<modelComments::Data2>;

// Runs f on a thread of its own (a pool future may run on the caller when it is waited for).
template <typename F>
auto OnOtherThread(F f)
{
    // Declared before the thread starts and filled by it through a reference, so the result type
    // of f must be default-constructible.
    decltype(f()) result;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = f(); }));
    thread->start();
    // The wait has to come before the return: the thread writes to result and uses f by reference,
    // and both end with this call.
    thread->wait();
    return result;
}

// The score also names the author, so Comment(5) is by "user_5" and records can be told apart.
std::shared_ptr<modelComments::Data2> Comment(int score)
{
    auto comment = std::make_shared<modelComments::Data2>();
    comment->setScore(score);
    comment->setAuthor(QStringLiteral("user_%1").arg(score));
    return comment;
}

// The test markup, with its inputs.
struct Bindings
{
    // Members are destroyed in reverse order, so the order here matters: root goes first, while
    // the records its bindings read still exist, and the engine goes last.
    QQmlEngine engine;
    SubRedditPost post;
    modelComments::Data2 comment;
    SubRedditInfo subreddit;
    SideBar::Data about;
    std::shared_ptr<Comments> comments = std::make_shared<Comments>();
    std::unique_ptr<QObject> root;

    Bindings()
    {
        // These records are members of this struct and must never be deleted by the JavaScript
        // collector. Setting the ownership explicitly also keeps the engine from claiming them
        // later, when an invokable method returns one.
        for (QObject *record : std::initializer_list<QObject *>{&post, &comment, &subreddit, &about})
            QQmlEngine::setObjectOwnership(record, QQmlEngine::CppOwnership);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brindlecap/Tests/Records/RecordBindings.qml")));
        // gtest's ASSERT macros cannot be used in a constructor, so a failure is recorded and root
        // stays null. Each test that makes a Bindings checks root before going on.
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        // Initial properties are set before the bindings are first evaluated, so these do not run
        // against null records. The collection goes in as its base class pointer, the type that
        // markup knows.
        root.reset(component.createWithInitialProperties({
            {QStringLiteral("post"), QVariant::fromValue(&post)},
            {QStringLiteral("comment"), QVariant::fromValue(&comment)},
            {QStringLiteral("subreddit"), QVariant::fromValue(&subreddit)},
            {QStringLiteral("about"), QVariant::fromValue(&about)},
            {QStringLiteral("comments"), QVariant::fromValue(static_cast<ObservableCollectionBase *>(comments.get()))},
        }));
        EXPECT_TRUE(root) << component.errorString().toStdString();
    }
};
} // namespace

TEST(RecordsQml, RecordsReadFromQmlOutliveGarbageCollection)
{
    Bindings qml;
    ASSERT_TRUE(qml.root);
    QAbstractItemModelTester tester(qml.comments.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Records as the readers give them: built on the pool, then listed on this thread.
    const auto listing = OnOtherThread([] {
        return RecordReaders::ReadCommentListing(
            R"({"kind":"Listing","data":{"children":[{"kind":"t1","data":{"score":3}},{"kind":"t1","data":{"score":4}}]}})");
    });
    ASSERT_TRUE(listing);
    QList<std::shared_ptr<modelComments::Data2>> records;
    for (const auto &child : *listing->data->children)
        records.append(child.data);
    for (int score : {5, 6, 7})
        records.append(Comment(score));
    qml.comments->AddRange(records);
    // A QPointer turns null when its object is destroyed. The shared pointers in records would not
    // notice a deletion by the engine and would still look valid.
    QList<QPointer<QObject>> alive;
    for (const auto &record : records)
        alive.append(record.get());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int sum = 0;
        ASSERT_TRUE(QMetaObject::invokeMethod(qml.root.get(), "sumOfScores", Q_RETURN_ARG(int, sum)));
        EXPECT_EQ(sum, 3 + 4 + 5 + 6 + 7);
        // Nothing in JavaScript holds a record now; the collector must leave them to C++.
        qml.engine.collectGarbage();
        // The collector disposes of objects with deleteLater, which takes effect only when the
        // deferred delete event is delivered. Sending those events here, for all receivers, makes
        // a wrongly collected record vanish before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &pointer : alive)
            ASSERT_TRUE(pointer);
        // Scores 3 and 4 come from the JSON and 5 to 7 from the loop above, so record i has score
        // 3 + i.
        for (int i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i]->score(), 3 + i);
    }
    // Records reached through properties and through get() are the same kind of object for QML.
    EXPECT_EQ(qml.comments->get(0).value<QObject *>(), records[0].get());
}

TEST(RecordsQml, BindingsToChangeableFieldsUpdate)
{
    Bindings qml;
    ASSERT_TRUE(qml.root);
    auto picture = std::make_shared<ImgurAlbumImageModel>();
    picture->setUrl(QStringLiteral("https://i.example/a.jpg"));
    // The rows run in order on one shared Bindings and build on each other. postPreviousVote
    // expects -1 because the row before it set the downvote that this one takes back, and
    // commentMarkAs needs the row before it to have set the comment as new. Moving a row can break
    // another.
    const struct
    {
        const char *binding;
        std::function<void()> change;
        QVariant expected;
    } cases[] = {
        {"postScore", [&] { qml.post.setScore(41); }, 41},
        {"postSaved", [&] { qml.post.setSaved(true); }, true},
        {"postUpvoted", [&] { qml.post.setUpvoted(true); }, true},
        {"postDownvoted", [&] { qml.post.setDownvoted(true); }, true},
        {"postPreviousVote", [&] { qml.post.setDownvoted(false); }, -1},
        {"postCurrentVote", [&] { qml.post.setCurrentVote(-1); }, -1},
        {"postNumComments", [&] { qml.post.setNum_comments(12); }, 12},
        {"postNewCommentCount", [&] { qml.post.setNewCommentCount(QStringLiteral("3 new")); }, QStringLiteral("3 new")},
        {"postHasNewComments", [&] { qml.post.setHasNewComments(true); }, true},
        {"postIsRead", [&] { qml.post.setIsRead(true); }, true},
        {"postLinkFlair", [&] { qml.post.setLinkFlair(QStringLiteral("OC")); }, QStringLiteral("OC")},
        {"postLinkFlairPresent", [&] { qml.post.setIsLinkFlairPresent(true); }, true},
        {"postCommentSort", [&] { qml.post.setCommentSort(QStringLiteral("new")); }, QStringLiteral("new")},
        {"postSelfText", [&] { qml.post.setSelfPostText(QStringLiteral("edited")); }, QStringLiteral("edited")},
        {"postCommentCount", [&] { qml.post.setCommentList(std::make_shared<Comments>(QList{Comment(1)})); }, 1},
        {"postSelectedPicture", [&] { qml.post.setSelectedAlbumImage(picture); }, picture->Url()},
        {"commentScore", [&] { qml.comment.setScore(9); }, 9},
        {"commentLikes", [&] { qml.comment.setLikes(false); }, false},
        {"commentUpvoted", [&] { qml.comment.setUpvoted(true); }, true},
        {"commentDownvoted", [&] { qml.comment.setDownvoted(true); }, true},
        {"commentCurrentVote", [&] { qml.comment.setCurrentVote(1); }, 1},
        {"commentSaved", [&] { qml.comment.setSaved(true); }, true},
        {"commentUps", [&] { qml.comment.setUps(10); }, 10},
        {"commentDowns", [&] { qml.comment.setDowns(2); }, 2},
        {"commentNew", [&] { qml.comment.setNew(true); }, true},
        {"commentMarkAs", [&] { qml.comment.setNew(false); }, QStringLiteral("mark as unread")},
        {"commentBody", [&] { qml.comment.setBody(QStringLiteral("edited")); }, QStringLiteral("edited")},
        {"commentBodyHtml", [&] { qml.comment.setBody_html(QStringLiteral("<p>e</p>")); }, QStringLiteral("<p>e</p>")},
        {"commentFlair", [&] { qml.comment.setLink_flair_text(QJsonValue(QStringLiteral("Meta"))); }, QStringLiteral("Meta")},
        {"commentAuthorFlair", [&] { qml.comment.setAuthor_flair_text(QStringLiteral("mod")); }, QStringLiteral("mod")},
        {"commentShowChildren", [&] { qml.comment.setShowChildren(true); }, true},
        {"subredditName", [&] { qml.subreddit.setName(QStringLiteral("pics")); }, QStringLiteral("pics")},
        {"subredditDescription", [&] { qml.subreddit.setDescription(QStringLiteral("d")); }, QStringLiteral("d")},
        {"subredditIcon", [&] { qml.subreddit.setIconImage(QStringLiteral("i")); }, QStringLiteral("i")},
        {"subredditUrl", [&] { qml.subreddit.setUrl(QStringLiteral("/r/pics")); }, QStringLiteral("/r/pics")},
        {"subredditTop", [&] { qml.subreddit.setAlwaysTopOfList(true); }, true},
        {"subredditFavorite", [&] { qml.subreddit.setFavorite(true); }, true},
        {"aboutSubscriber", [&] { qml.about.setUser_is_subscriber(true); }, true},
        {"aboutSubscribers", [&] { qml.about.setSubscribers(1200); }, 1200},
        {"aboutActive", [&] { qml.about.setAccounts_active(33); }, 33},
        {"aboutName", [&] { qml.about.setDisplay_name(QStringLiteral("pics")); }, QStringLiteral("pics")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.binding);
        ASSERT_GE(qml.root->metaObject()->indexOfProperty(c.binding), 0);
        const QVariant before = qml.root->property(c.binding); // none for an unset flag
        c.change();
        const QVariant after = qml.root->property(c.binding);
        // The old value must differ, or a binding that never updated could pass by already holding
        // the expected value. A new row needs a change that really alters the property.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, c.expected);
    }
}

TEST(RecordsQml, RecordsAreTypedForMarkup)
{
    // Properties holding objects carry their types, and fields that never change after reading are
    // constant: a binding to them cannot go stale.
    const QMetaObject &post = SubRedditPost::staticMetaObject;
    EXPECT_STREQ(post.property(post.indexOfProperty("SelectedAlbumImage")).typeName(), "ImgurAlbumImageModel*");
    // Markup sees the base class because a class template cannot have a Qt meta-object of its own.
    EXPECT_STREQ(post.property(post.indexOfProperty("commentList")).typeName(), "ObservableCollectionBase*");
    for (const QMetaObject *meta : {&SubRedditPost::staticMetaObject, &modelComments::Data2::staticMetaObject,
                                    &SubRedditInfo::staticMetaObject, &SideBar::Data::staticMetaObject,
                                    &Messages::MessageThread::staticMetaObject, &ImgurAlbumImageModel::staticMetaObject,
                                    &TappedLink::staticMetaObject, &ProfileModel::staticMetaObject}) {
        // Starting at propertyOffset leaves out inherited properties such as objectName, which
        // these rules do not cover.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            SCOPED_TRACE(std::string(meta->className()) + "::" + property.name());
            EXPECT_TRUE(property.hasNotifySignal() || property.isConstant());
            EXPECT_FALSE(property.isConstant() && property.isWritable());
        }
    }
    // setAuthor still exists in C++, but no signal tells QML about it, so it belongs before the
    // record reaches a view, as in Comment().
    EXPECT_TRUE(modelComments::Data2::staticMetaObject.property(
        modelComments::Data2::staticMetaObject.indexOfProperty("author")).isConstant());
}

TEST(RecordsQml, RangesRaiseOneSignalEach)
{
    Comments list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy counted(&list, &ObservableCollectionBase::countChanged);

    list.AddRange({Comment(1), Comment(2), Comment(3)});
    list.InsertRange(1, {Comment(10), Comment(11)});
    list.AddRange({});
    list.Add(Comment(4));
    // The empty AddRange must raise nothing, which leaves three insertions out of four calls. In
    // the signal's arguments, 1 is the first row and 2 the last, inclusive: two items inserted at
    // 1 give rows 1 to 2.
    ASSERT_EQ(inserted.count(), 3);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 2);
    QList<int> scores;
    for (const auto &c : list)
        scores << c->score();
    EXPECT_EQ(scores, (QList<int>{1, 10, 11, 2, 3, 4}));

    // The arguments are a start and a count. From 1, 10, 11, 2, 3, 4 this takes out 10, 11 and 2;
    // the call with a count of 0 removes nothing and raises nothing; RemoveAt then drops 1,
    // leaving 3 and 4.
    list.RemoveRange(1, 3);
    list.RemoveRange(0, 0);
    list.RemoveAt(0);
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 3);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0)->score(), 3);
    // Three insertions and two removals; the two empty ranges do not count.
    EXPECT_EQ(counted.count(), 5);
    list.Clear();
    EXPECT_EQ(list.rowCount(), 0);
    // With no rows left, index(0) is an invalid index, and data must answer it with an empty
    // QVariant.
    EXPECT_EQ(list.data(list.index(0), Qt::UserRole), QVariant());
}

TEST(RecordsQml, ReadersHandRecordsToTheAppThread)
{
    // Read on the pool, the records are already the application thread's: changing them here raises
    // their notifications here, where the bindings are.
    const auto [about, profile, reader] = OnOtherThread([] {
        auto about = RecordReaders::ReadSideBar(R"({"kind":"t5","data":{"display_name":"pics","subscribers":5}})");
        auto profile = RecordReaders::ReadProfile(R"({"kind":"t2","data":{"name":"u"}})");
        return std::make_tuple(about, profile, QThread::currentThread());
    });
    // Shows that the reading did happen elsewhere, as the thread checks below would otherwise
    // prove nothing. The thread object is already gone, so reader may be compared but not
    // dereferenced.
    ASSERT_NE(reader, qApp->thread());
    ASSERT_TRUE(about && about->data && profile);
    // Qt lets an object be pushed to another thread only from the one it lives in, so the readers
    // must hand it over while still on the worker.
    EXPECT_EQ(about->data->thread(), qApp->thread());
    EXPECT_EQ(profile->thread(), qApp->thread());
    QSignalSpy spy(about->data.get(), &SideBar::Data::subscribersChanged);
    about->data->setSubscribers(6);
    EXPECT_EQ(spy.count(), 1);
    // A collection takes them as they come.
    ObservableCollection<SideBar::Data> list;
    list.Add(about->data);
    EXPECT_EQ(list.Count(), 1);
}

TEST(RecordsQmlDeathTest, ChangingARecordOffItsThreadAsserts)
{
    // The worker is already running when the death test starts, and a plain fork would copy only
    // the calling thread. The "threadsafe" style starts the test program anew for the child
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QThread worker;
    worker.start();
    auto info = std::make_unique<SubRedditInfo>();
    info->moveToThread(&worker); // as a record left on a pool thread would be
    // Death is expected only in debug builds. With NDEBUG defined the statement simply runs in
    // this process, so the code after it must cope with both outcomes.
    EXPECT_DEBUG_DEATH(info->setFavorite(true), "off its object's thread");
    // Destroying a QThread that is still running aborts the program, so the event loop is ended
    // and waited for. This also stops the thread before info, which lives in it, is deleted from
    // here.
    worker.quit();
    worker.wait();
}
