// The sign-in panel: the real authorisation page of the fake service in the panel's web view, the
// code exchange and the account steps, their failures, sign-up and sign-out.
#include "ViewsFixture.h"
#include "Views/AccountPanels/AccountLoginPanel.h"
#include "core/app/Navigation.h"
#include "core/service/RedditAPICalls.h"
#include "core/storage/ListFiles.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/SystemNavigation.h"

#include <QFile>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace {
// Before the test main makes the application object.
const bool kWebEngineReady = [] {
    // Qt WebEngine must be initialised before the QCoreApplication instance exists. A
    // namespace-scope constant with a lambda initialiser runs during static initialisation, ahead
    // of main; the returned true only gives the constant a value.
    QtWebEngineQuick::initialize();
    return true;
}();

// The text of the signed-out panel, expected again both after a declined authorisation and after a
// finished sign-out.
const QString kPrompt = QStringLiteral("Log in to your Reddit Account");

// Runs the panel against one fake service and one listener shared by the suite, while the view
// model, the view and the recorded messages belong to the single test. Tests either walk through
// the web page with ShowAuthorizationPage and Press, or call LoadAccount directly to check the
// steps after it.
class SignInTest : public ViewsTest
{
protected:
    // The order matters: the listener's port becomes part of the redirect address, and the service
    // takes that address in its options before it starts.
    static void SetUpTestSuite()
    {
        // Nothing must ever reach the redirect address: a listener there counts what would.
        listener = new QTcpServer;
        // No port is given, so the system picks a free one, and serverPort() is known only once
        // listen() has succeeded.
        ASSERT_TRUE(listener->listen(QHostAddress::LocalHost));
        redirect = QStringLiteral("http://127.0.0.1:%1/brindlecap-signin").arg(listener->serverPort());
        // Both servers are on the loopback interface, so Qt's requests must go to them directly
        // and not through a configured proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        fakeservice::Options options;
        options.dataDir = testsupport::FixturePath(QStringLiteral("fakeservice")).toStdString();
        options.redirectUri = redirect.toStdString();
        service = std::make_unique<fakeservice::FakeService>(options);
        ASSERT_GT(service->Start(), 0);
    }
    static void TearDownTestSuite()
    {
        service.reset();
        delete listener;
    }
    void SetUp() override
    {
        ViewsTest::SetUp();
        // Set again for each test because AuthorizationUrl overwrites this setting with other
        // addresses.
        platform::ApplicationData::LocalSettings().Insert(ServiceHosts::OAuthRedirectUriKey, redirect);
        link = std::make_shared<TappedLink>();
    }
    void TearDown() override
    {
        // The sign-up test installs a handler that captures its own locals by reference. It is
        // replaced here before the base teardown processes events, when those locals are already
        // gone.
        platform::Launcher::SetHandler({});
        navigation.reset();
        ViewsTest::TearDown();
    }
    // Returns the panel built over a fresh view model. `prepare` runs after the side list is
    // emptied, so a test can still change the model before the panel sees it.
    AccountLoginPanel *Open(const std::function<void(RecordingViewModel &)> &prepare = {})
    {
        // The side list starts empty; the service's list is what the sign-in loads.
        MakeViewModel([&prepare](RecordingViewModel &model) {
            model.fileList = std::make_shared<SubRedditInfoCollection>();
            if (prepare)
                prepare(model);
        });
        // The overlay's record, as the link hub fills it for the sign-in.
        TappedLink *overlay = vm->TappedLink().get();
        // These values are in place before Create, because the panel receives the overlay as an
        // initial property and can read it while it is being built.
        overlay->setLinkType(QStringLiteral("accountlogin"));
        overlay->setIsPanelOpen(true);
        overlay->setIsLoading(true);
        auto *panel = qobject_cast<AccountLoginPanel *>(Create(QStringLiteral("AccountLoginPanel"), {{"DataContext", QVariant::fromValue(overlay)}}));
        EXPECT_NE(panel, nullptr);
        if (panel)
            QObject::connect(panel, &AccountLoginPanel::StateChanged, panel, [this, panel] {
                // StateChanged may fire without a new text, so only a text differing from the last
                // one is kept: "Loading..." signalled twice gives one entry. A text set while the
                // panel was being created is not recorded, as the connection comes later. With the
                // panel as context object, the connection ends when the panel is deleted.
                if (messages.isEmpty() || messages.last() != panel->Message())
                    messages << panel->Message();
            });
        return panel;
    }
    // Presses "Login" and waits for the authorisation page to be shown.
    void ShowAuthorizationPage(AccountLoginPanel *panel)
    {
        // Needs a signed-out panel: when signed in, the same button logs out.
        Click("btnLogin");
        QQuickItem *web = Named("webView");
        ASSERT_NE(web, nullptr);
        // Both conditions are needed, since the form belongs to the page and the prompt to the
        // panel, and the two change independently. A failed assertion leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            return testsupport::SignInFormLoaded(web) && !panel->PromptVisible();
        }, std::chrono::seconds(30)));
        ASSERT_TRUE(web->isVisible());
    }
    void Press(const char *buttonId)
    {
        // The view is reached by method name through the meta-object, so no C++ type for it is
        // needed. The script runs asynchronously in the page, so callers must wait for the effect
        // of the click. The id goes into the script unescaped and must hold no quote.
        QMetaObject::invokeMethod(Named("webView"), "runJavaScript",
                                  Q_ARG(QString, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(buttonId))));
    }
    // An empty optional means nothing is stored under the key, which is different from a stored
    // empty string.
    static std::optional<QString> Secret(const char *key) { return platform::SecretStore::Instance().Get(QString::fromLatin1(key)); }
    static QByteArray RoamingFile()
    {
        // Reads the raw bytes on disk instead of looking up keys, so a token would be found under
        // whatever key it was written. A file that can't be opened gives an empty array.
        QFile file(platform::ApplicationData::RoamingSettings().FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void ExpectSignedOut()
    {
        // Signing out has to clear the session in memory, the secret store and the roaming
        // settings alike; these are non-fatal checks, so one run reports each part that was left
        // behind.
        EXPECT_FALSE(Session::AccountName.has_value());
        EXPECT_FALSE(Session::AccessToken.has_value());
        EXPECT_FALSE(Secret("AccessToken").has_value());
        EXPECT_FALSE(Secret("RefreshToken").has_value());
        EXPECT_FALSE(platform::ApplicationData::RoamingSettings().Lookup(QStringLiteral("AccountName")).has_value());
        EXPECT_EQ(Session::BaseUrl, ServiceHosts::PublicWebHost());
        EXPECT_EQ(vm->UserAccountName(), QStringLiteral("Log In"));
    }
    static fakeservice::Fault Tokens()
    {
        // A fault here is a canned reply, and this one is a success. It replaces the service's own
        // exchange, so tests can send any code, and its tokens differ from the "fake-access-1" and
        // "fake-refresh-1" of a real exchange.
        return Reply("/api/v1/access_token", 200, R"({"access_token":"tok-a","refresh_token":"tok-r","token_type":"bearer"})", "POST");
    }

    // Made and deleted once for the suite by the two static functions above.
    static inline QTcpServer *listener = nullptr;
    static inline QString redirect;
    std::shared_ptr<TappedLink> link;
    std::unique_ptr<Navigation> navigation;
    // The successive distinct texts of the panel, across every Open of one test.
    QStringList messages;
};

// Uses only static functions of the panel, so no view is created; the address depends on the
// settings at the moment of the call.
TEST_F(SignInTest, AuthorizationUrl)
{
    const QString state = AccountLoginPanel::NewState();
    // 32 hexadecimal digits carry 128 bits. The second call must differ, or a redirect answering
    // one request could pass for another.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(state).hasMatch()) << state.toStdString();
    EXPECT_NE(AccountLoginPanel::NewState(), state);

    struct Case {
        QString clientId;    // empty: the default
        QString redirectSet; // the setting
        QString redirectSent;
    };
    for (const Case &c : {Case{{}, redirect, redirect}, {QStringLiteral("My-own_app1"), QStringLiteral("http://localhost:9/cb"), QStringLiteral("http://localhost:9/cb")},
                          {{}, QStringLiteral("https://example.org/cb"), QStringLiteral("http://127.0.0.1/brindlecap-signin")},
                          {{}, QStringLiteral("ftp://127.0.0.1/cb"), QStringLiteral("http://127.0.0.1/brindlecap-signin")}}) {
        auto &local = platform::ApplicationData::LocalSettings();
        // The default is checked with the key absent, not with an empty value stored.
        if (c.clientId.isEmpty())
            local.Remove(ServiceHosts::OAuthClientIdKey);
        else
            local.Insert(ServiceHosts::OAuthClientIdKey, c.clientId);
        local.Insert(ServiceHosts::OAuthRedirectUriKey, c.redirectSet);
        const QUrl url = AccountLoginPanel::AuthorizationUrl(state);
        EXPECT_EQ(url.toString(QUrl::RemoveQuery), QString::fromStdString(service->BaseUrl()) + QStringLiteral("/api/v1/authorize.compact"));
        const QUrlQuery query(url);
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys << item.first;
        // Compares the names in order, so an added, missing or moved parameter fails the test.
        EXPECT_EQ(keys, (QStringList{"client_id", "response_type", "state", "redirect_uri", "duration", "scope"}));
        EXPECT_EQ(query.queryItemValue("client_id"), c.clientId.isEmpty() ? QStringLiteral("Qw7xKp2LzT4mYe") : c.clientId);
        EXPECT_EQ(query.queryItemValue("response_type"), QStringLiteral("code"));
        EXPECT_EQ(query.queryItemValue("state"), state);
        // Full decoding is asked for because the default form may leave reserved characters such
        // as ':' and '/' percent-encoded.
        EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), c.redirectSent) << c.redirectSet.toStdString();
        EXPECT_EQ(query.queryItemValue("duration"), QStringLiteral("permanent"));
        EXPECT_EQ(query.queryItemValue("scope", QUrl::FullyDecoded), AccountLoginPanel::Scope);
    }
}

