// The post pane after each change of the list: the highlighted row, the flip view and the selected
// post are one post, and the pane shows it whole (its title, and its text or its picture).
#include "JourneyFixture.h"

#include <QTest>

using testsupport::WaitUntil;

namespace {
QQuickItem *Descendant(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item)
            continue;
        if (item->objectName() == name)
            return item;
        queue << item->childItems();
    }
    return nullptr;
}

QString Article(QObject *post)
{
    return post ? post->property("article").toString() : QString();
}
} // namespace

class PaneJourney : public JourneyTest
{
public:
    using JourneyTest::OpenFromMenu;
    using JourneyTest::OpenFromSearch;
    using JourneyTest::ClickCommand;
    using JourneyTest::SignOut;

    // What the user sees of the selection: the list's highlighted row, the flip view's post.
    struct Seen
    {
        QString selected;
        int selectedAt = -1;
        int highlighted = -1;
        int flipAt = -1;
        QString flipShows;
        QString content; // what the pane's content area holds
        bool whole = false;
        std::string Describe() const
        {
            return QStringLiteral("selected %1 (row %2), highlighted row %3, flip view at %4 showing %5, content %6%7")
                .arg(selected)
                .arg(selectedAt)
                .arg(highlighted)
                .arg(flipAt)
                .arg(flipShows, content, whole ? QString() : QStringLiteral(" (not whole)"))
                .toStdString();
        }
    };

    Seen Look(QQuickItem *list, QQuickItem *flip) const
    {
        Seen seen;
        const auto selected = Vm()->SelectedPost();
        seen.selected = selected ? selected->article() : QStringLiteral("none");
        seen.selectedAt = selected ? int(Vm()->PostList()->Items().indexOf(selected)) : -1;
        seen.highlighted = list ? list->property("currentIndex").toInt() : -2;
        if (!flip)
            return seen;
        seen.flipAt = flip->property("currentIndex").toInt();
        auto *item = flip->property("currentItem").value<QQuickItem *>();
        if (!item)
            return seen;
        auto *post = item->property("modelData").value<QObject *>();
        seen.flipShows = Article(post);
        QQuickItem *title = Descendant(item, QStringLiteral("tbTitle"));
        const bool titled = post && title && !title->property("text").toString().isEmpty()
            && title->property("text").toString() == post->property("title").toString();
        QQuickItem *control = Descendant(item, QStringLiteral("flipViewContentControl"));
        auto *content = control ? control->property("contentItem").value<QQuickItem *>() : nullptr;
        seen.content = content ? content->objectName() : QStringLiteral("nothing");
        const QString type = post ? post->property("postType").toString() : QString();
        bool body = false;
        if (content && type == QLatin1String("self")) {
            QQuickItem *text = Descendant(content, QStringLiteral("rootGrid"));
            body = seen.content == QLatin1String("SelfPostContentPanel") && text && text->property("contentHeight").toReal() > 30;
        } else if (content && type == QLatin1String("image")) {
            QQuickItem *img = Descendant(content, QStringLiteral("img"));
            // Image.Ready, drawn at a size.
            body = img && img->property("status").toInt() == 1 && img->property("paintedWidth").toReal() > 0;
            seen.content += img ? QStringLiteral(" status %1").arg(img->property("status").toInt()) : QStringLiteral(" no img");
        } else {
            body = content && seen.content != QLatin1String("LoadingContentPanel");
        }
        seen.whole = titled && body;
        return seen;
    }

    // The selected post is the one at `row` (when given), the list highlights it (wide: the list
    // shows beside the pane), the flip view stands on it, and the pane shows it whole.
    void ExpectPaneShows(int row, const std::string &when)
    {
        SCOPED_TRACE(when);
        const bool narrow = Vm()->CurrentUIMode() == QLatin1String("NarrowState");
        Seen seen;
        const bool agree = WaitUntil([&] {
            QQuickItem *flip = Shown(QStringLiteral("flipView"));
            seen = Look(narrow ? nullptr : Shown(QStringLiteral("lstPosts")), flip);
            return flip && seen.selectedAt >= 0 && (row < 0 || seen.selectedAt == row) && (narrow || seen.highlighted == seen.selectedAt)
                && seen.flipAt == seen.selectedAt && seen.flipShows == seen.selected && seen.whole;
        }, std::chrono::seconds(10));
        EXPECT_TRUE(agree) << seen.Describe();
        if (!agree)
            Grab(QStringLiteral("pane-%1").arg(QString::fromStdString(when)).replace(u' ', u'-').replace(u',', u'-'));
    }

