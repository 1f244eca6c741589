// The app's text follows the desktop's font size: every text shown grows with the application
// font, the controls' own and the sizes the views set alike.
#include "AppFixture.h"
#include "CustomControls/IconSet.h"
#include "platform/KeyboardFocus.h"
#include "platform/TextSize.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPointer>

namespace {
class TextSizeTest : public AppFixture
{
protected:
    void TearDown() override
    {
        QGuiApplication::setFont(desktopFont);
        AppFixture::TearDown();
    }
    struct Drawn
    {
        QPointer<QQuickItem> item;
        double pixels;
    };
    // Every shown item that draws text, with its font's size in pixels.
    QList<Drawn> Texts() const
    {
        QList<Drawn> texts;
        QList<QQuickItem *> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            const bool drawsText = item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
            if (!drawsText || !platform::keyboard::IsShown(item) || item->property("text").toString().trimmed().isEmpty())
                continue;
            const QFont font = item->property("font").value<QFont>();
            // Icons keep their size, as the desktop's do.
            if (customcontrols::IconSet::Instance().Available() && font.family() == customcontrols::IconSet::Instance().Family())
                continue;
            texts << Drawn{item, platform::TextSize::Pixels(font)};
        }
        return texts;
    }
    static QString Describe(const QQuickItem *item)
    {
        QString path;
        for (const QQuickItem *at = item; at && path.size() < 200; at = at->parentItem())
            if (!at->objectName().isEmpty())
                path += u'/' + at->objectName();
        return QStringLiteral("\"%1\" %2").arg(item->property("text").toString().left(30), path);
    }
    const QFont desktopFont = QGuiApplication::font();
};
} // namespace

TEST_F(TextSizeTest, EveryShownTextGrowsWithTheDesktopFont)
{
    Launch(1100);
    EXPECT_DOUBLE_EQ(platform::TextSize::Instance().Scale(), 1.0) << "the views' sizes were drawn for Qt's default font";
    QFont larger = desktopFont;
    larger.setPointSizeF(desktopFont.pointSizeF() * 1.5);
    const struct {
        const char *name;
        Qt::Key key;
        const char *page;
    } pages[] = {{"post list and post", Qt::Key_unknown, "PostListView"},
                 {"settings", Qt::Key_Comma, "SettingsView"},
                 {"inbox", Qt::Key_I, "MessagingView"}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        if (page.key != Qt::Key_unknown) {
            Key(page.key, Qt::ControlModifier);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String(page.page); }));
        }
        // The page's texts are made as it fills in, later on a slow machine.
        QList<Drawn> before;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Settle();
            before = Texts();
            return before.size() > 5;
        })) << before.size() << " texts shown";

        QGuiApplication::setFont(larger);
        ASSERT_TRUE(testsupport::WaitUntil([] { return std::abs(platform::TextSize::Instance().Scale() - 1.5) < 0.01; }));
        // Texts take the new size as each lays itself out again: read until all have, or the wait ends.
        QStringList fixed;
        int compared = 0;
        testsupport::WaitUntil([&] {
            Settle();
            fixed.clear();
            compared = 0;
            for (const Drawn &text : before) {
                if (!text.item)
                    continue; // made again at the new size
                ++compared;
                const double now = platform::TextSize::Pixels(text.item->property("font").value<QFont>());
                if (std::abs(now - text.pixels * 1.5) > 1.0)
                    fixed << QStringLiteral("%1: %2 px, then %3 px").arg(Describe(text.item)).arg(text.pixels).arg(now);
            }
            return fixed.isEmpty();
        });
        EXPECT_GT(compared, 5);
        fixed.removeDuplicates();
        EXPECT_TRUE(fixed.isEmpty()) << fixed.join(u'\n').toStdString();

        // Back to the desktop's size, and to the post list.
        QGuiApplication::setFont(desktopFont);
        ASSERT_TRUE(testsupport::WaitUntil([] { return std::abs(platform::TextSize::Instance().Scale() - 1.0) < 0.01; }));
        if (page.key != Qt::Key_unknown) {
            Key(Qt::Key_Escape);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("PostListView"); }));
        }
    }
}
