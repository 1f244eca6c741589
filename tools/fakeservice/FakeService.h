#pragma once
// A loopback stand-in for the service, its OAuth endpoints and the image host.
// Tests start it in-process; brindlecap-fakeservice runs it as a program.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class QJsonArray;
class QJsonObject;
class QString;

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace fakeservice {

struct Options {
    // Folder of canned replies (see README.md); empty: only the built-in endpoints answer.
    std::string dataDir;
    // Basic-auth user the token endpoint accepts.
    std::string clientId = "Qw7xKp2LzT4mYe";
    // "Client-ID " value the image host accepts.
    std::string imageClientId = "e6c04a9d2f51b83";
    // The only redirect address the authorisation page accepts.
    std::string redirectUri = "http://127.0.0.1/brindlecap-signin";
    // The name /api/v1/me gives for a token issued by a sign-in.
    std::string accountName = "demo_user";
    // 0: a free port.
    int port = 0;
    // The service's request budget for a client, per window; every API reply says what is left
    // (X-Ratelimit-*), and a request beyond it is answered 429 with Retry-After.
    int rateLimitRequests = 1000;
    int rateLimitWindowSeconds = 600;
    // Times as of now: every "created"/"created_utc" of the data answers moved forward so that
    // the newest one in the data folder was a quarter of an hour ago (the demo reads as today).
    bool timesFromNow = false;
};

// The "created" and "created_utc" numbers of a JSON text up to `newest` (the data's own times)
// moved by `shift` seconds; later ones (made while running) stay.
std::string ShiftedTimes(std::string json, double newest, double shift);
// The newest "created_utc" in the JSON files below a folder; 0 when there is none.
double NewestCreatedTime(const std::string &folder);

// A change to how one endpoint answers. The first fault whose method, path and query match a
// request decides it; `times` counts down per matching request (-1: until cleared).
struct Fault {
    std::string method = "*";     // "GET", "POST", ... or "*"
    std::string path;             // exact request path, or a prefix ending in "*"
    std::string query;            // text the raw query must contain; empty: any
    int status = 0;               // 0: answer normally (only delay / cut-off apply)
    std::string body;             // empty: a service-shaped error body for `status`
    std::string contentType = "application/json; charset=UTF-8";
    int delayMs = 0;              // wait before answering (a long one: a stalled endpoint)
    bool cutOff = false;          // announce the whole length, send half, close the connection
    std::string redirectTo;       // answer `status` (302 when 0) with this Location
    int dripMs = 0;               // send the body one byte at a time, this long apart
    bool dropBeforeHeaders = false; // close the connection before a byte of the answer
    size_t bodyBytes = 0;         // a JSON object padded to this many bytes as the body
    std::vector<std::pair<std::string, std::string>> headers; // sent with the answer
    size_t streamBytes = 0;       // this many bytes of body sent as they are asked for, no length announced
    int times = -1;
    bool untilRefresh = false;    // dropped when the token endpoint next grants a token
};

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string target; // path and raw query as sent
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string Header(const std::string &name) const; // first value, case-insensitive; "" when absent
};

class FakeService
{
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &, const std::smatch &)>;

    explicit FakeService(Options options = {});
    ~FakeService();
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; returns the port (-1 on failure).
    int Start();
    void Stop();
    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    // Hosts whose pictures the demo links to, each served from a loopback origin of its own
    // (open while the service runs): "{{media:HOST}}" in a served file becomes ORIGIN + "/HOST".
    static const std::vector<std::string> &MediaHosts();
    std::string MediaOrigin(const std::string &host) const;
    // The app's local settings that point its media hosts at these origins (key, text value).
    std::vector<std::pair<std::string, std::string>> MediaSettings() const;

    // Adds an endpoint (before Start()); routes are tried in the order added, against the path
    // without the query. A GET that no route takes is served from the data folder.
    void Route(std::string method, const std::string &pathPattern, Handler handler);

    void AddFault(Fault fault);
    void ClearFaults();
    std::vector<RecordedRequest> Requests() const;
    // Only the requests whose path equals `path`.
    std::vector<RecordedRequest> Requests(const std::string &path) const;
    void ClearRequests();
    // Faults, journal, uploads and the token count, as at start.
    void Reset();
    int TokensGranted() const { return m_tokensGranted; }
    // Body bytes the `streamBytes` faults have written so far (a client that stops reading stops them).
    size_t StreamedBytes() const { return m_streamed; }
    std::string LastAccessToken() const;
    // The refresh token the last refresh handed out (it rotates; the one given before is refused).
    std::string LastRefreshToken() const;
    // A new budget and window for the rate limit, starting now; Reset() restores the options'.
    void SetRateLimit(int requests, int windowSeconds);
    // Requests of the service's API answered 429 for want of budget since the last reset.
    int RateLimited() const;
    // Whether a path is the service's API (held to its agent, bearer and rate-limit rules), as
    // opposed to the image host, generated pictures, pages and control endpoints.
    static bool IsServiceApi(const std::string &path);
    // "&", "<" and ">" written as the service writes them in every text it sends.
    static QString Escaped(const QString &text);
    // The messages composed in this run, each its form body as sent.
    std::vector<std::string> Messages() const;
    // The flair text set for a post ("t3_ID") in this run; empty when none.
    std::string Flair(const std::string &link) const;
    // The bytes of an image uploaded to the image host, by the id in its link.
    std::string UploadedImage(const std::string &id) const;

    // Answers with a service-shaped JSON error for `status`.
    static void JsonError(httplib::Response &res, int status);

