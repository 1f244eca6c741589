// The look: the icon set, the vote boxes, the command bars at the window's widths and the
// contrast of every colour the views draw text and icons in, in both themes.
#include "AttachedProperties/ImageReveal.h"
#include "Behaviors/FadeBehaviors.h"
#include "CustomControls/BackDrop.h"
#include "CustomControls/IconSet.h"
#include "CustomControls/ThemeRoles.h"
#include "ViewsFixture.h"
#include "markdown/MarkdownTextBlock.h"
#include "platform/Colors.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlListReference>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FullscreenContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_BehaviorsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_EditorPanelsPlugin)

using customcontrols::IconSet;
using customcontrols::ThemeRoles;
using attachedproperties::AutoFadeImageLowQuality;
using attachedproperties::AutoSlideImage;

namespace {
enum Theme { Light = 0, Dark = 1 };
const char *ThemeName(int theme) { return theme == Dark ? "dark" : "light"; }

// The glyph names the app's markup asks for: `glyph:` and `checkedGlyph:` values, the names of
// Icon items and IconSet.glyph() arguments, including both arms of a choice.
QMap<QString, QString> GlyphNamesInMarkup()
{
    QMap<QString, QString> names; // name -> first file that uses it
    static const QRegularExpression quoted(QStringLiteral("\"([a-z0-9-]+)\""));
    static const QRegularExpression glyphLine(QStringLiteral("\\b(glyph|checkedGlyph)\\s*:|IconSet\\.glyph\\("));
    static const QRegularExpression nameLine(QStringLiteral("^\\s*name\\s*:"));
    static const QRegularExpression opens(QStringLiteral("^\\s*(\\w+)\\s*\\{"));
    QDirIterator it(QStringLiteral(SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList blocks;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (const auto open = opens.match(line); open.hasMatch())
                blocks << open.captured(1);
            const bool inIcon = !blocks.isEmpty() && blocks.last() == QLatin1String("Icon");
            if (glyphLine.match(line).hasMatch() || (inIcon && nameLine.match(line).hasMatch()))
                for (auto m = quoted.globalMatch(line); m.hasNext();)
                    names.insert(m.next().captured(1), path.mid(path.indexOf(QLatin1String("/src/")) + 1));
            for (QChar c : line) {
                if (c == u'}' && !blocks.isEmpty())
                    blocks.removeLast();
            }
        }
    }
    return names;
}

// The set's own table of names, from the stylesheet Debian installs beside the font.
QHash<QString, char32_t> InstalledGlyphTable()
{
    QHash<QString, char32_t> table;
    const QString css = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                               QStringLiteral("fonts-materialdesignicons-webfont/css/materialdesignicons.css"));
    QFile file(css);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    static const QRegularExpression rule(QStringLiteral("\\.mdi-([a-z0-9-]+):before\\s*\\{\\s*content:\\s*\"\\\\([0-9A-Fa-f]+)\""));
    for (auto m = rule.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();) {
        const auto match = m.next();
        table.insert(match.captured(1), char32_t(match.captured(2).toUInt(nullptr, 16)));
    }
    return table;
}

// The style's colours in a theme, as the views' markup reads them.
struct StyleColours
{
    QColor background, foreground, secondary, accent, dialog;
};
} // namespace

class LookTest : public ViewsTest
{
protected:
    // A view of the module in a theme.
    QQuickItem *CreateThemed(const QString &module, const QString &type, int theme, qreal width, const QString &extra = {})
    {
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import QtQuick.Controls.Material\nimport %1\n%2 { Material.theme: %3\n%4 }")
                              .arg(module, type, theme == Dark ? QStringLiteral("Material.Dark") : QStringLiteral("Material.Light"), extra)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/look-test-%1.qml").arg(type)));
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties({}));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        item->setParentItem(window->contentItem());
        item->setWidth(width);
        item->setHeight(std::max<qreal>(item->implicitHeight(), 60));
        created << item;
        Settle();
        return item;
    }
    StyleColours Style(int theme)
    {
        QQuickItem *probe = CreateThemed(QStringLiteral("QtQuick"), QStringLiteral("Item"), theme, 10,
                                         QStringLiteral("property color bg: Material.background\n"
                                                        "property color fg: Material.foreground\n"
                                                        "property color secondary: Material.secondaryTextColor\n"
                                                        "property color accent: Material.accent\n"
                                                        "property color dialog: Material.dialogColor\n"));
        return {probe->property("bg").value<QColor>(), probe->property("fg").value<QColor>(),
                probe->property("secondary").value<QColor>(), probe->property("accent").value<QColor>(),
                probe->property("dialog").value<QColor>()};
    }
    static QVariant Evaluate(QObject *scope, const QString &expression)
    {
        QQmlExpression e(qmlContext(scope), scope, expression);
        const QVariant value = e.evaluate();
        EXPECT_FALSE(e.hasError()) << e.error().toString().toStdString();
        return value;
    }
    // The colour an icon box draws its glyph in.
    static QColor GlyphColour(QQuickItem *box)
    {
        auto *glyph = box->property("contentItem").value<QQuickItem *>();
        return glyph ? glyph->property("color").value<QColor>() : QColor();
    }
};

