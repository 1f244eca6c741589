/*
 * Signs a Reddit account in and out with the OAuth authorization code flow, the service's page
 * being shown in a web view. LoginClicked starts SignInAsync, which makes a random state and sets
 * the web view's address, or SignOutAsync. NavigationRequested decides which addresses may load
 * and catches the redirect that carries the code; if its state matches m_state, LoadAccount trades
 * the code for tokens, then reads the account and its subscriptions. The coroutines can outlive
 * the panel, so they hold it through a QPointer and test that after a wait before touching
 * members.
 */
#include "Views/AccountPanels/AccountLoginPanel.h"

#include "core/models/RecordReaders.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceNetwork.h"
#include "core/session/Session.h"
#include "platform/ApplicationData.h"
#include "platform/Delay.h"
#include "platform/Launcher.h"

#include <QCoroFuture>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

namespace {
// The captions also choose the action: LoginClicked signs in when the button reads kLogin and
// signs out on any other text.
const QString kLogin = QStringLiteral("Login");
const QString kLogout = QStringLiteral("Logout");
const QString kPrompt = QStringLiteral("Log in to your Reddit Account");

// Scheme, host, port and path of `url` are those of `target`.
bool SamePlace(const QUrl &url, const QUrl &target)
{
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    return url.scheme() == target.scheme() && url.host().compare(target.host(), Qt::CaseInsensitive) == 0
        && url.port(defaultPort) == target.port(defaultPort) && url.path() == target.path();
}

std::optional<AccessTokenModel> ReadTokens(const QByteArray &json)
{
    return RecordReaders::ReadAccessToken(json);
}

std::optional<AccountInfo> ReadMe(const QByteArray &json)
{
    return RecordReaders::ReadAccount(json);
}
} // namespace

AccountLoginPanel::AccountLoginPanel(QQuickItem *parent) : AccountPanel(parent)
{
    if (Session::AccountName && !Session::AccountName->isEmpty()) {
        m_message = *Session::AccountName;
        m_buttonText = kLogout;
    } else {
        m_message = kPrompt;
    }
}

void AccountLoginPanel::SetMessage(const QString &message)
{
    m_message = message;
    emit StateChanged();
}

void AccountLoginPanel::ShowPrompt(const QString &message, const QString &button)
{
    m_message = message;
    m_buttonText = button;
    m_buttonVisible = true;
    m_buttonEnabled = true;
    m_promptVisible = true;
    m_webViewVisible = false;
    emit StateChanged();
}

QString AccountLoginPanel::NewState()
{
    // Four 32-bit numbers from the system generator, each padded to 8 hex digits, always give 32
    // characters: 0x1a2b becomes "00001a2b". Being hex, the state needs no encoding in the
    // address.
    QString state;
    for (int i = 0; i < 4; ++i)
        state += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return state;
}

QUrl AccountLoginPanel::AuthorizationUrl(const QString &state)
{
    QUrl url(ServiceHosts::PublicWebHost() + QStringLiteral("/api/v1/authorize.compact"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(ServiceHosts::OAuthClientId())));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(ServiceHosts::OAuthRedirectUri())));
    query.addQueryItem(QStringLiteral("duration"), QStringLiteral("permanent"));
    query.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(Scope)));
    url.setQuery(query);
    return url;
}

QByteArray AccountLoginPanel::TokenRequestBody(const QString &code)
{
    // OAuth requires the same redirect address here as in the authorization request, so both read
    // it from ServiceHosts.
    return "grant_type=authorization_code&code=" + QUrl::toPercentEncoding(code)
        + "&redirect_uri=" + QUrl::toPercentEncoding(ServiceHosts::OAuthRedirectUri());
}

void AccountLoginPanel::LoginClicked()
{
    Start(m_buttonText == kLogin ? SignInAsync() : SignOutAsync());
}

QCoro::Task<> AccountLoginPanel::SignInAsync()
{
    QPointer<AccountLoginPanel> self(this);
    m_message = QStringLiteral("Loading...");
    m_buttonVisible = false;
    emit StateChanged();
    auto pause = platform::Delay(std::chrono::milliseconds(300));
    co_await std::move(pause);
    if (!self)
        co_return;
    // Each sign-in gets a new state, stored before the address is announced so that the redirect
    // has something to be compared with. The prompt stays up beside the web view until
    // NavigationCompleted hides it.
    m_state = NewState();
    m_webViewVisible = true;
    emit StateChanged();
    m_webViewUrl = AuthorizationUrl(m_state);
    emit WebViewUrlChanged();
}

