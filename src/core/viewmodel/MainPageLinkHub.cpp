// The link hub: links the views tap (OpenTappedLink) and the panel and delete commands they send
// (OpenCommand). Names and paths from links are checked before they reach a request, a question
// or navigation; only the service's own comment pages are loaded as posts.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/Navigation.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/MediaHosts.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceNames.h"
#include "core/viewmodel/Session.h"
#include "platform/Delay.h"
#include "platform/Launcher.h"

#include <QHostAddress>
#include <QUrlQuery>
#include <QRegularExpression>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
const QString kPostListView = QStringLiteral("PostListView");
const QString kFlipviewMainView = QStringLiteral("FlipviewMainView");
const QString kProfileView = QStringLiteral("ProfileView");
const QString kProfileSinglePostView = QStringLiteral("ProfileSinglePostView");
const QString kOpenFailed = QStringLiteral("An error occurred while opening link.");
const QChar kSeparator(0x014A);
// Walks back end at an empty back stack, and after this many pages in any case.
constexpr int kMaxWalkBack = 20;

struct LinkRefused : std::runtime_error {
    LinkRefused() : std::runtime_error("link refused") {}
};

// The web host in its secure and plain forms, each "scheme://host[:port]".
QString WebHostWith(const char *scheme)
{
    const QUrl base(ServiceHosts::PublicWebHost());
    QString authority = base.host();
    if (base.port() > 0)
        authority += QLatin1Char(':') + QString::number(base.port());
    return QString::fromLatin1(scheme) + QStringLiteral("://") + authority;
}

bool IsFullname(const QString &fullname, QStringList kinds)
{
    static const QRegularExpression pattern(QStringLiteral("^(t[1-6])_[0-9a-z_]{1,32}$"));
    const auto match = pattern.match(fullname);
    return match.hasMatch() && kinds.contains(match.captured(1));
}

// Goes back, one page at a time, until `pageType` shows or nothing is left behind.
QCoro::Task<> WalkBackTo(QPointer<MainPageViewModel> self, QString pageType, std::chrono::milliseconds pause)
{
    for (int round = 0; round < kMaxWalkBack && self; ++round) {
        Navigation *nav = vmsession::NavService();
        if (!nav || !nav->frame || nav->CurrentPageType() == pageType || !nav->frame->CanGoBack())
            co_return;
        // Awaited: a second back started while the first still runs would go past the page.
        co_await nav->NavigateBack();
        co_await platform::Delay(pause);
    }
}

bool BackStackHolds(const QString &pageType)
{
    Navigation *nav = vmsession::NavService();
    if (!nav)
        return false;
    for (const auto &entry : nav->GetBackStack())
        if (entry.pageType == pageType)
            return true;
    return false;
}

QCoro::Task<> Show(QString text)
{
    auto shown = prompts::ShowDialog(std::move(text));
    co_await std::move(shown);
}

QCoro::Task<bool> Ask(QString question)
{
    auto asked = prompts::ShowYesNoDialog(std::move(question));
    co_return (co_await std::move(asked)) == QLatin1String("Yes");
}

// The mail link with only its "to", "cc", "subject" and "body" fields; empty without an address.
QUrl MailLink(const QUrl &uri)
{
    if (uri.path().trimmed().isEmpty())
        return {};
    QUrlQuery kept;
    for (const auto &[key, value] : QUrlQuery(uri).queryItems(QUrl::FullyEncoded)) {
        const QString field = key.toLower();
        if (field == u"to" || field == u"cc" || field == u"subject" || field == u"body")
            kept.addQueryItem(key, value);
    }
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(uri.path());
    if (!kept.isEmpty())
        mail.setQuery(kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return mail;
}

// A link the overlay may show: http or https with a host, "http:" raised to "https:" off this
// machine.
QString WebLink(QString url)
{
    const QUrl uri(url, QUrl::StrictMode);
    if (!uri.isValid() || uri.isRelative())
        throw LinkRefused();
    const QString scheme = uri.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || uri.host().isEmpty())
        throw LinkRefused();
    if (scheme == u"http" && !QHostAddress(uri.host()).isLoopback())
        url = QStringLiteral("https") + url.mid(4);
    return url;
}
} // namespace

