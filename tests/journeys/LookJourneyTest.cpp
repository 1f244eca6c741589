// The look in the whole app at the widths people use: command bars that hold their commands,
// secondary pages in a readable column, and labels that show whole in a narrow window.
#include "JourneyFixture.h"

#include "AttachedProperties/ImageReveal.h"
#include "Behaviors/FadeBehaviors.h"
#include "CustomControls/BackDrop.h"
#include "CustomControls/IconSet.h"
#include "core/settings/AppSettings.h"
#include "platform/ApplicationData.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlListReference>
#include <QQuickWindow>

using testsupport::WaitUntil;

namespace {
QRectF SceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Each command of a bar: whole inside the bar, apart from the others and its label whole, or
// listed in the bar's "More" menu; never both, and never neither while it applies.
void ExpectCommandsHeld(QQuickItem *bar)
{
    const QRectF barRect = SceneRect(bar).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QQmlListReference listed(bar, "overflowCommands");
    ASSERT_TRUE(listed.isValid());
    QList<QObject *> overflow;
    for (qsizetype i = 0; i < listed.count(); ++i)
        overflow << listed.at(i);
    QList<QRectF> placed;
    int inBar = 0;
    for (QQuickItem *button : bar->findChildren<QQuickItem *>()) {
        if (!button->property("glyph").isValid() || !button->property("shown").isValid())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        const bool inMenu = overflow.contains(button);
        EXPECT_FALSE(button->isVisible() && inMenu);
        EXPECT_EQ(button->property("shown").toBool(), button->isVisible() || inMenu || button->objectName() == QLatin1String("btnMoreCommands"));
        if (!button->isVisible())
            continue;
        ++inBar;
        const QRectF r = SceneRect(button);
        EXPECT_TRUE(barRect.contains(r)) << "button at " << r.x() << "+" << r.width() << ", bar at " << barRect.x() << "+" << barRect.width();
        for (const QRectF &other : placed)
            EXPECT_FALSE(other.intersects(r.adjusted(0.5, 0.5, -0.5, -0.5)));
        placed << r;
        EXPECT_GE(button->width() + 0.5, button->implicitWidth());
    }
    EXPECT_GT(inBar, 1);
}

// The items under the root that draw (visible, not faded out), in the item tree: a page or a
// list row is no QObject child of what shows it.
QList<QQuickItem *> Drawn(QQuickItem *root)
{
    QList<QQuickItem *> drawn;
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible() || item->opacity() == 0)
            continue;
        drawn << item;
        queue << item->childItems();
    }
    return drawn;
}

// Texts inside the item that show cut short: elided, or past their line count.
QStringList TruncatedTexts(QQuickItem *root, const QRectF &window)
{
    QStringList cut;
    for (QQuickItem *item : Drawn(root))
        if (item->property("truncated").toBool() && window.intersects(SceneRect(item)))
            cut << item->property("text").toString();
    return cut;
}

// Buttons that show words and nothing else, or a symbol standing in for a glyph: a button that
// draws no icon of the set.
QStringList BareButtons(QQuickItem *root, const QRectF &window)
{
    QStringList bare;
    for (QQuickItem *item : Drawn(root)) {
        if (!item->inherits("QQuickButton") || item->property("text").toString().isEmpty() || !window.intersects(SceneRect(item)))
            continue;
        // A pinned subreddit's button is its name, as a tab is.
        if (item->property("glyph").toString().isEmpty() && !item->objectName().startsWith(QLatin1String("pin_")))
            bare << item->objectName() + QLatin1String(" \"") + item->property("text").toString() + u'"';
    }
    return bare;
}

QVariant Evaluate(QObject *scope, const QString &expression)
{
    QQmlExpression e(qmlContext(scope), scope, expression);
    return e.evaluate();
}