// Follows the whole path: page, allowed request, code exchange, account name, subscriptions and
// closing of the overlay.
TEST_F(SignInTest, AllowOnTheRealPageSignsIn)
{
    // A cookie of the other web views' profile must never reach the sign-in.
    QQuickWebEngineProfile::defaultProfile()->cookieStore()->setCookie(QNetworkCookie("content", "seen"),
                                                                        QUrl(QString::fromStdString(service->BaseUrl())));
    // Two names in a known order show that the first one becomes the home page.
    AccountLoginPanel *panel = Open([](RecordingViewModel &model) { model.serviceList = {QStringLiteral("pics"), QStringLiteral("aww")}; });
    QStringList closing;
    // Records the overlay's property changes in order; the end of this list is compared below.
    QObject::connect(vm->TappedLink().get(), &ViewModelBase::PropertyChanged, panel, [&closing](const QString &p) { closing << p; });
    ShowAuthorizationPage(panel);
    const QString state = panel->PendingState();
    ASSERT_EQ(state.size(), 32);
    const auto page = service->Requests("/api/v1/authorize.compact");
    ASSERT_FALSE(page.empty());
    // Takes the part after '?'. Without one, find() gives npos, and adding 1 wraps to 0, so the
    // whole target would be parsed and the state would not match.
    EXPECT_EQ(QUrlQuery(QString::fromStdString(page[0].target.substr(page[0].target.find('?') + 1))).queryItemValue("state"), state);

    Press("allow");
    // The overlay closes only after the exchange and the account steps, so this one wait covers
    // them all.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !vm->TappedLink()->IsPanelOpen(); }, std::chrono::seconds(30)));
    // Nothing accepts connections on the listener, so one made by the web view would still be
    // pending here. The panel has to take the code from the requested address and stop the
    // navigation.
    EXPECT_FALSE(listener->hasPendingConnections());

    const auto exchange = service->Requests("/api/v1/access_token");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].body, "grant_type=authorization_code&code=fake-code-1&redirect_uri="
                                    + QUrl::toPercentEncoding(redirect).toStdString());
    // The client id is the user name and the password is empty, but the colon between them must
    // still be encoded.
    EXPECT_EQ(exchange[0].Header("Authorization"), "Basic " + QByteArray("Qw7xKp2LzT4mYe:").toBase64().toStdString());
    EXPECT_EQ(exchange[0].Header("User-Agent"), RedditAPICalls::UserAgent().toStdString());
    EXPECT_EQ(exchange[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(exchange[0].Header("Cookie"), "");
    for (const auto &request : service->Requests())
        EXPECT_EQ(request.Header("Cookie").find("content="), std::string::npos) << request.target;

    EXPECT_EQ(Secret("AccessToken"), QStringLiteral("fake-access-1"));
    EXPECT_EQ(Secret("RefreshToken"), QStringLiteral("fake-refresh-1"));
    // Pending writes must be finished before the file is read, or a token written late would be
    // missed.
    testsupport::Run(platform::SecretStore::Instance().FlushAsync());
    EXPECT_FALSE(RoamingFile().contains("fake-access-1"));
    EXPECT_FALSE(RoamingFile().contains("fake-refresh-1"));
    EXPECT_EQ(Session::BaseUrl, ServiceHosts::OAuthApiHost());
    EXPECT_EQ(Session::AccountName, QStringLiteral("demo_user"));
    EXPECT_EQ(vm->UserAccountName(), QStringLiteral("demo_user"));
    ASSERT_NE(vm->MyHomePageSub(), nullptr);
    EXPECT_EQ(vm->MyHomePageSub()->Name(), QStringLiteral("pics"));
    EXPECT_EQ(messages, (QStringList{"Loading...", "Login Successful!", "Loading Account Info...", "Loading Subscriptions...",
                                     "Hello demo_user, welcome to Brindlecap!"}));
    EXPECT_TRUE(vm->calls.contains(QStringLiteral("LoadSubRedditsFromReddit")));
    ASSERT_NE(vm->SelectedSubReddit(), nullptr) << "the home page is loaded";
    EXPECT_EQ(vm->SelectedSubReddit()->Name(), QStringLiteral("pics"));
    EXPECT_EQ(panel->ButtonText(), QStringLiteral("Logout"));
    // Url also changes earlier, when the exchange marks the overlay as busy, so the last change is
    // the one that belongs to closing. With it at index 7, mid(5, 4) takes entries 5 to 8: two
    // before it and one after.
    const qsizetype urlAt = closing.lastIndexOf(QStringLiteral("Url"));
    EXPECT_EQ(closing.mid(urlAt - 2, 4), (QStringList{"IsPanelOpen", "IsLoading", "Url", "LinkType"}));
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.join('|').toStdString();
}

TEST_F(SignInTest, DeclineAndAWrongStateSendNothing)
{
    AccountLoginPanel *panel = Open();
    ShowAuthorizationPage(panel);
    Press("decline");
    // Waits for the button as well as the prompt, because the next step clicks it again.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return panel->PromptVisible() && panel->ButtonVisible(); }, std::chrono::seconds(30)));
    EXPECT_EQ(panel->Message(), kPrompt);
    EXPECT_EQ(panel->ButtonText(), QStringLiteral("Login"));
    EXPECT_FALSE(Named("webView")->isVisible());

    // A redirect with a code but not this request's state.
    ShowAuthorizationPage(panel);
    // False tells the web view not to load the address. The state "0123" can't equal the pending
    // one of 32 digits, so the code beside it must be ignored.
    EXPECT_FALSE(panel->NavigationRequested(QUrl(redirect + QStringLiteral("?state=0123&code=stolen"))));
    EXPECT_TRUE(panel->PromptVisible());
    // Nor does the state of the one before count once it was answered.
    EXPECT_FALSE(panel->NavigationRequested(QUrl(redirect + QStringLiteral("?state=&code=stolen"))));
    // Runs the event loop for a moment, so that an exchange started by mistake could reach the
    // service before the check for none.
    QTest::qWait(100);
    EXPECT_TRUE(service->Requests("/api/v1/access_token").empty());
    EXPECT_FALSE(listener->hasPendingConnections());
    EXPECT_TRUE(vm->TappedLink()->IsPanelOpen());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Calls LoadAccount without the web page and fails it at successive steps. Each case must end
// signed out, with one dialog and the overlay closed.
TEST_F(SignInTest, FailuresSignOutAndSayWhy)
{
    struct Case {
        std::vector<fakeservice::Fault> faults;
        QString message;
    };
    const QString tokensText = QStringLiteral("Error retrieving access tokens from Reddit.");
    // The first three fail the exchange: an HTTP error, a body that isn't JSON, and JSON without
    // tokens. The last two receive tokens and then fail on the account request or on a reply
    // without a name, so the sign-out must also undo what the exchange stored.
    const std::vector<Case> cases = {
        {{Reply("/api/v1/access_token", 500, {}, "POST")}, tokensText},
        {{Reply("/api/v1/access_token", 200, "<html>not json</html>", "POST")}, tokensText},
        {{Reply("/api/v1/access_token", 200, R"({"token_type":"bearer"})", "POST")}, tokensText},
        {{Tokens(), Reply("/api/v1/me", 500, {}, "GET")}, QStringLiteral("Error retrieving account info from Reddit.")},
        {{Tokens(), Reply("/api/v1/me", 200, R"({"id":"x1","link_karma":1})", "GET")}, QStringLiteral("Error loading account name from Reddit")},
    };
    for (const Case &c : cases) {
        // Clears what the previous case left in the service, so that each case meets only its own
        // replies.
        service->Reset();
        AccountLoginPanel *panel = Open();
        for (const auto &fault : c.faults)
            service->AddFault(fault);
        // Cleared after Open, so the reload expected below can only come from this LoadAccount.
        vm->calls.clear();
        dialogs->shown.clear();
        testsupport::Run(panel->LoadAccount(QUrl(QString::fromStdString(service->BaseUrl()) + "/api/v1/access_token"),
                                            AccountLoginPanel::TokenRequestBody(QStringLiteral("any"))));
        EXPECT_EQ(dialogs->shown, QStringList{c.message});
        ExpectSignedOut();
        EXPECT_TRUE(vm->calls.contains(QStringLiteral("LoadSubRedditsFromReddit"))) << c.message.toStdString();
        EXPECT_FALSE(vm->TappedLink()->IsPanelOpen());
        EXPECT_FALSE(panel->Busy());
        // Create overwrites `view` without deleting the old item, so each round removes its own.
        // Setting it to null keeps TearDown from deleting it twice.
        delete view;
        view = nullptr;
    }
}

// With no names set in the service's list, the home page must remain the same object and the
// sign-in still counts as successful.
TEST_F(SignInTest, EmptyListKeepsHomeAndStillGreets)
{
    AccountLoginPanel *panel = Open();
    const auto home = vm->MyHomePageSub();
    service->AddFault(Tokens());
    testsupport::Run(panel->LoadAccount(QUrl(QString::fromStdString(service->BaseUrl()) + "/api/v1/access_token"),
                                        AccountLoginPanel::TokenRequestBody(QStringLiteral("c"))));
    EXPECT_EQ(vm->MyHomePageSub(), home);
    EXPECT_TRUE(messages.contains(QStringLiteral("Hello demo_user, welcome to Brindlecap!")));
    EXPECT_EQ(Secret("AccessToken"), QStringLiteral("tok-a"));
}

TEST_F(SignInTest, BackAndBackdropWaitForASlowExchange)
{
    AccountLoginPanel *panel = Open();
    QQmlComponent component(engine.get());
    component.setData("import Brindlecap.Platform\nFrameBase {}", QUrl());
    std::unique_ptr<platform::Frame> frame(qobject_cast<platform::Frame *>(component.create()));
    navigation = std::make_unique<Navigation>(frame.get(), vm.get());
    // The delay holds the exchange open long enough to press Back while the reply is outstanding.
    auto slow = Tokens();
    slow.delayMs = 1500;
    service->AddFault(slow);
    bool done = false;
    // The lambda captures nothing because its closure is a temporary that dies before the
    // coroutine resumes. Parameters live in the coroutine frame, so they survive the suspension.
    // The pointers must stay valid until `done` is set, which the test waits for.
    [](AccountLoginPanel *p, QString base, bool *finished) -> QCoro::Task<> {
        co_await p->LoadAccount(QUrl(base + "/api/v1/access_token"), AccountLoginPanel::TokenRequestBody(QStringLiteral("c")));
        *finished = true;
    }(panel, QString::fromStdString(service->BaseUrl()), &done);
    // Once the request has arrived, the panel is waiting for the delayed reply.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !service->Requests("/api/v1/access_token").empty(); }));
    EXPECT_EQ(vm->TappedLink()->Url(), QStringLiteral("processrunning"));
    platform::BackRequestedEventArgs back;
    // Handled means the press was consumed; the overlay must nevertheless stay open until the
    // exchange ends and closes it itself.
    navigation->NavigationService_BackRequested(&back);
    EXPECT_TRUE(back.Handled);
    EXPECT_TRUE(vm->TappedLink()->IsPanelOpen());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return done; }));
    EXPECT_FALSE(vm->TappedLink()->IsPanelOpen());
    EXPECT_EQ(Session::AccountName, QStringLiteral("demo_user"));
}

