// What the app says reads right, under a title that fits it, and its labels show whole.
#include "JourneyFixture.h"

#include "platform/DialogHost.h"

using testsupport::WaitUntil;

namespace {
// One dialog as the host announced it, copied so the text can be compared after the signal's
// arguments are gone.
struct Said
{
    QString title;
    QString content;
};
} // namespace

TEST_F(JourneyTest, MessagesReadRightUnderATitleThatFitsThem)
{
    QList<Said> said;
    auto &host = platform::DialogHost::Instance();
    const auto recorded = QObject::connect(&host, &platform::DialogHost::Shown, &host,
                                           [&](int, const QString &title, const QString &content, const QStringList &) { said << Said{title, content}; });
    Open(1100);
    OpenFromMenuButton(QStringLiteral("btnGoToSettings"), QStringLiteral("SettingsView"));
    QQuickItem *settings = WaitShown(QStringLiteral("SettingsView"));
    const struct
    {
        const char *name;
        // Run in the loop below, not while the table is built, so each case looks up its control
        // only when its turn comes.
        std::function<void()> act;
        QString title;
        QString content;
    } kCases[] = {
        {"a success", [&] { Click(ScrollTo(settings, QStringLiteral("btnResetHistory"))); }, QStringLiteral("Done"),
         QStringLiteral("Browsing history cleared! Refresh your subreddit to see changes.")},
        {"a question after a change", [&] {
             QQuickItem *modes = ScrollTo(settings, QStringLiteral("cbCommentView"));
             const QStringList options = modes->property("model").toStringList();
             // Any option but the current one, so that the choice is a real change: with the first
             // option current this takes the second, with the third current it takes the first.
             const QString other = options.value(options.indexOf(modes->property("currentText").toString()) == 0 ? 1 : 0);
             Choose(modes, other);
         },
         QStringLiteral("Attention!"),
         QStringLiteral("Changing comment viewing mode will not take effect until the app is restarted.  Would you like to close the app now?")},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptied before each act, so the wait below can end only on a dialog raised since, not on
        // one left from the previous case.
        said.clear();
        c.act();
        ASSERT_TRUE(WaitUntil([&] { return !said.isEmpty(); }));
        EXPECT_EQ(said.first().title, c.title);
        EXPECT_EQ(said.first().content, c.content);
        // Never the title again inside the text.
        EXPECT_FALSE(said.first().content.startsWith(said.first().title));
    }
    QObject::disconnect(recorded);
}

// At the narrowest width the window allows, choices and tabs show their words whole.
TEST_F(JourneyTest, LabelsShowWholeInTheNarrowestWindow)
{
    Open(360);
    Click(WaitShown(QStringLiteral("btnSearch")));
    QQuickItem *type = WaitShown(QStringLiteral("cbSearchType"));
    ASSERT_TRUE(type);
    // Each choice is picked in turn because the box's content item shows only the current one.
    for (const QString &choice : type->property("model").toStringList()) {
        SCOPED_TRACE(choice.toStdString());
        Choose(type, choice);
        auto *text = type->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(text);
        // Half a pixel is allowed for fractional text widths: in an item 100 wide, text of 100.4
        // passes and 100.6 fails.
        EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 0.5);
    }
    Click(WaitShown(QStringLiteral("btnExitSearch")));
    // The view model's flag and the header on screen must both clear before the next page is
    // opened.
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->ShowSearchPrompt() && !Shown(QStringLiteral("searchBarHeader")); }));
    OpenFromMenuButton(QStringLiteral("btnMessaging"), QStringLiteral("MessagingView"));
    QQuickItem *tabs = WaitShown(QStringLiteral("pivot"));
    ASSERT_TRUE(tabs);
    const int count = tabs->property("count").toInt();
    // With no tabs the loop below would check nothing and the test would still pass.
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        QQuickItem *tab = nullptr;
        QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, i));
        ASSERT_TRUE(tab);
        SCOPED_TRACE(tab->property("text").toString().toStdString());
        // A tab's implicit width is what its content asks for, so a narrower tab is squeezing its
        // label.
        EXPECT_GE(tab->width() + 0.5, tab->implicitWidth());
    }
}