QString MainPageViewModel::QualifyLink(QString &url)
{
    if (url.contains(QLatin1String(".png")) || url.contains(QLatin1String(".jpg")))
        return QStringLiteral("image");
    if (url.contains(QLatin1String(".gif")) || url.contains(QLatin1String("gfycat")) || url.contains(QLatin1String(".webm"))
        || url.contains(QLatin1String(".mp4"))) {
        url.replace(QLatin1String(".gifv"), QLatin1String(".mp4"));
        url.replace(QLatin1String(".webm"), QLatin1String(".mp4"));
        return QStringLiteral("gif");
    }
    const QUrl uri(url, QUrl::StrictMode);
    if (!uri.isValid() || uri.isRelative())
        throw LinkRefused();
    // The configured hosts too: the demo and the tests serve the video sites from loopback.
    if (uri.host().contains(QLatin1String("youtu")) || uri.host().contains(QLatin1String("streamable"))
        || MediaHosts::Matches(uri, MediaHosts::VideoSiteHosts()) || MediaHosts::Matches(uri, MediaHosts::ClipHosts()))
        return QStringLiteral("video");
    if (url.contains(ServiceHosts::UploadHostLabel())) {
        url.replace(QLatin1String("&amp;"), QLatin1String("&"));
        return QStringLiteral("image");
    }
    if (url.contains(QLatin1String("imgur"))
        && (url.contains(QLatin1String("/a/")) || url.contains(QLatin1String("/album/")) || url.contains(QLatin1String("/gallery/"))))
        return QStringLiteral("album");
    return QStringLiteral("link");
}

void MainPageViewModel::OpenTappedLink(const QString &url)
{
    StartDetached(OpenTappedLink(url, false));
}

void MainPageViewModel::OpenPostFullScreen(SubRedditPost *post)
{
    if (const auto command = post ? FullScreenCommandOf(*post) : std::nullopt)
        SelfPostContentPanel_LinkTapped(*command);
}

void MainPageViewModel::SelfPostContentPanel_LinkTapped(const ViewCommand &command)
{
    if (command.kind == ViewCommand::Kind::Gif || command.kind == ViewCommand::Kind::Video)
        StartDetached(OpenMedia(command));
    else if (command.kind == ViewCommand::Kind::Link)
        StartDetached(OpenTappedLink(command.text, false));
    else
        StartDetached(OpenCommand(command.kind, command.fullname, command.text));
}

QCoro::Task<> MainPageViewModel::OpenTappedLink(QString url, bool fromClipboard)
{
    QPointer<MainPageViewModel> self(this);
    bool failed = false;
    try {
        co_await OpenLink(url, fromClipboard);
    } catch (const std::exception &) {
        failed = true;
    }
    if (failed && self)
        co_await Show(kOpenFailed);
}