// A command standing on its own: its glyph drawn from the icon set, its words its accessible
// name and tooltip, whole inside the window, and shown whole when it shows them.
void ExpectIconWithWords(QQuickItem *button, const QRectF &window)
{
    ASSERT_TRUE(button);
    SCOPED_TRACE(button->objectName().toStdString());
    const QString words = button->property("text").toString();
    EXPECT_FALSE(words.isEmpty());
    EXPECT_FALSE(button->property("glyph").toString().isEmpty());
    auto *content = button->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(content && !content->childItems().isEmpty());
    QQuickItem *glyph = content->childItems().first();
    EXPECT_FALSE(glyph->property("text").toString().isEmpty());
    EXPECT_EQ(glyph->property("font").value<QFont>().family(), customcontrols::IconSet::Instance().Family());
    EXPECT_EQ(Evaluate(button, QStringLiteral("Accessible.name")).toString(), words);
    EXPECT_EQ(Evaluate(button, QStringLiteral("ToolTip.text")).toString(), words);
    EXPECT_TRUE(window.contains(SceneRect(button))) << SceneRect(button).x() << "+" << button->width();
    EXPECT_GE(button->width() + 0.5, button->implicitWidth());
    if (button->property("showLabel").toBool()) {
        ASSERT_GE(content->childItems().size(), 2);
        QQuickItem *label = content->childItems().at(1);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->property("text").toString(), words);
        EXPECT_TRUE(SceneRect(button).adjusted(-0.5, -0.5, 0.5, 0.5).contains(SceneRect(label)));
    }
}
} // namespace

TEST_F(JourneyTest, AppBarsHoldTheirCommandsAtEachWidth)
{
    for (const int width : {400, 1100, 1400}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        Open(width);
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        for (QQuickItem *bar : AllShown(QStringLiteral("commandBar")))
            ExpectCommandsHeld(bar);
        // A post open: its bar, beside the list's in the wide layout, the two apart.
        Click(Row(list, 0));
        ASSERT_TRUE(WaitShown(QStringLiteral("btnComment")));
        Settle();
        const auto bars = AllShown(QStringLiteral("commandBar"));
        EXPECT_EQ(bars.size(), width >= 1000 ? 2 : 1);
        for (QQuickItem *bar : bars)
            ExpectCommandsHeld(bar);
        for (qsizetype i = 1; i < bars.size(); ++i)
            EXPECT_FALSE(SceneRect(bars[0]).adjusted(0.5, 0.5, -0.5, -0.5).intersects(SceneRect(bars[i])));
        // The post and its comments in the narrow window: every label whole.
        if (width < 1000) {
            QQuickItem *content = list->window()->contentItem();
            EXPECT_EQ(TruncatedTexts(content, QRectF(0, 0, content->width(), content->height())), QStringList());
        }
        // The comment editor's tools in the same window: each on the one line inside the editor,
        // apart, or (a formatting tool) in the More menu at the line's end; never both, never
        // neither; the picture button always on the line.
        ASSERT_TRUE(ClickCommand(QStringLiteral("btnComment")));
        QQuickItem *tools = WaitShown(QStringLiteral("editorTools"));
        ASSERT_TRUE(tools);
        const QRectF line = SceneRect(tools).adjusted(-0.5, -0.5, 0.5, 0.5);
        QStringList inMenu;
        if (QQuickItem *more = tools->findChild<QQuickItem *>(QStringLiteral("btnMoreTools")); more && more->isVisible()) {
            Click(more);
            auto *menu = more->findChild<QObject *>(QStringLiteral("moreToolsMenu"));
            ASSERT_TRUE(menu);
            ASSERT_TRUE(WaitUntil([&] { return menu->property("opened").toBool(); }));
            for (int i = 0; i < menu->property("count").toInt(); ++i) {
                QQuickItem *entry = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
                if (entry && entry->isVisible())
                    inMenu << entry->objectName().chopped(int(qstrlen("_overflow")));
            }
            Key(Qt::Key_Escape);
            ASSERT_TRUE(WaitUntil([&] { return !menu->property("visible").toBool(); }));
        }
        QList<QRectF> onLine;
        int formats = 0;
        for (QQuickItem *tool : tools->findChildren<QQuickItem *>()) {
            if (!tool->property("glyph").isValid() || !tool->property("order").isValid())
                continue;
            SCOPED_TRACE(tool->objectName().toStdString());
            const bool format = tool->property("order").toInt() >= 0;
            formats += format;
            EXPECT_FALSE(tool->isVisible() && inMenu.contains(tool->objectName()));
            if (format)
                EXPECT_TRUE(tool->isVisible() || inMenu.contains(tool->objectName())) << inMenu.join(u',').toStdString();
            else if (tool->objectName() == QLatin1String("btnUpload"))
                EXPECT_TRUE(tool->isVisible());
            if (!tool->isVisible())
                continue;
            const QRectF r = SceneRect(tool);
            EXPECT_TRUE(line.contains(r)) << "tool at " << r.x() << "+" << r.width() << ", line at " << line.x() << "+" << line.width();
            for (const QRectF &other : onLine)
                EXPECT_FALSE(other.intersects(r.adjusted(0.5, 0.5, -0.5, -0.5)));
            onLine << r;
        }
        EXPECT_EQ(formats, 8);
        Click(WaitShown(QStringLiteral("btnCancel")));
        ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));
        if (HasFailure())
            Grab(QStringLiteral("bars-%1").arg(width));
        Close();
    }
}