QCoro::Task<> AccountLoginPanel::SignOutAsync()
{
    QPointer<AccountLoginPanel> self(this);
    m_message = QStringLiteral("Logging Out...");
    m_buttonEnabled = false;
    emit StateChanged();
    // Without a view model there is nothing to sign out, and the panel just returns to the login
    // prompt.
    if (MainPageViewModel *vm = ViewModel()) {
        auto signedOut = vm->SignOut();
        co_await std::move(signedOut);
    }
    if (self)
        ShowPrompt(kPrompt, kLogin);
}

bool AccountLoginPanel::NavigationRequested(const QUrl &url)
{
    // Among addresses that are not http or https, only the blank page may load.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return url.toString() == QLatin1String("about:blank");
    const QUrl signUp(ServiceHosts::PublicWebHost() + QStringLiteral("/register.compact"));
    // The sign-up page is not loaded in the panel. Its address with the path changed from
    // "/register.compact" to "/register" is offered for the web browser instead.
    if (SamePlace(url, signUp)) {
        QUrl page = signUp;
        page.setPath(QStringLiteral("/register"));
        Start(OfferSignUp(page));
        return false;
    }
    if (!SamePlace(url, QUrl(ServiceHosts::OAuthRedirectUri())))
        return true;
    // The redirect back to us: never loaded; nothing listens there.
    const QUrlQuery query(url);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // The empty test matters: with no sign-in pending, m_state is empty and would equal the state
    // of a redirect that has none. A redirect without a code, as after a refusal by the user, also
    // ends here, back at the prompt.
    if (m_state.isEmpty() || state != m_state || code.isEmpty()) {
        m_state.clear();
        ShowPrompt(kPrompt, kLogin);
        return false;
    }
    // Cleared before the exchange starts, so a state is good for one redirect only; a repeat of
    // the same redirect takes the branch above.
    m_state.clear();
    Start(LoadAccount(QUrl(ServiceHosts::PublicWebHost() + QStringLiteral("/api/v1/access_token")), TokenRequestBody(code)));
    return false;
}

void AccountLoginPanel::NavigationCompleted()
{
    // The refused redirect ends as a failed load too, after the prompt came back: it stays.
    if (!m_promptVisible || !m_webViewVisible)
        return;
    m_promptVisible = false;
    emit StateChanged();
}

QCoro::Task<> AccountLoginPanel::OfferSignUp(QUrl page)
{
    auto asked = prompts::ShowYesNoDialog(
        QStringLiteral("To sign up, you must register through your web browser. Would you like to continue?"));
    if (co_await std::move(asked) != QLatin1String("Yes"))
        co_return;
    auto launched = platform::Launcher::LaunchUriAsync(page);
    if (!co_await std::move(launched)) {
        auto shown = prompts::ShowDialog(QStringLiteral("Error launching browser."));
        co_await std::move(shown);
    }
}