QCoro::Task<> MainPageViewModel::OpenLink(QString url, bool fromClipboard)
{
    QPointer<MainPageViewModel> self(this);
    const QString secure = WebHostWith("https"), plain = WebHostWith("http");

    // 1: subreddits, bare or on the web host.
    const auto onWebHost = [&](const QString &path) {
        return url.startsWith(secure + path, Qt::CaseInsensitive) || url.startsWith(plain + path, Qt::CaseInsensitive);
    };
    if (url.startsWith(QLatin1String("/r/")) || onWebHost(QStringLiteral("/r/"))) {
        QString path = url.startsWith(QLatin1String("/r/")) ? url : url.mid(url.indexOf(QLatin1String("/r/")));
        QString bare = path;
        if (bare.count(QLatin1Char('/')) == 3 && bare.endsWith(QLatin1Char('/')))
            bare.chop(1); // "/r/name/" is the same subreddit
        if (bare.count(QLatin1Char('/')) < 3) {
            const QString name = bare.mid(3);
            if (!ServiceNames::IsSubRedditName(name))
                throw LinkRefused();
            auto asking = Ask(QStringLiteral("Would you like to go to ") + bare + QStringLiteral("?"));
            if (!co_await std::move(asking) || !self)
                co_return;
            SetIsSideBarOpen(false);
            SetSearchedSubName(name);
            m_LoadSearchedSub->Execute(QStringLiteral("hot"));
            SetSearchedSubName(QString());
            co_await WalkBackTo(self, kPostListView, 100ms);
            co_return;
        }
        url = secure + path;
    }

    // 2: users.
    if (url.startsWith(QLatin1String("/u/"))) {
        QString name = url.mid(3);
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        if (!ServiceNames::IsUserName(name))
            throw LinkRefused();
        auto asking = Ask(QStringLiteral("Would you like to go to ") + name + QStringLiteral("'s profile?"));
        if (!co_await std::move(asking) || !self)
            co_return;
        if (BackStackHolds(kProfileView)) {
            co_await WalkBackTo(self, kProfileView, 400ms);
            if (!self)
                co_return;
            m_LoadProfileInfo->Execute(name);
        } else {
            m_GoToProfilePage->Execute(name);
        }
        co_await GetUserSubmissions(name, QString());
        if (!self)
            co_return;
        co_await platform::Delay(100ms);
        if (!self)
            co_return;
        co_await GetUserComments(name, QString());
        co_return;
    }

    // 3: a post of the service; a failure here goes on as any other link.
    const QString domain = ServiceHosts::WebDomain();
    if (url.startsWith(QLatin1String("www"), Qt::CaseInsensitive) || url.startsWith(domain, Qt::CaseInsensitive))
        url = QStringLiteral("https://") + url;
    if (LinkedPostPath(url)) {
        const QString question = fromClipboard
            ? QStringLiteral("Brindlecap detected a reddit url in your clipboard. Would you like to view the copied post?")
            : QStringLiteral("Would you like to load the linked post?");
        bool loaded = false;
        try {
            auto asking = Ask(question);
            if (!co_await std::move(asking) || !self)
                co_return;
            const QString page = vmsession::CurrentPageType();
            if (page == kFlipviewMainView || page == kPostListView) {
                co_await LoadAndInsertLinkedPost(url, true);
            } else {
                co_await LoadAndInsertLinkedPost(url, false);
                if (self && CurrentUIMode() != QLatin1String("WideState"))
                    if (Navigation *nav = vmsession::NavService())
                        StartDetached(nav->NavigateTo(kProfileSinglePostView, {}));
            }
            loaded = true;
        } catch (const std::exception &) {
        }
        if (loaded || !self)
            co_return;
    }

    // 5: pictures, animations, videos, albums and pages: web links only.
    const QUrl uri(url, QUrl::StrictMode);
    if (!uri.isValid() || uri.isRelative())
        throw LinkRefused();
    const QString scheme = uri.scheme().toLower();
    if (scheme == u"mailto") {
        // The user's mail program writes the message, once the user agrees; of the link's fields
        // only the addresses, subject and text go to it (some mail programs attach a named file).
        const QUrl mail = MailLink(uri);
        if (mail.isEmpty())
            throw LinkRefused();
        auto asking = Ask(QStringLiteral("Would you like to write to ") + mail.path() + QStringLiteral(" in your mail program?"));
        if (!co_await std::move(asking) || !self)
            co_return;
        if (!platform::Launcher::LaunchUri(mail))
            throw LinkRefused();
        co_return;
    }
    url = WebLink(url);
    const std::shared_ptr<::TappedLink> overlay = TappedLink();
    if (!overlay)
        throw LinkRefused();
    overlay->setIsPanelOpen(true);
    overlay->setIsLoading(true);
    overlay->setShowOpenInBrowserButton(false);
    overlay->setPoster(QString());
    const QString kind = QualifyLink(url);
    overlay->setLinkType(kind);
    overlay->setUrl(url);
}

QCoro::Task<> MainPageViewModel::OpenMedia(ViewCommand command)
{
    QPointer<MainPageViewModel> self(this);
    const std::shared_ptr<::TappedLink> overlay = TappedLink();
    bool failed = !overlay;
    if (overlay) {
        try {
            // The post knows its kind: a video link ending in ".mp4" is no animation.
            const QString url = WebLink(command.text);
            const bool video = command.kind == ViewCommand::Kind::Video;
            QString poster;
            try {
                poster = video && !command.poster.isEmpty() ? WebLink(command.poster) : QString();
            } catch (const std::exception &) {
            }
            overlay->setIsPanelOpen(true);
            overlay->setIsLoading(true);
            overlay->setShowOpenInBrowserButton(false);
            overlay->setPoster(poster);
            overlay->setLinkType(video ? QStringLiteral("video") : QStringLiteral("gif"));
            overlay->setUrl(url);
        } catch (const std::exception &) {
            failed = true;
        }
    }
    if (failed && self)
        co_await Show(kOpenFailed);
}