// Beside the post pane the list is wide enough for a card with a large picture to say what its
// count counts ("48 comments"); only a window too narrow for the pane leaves the word out.
TEST_F(JourneyTest, CardsWithAPictureSayCommentsInTheWideList)
{
    platform::ApplicationData::LocalSettings().Insert(QStringLiteral("ShowLargePostPreview"), true);
    for (const int width : {1000, 1100, 1400}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        Open(width);
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        // The cards' counts of the cards with a picture, each with whether its word shows; once
        // the cards have come in and laid out.
        const auto counts = [&] {
            QStringList seen;
            for (QQuickItem *frame : AllShown(QStringLiteral("previewFrame"), list)) {
                // The card: the nearest item around the picture that holds a count.
                QQuickItem *card = frame;
                while (card && card != list && !Shown(QStringLiteral("tbComments"), card))
                    card = card->parentItem();
                QQuickItem *comments = card && card != list ? Shown(QStringLiteral("tbComments"), card) : nullptr;
                if (comments)
                    seen << Shown(QStringLiteral("commentCountRun"), comments)->property("text").toString()
                            + (comments->childItems().at(1)->isVisible() ? QStringLiteral(" comments") : QString());
            }
            return seen;
        };
        const auto allSaid = [&] {
            const QStringList seen = counts();
            return seen.size() >= 2 && std::all_of(seen.begin(), seen.end(), [](const QString &c) { return c.endsWith(QLatin1String(" comments")); });
        };
        EXPECT_TRUE(WaitUntil(allSaid)) << counts().join(u',').toStdString();
        if (HasFailure())
            Grab(QStringLiteral("card-words-%1").arg(width));
        Close();
    }
}

