// A post's link handed over by the desktop, as the app's own scheme: the first start with the
// link, or a second start that passes it to the running app. After "Yes" the post is read,
// listed first and picked, and the pane shows it whole.
#include "JourneyFixture.h"

#include "core/app/App.h"

using testsupport::WaitUntil;

class HandOverJourney : public JourneyTest
{
};

TEST_F(HandOverJourney, APostsLinkOpensItsPostAfterYes)
{
    const QString question = QStringLiteral("Would you like to load the linked post?");
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "handed to the running app" : "the first start");
        // The demo's web host in the link, as the service's is in a real one.
        const QUrl link(QStringLiteral("brindlecap://127.0.0.1:%1/r/pics/comments/pi002/lantern_on_a_loop/").arg(demo->Port()));
        if (running) {
            Open();
            dialogs->autoAnswer = true;
            dialogs->answers = {QStringLiteral("Yes")};
            platform::IActivatedEventArgs handed;
            handed.Kind = platform::ActivationKind::Protocol;
            handed.Uri = link;
            ASSERT_TRUE(testsupport::Run(App::Current()->Activate(handed)));
        } else {
            dialogs->autoAnswer = true;
            dialogs->answers = {QStringLiteral("Yes")};
            OpenWithLink(link);
        }
        ASSERT_TRUE(WaitUntil([&] { return Vm()->SelectedPost() && Vm()->SelectedPost()->article() == QLatin1String("pi002"); },
                              std::chrono::seconds(20)))
            << dialogs->shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogs->Count(question), 1);
        EXPECT_EQ(Vm()->PostList()->At(0), Vm()->SelectedPost()) << "listed first";
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        EXPECT_TRUE(WaitUntil([&] { return list->property("currentIndex").toInt() == 0; })) << "highlighted";
        // Beside the list (1100 px) the pane shows it too, whole: not the post it pushed down.
        const QString pane = PaneMismatch(0);
        EXPECT_TRUE(pane.isEmpty()) << pane.toStdString();
        Close();
        dialogs->shown.clear();
    }
}