    // A click on the row's card: beside the list it shows in the pane; narrow, the flip page opens.
    // The row's card, brought into the list's view.
    QQuickItem *Card(int row)
    {
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        if (!list)
            return nullptr;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4 /* ListView.Contain */));
        Settle();
        return Row(list, row);
    }

    void Pick(int row)
    {
        QQuickItem *card = Card(row);
        ASSERT_TRUE(card);
        // On the card's title band, clear of its buttons.
        ClickAt(card->mapToScene(QPointF(card->width() * 0.4, std::min(card->height() / 2, 40.0))));
        const auto wanted = Vm()->PostList()->At(row);
        ASSERT_TRUE(WaitUntil([&] { return Vm()->SelectedPost() == wanted; })) << "row " << row << " not picked";
        if (Vm()->CurrentUIMode() == QLatin1String("NarrowState"))
            ASSERT_TRUE(WaitUntil([&] { return ShownPage() == QLatin1String("FlipviewMainView"); })) << ShownPage().toStdString();
        Settle();
    }

    // Narrow: from the flip page back to the list, by the header's back button.
    void BackToList()
    {
        if (ShownPage() == QLatin1String("PostListView"))
            return;
        Click(WaitShown(QStringLiteral("btnBack")));
        ASSERT_TRUE(WaitUntil([&] { return ShownPage() == QLatin1String("PostListView"); })) << ShownPage().toStdString();
        Settle();
    }

    void SortBy(const QString &sort)
    {
        ASSERT_TRUE(ClickCommand(QStringLiteral("btnSortPosts")));
        QQuickItem *entry = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (QQuickItem *item : AllShown(QString()))
                if (item->inherits("QQuickMenuItem") && item->property("text").toString() == sort)
                    entry = item;
            return entry != nullptr;
        })) << "no sort " << sort.toStdString();
        Click(entry);
    }

    // From the card's own menu, opened by a right click (which picks the card's post).
    void Hide(int row)
    {
        QQuickItem *card = Card(row);
        ASSERT_TRUE(card);
        const qsizetype count = Vm()->PostList()->Count();
        Click(WaitShown(QStringLiteral("tbTitle"), card), Qt::RightButton);
        Click(WaitShown(QStringLiteral("HidePostButton")));
        ASSERT_TRUE(WaitUntil([&] { return Vm()->PostList()->Count() == count - 1; }));
    }

    // Through the service's own form in the sign-in panel, as a user allows the app.
    void SignIn()
    {
        OpenMenu();
        Click(WaitShown(QStringLiteral("btnAccount")));
        QQuickItem *login = WaitShown(QStringLiteral("btnLogin"));
        ASSERT_TRUE(login);
        Click(login);
        QQuickItem *web = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            web = Shown(QStringLiteral("webView"));
            return testsupport::SignInFormLoaded(web);
        }, std::chrono::seconds(30))) << "the service's sign-in form";
        // The page's own button, pressed inside the page.
        QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, QStringLiteral("document.getElementById('allow').click()")));
        ASSERT_TRUE(WaitUntil([&] { return Vm()->SignedIn() && !Vm()->TappedLink()->IsPanelOpen(); }, std::chrono::seconds(30)));
    }
};