TEST_F(JourneyTest, SecondaryPagesReadInACentredColumnAndShowWhole)
{
    const struct
    {
        const char *button;
        QString page;
    } kPages[] = {
        {"btnGoToSettings", QStringLiteral("SettingsView")},
        {"btnMessaging", QStringLiteral("MessagingView")},
        {"btnAccount", QStringLiteral("ProfileView")},
    };
    for (const int width : {400, 1400}) {
        Open(width);
        for (const auto &p : kPages) {
            SCOPED_TRACE(std::to_string(width) + " px, " + p.page.toStdString());
            OpenFromMenuButton(QString::fromLatin1(p.button), p.page);
            QQuickItem *column = nullptr;
            QQuickItem *back = WaitShown(QStringLiteral("btnBack"));
            ASSERT_TRUE(back);
            QQuickItem *content = back->window()->contentItem();
            const QRectF window(0, 0, content->window()->width(), content->window()->height());
            // The shown page's column: it starts inside the window (a long one goes on below).
            ASSERT_TRUE(WaitUntil([&] {
                for (QQuickItem *c : Drawn(content))
                    if (c->objectName() == QLatin1String("readableColumn") && c->width() > 0 && window.contains(SceneRect(c).topLeft()))
                        column = c;
                return column != nullptr;
            }));
            Settle();
            const QRectF r = SceneRect(column);
            const QRectF around = SceneRect(column->parentItem());
            if (around.width() > 760 + 48) {
                // A measure a reader's eye follows, with the room left even on both sides.
                EXPECT_LE(r.width(), 760.5);
                EXPECT_GE(r.width(), 600);
                EXPECT_NEAR(r.left() - around.left(), around.right() - r.right(), 1.0);
            } else {
                // The page's whole width (a list column beside a post pane is one).
                EXPECT_GE(r.width(), around.width() - 48.5);
            }
            // Nothing the page writes spills out of its column (a tab bar as wide as the window did).
            for (QQuickItem *item : Drawn(column))
                if (item->property("truncated").isValid() && !item->property("text").toString().isEmpty()) {
                    const QRectF t = SceneRect(item);
                    EXPECT_TRUE(t.left() >= r.left() - 0.5 && t.right() <= r.right() + 0.5)
                        << item->property("text").toString().toStdString() << " at " << t.left() << "+" << t.width();
                }
            EXPECT_GE(r.left(), -0.5);
            EXPECT_LE(r.right(), window.right() + 0.5) << r.left() << "+" << r.width() << " in " << window.width();
            if (width < 1000)
                EXPECT_EQ(TruncatedTexts(column, window), QStringList());
            if (HasFailure())
                Grab(QStringLiteral("column-%1-%2").arg(width).arg(p.page));
            Click(WaitShown(QStringLiteral("btnBack")));
            ASSERT_TRUE(WaitUntil([&] { return ShownPage() == QLatin1String("PostListView"); }));
            Settle();
        }
        Close();
    }
}

// The writing boxes of the editors (a new post, a comment, a new message), each reached as a user
// reaches it: a readable measure centred in a wide window, the whole width of a narrow one.
TEST_F(JourneyTest, EditorsWriteInACentredColumn)
{
    const struct
    {
        const char *editor;
        const char *box;
        std::function<void()> open;
        std::function<void()> close;
    } kEditors[] = {
        {"new post", "txtBody",
         [this] {
             Click(WaitShown(QStringLiteral("btnAddNewPost")));
             Click(WaitShown(QStringLiteral("btnSelfText")));
         },
         [this] { Click(WaitShown(QStringLiteral("btnCancel"))); }},
        {"comment", "txtBody",
         [this] {
             QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
             ASSERT_TRUE(list);
             Click(Row(list, 0));
             ASSERT_TRUE(ClickCommand(QStringLiteral("btnComment")));
         },
         [this] { Click(WaitShown(QStringLiteral("btnCancel"))); }},
        {"new message", "txtMessage",
         [this] {
             Click(WaitShown(QStringLiteral("btnSearch")));
             Choose(WaitShown(QStringLiteral("cbSearchType")), QStringLiteral("User"));
             Click(WaitShown(QStringLiteral("txtSearch")));
             Type(QStringLiteral("quietfern"));
             Key(Qt::Key_Return);
             Click(WaitShown(QStringLiteral("btnSendMessage")));
             ASSERT_TRUE(WaitUntil([&] { return ShownPage() == QLatin1String("NewMessageView"); }));
         },
         [this] { Click(WaitShown(QStringLiteral("btnBack"))); }},
    };
    for (const int width : {400, 1400})
        for (const auto &e : kEditors) {
            SCOPED_TRACE(std::to_string(width) + " px, " + e.editor);
            Open(width);
            e.open();
            if (HasFatalFailure())
                return;
            QQuickItem *box = WaitShown(QString::fromLatin1(e.box));
            ASSERT_TRUE(box);
            Settle();
            const QRectF r = SceneRect(box);
            const qreal w = box->window()->width();
            if (width > 760 + 48) {
                EXPECT_LE(r.width(), 760.5);
                EXPECT_GE(r.width(), 600);
                EXPECT_NEAR(r.left(), w - r.right(), 1.0);
            } else {
                // The margins of the page and its frame only.
                EXPECT_GE(r.width(), w - 48.5);
            }
            if (HasFailure())
                Grab(QStringLiteral("editor-%1-%2").arg(width).arg(QString::fromLatin1(e.editor).replace(u' ', u'-')));
            e.close();
            ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen() && ShownPage() != QLatin1String("NewMessageView"); }));
            Close();
        }
}