TEST_F(SignInTest, SignUpGoesToTheBrowserWhenAsked)
{
    AccountLoginPanel *panel = Open();
    QList<QUrl> launched;
    bool answer = true;
    // The return value stands for the success of the launch, so `answer` set to false simulates a
    // browser that doesn't start.
    platform::Launcher::SetHandler([&](const QUrl &url) {
        launched << url;
        return answer;
    });
    const QUrl signUp(QString::fromStdString(service->BaseUrl()) + QStringLiteral("/register.compact"));
    const QString question = QStringLiteral("To sign up, you must register through your web browser. Would you like to continue?");
    struct Case {
        QString answer;
        bool launches;
        QStringList shown;
    };
    // Yes with a working launch shows only the question, No launches nothing, and Yes with a
    // failed launch adds the error dialog. The address is recorded in the third case too, because
    // the attempt is still made.
    for (const Case &c : {Case{"Yes", true, {question}}, {"No", false, {question}}, {"Yes", false, {question, "Error launching browser."}}}) {
        answer = c.launches;
        launched.clear();
        dialogs->shown.clear();
        dialogs->answers = {c.answer};
        EXPECT_FALSE(panel->NavigationRequested(signUp));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs->shown.size() == c.shown.size(); }));
        // The question is recorded before the launch follows from its answer, so a little more
        // time is needed for the launch, or for an unexpected second dialog, to show up.
        QTest::qWait(50);
        EXPECT_EQ(dialogs->shown, c.shown);
        if (c.answer == QLatin1String("Yes"))
            EXPECT_EQ(launched, QList<QUrl>{QUrl(QString::fromStdString(service->BaseUrl()) + QStringLiteral("/register"))});
        else
            EXPECT_TRUE(launched.isEmpty());
    }
    // Other pages of the service load; other schemes never do.
    EXPECT_TRUE(panel->NavigationRequested(QUrl(QString::fromStdString(service->BaseUrl()) + QStringLiteral("/api/v1/authorize.compact"))));
    EXPECT_FALSE(panel->NavigationRequested(QUrl(QStringLiteral("file:///etc/passwd"))));
}