TEST_F(LookTest, EveryGlyphTheMarkupNamesIsInTheInstalledIconSet)
{
    IconSet &icons = IconSet::Instance();
    ASSERT_TRUE(icons.Available()) << "fonts-materialdesignicons-webfont is one of the installed packages";
    const QHash<QString, char32_t> installed = InstalledGlyphTable();
    ASSERT_GT(installed.size(), 1000);
    const QRawFont font(IconSet::InstalledFontPath(), 24);
    const QRawFont plain(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 24);
    ASSERT_TRUE(font.isValid() && plain.isValid());

    // The table agrees with the set's own names, and both the glyph and its fallback can be drawn.
    const auto &glyphs = IconSet::Glyphs();
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(installed.value(it.key()), it->code);
        EXPECT_TRUE(font.supportsCharacter(it->code));
        const QString fallback = QString::fromUtf8(it->fallback);
        ASSERT_FALSE(fallback.isEmpty());
        for (char32_t c : fallback.toUcs4())
            EXPECT_TRUE(plain.supportsCharacter(c)) << "fallback U+" << std::hex << uint(c);
        EXPECT_EQ(icons.glyph(it.key()), QString::fromUcs4(&it->code, 1));
    }

    // Every name the views use is one the table knows.
    const auto used = GlyphNamesInMarkup();
    EXPECT_GT(used.size(), 30);
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        EXPECT_TRUE(glyphs.contains(it.key())) << it.key().toStdString() << " in " << it.value().toStdString();
}

namespace {
// The markup of the app's own views, file by file, as paths from the source root. The share sheet
// and the notification's reply window belong to modules the icon set is built on, and keep their
// text buttons and entries.
QList<std::pair<QString, QStringList>> ViewMarkup()
{
    const QStringList exceptions = {QStringLiteral("src/platform/ShareLayer.qml"), QStringLiteral("src/background/ReplyWindow.qml")};
    QList<std::pair<QString, QStringList>> files;
    QDirIterator it(QStringLiteral(SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(path.indexOf(QLatin1String("/src/")) + 1);
        if (exceptions.contains(relative))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        files.append({relative, QString::fromUtf8(file.readAll()).split(u'\n')});
    }
    return files;
}

// The lines of the object opened at `lines[at]` that are its own, not those of objects nested in it;
// an object written on one line gives its bindings.
QStringList OwnLines(const QStringList &lines, qsizetype at)
{
    const QString &open = lines[at];
    if (open.count(u'{') == 1 && open.count(u'}') == 1) {
        const qsizetype from = open.indexOf(u'{') + 1;
        return open.mid(from, open.lastIndexOf(u'}') - from).split(u';');
    }
    QStringList own;
    int depth = 0;
    for (qsizetype j = at; j < lines.size(); ++j) {
        if (depth == 1)
            own << lines[j];
        depth += int(lines[j].count(u'{')) - int(lines[j].count(u'}'));
        if (depth <= 0)
            break;
    }
    return own;
}

bool AnyMatches(const QStringList &lines, const QRegularExpression &pattern)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return pattern.match(l).hasMatch(); });
}
} // namespace

// No view declares a button that shows words alone or a symbol for a glyph: the views' commands
// go through the icon set's buttons.
TEST_F(LookTest, NoViewDeclaresAButtonOfWordsAlone)
{
    static const QRegularExpression opens(QStringLiteral("^\\s*(Button|ToolButton|RoundButton|DelayButton)\\s*\\{"));
    static const QRegularExpression words(QStringLiteral("^\\s*text\\s*:"));
    static const QRegularExpression icon(QStringLiteral("^\\s*(icon\\.(source|name)|contentItem)\\s*:"));
    QStringList bare;
    const auto files = ViewMarkup();
    EXPECT_GT(files.size(), 50);
    for (const auto &[relative, lines] : files) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The file's own root type is the icon button it defines.
            if (!opens.match(lines[i]).hasMatch() || !lines[i].startsWith(u' '))
                continue;
            const QStringList own = OwnLines(lines, i);
            if (AnyMatches(own, words) && !AnyMatches(own, icon))
                bare << QStringLiteral("%1:%2").arg(relative).arg(i + 1);
        }
    }
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QStringLiteral(", ")).toStdString();
}

// Every menu entry of the views shows its glyph before its words: entries are the icon set's
// entries, each naming its glyph (a plain entry, even one with its own content, shows words alone).
TEST_F(LookTest, EveryMenuEntryOfTheViewsCarriesAGlyph)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*(\\w+\\s*:\\s*)?MenuItem\\s*\\{"));
    static const QRegularExpression iconEntry(QStringLiteral("^\\s*(\\w+\\s*:\\s*)?IconMenuItem\\s*\\{"));
    static const QRegularExpression glyph(QStringLiteral("^\\s*glyph\\s*:\\s*\\S"));
    QStringList bare;
    int entries = 0;
    for (const auto &[relative, lines] : ViewMarkup()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (plain.match(lines[i]).hasMatch() && relative != QLatin1String("src/CustomControls/IconMenuItem.qml"))
                bare << QStringLiteral("%1:%2").arg(relative).arg(i + 1);
            if (iconEntry.match(lines[i]).hasMatch()) {
                ++entries;
                if (!AnyMatches(OwnLines(lines, i), glyph))
                    bare << QStringLiteral("%1:%2").arg(relative).arg(i + 1);
            }
        }
    }
    EXPECT_GT(entries, 30);
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QStringLiteral(", ")).toStdString();
}