// In the app's own window: the list's entrance on the real post list, the header band's
// frosted backdrop over the page frame that scrolls under it, the slide-in reveal on the
// picture of a post opened from the list and on the same picture full screen, and the fade on
// an album's thumbnails.
TEST_F(JourneyTest, TheBuiltBehavioursAreAttachedInTheAppsWindow)
{
    Open(1100);
    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    bool entrance = false;
    for (QQuickItem *item : Drawn(list->window()->contentItem()))
        for (auto *behaviour : item->findChildren<behaviors::AnimatedListViewBehavior *>(Qt::FindDirectChildrenOnly))
            entrance = entrance || behaviour->AssociatedObject() == list;
    EXPECT_TRUE(entrance);

    QQuickItem *header = WaitShown(QStringLiteral("header"));
    ASSERT_TRUE(header);
    auto *backdrop = header->findChild<customcontrols::BackDrop *>(QStringLiteral("headerBackdrop"));
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(backdrop->Source());
    EXPECT_TRUE(backdrop->Source()->isAncestorOf(list));
    EXPECT_EQ(backdrop->size(), header->size());
    // The glass frosts the page only while the page may lie under it: at rest the list starts
    // below the band; sliding away and back, the band passes over the list's top.
    QQuickItem *space = nullptr;
    for (QQuickItem *sibling : list->parentItem()->childItems())
        if (sibling->objectName() == QLatin1String("headerSpace"))
            space = sibling;
    auto listUnderBand = [&] { return list->mapToItem(header, QPointF(0, 0)).y() < header->height() - 0.5; };
    ASSERT_TRUE(space);
    EXPECT_FALSE(listUnderBand());
    EXPECT_TRUE(WaitUntil([&] { return !backdrop->property("sourceBehind").toBool(); }));
    for (const Mode mode : {Mode::Hidden, Mode::Default}) {
        SCOPED_TRACE(int(mode));
        Vm()->SetHeaderMode(mode);
        bool frostedWhileUnder = true, sawUnder = false;
        const auto check = QObject::connect(list->window(), &QQuickWindow::afterAnimating, list, [&] {
            if (listUnderBand()) {
                sawUnder = true;
                frostedWhileUnder = frostedWhileUnder && backdrop->property("sourceBehind").toBool();
            }
        });
        EXPECT_TRUE(WaitUntil([&] { return space->height() == (mode == Mode::Default ? 48 : 0) && sawUnder; }));
        QObject::disconnect(check);
        EXPECT_TRUE(frostedWhileUnder);
    }
    EXPECT_TRUE(WaitUntil([&] { return !backdrop->property("sourceBehind").toBool(); }));

    const auto posts = Vm()->PostList();
    int index = -1;
    for (qsizetype i = 0; i < posts->Count() && index < 0; ++i)
        if (!posts->At(i)->imgUrl().isEmpty() && !posts->At(i)->imgUrl().endsWith(QLatin1String(".gif")))
            index = int(i);
    ASSERT_GE(index, 0) << "the demo's front page has a picture post";
    const QString picture = posts->At(index)->imgUrl();
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* ListView.Center */));
    Settle();
    Click(Row(list, index));
    const auto slidesIn = [&](const QString &url, QQuickItem *root) {
        for (QQuickItem *img : AllShown(QStringLiteral("img"), root))
            if (auto *reveal = qobject_cast<attachedproperties::AutoSlideImage *>(qmlAttachedPropertiesObject<attachedproperties::AutoSlideImage>(img, false));
                reveal && reveal->Url().toString() == url)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil([&] { return slidesIn(picture, nullptr); })) << picture.toStdString();

    // The same picture tapped: the overlay, on the theme's backdrop, slides it in too.
    QQuickItem *inlinePicture = WaitShown(QStringLiteral("imagePanel"));
    ASSERT_TRUE(inlinePicture);
    Click(inlinePicture);
    ASSERT_TRUE(WaitUntil([&] { return Vm()->TappedLink()->IsPanelOpen(); }));
    QQuickItem *overlay = WaitShown(QStringLiteral("ContentControl"));
    ASSERT_TRUE(overlay);
    const QString fullUrl = Vm()->TappedLink()->Url();
    EXPECT_FALSE(fullUrl.isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return slidesIn(fullUrl, overlay); })) << fullUrl.toStdString();
    Click(WaitShown(QStringLiteral("btnBack"), overlay->parentItem()));
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->TappedLink()->IsPanelOpen(); }));

    // An album post: its thumbnails fade in from their small pictures.
    int album = -1;
    for (qsizetype i = 0; i < posts->Count() && album < 0; ++i)
        if (posts->At(i)->isAlbum())
            album = int(i);
    ASSERT_GE(album, 0) << "the demo's front page has an album post";
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, album), Q_ARG(int, 1 /* ListView.Center */));
    Settle();
    Click(Row(list, album));
    EXPECT_TRUE(WaitUntil([&] {
        QQuickItem *grid = Shown(QStringLiteral("gridView"));
        if (!grid)
            return false;
        for (QQuickItem *img : Drawn(grid))
            if (auto *fade = qobject_cast<attachedproperties::AutoFadeImageLowQuality *>(
                    qmlAttachedPropertiesObject<attachedproperties::AutoFadeImageLowQuality>(img, false));
                fade && !fade->Url().toString().isEmpty())
                return true;
        return false;
    })) << "a thumbnail of " << posts->At(album)->postUrl().toStdString();
}