private:
    struct RouteEntry {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    void Dispatch(const httplib::Request &req, httplib::Response &res);
    bool TakeFault(const httplib::Request &req, Fault &out);
    // Refuses what the service refuses of any API request (a generic agent, an empty bearer, a
    // spent budget); true when it answered.
    bool RefuseAsService(const httplib::Request &req, httplib::Response &res);
    // The X-Ratelimit-* headers of the current window.
    void SetRateLimitHeaders(httplib::Response &res);
    void Record(const httplib::Request &req);
    void WaitMs(int ms);
    void RegisterControlRoutes();
    void RegisterServiceRoutes();
    void RegisterTokenRoutes();
    void RegisterImageRoutes();
    void RegisterDemoRoutes();
    void RegisterCommentRoutes();
    // "/api/comment", "/api/submit", "/api/editusertext" and "/api/compose", kept until a reset.
    void RegisterWriteRoutes();
    // "/api/comment" on a private message: the reply joins that conversation.
    void ReplyToMessage(const QString &parent, const QString &text, httplib::Response &res);
    // The run's new comments and edits laid over a comment page's post listing and comments.
    void LayWrites(QJsonArray &posts, QJsonArray &comments) const;
    // A post submitted in this run, as a listing child in JSON; empty when there is none.
    std::string WrittenPost(const std::string &id) const;
    // The run's posts of a subreddit (of every one when `subreddit` is empty: the account's own
    // list) put before the first page of its listing in `res`.
    void ListWrittenPosts(const std::string &subreddit, const httplib::Request &req, httplib::Response &res) const;
    void RegisterInboxRoutes();
    // Demo posts whose title or self text holds the search text, paged as the service pages them.
    void SearchPosts(const httplib::Request &req, httplib::Response &res) const;
    // Whether the inbox was marked read during this run.
    bool AllRead() const;
    void RegisterAccountRoutes();
    bool IsSignInRequest(const httplib::Request &req) const;
    // The "authorization_code" grant of the token endpoint.
    void GrantCode(const httplib::Request &req, httplib::Response &res);
    // /api/v1/me for a token a sign-in got; false for any other.
    bool AnswerSignedInAccount(const httplib::Request &req, httplib::Response &res);
    void RegisterMediaRoutes();
    // What a media origin answers beyond generated pictures; false when it has nothing there.
    bool ServeMedia(const std::string &host, const httplib::Request &req, httplib::Response &res);
    // The run's read marks, replies and new conversations laid over an inbox page.
    void LayInboxWrites(const httplib::Request &req, QJsonObject &listing) const;
    // The run's votes, saves, hides and deletions laid over a served comment page.
    std::string MarkedCommentPage(const std::string &postId, const httplib::Request &req, const std::string &commentId) const;
    void StartMediaOrigins();
    void StopMediaOrigins();
    // A listing without the posts the run has hidden; any other reply as it is.
    std::string WithoutHidden(std::string json) const;
    // "{{base}}" and "{{media:HOST}}" filled in.
    std::string FillPlaceholders(std::string text) const;
    // Replies from the data folder: `relative` as a file, or as a folder of pages page1.json...
    bool ServeData(const std::string &relative, const httplib::Request &req, httplib::Response &res);
    std::string DataPath(const std::string &relative) const;

    Options m_options;
    double m_newestDataTime = 0;
    double m_timeShift = 0;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    std::vector<RouteEntry> m_routes;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    std::vector<Fault> m_faults;
    std::vector<RecordedRequest> m_requests;
    std::map<std::string, std::string> m_uploads;
    std::string m_lastAccessToken;
    std::string m_lastRefreshToken;
    std::set<std::string> m_retiredRefreshTokens;
    struct RateWindow {
        int budget = 0;
        int windowSeconds = 0;
        int used = 0;
        std::chrono::steady_clock::time_point start;
        bool started = false;
        int refused = 0;
    };
    RateWindow m_rate;
    std::atomic<int> m_tokensGranted{0};
    std::atomic<size_t> m_streamed{0};
    int m_codesIssued = 0;
    std::map<std::string, std::string> m_codes; // unused code to its redirect address
    std::set<std::string> m_signInTokens;
    std::map<std::string, std::string> m_flair;
    int m_nextUpload = 1;
    struct Marks {
        std::map<std::string, int> votes; // fullname to 1, 0 or -1
        std::map<std::string, bool> saved;
        std::set<std::string> hidden, deleted;
    };
    Marks m_marks;
    struct Writes {
        struct Comment {
            std::string parent; // fullname of the post or comment answered
            std::string thing;  // the t1 listing child, JSON
        };
        std::vector<Comment> comments;            // oldest first
        std::map<std::string, std::string> edits; // fullname to the new body
        std::map<std::string, std::vector<std::string>> posts; // lower-case subreddit to t3 children, oldest first
        std::vector<std::string> messages;        // the compose forms as sent
        std::map<std::string, bool> inboxNew;     // fullname to its read mark ("new")
        std::vector<Comment> messageReplies;      // parent t4 fullname, the t4 child; oldest first
        std::vector<std::string> threads;         // t4 children of conversations started, oldest first
        int next = 0;
    };
    Writes m_writes;
    bool m_allRead = false;
    struct MediaOriginEntry {
        std::string host;
        std::unique_ptr<httplib::Server> server;
        std::thread thread;
        int port = -1;
    };
    std::vector<MediaOriginEntry> m_media;
};

} // namespace fakeservice