// An entry's glyph stands after the check mark of a checkable entry, its words after the glyph;
// the entry asks for room for all of its words, and when held narrower the words elide inside it.
TEST_F(LookTest, MenuEntriesLayTheirGlyphBeforeTheirWords)
{
    const QString name = QStringLiteral("A device with a very long name from another program");
    for (const bool checkable : {false, true}) {
        SCOPED_TRACE(checkable ? "checkable" : "plain");
        QQuickItem *entry = CreateThemed(QStringLiteral("Brindlecap.CustomControls"), QStringLiteral("IconMenuItem"), Light, 100,
                                         QStringLiteral("glyph: \"monitor\"; text: \"%1\"; checkable: %2").arg(name, checkable ? "true" : "false"));
        ASSERT_TRUE(entry);
        auto *content = entry->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(content && content->childItems().size() == 2);
        QQuickItem *glyph = content->childItems().at(0);
        QQuickItem *words = content->childItems().at(1);
        EXPECT_FALSE(glyph->property("text").toString().isEmpty());
        EXPECT_EQ(words->property("text").toString(), name);
        if (checkable) {
            auto *indicator = entry->property("indicator").value<QQuickItem *>();
            ASSERT_TRUE(indicator);
            EXPECT_GE(content->mapToItem(entry, QPointF(glyph->x(), 0)).x(), indicator->x() + indicator->width());
        }
        EXPECT_GE(words->x(), glyph->x() + glyph->width());

        // Laid out as wide as it asks: every word shows.
        entry->setWidth(entry->implicitWidth());
        Settle();
        EXPECT_FALSE(words->property("truncated").toBool());
        EXPECT_LE(words->x() + words->width(), content->width() + 0.5);
        // Held narrower: the words elide and stay inside the entry.
        entry->setWidth(entry->implicitWidth() / 2);
        Settle();
        EXPECT_TRUE(words->property("truncated").toBool());
        EXPECT_LE(content->x() + words->x() + words->width(), entry->width());
    }
}

TEST_F(LookTest, VoteBoxesReadAsVotesAndSayWhatTheyActOn)
{
    auto post = Post(QStringLiteral("Cats & dogs"), 30);
    for (int theme : {Light, Dark}) {
        for (const QString &type : {QStringLiteral("PostView"), QStringLiteral("PostViewSmall")}) {
            SCOPED_TRACE(std::string(ThemeName(theme)) + " " + type.toStdString());
            post->setUpvoted(false);
            post->setDownvoted(false);
            QQuickItem *card = CreateThemed(QStringLiteral("Brindlecap.Views"), type, theme, 600);
            card->setProperty("SubRedditPost", QVariant::fromValue(post.get()));
            Settle();
            auto *up = Named(card, "cbUpvote");
            auto *down = Named(card, "cbDownvote");
            auto *score = Named(card, "scoreRun");
            ASSERT_TRUE(up && down && score);
            const StyleColours style = Style(theme);

            // The words: for tools that read names, and the tooltip.
            EXPECT_EQ(Evaluate(up, QStringLiteral("Accessible.name")).toString(), "Upvote: Cats & dogs");
            EXPECT_EQ(Evaluate(down, QStringLiteral("Accessible.name")).toString(), "Downvote: Cats & dogs");
            EXPECT_EQ(Evaluate(up, QStringLiteral("ToolTip.text")).toString(), "Upvote");

            // Neutral, then the vote's colour on the arrow and the score; the score sits between.
            EXPECT_EQ(GlyphColour(up), ThemeRoles::Instance().role(QStringLiteral("secondary"), theme));
            EXPECT_EQ(score->property("color").value<QColor>(), style.foreground);
            EXPECT_LT(up->mapToScene({}).x(), score->mapToScene({}).x());
            EXPECT_LT(score->mapToScene({}).x(), down->mapToScene({}).x());
            Click(up);
            EXPECT_TRUE(post->upvoted().value_or(false));
            EXPECT_EQ(Text(card, "scoreRun"), "31");
            const QColor upColour = ThemeRoles::Instance().role(QStringLiteral("upvote"), theme);
            EXPECT_EQ(GlyphColour(up), upColour);
            EXPECT_EQ(score->property("color").value<QColor>(), upColour);
            Click(up);
            Click(down);
            EXPECT_TRUE(post->downvoted().value_or(false));
            EXPECT_EQ(GlyphColour(down), ThemeRoles::Instance().role(QStringLiteral("downvote"), theme));
            EXPECT_EQ(GlyphColour(up), ThemeRoles::Instance().role(QStringLiteral("secondary"), theme));
            Click(down);

            // The large card's save box: an outlined bookmark that fills when saved.
            if (auto *save = Named(card, "cbSaved")) {
                auto *glyph = save->property("contentItem").value<QQuickItem *>();
                EXPECT_EQ(glyph->property("name").toString(), "bookmark-outline");
                EXPECT_EQ(Evaluate(save, QStringLiteral("Accessible.name")).toString(), "Save: Cats & dogs");
                Click(save);
                EXPECT_EQ(glyph->property("name").toString(), "bookmark");
                EXPECT_EQ(Evaluate(save, QStringLiteral("Accessible.name")).toString(), "Unsave: Cats & dogs");
                Click(save);
            } else {
                EXPECT_EQ(type, "PostViewSmall");
            }
        }
    }
}