QCoro::Task<std::optional<AccessTokenModel>> AccountLoginPanel::GetAccessTokens(QUrl url, QByteArray body)
{
    QNetworkRequest request = service::NewRequest(url);
    // HTTP Basic credentials with the client id as user name and an empty password, hence the
    // trailing colon: an id of "abc" is sent as the Base64 of "abc:", "YWJjOg==".
    request.setRawHeader("Authorization", "Basic " + (ServiceHosts::OAuthClientId() + QLatin1Char(':')).toLatin1().toBase64());
    request.setRawHeader("User-Agent", RedditAPICalls::UserAgent().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    auto sent = service::SendAsync(request, body, service::ReplyCap::Token);
    const service::Reply reply = co_await std::move(sent);
    if (!reply.IsSuccess())
        co_return std::nullopt;
    // Parsing runs on a pool thread; ReadTokens is a free function given its own QByteArray, so it
    // shares no panel state with the waiting coroutine.
    auto parsed = QtConcurrent::run(&ReadTokens, reply.body);
    co_return co_await parsed;
}

QCoro::Task<std::optional<AccountInfo>> AccountLoginPanel::GetMyAccountInfo()
{
    auto got = RedditAPICalls::GetBytesAsync(QStringLiteral("/api/v1/me"));
    const std::optional<QByteArray> body = co_await std::move(got);
    if (!body)
        co_return std::nullopt;
    auto parsed = QtConcurrent::run(&ReadMe, *body);
    co_return co_await parsed;
}

QCoro::Task<> AccountLoginPanel::LoadAccount(QUrl tokenUrl, QByteArray body)
{
    QPointer<AccountLoginPanel> self(this);
    // Held apart from the panel, since either may be gone after a wait. Sign-in also goes on
    // without a view model, skipping the subscriptions and the home page.
    QPointer<MainPageViewModel> vm(ViewModel());
    if (TappedLink *link = DataContext())
        link->setUrl(QStringLiteral("processrunning"));
    m_busy = true;
    m_webViewVisible = false;
    emit StateChanged();
    // C++ does not allow co_await inside a catch handler, so the handler only keeps the text and
    // the dialog and clean-up follow after it.
    QString failure;
    try {
        auto exchanged = GetAccessTokens(tokenUrl, body);
        const std::optional<AccessTokenModel> tokens = co_await std::move(exchanged);
        if (!self)
            co_return;
        // A failed request and a reply without a token are treated alike; the throw leads to the
        // clean-up at the end.
        if (!tokens || tokens->access_token.isEmpty())
            throw std::runtime_error("Error retrieving access tokens from Reddit.");
        auto &roaming = platform::ApplicationData::RoamingSettings();
        roaming.Insert(QStringLiteral("AccessToken"), tokens->access_token);
        roaming.Insert(QStringLiteral("RefreshToken"), tokens->refresh_token);
        // The session is given its tokens and the OAuth host before GetMyAccountInfo makes its
        // request.
        Session::RefreshToken = tokens->refresh_token;
        Session::AccessToken = tokens->access_token;
        Session::BaseUrl = ServiceHosts::OAuthApiHost();

        // NavigationCompleted may have hidden the prompt while the web view was up. It is set
        // before SetMessage, whose StateChanged then announces both.
        m_promptVisible = true;
        SetMessage(QStringLiteral("Login Successful!"));
        auto pause = platform::Delay(std::chrono::milliseconds(1000));
        co_await std::move(pause);
        if (!self)
            co_return;

        SetMessage(QStringLiteral("Loading Account Info..."));
        auto read = GetMyAccountInfo();
        const std::optional<AccountInfo> account = co_await std::move(read);
        if (!self)
            co_return;
        if (!account)
            throw std::runtime_error("Error retrieving account info from Reddit.");
        if (account->name.isEmpty())
            throw std::runtime_error("Error loading account name from Reddit");
        roaming.Insert(QStringLiteral("AccountName"), account->name);
        Session::AccountName = account->name;
        if (vm)
            vm->SetUserAccountName(account->name);

        SetMessage(QStringLiteral("Loading Subscriptions..."));
        if (vm) {
            auto loaded = vm->LoadSubRedditsFromReddit();
            co_await std::move(loaded);
        }
        if (!self)
            co_return;
        if (vm)
            vm->UseFirstSubAsHome();

        // Set directly rather than through SetMessage, so the greeting and the logout caption are
        // announced by one signal.
        m_message = QStringLiteral("Hello ") + account->name + QStringLiteral(", welcome to Brindlecap!");
        m_buttonText = kLogout;
        emit StateChanged();
        auto greeted = platform::Delay(std::chrono::milliseconds(1000));
        co_await std::move(greeted);
        if (!self)
            co_return;
        if (vm)
            vm->LoadHomePageCommand()->Execute(QString());
        m_busy = false;
        emit StateChanged();
        ClosePanel();
        // Success must leave here, or it would run on into the failure dialog and ForgetAccount
        // below.
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    auto shown = prompts::ShowDialog(failure);
    co_await std::move(shown);
    // Done before the panel is tested: the account has to be forgotten and the subscriptions
    // reloaded even if the panel went away while the dialog was open.
    if (vm) {
        auto forgotten = vm->ForgetAccount();
        co_await std::move(forgotten);
        auto reloaded = vm->LoadSubRedditsFromReddit();
        co_await std::move(reloaded);
    }
    if (!self)
        co_return;
    m_busy = false;
    // Its StateChanged announces the cleared m_busy too.
    ShowPrompt(kPrompt, kLogin);
    ClosePanel();
}
