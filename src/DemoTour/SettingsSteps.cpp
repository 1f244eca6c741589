// Settings and the account: the settings page, the light companion's set-up, signing out and in
// again on the service's own page, a post's flair choices, the update notes.
#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
const QString kGreeting = QStringLiteral("Hello demo_user, welcome to Brindlecap!");

Navigation &Nav()
{
    Navigation *navigation = Navigation::Instance();
    if (!navigation)
        throw TourError("no navigation");
    return *navigation;
}

QCoro::Task<> ToPage(Tour &tour, const QString &type)
{
    co_await tour.WaitFor([&] { return Nav().CurrentPageType() == type && tour.FindItem(type) && tour.FindItem(type)->isVisible(); },
                          QStringLiteral("the page ") + type);
}

QCoro::Task<> BackToPostList(Tour &tour)
{
    while (Nav().CurrentPageType() != QLatin1String("PostListView") && Nav().frame && Nav().frame->CanGoBack()) {
        const QString was = Nav().CurrentPageType();
        MainPageViewModel::StartDetached(Nav().NavigateBack());
        co_await tour.WaitFor([&] { return Nav().CurrentPageType() != was; }, QStringLiteral("the way back from ") + was);
    }
    co_await ToPage(tour, QStringLiteral("PostListView"));
    co_await tour.Settle(400ms);
}

QCoro::Task<> Settings(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    vm->SetShowSearchPrompt(false);
    if (TappedLink *link = vm->TappedLink().get())
        link->Close();
    // Back to the main list first, the way the settings button is reached.
    co_await BackToPostList(tour);
    QMetaObject::invokeMethod(tour.Item(QStringLiteral("MainPage")), "btnGoToSettings_Tapped");
    co_await ToPage(tour, QStringLiteral("SettingsView"));
    co_await tour.Settle(1500ms);
}

QCoro::Task<> Companion(Tour &tour)
{
    // The button shows only when the companion answers on the session bus.
    QQuickItem *setUp = tour.Item(QStringLiteral("SetupGlimraButton"));
    if (setUp->isVisible()) {
        // It sits low on the page: scrolled into view first.
        for (QQuickItem *at = setUp->parentItem(); at; at = at->parentItem()) {
            if (at->inherits("QQuickFlickable")) {
                const qreal below = setUp->mapToItem(at, QPointF(0, setUp->height())).y() - at->height();
                if (below > 0)
                    at->setProperty("contentY", at->property("contentY").toReal() + below + 16);
                break;
            }
        }
        co_await tour.Settle(300ms);
        co_await tour.Click(setUp);
    } else {
        MainPageViewModel::StartDetached(Nav().NavigateTo(QStringLiteral("GlimraSetupView"), {}));
    }
    co_await ToPage(tour, QStringLiteral("GlimraSetupView"));
    co_await tour.Settle(1500ms);
}

QCoro::Task<> SignInPage(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await vm->OpenCommand(ViewCommand::Kind::AccountLogin, QString(), QString());
    co_await tour.WaitFor([&] { return tour.FindItem(QStringLiteral("btnLogin")) != nullptr; }, QStringLiteral("the sign-in panel"));
    QQuickItem *button = tour.Item(QStringLiteral("btnLogin"));
    co_await tour.WaitFor([&] { return button->property("text").toString() == QLatin1String("Logout") && button->isVisible(); },
                          QStringLiteral("the \"Logout\" button"));
    co_await tour.Settle(400ms);
    co_await tour.Click(button);
    co_await tour.WaitFor([&] { return button->property("text").toString() == QLatin1String("Login") && button->isEnabled(); },
                          QStringLiteral("the \"Login\" button"));
    co_await tour.Settle(400ms);
    co_await tour.Click(button);
    QQuickItem *web = tour.Item(QStringLiteral("webView"));
    co_await tour.WaitFor([&] {
        return web->isVisible() && web->property("url").toString().contains(QLatin1String("authorize.compact")) && !web->property("loading").toBool();
    }, QStringLiteral("the service's sign-in form"), 30s);
    co_await tour.Settle(1000ms);
}

QCoro::Task<> SignInDone(Tour &tour)
{
    QMetaObject::invokeMethod(tour.Item(QStringLiteral("webView")), "runJavaScript",
                              Q_ARG(QString, QStringLiteral("document.getElementById('allow').click()")));
    QQuickItem *message = tour.Item(QStringLiteral("tbMessage"));
    // The greeting stays a second before the panel closes: grabbed as soon as it shows.
    co_await tour.WaitFor([&] { return message->property("text").toString() == kGreeting && message->isVisible(); },
                          QStringLiteral("the greeting"), 30s);
    co_await tour.Settle(100ms);
}

QCoro::Task<> Flair(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the sign-in panel to close"));
    co_await tour.WaitFor([&] { return !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0; },
                          QStringLiteral("the home page after signing in"));
    // Flair is asked for the post the list shows: the companion's page is left first.
    co_await BackToPostList(tour);
    // One of demo_user's own posts, beside the list.
    co_await vm->LoadAndInsertLinkedPost(ServiceHosts::PublicWebHost() + QStringLiteral("/r/linux/comments/li209/"), true);
    co_await tour.WaitFor([&] { return vm->SelectedPost() && vm->SelectedPost()->article() == QLatin1String("li209"); },
                          QStringLiteral("demo_user's post"));
    co_await tour.Settle(600ms);
    co_await vm->OpenCommand(ViewCommand::Kind::GetSetFlair, QString(), QString());
    co_await tour.WaitFor([&] { return tour.FindItem(QStringLiteral("FlairPanel")) != nullptr; }, QStringLiteral("the flair panel"));
    QQuickItem *panel = tour.Item(QStringLiteral("FlairPanel"));
    // Named: g++ 12 destroys a class-type ?: result inside a co_await twice (here it took a
    // reference from the post's id, freed while the post list still held it).
    const QString post = vm->SelectedPost() ? vm->SelectedPost()->article() : QStringLiteral("no post");
    const QString what = QStringLiteral("the flair choices (on %1, for %2)").arg(Nav().CurrentPageType(), post);
    co_await tour.WaitFor([&] { return !panel->property("LoadingFlair").toBool() && !panel->property("Choices").toList().isEmpty(); }, what);
    panel->setProperty("SelectedIndex", 0);
    co_await tour.Settle(800ms);
}

QCoro::Task<> UpdateNotes(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    vm->TappedLink()->Close();
    co_await tour.Settle(400ms);
    co_await vm->OpenCommand(ViewCommand::Kind::ShowUpdateNotes, QString(), QString());
    co_await tour.WaitFor([&] { return tour.FindItem(QStringLiteral("tbMarkdown")) != nullptr; }, QStringLiteral("the update notes"));
    QQuickItem *notes = tour.Item(QStringLiteral("tbMarkdown"));
    co_await tour.WaitFor([&] { return !notes->property("markdown").toString().isEmpty(); }, QStringLiteral("the notes' text"));
    co_await tour.Settle(800ms);
}
} // namespace

QList<Step> SettingsSteps()
{
    return {{QStringLiteral("settings"), Settings},       {QStringLiteral("glimra-setup"), Companion},
            {QStringLiteral("signin-page"), SignInPage},  {QStringLiteral("signin-done"), SignInDone},
            {QStringLiteral("flair"), Flair},             {QStringLiteral("update-notes"), UpdateNotes}};
}

} // namespace demotour