TEST_F(LookTest, CommandBarsHoldEveryCommandAtEachWindowWidth)
{
    auto &model = Start();
    // Every command the post bar can show applies to this post.
    auto post = Post(QStringLiteral("Mine"));
    post->setIsOP(true);
    post->setCanEditSelfPostText(true);
    post->setIsYoutube(true);
    model.SetSelectedPost(post);

    // The bars' widths at each window width: the list column and the post pane side by side
    // from 1000 px, one page at a time below.
    const auto listWidth = [](int window) { return window >= 1000 ? std::max(460.0, std::round(window * 0.38)) : double(window); };
    for (int windowWidth : {400, 1100, 1400, 2000}) {
        const double list = listWidth(windowWidth);
        const double postPane = windowWidth >= 1000 ? windowWidth - list : windowWidth;
        for (const auto &[module, type, width, extra] :
             {std::tuple{QStringLiteral("Brindlecap.Views"), QStringLiteral("PostListView"), list, QString()},
              std::tuple{QStringLiteral("Brindlecap.Views.FlipView"), QStringLiteral("PostCommandBar"), postPane,
                         QStringLiteral("viewModel: null; host: 0; post: null")}}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 (%3 px bar)").arg(type).arg(windowWidth).arg(width).toStdString());
            QQuickItem *view = CreateThemed(module, type, Light, width, extra);
            ASSERT_TRUE(view);
            if (type == QLatin1String("PostCommandBar"))
                view->setProperty("post", QVariant::fromValue(post.get()));
            auto *bar = type == QLatin1String("PostCommandBar") ? view : Named(view, "commandBar");
            ASSERT_TRUE(bar);
            ASSERT_TRUE(testsupport::WaitUntil([&] {
                Settle();
                return bar->width() == width;
            }));
            // The bar places its buttons a turn after a command starts applying, and its rows
            // move them at the next frame's polish: a grab runs that polish now.
            for (int i = 0; i < 2; ++i) {
                Settle();
                bar->window()->grabWindow();
            }
            const QRectF barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
            QList<QObject *> overflow;
            const QQmlListReference listed(bar, "overflowCommands");
            for (qsizetype i = 0; i < listed.count(); ++i)
                overflow << listed.at(i);
            QList<QRectF> placed;
            int commands = 0;
            for (QQuickItem *button : bar->findChildren<QQuickItem *>()) {
                if (!button->property("glyph").isValid() || button->objectName().isEmpty())
                    continue;
                SCOPED_TRACE(button->objectName().toStdString());
                const bool inMenu = overflow.contains(button);
                if (button->objectName() != QLatin1String("btnMoreCommands")) {
                    ++commands;
                    // Each command that applies is in the bar or in its menu, never both.
                    EXPECT_EQ(button->property("shown").toBool(), button->isVisible() || inMenu);
                    EXPECT_FALSE(button->isVisible() && inMenu);
                }
                if (!button->isVisible())
                    continue;
                const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                EXPECT_TRUE(barRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
                    << "button " << r.x() << "+" << r.width() << " in bar " << barRect.x() << "+" << barRect.width();
                for (const QRectF &other : placed)
                    EXPECT_FALSE(other.intersects(r.adjusted(0.5, 0, -0.5, 0)));
                placed << r;
                // The label fits its button.
                EXPECT_GE(button->width() + 0.5, button->implicitWidth());
            }
            EXPECT_GE(commands, 6);
            // The menu lists exactly what the bar has no room for (and the secondary commands).
            for (QObject *listedCommand : overflow)
                EXPECT_TRUE(listedCommand->property("shown").toBool());
            delete view;
            created.removeAll(view);
        }
    }
}

TEST_F(LookTest, TextAndIconColoursMeetContrastInBothThemes)
{
    struct Pair
    {
        QString role;
        QColor colour, background;
        double minimum;
    };
    // The accent may be any colour the picker offers: a sample across the wheel and the greys.
    const QStringList accents = {QStringLiteral("Yellow"), QStringLiteral("Gold"), QStringLiteral("Orange"), QStringLiteral("Red"),
                                 QStringLiteral("DeepPink"), QStringLiteral("Purple"), QStringLiteral("Indigo"), QStringLiteral("Navy"),
                                 QStringLiteral("DodgerBlue"), QStringLiteral("Cyan"), QStringLiteral("Teal"), QStringLiteral("Lime"),
                                 QStringLiteral("Green"), QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Gray"),
                                 QStringLiteral("#0078D7")};
    const ThemeRoles &roles = ThemeRoles::Instance();
    for (int theme : {Light, Dark}) {
        SCOPED_TRACE(ThemeName(theme));
        const StyleColours style = Style(theme);
        QList<Pair> pairs = {
            {QStringLiteral("text"), style.foreground, style.background, 4.5},
            {QStringLiteral("secondary text (70 % labels)"), ThemeRoles::Over(style.foreground, 0.7, style.background), style.background, 4.5},
            {QStringLiteral("text on dialogs and menus"), style.foreground, style.dialog, 4.5},
        };
        for (const auto &role : ThemeRoles::Roles())
            pairs.append({QString::fromLatin1(role.name), roles.role(QString::fromLatin1(role.name), theme), style.background,
                          role.kind == ThemeRoles::Kind::Text ? 4.5 : 3.0});
        for (const QString &name : accents) {
            const QColor accent = *platform::ColorFromName(name);
            pairs.append({QStringLiteral("accent text ") + name, roles.readable(accent, style.background), style.background, 4.5});
            pairs.append({QStringLiteral("accent icon ") + name, roles.readableIcon(accent, style.background), style.background, 3.0});
            pairs.append({QStringLiteral("text on accent ") + name, roles.onColor(accent), accent, 4.5});
            // One's own message bubble: the theme's text on a tint of the accent.
            pairs.append({QStringLiteral("text on own message bubble ") + name, style.foreground, ThemeRoles::Over(accent, 0.3, style.background), 4.5});
        }

        // What the real views draw: the list's command bar labels on the bar, the markdown's
        // table lines and rules on the page.
        QQuickItem *list = CreateThemed(QStringLiteral("Brindlecap.Views"), QStringLiteral("PostListView"), theme, 600);
        auto *bar = Named(list, "commandBar");
        auto *refresh = Named(list, "btnRefreshPostListBtm");
        ASSERT_TRUE(bar && refresh);
        const QColor barColour = Evaluate(bar, QStringLiteral("background.color")).value<QColor>();
        pairs.append({QStringLiteral("command bar label"), Evaluate(refresh, QStringLiteral("contentItem.children[1].color")).value<QColor>(),
                      barColour, 4.5});
        pairs.append({QStringLiteral("command bar icon"), Evaluate(refresh, QStringLiteral("contentItem.children[0].color")).value<QColor>(),
                      barColour, 3.0});
        auto *markdown = qobject_cast<Markdown::MarkdownTextBlock *>(
            CreateThemed(QStringLiteral("Brindlecap.Markdown"), QStringLiteral("MarkdownTextBlock"), theme, 400));
        ASSERT_TRUE(markdown);
        const auto style2 = markdown->CurrentStyle();
        pairs.append({QStringLiteral("table lines"), QColor::fromRgba(style2.TableBorderBrush.value_or(0)), style.background, 3.0});
        pairs.append({QStringLiteral("rules"), QColor::fromRgba(style2.HorizontalRuleBrush.value_or(0)), style.background, 3.0});

        // The post's bar, and the list's bar after the theme changed under it (no new layout).
        QQuickItem *postBar = CreateThemed(QStringLiteral("Brindlecap.Views.FlipView"), QStringLiteral("PostCommandBar"), theme, 600,
                                           QStringLiteral("viewModel: null; host: 0; post: null"));
        QQuickItem *switched = CreateThemed(QStringLiteral("Brindlecap.Views"), QStringLiteral("PostListView"), theme == Dark ? Light : Dark, 600);
        Evaluate(switched, theme == Dark ? QStringLiteral("Material.theme = Material.Dark") : QStringLiteral("Material.theme = Material.Light"));
        Settle();
        for (const auto &[name, barItem, button] : {std::tuple{"post bar", postBar, Named(postBar, "btnRefresh")},
                                                    std::tuple{"list bar after a theme change", Named(switched, "commandBar"),
                                                               Named(switched, "btnRefreshPostListBtm")}}) {
            ASSERT_TRUE(barItem && button) << name;
            const QColor under = Evaluate(barItem, QStringLiteral("background.color")).value<QColor>();
            pairs.append({QStringLiteral("%1 label").arg(QLatin1String(name)),
                          Evaluate(button, QStringLiteral("contentItem.children[1].color")).value<QColor>(), under, 4.5});
            pairs.append({QStringLiteral("%1 icon").arg(QLatin1String(name)),
                          Evaluate(button, QStringLiteral("contentItem.children[0].color")).value<QColor>(), under, 3.0});
        }
        // A button standing on its own, on its raised face; highlighted, on the accent's.
        QQuickItem *action = CreateThemed(QStringLiteral("Brindlecap.CustomControls"), QStringLiteral("ActionButton"), theme, 160,
                                          QStringLiteral("glyph: \"send\"; text: \"Send\""));
        ASSERT_TRUE(action);
        const QColor face = Evaluate(action, QStringLiteral("background.color")).value<QColor>();
        pairs.append({QStringLiteral("button label"), Evaluate(action, QStringLiteral("contentItem.children[1].color")).value<QColor>(),
                      ThemeRoles::Over(face, 1.0, style.background), 4.5});
        pairs.append({QStringLiteral("button icon"), Evaluate(action, QStringLiteral("contentItem.children[0].color")).value<QColor>(),
                      ThemeRoles::Over(face, 1.0, style.background), 3.0});
        for (const QString &name : accents) {
            QQuickItem *highlighted = CreateThemed(QStringLiteral("Brindlecap.CustomControls"), QStringLiteral("ActionButton"), theme, 160,
                                                   QStringLiteral("glyph: \"send\"; text: \"Send\"; highlighted: true; Material.accent: \"%1\"")
                                                       .arg(platform::ColorFromName(name)->name()));
            ASSERT_TRUE(highlighted);
            const QColor accentFace = Evaluate(highlighted, QStringLiteral("background.color")).value<QColor>();
            pairs.append({QStringLiteral("highlighted button label on ") + name,
                          Evaluate(highlighted, QStringLiteral("contentItem.children[1].color")).value<QColor>(),
                          ThemeRoles::Over(accentFace, 1.0, style.background), 4.5});
        }
        // The overlay's back arrow on its scrim (the sign-in panel's among others).
        QQuickItem *overlay = CreateThemed(QStringLiteral("Brindlecap.Views.FullscreenContentPanels"), QStringLiteral("BaseFullScreenPanel"), theme,
                                           600, QStringLiteral("height: 400"));
        auto *scrim = Named(overlay, "scrim");
        auto *back = Named(overlay, "btnBack");
        ASSERT_TRUE(scrim && back);
        const QColor scrimColour = scrim->property("color").value<QColor>();
        const QColor onScrim = ThemeRoles::Over(scrimColour, 1.0, style.background);
        pairs.append({QStringLiteral("overlay back arrow"), Evaluate(back, QStringLiteral("contentItem.children[0].color")).value<QColor>(),
                      onScrim, 3.0});
        auto *browser = Named(overlay, "btnOpenInBrowser");
        ASSERT_TRUE(browser);
        pairs.append({QStringLiteral("overlay open in browser"), Evaluate(browser, QStringLiteral("contentItem.children[0].color")).value<QColor>(),
                      onScrim, 3.0});
        // The album's title and count on the same backdrop: TheOverlayHidesThePageUnderIt reads them.

        // The editor's tools at a width that sends some of them to its More menu: More, a tool
        // still on the line and the picture button, on the editor's page.
        QQuickItem *editor = CreateThemed(QStringLiteral("Brindlecap.Views.EditorPanels"), QStringLiteral("MarkdownEditor"), theme, 240,
                                          QStringLiteral("height: 300"));
        ASSERT_TRUE(editor);
        ASSERT_TRUE(Named(editor, "btnMoreTools") && Named(editor, "btnMoreTools")->isVisible());
        for (const char *name : {"btnMoreTools", "btnBold", "btnUpload"}) {
            auto *tool = Named(editor, name);
            ASSERT_TRUE(tool && tool->isVisible()) << name;
            const QColor face = ThemeRoles::Over(Evaluate(tool, QStringLiteral("background.color")).value<QColor>(), 1.0, style.background);
            pairs.append({QStringLiteral("editor tool ") + QLatin1String(name), Evaluate(tool, QStringLiteral("contentItem.color")).value<QColor>(),
                          face, 3.0});
        }

        // The inbox's tabs: the picked tab's words and its line in the accent, whichever the user
        // chose, the others in the text colour, on the bar; in a bar too narrow for them, the same
        // on two lines in smaller text.
        const auto tabBar = [&](const QString &accent, qreal width) {
            return CreateThemed(QStringLiteral("Brindlecap.CustomControls"), QStringLiteral("PageTabBar"), theme, width,
                                QStringLiteral("Material.accent: \"%1\"\n"
                                               "PageTabButton { text: \"comment replies\" }\n"
                                               "PageTabButton { text: \"post replies\" }\n"
                                               "PageTabButton { text: \"messages\" }")
                                    .arg(accent));
        };
        const auto tabRows = [&](QQuickItem *tabs, const QString &what) {
            const QColor under = ThemeRoles::Over(Evaluate(tabs, QStringLiteral("background.color")).value<QColor>(), 1.0, style.background);
            for (int i : {0, 1}) {
                QQuickItem *tab = nullptr;
                QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, i));
                ASSERT_TRUE(tab);
                ASSERT_EQ(tab->property("checked").toBool(), i == 0);
                pairs.append({QStringLiteral("inbox tab %1 %2").arg(i == 0 ? QStringLiteral("picked") : QStringLiteral("unpicked"), what),
                              Evaluate(tab, QStringLiteral("contentItem.color")).value<QColor>(), under, 4.5});
            }
            // The line under the picked tab is a mark, not text: 3:1 on the bar.
            QQuickItem *line = Named(tabs, "tabLine");
            ASSERT_TRUE(line && line->isVisible() && line->height() > 0);
            pairs.append({QStringLiteral("inbox tab line ") + what, line->property("color").value<QColor>(), under, 3.0});
        };
        for (const QString &name : accents) {
            QQuickItem *tabs = tabBar(platform::ColorFromName(name)->name(), 600);
            ASSERT_TRUE(tabs);
            tabRows(tabs, QStringLiteral("with accent ") + name);
            tabs->setVisible(false);
        }
        QQuickItem *narrowTabs = tabBar(style.accent.name(), 150);
        ASSERT_TRUE(narrowTabs);
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            QQuickItem *tab = nullptr;
            QMetaObject::invokeMethod(narrowTabs, "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, 0));
            return tab && tab->property("textScale").toReal() < 1;
        })) << "the bar falls back to smaller text";
        tabRows(narrowTabs, QStringLiteral("in smaller text"));

        for (const Pair &p : pairs) {
            ASSERT_TRUE(p.colour.isValid() && p.background.isValid()) << p.role.toStdString();
            const double ratio = ThemeRoles::Contrast(ThemeRoles::Over(p.colour, 1.0, p.background), p.background);
            EXPECT_GE(ratio, p.minimum) << p.role.toStdString() << ": " << p.colour.name(QColor::HexArgb).toStdString() << " on "
                                        << p.background.name().toStdString() << " is " << ratio << ":1";
        }
    }
}