// Each change of the list while another than its first post is picked: beside the list (1100 px)
// the pane then shows the post the list highlights, whole; narrow (400 px) the flip page shows the
// post a tap picks. A list read anew starts at its first post, whatever row was picked before.
TEST_F(PaneJourney, AfterEveryListChangeThePaneShowsTheHighlightedPostWhole)
{
    const struct
    {
        const char *name;
        std::function<void(PaneJourney &)> change;
        // Narrow, made on the flip page (its bar opens the side menu), which the new list replaces.
        bool fromPost;
        // The row the pane shows after it: a list read anew starts at its first post; the next
        // post takes the place of the picked one (row 2) when that is hidden.
        int shows = 0;
    } kChanges[] = {
        {"a subreddit from the menu", [](PaneJourney &t) { t.OpenFromMenu(QStringLiteral("linux")); }, true},
        {"home", [](PaneJourney &t) { t.OpenFromMenu(QStringLiteral("frontpage")); }, true},
        {"a subreddit from search", [](PaneJourney &t) { t.OpenFromSearch(QStringLiteral("cook"), QStringLiteral("cooking")); }, false},
        {"a sort", [](PaneJourney &t) { t.SortBy(QStringLiteral("new")); }, false},
        {"refresh", [](PaneJourney &t) { ASSERT_TRUE(t.ClickCommand(QStringLiteral("btnRefreshPostListBtm"))); }, false},
        {"the picked post hidden", [](PaneJourney &t) { t.Hide(2); }, false, 2},
        {"sign-out", [](PaneJourney &t) { t.SignOut(); }, false},
        {"sign-in", [](PaneJourney &t) { t.SignIn(); }, false},
    };
    for (const int width : {1100, 400}) {
        Open(width);
        const bool narrow = width < 1000;
        if (!narrow)
            ExpectPaneShows(0, "1100 px, the start");
        for (const auto &c : kChanges) {
            const std::string when = std::to_string(width) + " px, " + c.name;
            // Another post than the first, as a reader has.
            Pick(2);
            if (HasFatalFailure())
                return;
            ExpectPaneShows(2, when + ", before");
            if (!c.fromPost)
                BackToList();
            const auto rows = Vm()->PostList()->Items();
            c.change(*this);
            if (HasFatalFailure())
                return;
            // The rows changed, the list page on screen, no panel over it.
            ASSERT_TRUE(WaitUntil([&] {
                const auto list = Vm()->PostList();
                return !Vm()->IsSubLoading() && list->Count() > 2 && list->Items() != rows && ShownPage() == QLatin1String("PostListView")
                    && !Vm()->TappedLink()->IsPanelOpen();
            }, std::chrono::seconds(20))) << when;
            Settle();
            if (narrow) {
                // The flip page opens on the tapped post, not on the row picked in the list before.
                Pick(1);
                if (HasFatalFailure())
                    return;
                ExpectPaneShows(1, when + ", tapped");
                BackToList();
            } else {
                ExpectPaneShows(c.shows, when);
            }
        }
        Close();
    }
}


// The window made taller and shorter again, the pane's post stays shown from its top: its title
// inside the pane, not scrolled above it by a post that grew with the view.
TEST_F(PaneJourney, ThePanesPostStaysWholeAsTheWindowChangesSize)
{
    Open(1100);
    ExpectPaneShows(0, "1100 x 760");
    for (const QSize size : {QSize(1400, 900), QSize(1100, 760), QSize(1400, 900)}) {
        const std::string when = std::to_string(size.width()) + " x " + std::to_string(size.height());
        SCOPED_TRACE(when);
        page->window()->resize(size);
        Settle();
        ExpectPaneShows(0, when);
        QQuickItem *flip = Shown(QStringLiteral("flipView"));
        ASSERT_TRUE(flip);
        auto *item = flip->property("currentItem").value<QQuickItem *>();
        ASSERT_TRUE(item);
        QQuickItem *title = Descendant(item, QStringLiteral("tbTitle"));
        ASSERT_TRUE(title);
        qreal titleTop = 0;
        const qreal paneTop = flip->mapToScene(QPointF(0, 0)).y();
        EXPECT_TRUE(WaitUntil([&] {
            titleTop = title->mapToScene(QPointF(0, 0)).y();
            return titleTop >= paneTop - 0.5 && Shown(QStringLiteral("tbTitle"), item) == title;
        })) << "the title's top at " << titleTop << ", the pane's at " << paneTop;
        if (HasFailure())
            Grab(QStringLiteral("pane-size-%1x%2").arg(size.width()).arg(size.height()));
    }
}