// Every entry of the side menu carries its glyph: the built-in lists before the subreddits, and
// the account, inbox and settings buttons.
TEST_F(JourneyTest, EverySideMenuEntryShowsItsGlyph)
{
    Open(1100);
    OpenMenu();
    const auto glyphOf = [](QQuickItem *entry) {
        for (QQuickItem *item : Drawn(entry))
            if (item->property("size").isValid() && !item->property("name").toString().isEmpty() && !item->property("text").toString().isEmpty())
                return item->property("name").toString();
        return QString();
    };
    int builtIn = 0;
    for (const char *name : {"frontpage", "popular", "all", "saved"}) {
        if (QQuickItem *entry = Shown(QStringLiteral("sub_") + QLatin1String(name))) {
            ++builtIn;
            EXPECT_FALSE(glyphOf(entry).isEmpty()) << name;
        }
    }
    EXPECT_GE(builtIn, 2);
    for (const char *button : {"btnAccount", "btnMessaging", "btnGoToSettings"}) {
        QQuickItem *entry = WaitShown(QString::fromLatin1(button));
        ASSERT_TRUE(entry) << button;
        EXPECT_FALSE(glyphOf(entry).isEmpty()) << button;
    }
}

// The commands that stand on their own (the comment list's Next comment and Show post, a
// conversation's Attach and Send) show their icon with their words, and no page the walk
// passes shows a button of words alone.
TEST_F(JourneyTest, CommandsOnTheirOwnShowTheirIconWithTheirWords)
{
    for (const int width : {400, 1400}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        // The buttons under the post's strip of the tap mode: Show comments, then Next comment
        // and Show post over the comments.
        {
            Open(width);
            Vm()->AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
            QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
            ASSERT_TRUE(list);
            QQuickItem *content = list->window()->contentItem();
            const QRectF window(0, 0, content->width(), content->height());
            EXPECT_EQ(BareButtons(content, window).join(QStringLiteral(", ")), QString()) << "the post list";
            Click(Row(list, 0));
            const auto post = Vm()->SelectedPost();
            ASSERT_TRUE(post);
            ASSERT_TRUE(WaitUntil([&] { return post->commentList() && post->commentList()->Count() > 0 && !post->loadingComments(); },
                                  std::chrono::seconds(30)));
            QQuickItem *flip = WaitShown(QStringLiteral("flipView"));
            ASSERT_TRUE(flip);
            QQuickItem *pane = flip->property("currentItem").value<QQuickItem *>();
            ASSERT_TRUE(pane);
            QQuickItem *showComments = WaitShown(QStringLiteral("btnShowPost"), pane);
            ASSERT_TRUE(showComments);
            Settle();
            ExpectIconWithWords(showComments, window);
            Click(showComments);
            ASSERT_TRUE(WaitUntil([&] { return post->ViewingComments(); }));
            QQuickItem *next = WaitShown(QStringLiteral("btnGoToNextTopComment"), pane);
            QQuickItem *showPost = WaitShown(QStringLiteral("btnShowPost"), pane);
            ASSERT_TRUE(next && showPost);
            Settle();
            ExpectIconWithWords(next, window);
            ExpectIconWithWords(showPost, window);
            EXPECT_FALSE(SceneRect(next).intersects(SceneRect(showPost).adjusted(0.5, 0.5, -0.5, -0.5)));
            EXPECT_EQ(BareButtons(content, window).join(QStringLiteral(", ")), QString()) << "the post's comments";
            if (HasFailure())
                Grab(QStringLiteral("commands-%1-post").arg(width));
            Close();
        }

        // A conversation's Attach and Send, reached through the inbox's messages.
        Open(width);
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        QQuickItem *content = list->window()->contentItem();
        const QRectF window(0, 0, content->width(), content->height());
        OpenFromMenuButton(QStringLiteral("btnMessaging"), QStringLiteral("MessagingView"));
        QQuickItem *tabs = WaitShown(QStringLiteral("pivot"));
        ASSERT_TRUE(tabs);
        QQuickItem *messagesTab = nullptr;
        QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem *, messagesTab), Q_ARG(int, 2));
        ASSERT_TRUE(messagesTab);
        Click(messagesTab);
        QQuickItem *view = WaitShown(QStringLiteral("btnViewConversation"));
        ASSERT_TRUE(view);
        Settle();
        ExpectIconWithWords(view, window);
        EXPECT_EQ(BareButtons(content, window).join(QStringLiteral(", ")), QString()) << "the inbox";
        Click(view);
        QQuickItem *send = WaitShown(QStringLiteral("btnSend"));
        QQuickItem *attach = WaitShown(QStringLiteral("btnAttach"));
        Settle();
        ExpectIconWithWords(send, window);
        ExpectIconWithWords(attach, window);
        // The buttons as wide as the wider of them; the reply field has the rest of the row.
        QQuickItem *reply = WaitShown(QStringLiteral("txtResp"));
        ASSERT_TRUE(reply);
        EXPECT_LE(send->width(), std::max(send->implicitWidth(), attach->implicitWidth()) + 1);
        EXPECT_GT(reply->width(), 2 * send->width());
        EXPECT_EQ(BareButtons(content, window).join(QStringLiteral(", ")), QString()) << "the conversation";
        if (HasFailure())
            Grab(QStringLiteral("commands-%1-conversation").arg(width));
        Close();
    }
}