// The overlay covers the page under it from the window's top: nothing of the page (its header
// above all) shows in the band that holds the overlay's back arrow, and the panel starts below it.
// The band is the theme's own background, its commands readable on it, in either theme.
TEST_F(LookTest, TheOverlayHidesThePageUnderIt)
{
    for (int theme : {Light, Dark}) {
        SCOPED_TRACE(ThemeName(theme));
        const StyleColours style = Style(theme);
        // A loud page under the overlay: any of it that shows through changes the band's pixels.
        QQuickItem *page = CreateThemed(QStringLiteral("QtQuick"), QStringLiteral("Rectangle"), theme, 600,
                                        QStringLiteral("height: 400; color: \"#ff00ff\""));
        QQuickItem *overlay = CreateThemed(QStringLiteral("Brindlecap.Views.FullscreenContentPanels"), QStringLiteral("BaseFullScreenPanel"),
                                           theme, 600, QStringLiteral("height: 400"));
        ASSERT_TRUE(page && overlay);
        page->setHeight(400);
        overlay->setHeight(400);
        Settle();
        auto *scrim = Named(overlay, "scrim");
        auto *back = Named(overlay, "btnBack");
        auto *browser = Named(overlay, "btnOpenInBrowser");
        auto *panel = Named(overlay, "ContentControl");
        ASSERT_TRUE(scrim && back && browser && panel);
        EXPECT_EQ(scrim->mapRectToItem(overlay, scrim->boundingRect()), overlay->boundingRect());
        EXPECT_EQ(scrim->property("color").value<QColor>().alpha(), 255);
        EXPECT_EQ(scrim->property("color").value<QColor>().rgb(), style.background.rgb());
        EXPECT_GE(panel->mapToItem(overlay, QPointF(0, 0)).y(), back->mapToItem(overlay, QPointF(0, back->height())).y());
        for (const auto &[name, button] : {std::pair{"back arrow", back}, std::pair{"open in browser", browser}}) {
            const QColor glyph = Evaluate(button, QStringLiteral("contentItem.children[0].color")).value<QColor>();
            EXPECT_GE(ThemeRoles::Contrast(ThemeRoles::Over(glyph, 1.0, style.background), style.background), ThemeRoles::kIconContrast) << name;
        }
        // The album's title and count, drawn on the same backdrop.
        QQuickItem *album = CreateThemed(QStringLiteral("Brindlecap.Views.FullscreenContentPanels"), QStringLiteral("ImgurAlbumPanelFullScreen"),
                                         theme, 600);
        ASSERT_TRUE(album);
        for (const char *name : {"txtAlbumTitle", "txtAlbumCount"}) {
            auto *label = Named(album, name);
            ASSERT_TRUE(label) << name;
            const QColor text = label->property("color").value<QColor>();
            EXPECT_GE(ThemeRoles::Contrast(ThemeRoles::Over(text, label->opacity(), style.background), style.background), ThemeRoles::kTextContrast)
                << name;
        }
        album->setVisible(false);
        // Drawn: the band beside the back arrow and the middle of the empty panel.
        const QImage shot = window->grabWindow();
        const QPointF origin = overlay->mapToScene(QPointF(0, 0));
        for (const QPointF at : {QPointF(300, 20), QPointF(300, 200)}) {
            const QPoint pixel = ((origin + at) * shot.devicePixelRatio()).toPoint();
            EXPECT_EQ(QColor(shot.pixel(pixel)).rgb(), style.background.rgb()) << at.x() << "," << at.y();
        }
    }
}