TEST_F(SignInTest, SignOutWithAndWithoutFavourites)
{
    for (const bool favourites : {true, false}) {
        // Must come before Open, so that the panel starts with the account name and the "Logout"
        // button.
        SignIn(QStringLiteral("acc"), QStringLiteral("ref"));
        if (favourites) {
            // The file is closed at the end of this block, before the sign-out has to remove it.
            // The second round has no such file and checks that sign-out manages without it.
            QFile file(platform::LocalFolder() + QLatin1Char('/') + SaveLoadFavSubs::FavoritesFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<x/>");
        }
        AccountLoginPanel *panel = Open([](RecordingViewModel &model) { model.serviceList = {QStringLiteral("frontpage")}; });
        EXPECT_EQ(panel->ButtonText(), QStringLiteral("Logout"));
        EXPECT_EQ(panel->Message(), QStringLiteral("someone"));
        vm->calls.clear();
        Click("btnLogin");
        // Checked straight after the click with no wait: the text and the disabled button must be
        // set before the sign-out first suspends, which keeps a second press from starting another
        // one.
        EXPECT_EQ(panel->Message(), QStringLiteral("Logging Out..."));
        EXPECT_FALSE(panel->ButtonEnabled());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return panel->ButtonEnabled(); }));
        EXPECT_EQ(panel->Message(), kPrompt);
        EXPECT_EQ(panel->ButtonText(), QStringLiteral("Login"));
        ExpectSignedOut();
        EXPECT_FALSE(QFile::exists(platform::LocalFolder() + QLatin1Char('/') + SaveLoadFavSubs::FavoritesFile));
        EXPECT_TRUE(vm->calls.contains(QStringLiteral("LoadSubRedditsFromReddit")));
        ASSERT_NE(vm->MyHomePageSub(), nullptr);
        // Compares pointers: the home page must be the very entry at the head of the reloaded
        // list, not a copy with the same name.
        EXPECT_EQ(vm->MyHomePageSub(), vm->SubRedditList()->At(0));
        EXPECT_TRUE(vm->TappedLink()->IsPanelOpen()) << "the panel stays";
        delete view;
        view = nullptr;
    }
}
} // namespace
