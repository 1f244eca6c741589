// The flip views' visit of a post: read flag and the viewed-post history.
#include "ViewModelFixture.h"

namespace {

// Fills only the article, which identifies the post in the history, and the comment count, which
// is copied into its entry.
std::shared_ptr<SubRedditPost> Post(const QString &article, int comments)
{
    auto post = std::make_shared<SubRedditPost>();
    post->setArticle(article);
    post->setNum_comments(comments);
    return post;
}

// Names carry their position: History(3) holds old0, old1 and old2, oldest first. The first and
// last names therefore show whether an entry was dropped or moved. The fixed stamp "1000" makes a
// rewritten one stand out.
StoredListXml::ViewedPostList History(int size)
{
    StoredListXml::ViewedPostList list;
    for (int i = 0; i < size; ++i)
        list.append(ViewedPostModel{QStringLiteral("old%1").arg(i), i, QStringLiteral("1000")});
    return list;
}

class ViewedTest : public ViewModelTest
{
protected:
    // The selection must come first, since MarkSelectedPostViewed takes no post and works on the
    // selected one.
    void Visit(RecordingViewModel &m, std::shared_ptr<SubRedditPost> post)
    {
        m.SetSelectedPost(std::move(post));
        m.MarkSelectedPostViewed();
    }
};
} // namespace

TEST_F(ViewedTest, HistoryTakesNewPostsAndUpdatesRevisits)
{
    // The history holds at most 200 entries. A new post at 200 pushes out old0, so old1 becomes
    // the first; a revisit updates its entry in place, without moving it to the end.
    const struct {
        const char *name;
        int start;       // entries before the visit
        const char *article;
        int size;        // entries after
        const char *first;
        const char *last;
    } cases[] = {
        {"new, room left", 3, "fresh", 4, "old0", "fresh"},
        {"revisit, room left", 3, "old1", 3, "old0", "old2"},
        {"new, full: the oldest goes", 200, "fresh", 200, "old1", "fresh"},
        {"revisit, full: nothing goes", 200, "old5", 200, "old0", "old199"},
    };
    auto &m = Make();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m.SetViewedPostList(std::make_shared<StoredListXml::ViewedPostList>(History(c.start)));
        auto post = Post(QString::fromLatin1(c.article), 77);
        // Taken before the visit, so the new entry's stamp in whole seconds can be equal or later
        // but never smaller.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        Visit(m, post);
        EXPECT_TRUE(post->IsRead());
        const auto &list = *m.ViewedPostList();
        ASSERT_EQ(list.size(), c.size);
        EXPECT_EQ(list.first()->Article, QString::fromLatin1(c.first));
        EXPECT_EQ(list.last()->Article, QString::fromLatin1(c.last));
        int hits = 0;
        for (const auto &e : list)
            if (e->Article == post->article()) {
                ++hits;
                EXPECT_EQ(e->CommentCount, 77);
                // Only the seeded names begin with 'o', so this tells a revisit from the new post
                // "fresh".
                if (c.article[0] == 'o') {
                    EXPECT_EQ(e->ViewedTimestamp, QStringLiteral("1000")); // the first visit's stamp stays
                } else {
                    bool ok = false;
                    EXPECT_GE(e->ViewedTimestamp.toLongLong(&ok), before);
                    EXPECT_TRUE(ok) << e->ViewedTimestamp.toStdString();
                }
            }
        // A revisit that appended a second entry would give 2 here.
        EXPECT_EQ(hits, 1);
    }
}

TEST_F(ViewedTest, NoPostOrNoHistoryIsHarmless)
{
    auto &m = Make();
    m.SetSelectedPost(nullptr);
    m.SetViewedPostList(nullptr);
    // With neither a post nor a history, the call must not create a list.
    m.MarkSelectedPostViewed();
    EXPECT_FALSE(m.ViewedPostList());
    // The first visit of a real post creates the missing history; the second finds the same
    // article, so the size stays 1 and the count goes from 2 to 5.
    Visit(m, Post(QStringLiteral("a1"), 2));
    Visit(m, Post(QStringLiteral("a1"), 5)); // a revisit later, with more comments
    ASSERT_EQ(m.ViewedPostList()->size(), 1);
    EXPECT_EQ(m.ViewedPostList()->first()->CommentCount, 5);
}