TEST_F(LookTest, TheBuiltBehavioursAreAttachedInTheAppsMarkup)
{
    auto &model = Start();
    // Pictures from the fake service's picture route.
    const QString pictures = QString::fromStdString(service->BaseUrl()) + QStringLiteral("/icons/");
    auto post = Post(QStringLiteral("A picture"));
    post->setImgUrl(pictures + QStringLiteral("picture.png?size=64"));
    model.SetSelectedPost(post);

    // The post list: the first rows' entrance, on the list itself.
    QQuickItem *list = CreateThemed(QStringLiteral("Brindlecap.Views"), QStringLiteral("PostListView"), Light, 500);
    auto *rows = Named(list, "lstPosts");
    auto *entrance = list->findChild<behaviors::AnimatedListViewBehavior *>();
    ASSERT_TRUE(rows && entrance);
    EXPECT_EQ(entrance->AssociatedObject(), rows);

    // The comment loading bar of the flip item fades in and out with the post's loading.
    {
        QQmlComponent component(engine.get());
        component.setData("import Brindlecap.Views.FlipView\nFlipviewTitleContentView {}", QUrl(QStringLiteral("qrc:/look-test-flip.qml")));
        std::unique_ptr<QObject> view(component.createWithInitialProperties({{QStringLiteral("modelData"), QVariant::fromValue(post.get())}}));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(view.get());
        item->setParentItem(window->contentItem());
        item->setSize({500, 600});
        auto *progress = Named(item, "commentsProgress");
        ASSERT_TRUE(progress);
        auto *fade = progress->findChild<behaviors::AutoFadeInOutBehavior *>();
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->AssociatedObject(), progress);
        post->setLoadingComments(true);
        EXPECT_TRUE(fade->IsVisible());
        EXPECT_TRUE(testsupport::WaitUntil([&] { return progress->isVisible(); }));
        post->setLoadingComments(false);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !progress->isVisible(); }));
    }

    // The header bands' frosted backdrop over what lies under them: the compact band's over the
    // page that scrolls under it, the full band's over its header picture. The software renderer
    // (these tests' offscreen one) draws its translucent fill instead.
    QQuickItem *header = CreateThemed(QStringLiteral("Brindlecap.CustomControls"), QStringLiteral("AppHeaderControlCompact"), Dark, 500,
                                      QStringLiteral("height: 48"));
    header->setProperty("backdropSource", QVariant::fromValue<QObject *>(list));
    QQuickItem *fullHeader = CreateThemed(QStringLiteral("Brindlecap.CustomControls"), QStringLiteral("AppHeaderControl"), Light, 500,
                                          QStringLiteral("height: 96"));
    ASSERT_TRUE(header && fullHeader);
    for (const auto &[band, under] : {std::pair{header, static_cast<QQuickItem *>(list)}, std::pair{fullHeader, Named(fullHeader, "imgHeader")}}) {
        SCOPED_TRACE(band->metaObject()->className());
        auto *backdrop = Named<customcontrols::BackDrop>(band, "headerBackdrop");
        ASSERT_TRUE(backdrop && under);
        EXPECT_EQ(backdrop->Source(), under);
        EXPECT_EQ(backdrop->size(), band->size());
        ASSERT_FALSE(backdrop->property("shaderEffects").toBool());
        QQuickItem *fill = nullptr;
        for (QQuickItem *child : backdrop->childItems())
            if (child->isVisible() && child->property("color").isValid())
                fill = child;
        ASSERT_TRUE(fill);
        const QColor tint = fill->property("color").value<QColor>();
        EXPECT_GT(tint.alphaF(), 0.5);
        EXPECT_LT(tint.alphaF(), 1.0);
    }

    // The picture reveals: the slide on the flip item's and the full-screen picture, the small
    // fade on the album's thumbnails, the slide on its large picture.
    QQuickItem *image = CreateThemed(QStringLiteral("Brindlecap.Views.FlipViewContentPanels"), QStringLiteral("ImageContentPanel"), Light, 500,
                                     QStringLiteral("height: 400"));
    image->setSize({500, 400});
    image->setProperty("dataContext", QVariant::fromValue(post.get()));
    Settle();
    auto *slide = qobject_cast<AutoSlideImage *>(qmlAttachedPropertiesObject<AutoSlideImage>(Named(image, "img"), false));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->Url().toString(), post->imgUrl());

    TappedLink link;
    link.setLinkType(QStringLiteral("image"));
    link.setUrl(pictures + QStringLiteral("full.png?size=80"));
    QQuickItem *full = CreateThemed(QStringLiteral("Brindlecap.Views.FullscreenContentPanels"), QStringLiteral("ImagePanel"), Dark, 500,
                                    QStringLiteral("height: 400"));
    full->setSize({500, 400});
    full->setProperty("DataContext", QVariant::fromValue<QObject *>(&link));
    Settle();
    auto *fullSlide = qobject_cast<AutoSlideImage *>(qmlAttachedPropertiesObject<AutoSlideImage>(Named(full, "img"), false));
    ASSERT_TRUE(fullSlide);
    EXPECT_EQ(fullSlide->Url().toString(), link.Url());

    auto album = std::make_shared<ObservableCollection<ImgurAlbumImageModel>>();
    for (int i = 0; i < 3; ++i) {
        auto picture = std::make_shared<ImgurAlbumImageModel>();
        picture->setUrl(pictures + QStringLiteral("album%1.png?size=80").arg(i));
        picture->setThumbnail(pictures + QStringLiteral("album%1_thumb.png?size=40").arg(i));
        album->Add(picture);
    }
    post->setAlbumImageList(album);
    QQuickItem *albumPanel = CreateThemed(QStringLiteral("Brindlecap.Views.FlipViewContentPanels"), QStringLiteral("ImgurAlbumPanel"), Light, 500,
                                          QStringLiteral("height: 400"));
    albumPanel->setSize({500, 400});
    albumPanel->setProperty("dataContext", QVariant::fromValue(post.get()));
    Settle();
    // Delegates are no children of their view: reach them through it.
    int thumbnails = 0;
    auto *grid = Named(albumPanel, "gridView");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return grid->property("count").toInt() == 3; }));
    for (int i = 0; i < 3; ++i) {
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, i));
        ASSERT_TRUE(cell);
        for (auto *img : cell->findChildren<QQuickItem *>())
            if (auto *fade = qobject_cast<AutoFadeImageLowQuality *>(qmlAttachedPropertiesObject<AutoFadeImageLowQuality>(img, false));
                fade && fade->Url().toString() == album->At(i)->Thumbnail())
                ++thumbnails;
    }
    // The large pictures' flip view, once shown.
    post->setShowAlbumFlipView(true);
    album->At(0)->setUrlToLoad(album->At(0)->Url());
    Settle();
    int large = 0;
    auto *flip = Named(albumPanel, "flipView");
    ASSERT_TRUE(flip);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        QQuickItem *page = nullptr;
        QMetaObject::invokeMethod(flip, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, 0));
        if (!page)
            return false;
        for (auto *img : page->findChildren<QQuickItem *>())
            if (auto *reveal = qobject_cast<AutoSlideImage *>(qmlAttachedPropertiesObject<AutoSlideImage>(img, false)))
                large += reveal->Url().toString() == album->At(0)->Url();
        return large > 0;
    }));
    EXPECT_EQ(thumbnails, 3);
}

