// Settings and the account: the settings page, the light companion's set-up, signing out and in
// again on the service's own page, a post's flair choices, the update notes.
#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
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

// The menu's Settings button, from the post list.
QCoro::Task<> Settings(Tour &tour)
{
    co_await tour.BackToTheList();
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("btnGoToSettings"));
    co_await ToPage(tour, QStringLiteral("SettingsView"));
    co_await tour.Settle(1500ms);
}

// The companion's set-up button, low on the page: scrolled to, clicked.
QCoro::Task<> Companion(Tour &tour)
{
    QQuickItem *page = co_await tour.WaitShown(QStringLiteral("SettingsView"));
    co_await tour.Click(co_await tour.ScrollTo(page, QStringLiteral("SetupGlimraButton")));
    co_await ToPage(tour, QStringLiteral("GlimraSetupView"));
    co_await tour.Settle(1500ms);
}

// The account's entry opens its profile; Log out, and yes: the menu offers to sign in again.
QCoro::Task<> SignOut(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.BackToTheList();
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("btnAccount"));
    co_await ToPage(tour, QStringLiteral("ProfileView"));
    co_await tour.ClickShown(QStringLiteral("btnLogout"));
    co_await tour.ClickShown(QStringLiteral("dialogButton0"));
    co_await tour.WaitFor([&] { return !vm->SignedIn() && Tour::CurrentPage() == QLatin1String("PostListView") && !vm->IsSubLoading(); },
                          QStringLiteral("the sign-out"), 30s);
    co_await tour.OpenMenu();
    QQuickItem *account = co_await tour.WaitShown(QStringLiteral("btnAccount"));
    co_await tour.WaitFor([&] { return account->property("text").toString() == QLatin1String("Log In"); }, QStringLiteral("the \"Log In\" entry"));
    co_await tour.Settle(800ms);
}

// The menu's "Log In": the sign-in panel, its Login button, the service's form.
QCoro::Task<> SignInPage(Tour &tour)
{
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("btnAccount"));
    QQuickItem *button = co_await tour.WaitShown(QStringLiteral("btnLogin"));
    co_await tour.WaitFor([&] { return button->property("text").toString() == QLatin1String("Login") && button->isEnabled(); },
                          QStringLiteral("the \"Login\" button"));
    co_await tour.Settle(400ms);
    co_await tour.Click(button);
    QQuickItem *web = tour.Item(QStringLiteral("webView"));
    // The whole form, as drawn: the view takes its address before the load begins.
    co_await tour.WaitFor([&] {
        return web->isVisible() && web->property("url").toString().contains(QLatin1String("authorize.compact")) && !web->property("loading").toBool()
            && web->property("loadProgress").toInt() == 100 && web->property("title").toString() == QLatin1String("Authorize");
    }, QStringLiteral("the service's sign-in form"), 30s);
    co_await tour.Settle(1000ms);
}

QCoro::Task<> SignInDone(Tour &tour)
{
    // The form's own allow button, pressed inside the page.
    QMetaObject::invokeMethod(tour.Item(QStringLiteral("webView")), "runJavaScript",
                              Q_ARG(QString, QStringLiteral("document.getElementById('allow').click()")));
    QQuickItem *message = tour.Item(QStringLiteral("tbMessage"));
    // The greeting stays a second before the panel closes: grabbed as soon as it shows.
    co_await tour.WaitFor([&] { return message->property("text").toString() == kGreeting && message->isVisible(); },
                          QStringLiteral("the greeting"), 30s);
    co_await tour.Settle(100ms);
}

// One of demo_user's own posts picked on r/linux's list; the command bar's Flair, the first choice.
QCoro::Task<> Flair(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the sign-in panel to close"));
    co_await tour.WaitFor([&] { return !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0; },
                          QStringLiteral("the home page after signing in"));
    co_await tour.OpenSubreddit(QStringLiteral("linux"));
    co_await tour.PickPost(QStringLiteral("li209"));
    co_await tour.Settle(600ms);
    co_await tour.Command(QStringLiteral("btnSetFlair"));
    QQuickItem *panel = co_await tour.WaitShown(QStringLiteral("FlairPanel"));
    // Named: g++ 12 destroys a class-type ?: result inside a co_await twice (here it took a
    // reference from the post's id, freed while the post list still held it).
    const QString post = vm->SelectedPost() ? vm->SelectedPost()->article() : QStringLiteral("no post");
    const QString what = QStringLiteral("the flair choices (on %1, for %2)").arg(Nav().CurrentPageType(), post);
    co_await tour.WaitFor([&] { return !panel->property("LoadingFlair").toBool() && !panel->property("Choices").toList().isEmpty(); }, what);
    QQuickItem *choices = co_await tour.WaitShown(QStringLiteral("lstFlair"), panel);
    QQuickItem *first = nullptr;
    QMetaObject::invokeMethod(choices, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
    if (!first)
        throw TourError("no flair choice shows");
    co_await tour.Click(first);
    co_await tour.WaitFor([&] { return panel->property("SelectedIndex").toInt() == 0; }, QStringLiteral("the first flair chosen"));
    co_await tour.Settle(800ms);
}

// Cancel; then the settings page's "What's new".
QCoro::Task<> UpdateNotes(Tour &tour)
{
    co_await tour.ClickShown(QStringLiteral("btnCancel"));
    co_await tour.WaitFor([&] { return !tour.ViewModel()->TappedLink()->IsPanelOpen(); }, QStringLiteral("the flair panel to close"));
    co_await tour.BackToTheList();
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("btnGoToSettings"));
    co_await ToPage(tour, QStringLiteral("SettingsView"));
    co_await tour.Click(co_await tour.ScrollTo(co_await tour.WaitShown(QStringLiteral("SettingsView")), QStringLiteral("btnShowChangelog")));
    QQuickItem *notes = co_await tour.WaitShown(QStringLiteral("tbMarkdown"));
    co_await tour.WaitFor([&] { return !notes->property("markdown").toString().isEmpty(); }, QStringLiteral("the notes' text"));
    co_await tour.Settle(800ms);
}
} // namespace

QList<Step> SettingsSteps()
{
    return {{QStringLiteral("settings"), Settings},       {QStringLiteral("glimra-setup"), Companion},
            {QStringLiteral("signed-out"), SignOut},      {QStringLiteral("signin-page"), SignInPage},  {QStringLiteral("signin-done"), SignInDone},
            {QStringLiteral("flair"), Flair},             {QStringLiteral("update-notes"), UpdateNotes}};
}

} // namespace demotour