QCoro::Task<> MainPageViewModel::OpenCommand(ViewCommand::Kind kind, QString fullname, QString text)
{
    QPointer<MainPageViewModel> self(this);
    using K = ViewCommand::Kind;
    const std::shared_ptr<::TappedLink> overlay = TappedLink();
    const auto open = [&] {
        overlay->setIsPanelOpen(true);
        overlay->setShowOpenInBrowserButton(false);
    };
    bool failed = !overlay;
    switch (failed ? K::Link : kind) {
    case K::Link:
    case K::Gif:
    case K::Video:
        failed = true;
        break;
    case K::AccountLogin:
        overlay->setIsPanelOpen(true);
        overlay->setIsLoading(false);
        overlay->setShowOpenInBrowserButton(false);
        overlay->setLinkType(QStringLiteral("accountlogin"));
        overlay->setUrl(QString());
        break;
    case K::GetSetFlair:
    case K::EditPost:
        open();
        overlay->setLinkType(kind == K::GetSetFlair ? QStringLiteral("getsetflair") : QStringLiteral("editpost"));
        break;
    case K::EditComment:
        if (!IsFullname(fullname, {QStringLiteral("t1")})) {
            failed = true;
            break;
        }
        open();
        overlay->setUrl(fullname);
        overlay->setLinkType(QStringLiteral("editcomment"));
        break;
    case K::DeleteComment:
        if (!IsFullname(fullname, {QStringLiteral("t1")})) {
            failed = true;
            break;
        }
        co_await DeleteComment(fullname);
        co_return;
    case K::ShowUpdateNotes:
        open();
        overlay->setUrl(QStringLiteral("showupdatenotes"));
        overlay->setLinkType(QStringLiteral("showupdatenotes"));
        break;
    case K::SelfTextPost:
    case K::LinkPost:
    case K::CommentPost: {
        if (!vmsession::AccountName()) {
            co_await Show(QStringLiteral("You must log in to submit a post."));
            co_return;
        }
        if (kind == K::CommentPost) {
            if (!IsFullname(fullname, {QStringLiteral("t1"), QStringLiteral("t3")})) {
                failed = true;
                break;
            }
            open();
            overlay->setUrl(fullname + kSeparator + text);
            overlay->setLinkType(QStringLiteral("commentpost"));
            break;
        }
        const std::shared_ptr<SubRedditInfo> sub = SelectedSubReddit() ? SelectedSubReddit() : m_ShownUnlistedSub;
        if (!sub) {
            failed = true;
            break;
        }
        open();
        // The subreddit's bare name; none for the front page, "all" and the saved list.
        QString name = sub->Url();
        name.remove(QStringLiteral("/r/all"));
        name.remove(QStringLiteral("/user/") + vmsession::AccountName().value_or(QString()) + QStringLiteral("/saved/"));
        name.remove(QStringLiteral("/r/"));
        name.remove(QLatin1Char('/'));
        overlay->setUrl(name);
        overlay->setLinkType(kind == K::SelfTextPost ? QStringLiteral("selftextpost") : QStringLiteral("linkpost"));
        break;
    }
    }
    if (failed && self)
        co_await Show(kOpenFailed);
}

QCoro::Task<> MainPageViewModel::DeleteComment(QString fullname)
{
    QPointer<MainPageViewModel> self(this);
    auto asking = Ask(QStringLiteral("Are you sure you want to delete the selected comment?"));
    if (!co_await std::move(asking) || !self)
        co_return;
    auto request = RedditAPICalls::PostAsync(QStringLiteral("/api/del"),
                                             QStringLiteral("id=") + QString::fromLatin1(QUrl::toPercentEncoding(fullname)));
    const QString result = co_await std::move(request);
    if (!self)
        co_return;
    if (result != QLatin1String("Success")) {
        co_await Show(QStringLiteral("Error deleting comment."));
        co_return;
    }
    // Gone from every selected post that shows it.
    const QString id = fullname.mid(3);
    for (const auto &post : {SelectedPost(), SelectedProfilePost()}) {
        const auto rows = post ? post->commentList() : nullptr;
        for (qsizetype i = 0; rows && i < rows->Count(); ++i)
            if (rows->At(i)->id() == id) {
                rows->RemoveAt(i);
                post->setNum_comments(std::max(0, post->num_comments() - 1));
                break;
            }
    }
}