// A menu is as wide as its widest entry at the text size shown: no entry's words are cut short.
TEST_F(LookTest, AMenuIsAsWideAsItsWidestEntryAtAnyTextSize)
{
    Start();
    window->resize(480, 600);
    for (const int pixels : {14, 21, 28}) {
        SCOPED_TRACE(pixels);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Brindlecap.CustomControls\nItem {\n"
                                          "property alias menu: menu\n"
                                          "FittedMenu { id: menu; font.pixelSize: %1\n"
                                          "IconMenuItem { glyph: \"open-in-new\"; text: \"Open in browser\" }\n"
                                          "IconMenuItem { glyph: \"cellphone-link\"; text: \"Send to another device\" }\n"
                                          "IconMenuItem { text: \"Save\" } } }")
                              .arg(pixels)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/look-test-menu.qml")));
        auto *host = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(host) << component.errorString().toStdString();
        host->setParentItem(window->contentItem());
        created << host;
        auto *menu = host->property("menu").value<QObject *>();
        ASSERT_TRUE(menu);
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Settle();
            return menu->property("opened").toBool();
        }));
        int entries = 0;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            ASSERT_TRUE(entry);
            for (QQuickItem *text : entry->findChildren<QQuickItem *>())
                if (text->inherits("QQuickText")) {
                    ++entries;
                    EXPECT_FALSE(text->property("truncated").toBool()) << text->property("text").toString().toStdString();
                }
        }
        EXPECT_GE(entries, 3);
        EXPECT_LE(menu->property("width").toReal(), window->width());
        QMetaObject::invokeMethod(menu, "close");
        Settle();
    }
}
