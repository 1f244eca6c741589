#include "FakeService.h"

#include <httplib.h>

#include <QByteArray>
#include <QDateTime>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fakeservice {

namespace {
// The post-routing step that shifts times looks for the "application/json" prefix, so replies sent
// with this type are open to it.
const char *kJson = "application/json; charset=UTF-8";

std::string Lower(std::string s)
{
    // std::tolower is undefined for negative values, so each char is taken as unsigned before the
    // call.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string ToStd(const QByteArray &bytes)
{
    // Passing the size keeps bytes that follow a zero byte, which decoded images need; a plain C
    // string conversion would stop there.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QByteArray ToBytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string RawQuery(const httplib::Request &req)
{
    // The target is the text as it was sent, so the result is still percent-encoded.
    // "/hot/?after=x" gives "after=x", and a target without '?' gives an empty string.
    const auto q = req.target.find('?');
    return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

// The value of `key` in the raw query; the service's own clients send odd forms such as "&&".
std::string QueryValue(const httplib::Request &req, const std::string &key)
{
    // httplib's parsed parameters come first; the scan below is the fallback for a query in which
    // they lack the key.
    if (req.has_param(key))
        return req.get_param_value(key);
    const std::string query = RawQuery(req);
    size_t start = 0;
    // With "a=1&&after=x" the parts are "a=1", "" and "after=x". When the last part has been read,
    // start becomes size + 1, which ends the loop.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        // Searching back from position 0 tests for a prefix only, so "after=" is not found inside
        // "hereafter=x".
        if (part.rfind(key + "=", 0) == 0)
            return httplib::detail::decode_url(part.substr(key.size() + 1), true);
        start = end + 1;
    }
    return {};
}

bool PathMatches(const std::string &pattern, const std::string &path)
{
    if (!pattern.empty() && pattern.back() == '*')
        return path.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
    return pattern == path;
}

QJsonObject EmptyListingData()
{
    return QJsonObject{{"after", QJsonValue::Null}, {"before", QJsonValue::Null}, {"dist", 0},
                       {"modhash", ""}, {"geo_filter", ""}, {"children", QJsonArray()}};
}

int Port(const sockaddr_storage &address)
{
    // Ports are stored in network byte order, so ntohs is needed before they can be compared with
    // the host's integers.
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    // Other families, such as Unix sockets, have no port; -1 equals no real port, so
    // DropConnection passes them by.
    return -1;
}

// Shuts the server's socket to the peer at `peerPort` (httplib does not hand its sockets to
// handlers): the client sees the connection end before any answer.
void DropConnection(int localPort, int peerPort)
{
    // Descriptors 0 to 2 are the standard streams. The search ends at 4095, so a connection with a
    // higher descriptor would not be found.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Either call fails for a number that is not a connected socket, such as a file, an unused
        // descriptor or the listening socket itself.
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0
            || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0)
            continue;
        // Both ports are compared because a client in the same process has a socket with the two
        // swapped; this picks the server's end.
        if (Port(local) == localPort && Port(peer) == peerPort) {
            // The descriptor still belongs to httplib. shutdown ends the traffic but leaves the
            // number in use, whereas close would let it be given to another file before httplib
            // closes it.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

void SendJson(httplib::Response &res, int status, const QJsonDocument &doc)
{
    res.status = status;
    res.set_content(ToStd(doc.toJson(QJsonDocument::Compact)), kJson);
}
} // namespace

// Edits the numbers inside the text, so the rest of the JSON keeps its bytes and key order. With
// newest 5000 and shift 1000, 4000 becomes 5000.0, while 5002 is left alone.
std::string ShiftedTimes(std::string json, double newest, double shift)
{
    // The closing quote and colon belong to the key, so the pass for "created" does not also hit
    // "created_utc" and shift it twice.
    for (const char *key : {"\"created\":", "\"created_utc\":"}) {
        const size_t keyLength = std::strlen(key);
        // The next search starts just past the beginning of this key. The replaced number lies
        // further on, so a change in its length does not upset the position.
        for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
            size_t start = at + keyLength;
            while (start < json.size() && json[start] == ' ')
                ++start;
            char *end = nullptr;
            const double value = std::strtod(json.c_str() + start, &end);
            const size_t length = size_t(end - (json.c_str() + start));
            // A length of zero means strtod found no number, as with null. A value beyond the
            // newest stored time did not come from the data folder and must not be moved again.
            if (length == 0 || value > newest + 1)
                continue;
            char shifted[32];
            std::snprintf(shifted, sizeof shifted, "%.1f", value + shift);
            json.replace(start, length, shifted);
        }
    }
    return json;
}

// Searches the raw text of the .json files in the folder and its subfolders without parsing them.
// It returns 0 when no time is found, which the constructor takes as nothing to shift.
double NewestCreatedTime(const std::string &folder)
{
    double newest = 0;
    QDirIterator it(QString::fromStdString(folder), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression created(QStringLiteral("\"created_utc\":\\s*([0-9.]+)"));
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (auto m = created.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
            newest = std::max(newest, m.next().captured(1).toDouble());
    }
    return newest;
}

// HTTP header names ignore case, so both sides are lowered before comparing. An absent header and
// one with an empty value both return an empty string.
std::string RecordedRequest::Header(const std::string &name) const
{
    const std::string wanted = Lower(name);
    for (const auto &[key, value] : headers)
        if (Lower(key) == wanted)
            return value;
    return {};
}

FakeService::FakeService(Options options)
    : m_options(std::move(options))
    , m_server(std::make_unique<httplib::Server>())
{
    // Keep-alive would make Stop() wait for the client's idle connection.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(5, 0);
    m_server->set_write_timeout(5, 0);
    // 64 MiB, or 67,108,864 bytes; httplib itself refuses a larger body, so such a request does
    // not reach Dispatch.
    m_server->set_payload_max_length(64 * 1024 * 1024);
    m_rate.budget = m_options.rateLimitRequests;
    m_rate.windowSeconds = m_options.rateLimitWindowSeconds;
    // The lambda holds this, so the object must stay at its address for as long as the server
    // exists.
    auto dispatch = [this](const httplib::Request &req, httplib::Response &res) { Dispatch(req, res); };
    // One catch-all pattern per method keeps the real matching in Dispatch, so unknown paths are
    // journalled and can be given faults too.
    m_server->Get(".*", dispatch);
    m_server->Post(".*", dispatch);
    m_server->Put(".*", dispatch);
    m_server->Patch(".*", dispatch);
    m_server->Delete(".*", dispatch);
    // The order of these calls matters where patterns overlap, because Dispatch takes the first
    // route that matches.
    RegisterControlRoutes();
    RegisterTokenRoutes();
    RegisterImageRoutes();
    RegisterServiceRoutes();
    RegisterDemoRoutes();
    RegisterCommentRoutes();
    RegisterWriteRoutes();
    RegisterInboxRoutes();
    RegisterAccountRoutes();
    RegisterMediaRoutes();
    if (m_options.timesFromNow && !m_options.dataDir.empty()) {
        m_newestDataTime = NewestCreatedTime(m_options.dataDir);
        // Makes the newest stored item appear 15 minutes old. With newest 1,000,000 and a clock at
        // 1,500,000 the shift is 1,499,100 - 1,000,000 = 499,100 seconds.
        if (m_newestDataTime > 0)
            m_timeShift = double(QDateTime::currentSecsSinceEpoch() - 15 * 60) - m_newestDataTime;
        m_server->set_post_routing_handler([this](const httplib::Request &, httplib::Response &res) {
            // Replies sent through a content provider have an empty res.body here, so streamed,
            // cut-off and dripped ones go out with their times as stored.
            if (m_timeShift != 0 && res.get_header_value("Content-Type").rfind("application/json", 0) == 0
                && res.body.find("\"created") != std::string::npos)
            {
                res.body = ShiftedTimes(std::move(res.body), m_newestDataTime, m_timeShift);
                // A shifted time may be longer than the one it replaced.
                res.headers.erase("Content-Length");
                res.set_header("Content-Length", std::to_string(res.body.size()));
            }
        });
    }
}

FakeService::~FakeService()
{
    // Destroying a std::thread that is still joinable terminates the program, and running handlers
    // use this object, so the listener has to be gone first.
    Stop();
}

// Returns the bound port, or -1 if binding failed. A call while the listener thread exists changes
// nothing and returns the same port.
int FakeService::Start()
{
    if (m_thread.joinable())
        return m_port;
    {
        // Clears the flag left by an earlier Stop(); otherwise delays would end at once and
        // streamed replies would break off after their first piece.
        std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    // bind_to_port only reports success, so the port comes from the options; bind_to_any_port lets
    // the system choose and returns its choice.
    if (m_options.port > 0)
        m_port = m_server->bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
    else
        m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        m_port = -1;
        return -1;
    }
    // listen_after_bind blocks until the server stops, so it gets a thread of its own. The port is
    // already bound and known by then.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the loop runs would be lost, and join() would then wait forever.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    StartMediaOrigins();
    return m_port;
}

void FakeService::Stop()
{
    {
        // The flag changes under the mutex that WaitMs waits with. Without it, a waiter could test
        // the old value, miss the notification and sleep out its full delay.
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_stopping.notify_all();
    StopMediaOrigins();
    // Skips the join when Start() never got a thread running or an earlier Stop() has already
    // joined it, as happens when the destructor follows an explicit Stop().
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

// Useful only after Start() has succeeded, since m_port is set there.
std::string FakeService::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// The pattern must cover the whole path, without the query, because Dispatch uses regex_match.
// m_routes is read without a lock, so routes have to be added before the server starts.
void FakeService::Route(std::string method, const std::string &pathPattern, Handler handler)
{
    m_routes.push_back(RouteEntry{std::move(method), std::regex(pathPattern), std::move(handler)});
}

// New faults go to the end and TakeFault uses the first that fits, so an older fault wins over a
// newer one for the same request.
void FakeService::AddFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void FakeService::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// Returns a copy made under the lock, so the caller can walk it while handlers go on recording.
std::vector<RecordedRequest> FakeService::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Compares the path exactly, without a query string; the text with the query is in each entry's
// target.
std::vector<RecordedRequest> FakeService::Requests(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> out;
    for (const auto &r : m_requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

void FakeService::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// Returns the service's state to its beginning without touching the listener or the routes.
// m_nextUpload is left to count on, so an image id given out earlier is not used again for another
// picture.
void FakeService::Reset()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_requests.clear();
    m_uploads.clear();
    m_lastAccessToken.clear();
    m_lastRefreshToken.clear();
    // Must be cleared together with m_tokensGranted: numbering starts over, and a new
    // "fake-refresh-1" would otherwise be refused as already spent.
    m_retiredRefreshTokens.clear();
    m_rate = RateWindow{};
    // The limits come from the options again, so a budget set through SetRateLimit() does not
    // outlive a reset.
    m_rate.budget = m_options.rateLimitRequests;
    m_rate.windowSeconds = m_options.rateLimitWindowSeconds;
    m_tokensGranted = 0;
    m_streamed = 0;
    m_marks = {};
    m_writes = {};
    m_allRead = false;
    m_codes.clear();
    m_signInTokens.clear();
    m_flair.clear();
}

std::string FakeService::LastAccessToken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastAccessToken;
}

std::string FakeService::LastRefreshToken() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRefreshToken;
}

// Replaces the whole window, so requests already used or refused under the old budget do not count
// against the new one.
void FakeService::SetRateLimit(int requests, int windowSeconds)
{
    std::lock_guard lock(m_mutex);
    m_rate = RateWindow{};
    m_rate.budget = requests;
    m_rate.windowSeconds = windowSeconds;
}

int FakeService::RateLimited() const
{
    std::lock_guard lock(m_mutex);
    return m_rate.refused;
}

// Decides which paths face the agent check and the rate budget. These are prefix tests:
// "/i/fk1.png" is exempt, while "/icon" fits no entry and counts as API.
bool FakeService::IsServiceApi(const std::string &path)
{
    static const char *const notApi[] = {"/__", "/3/", "/i/", "/icons/", "/pages/", "/gallery/",
                                         "/api/v1/authorize.compact", "/register.compact"};
    for (const char *prefix : notApi)
        if (path.rfind(prefix, 0) == 0)
            return false;
    return true;
}

QString FakeService::Escaped(const QString &text)
{
    QString out = text;
    // The ampersand must go first. Done last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

// Returns true when it has already written the refusal, and the caller must then add no other
// answer. The agent and token checks come before the budget, so requests refused by them use none
// of it.
bool FakeService::RefuseAsService(const httplib::Request &req, httplib::Response &res)
{
    // "platform:app id:version (by /u/user)"; a browser's or a library's agent is throttled.
    static const std::regex agent(R"(^[a-z]+:[A-Za-z][A-Za-z0-9_.-]*:v[0-9][0-9A-Za-z.-]* \(by /u/[A-Za-z0-9_-]+\)$)");
    // A missing header reads as an empty string and is refused as well. "linux:my.app:v1.0 (by
    // /u/tester)" is of the accepted form.
    if (!std::regex_match(req.get_header_value("User-Agent"), agent)) {
        JsonError(res, 429);
        return true;
    }
    if (req.has_header("Authorization")) {
        std::string auth = Lower(req.get_header_value("Authorization"));
        while (!auth.empty() && std::isspace(static_cast<unsigned char>(auth.back())))
            auth.pop_back();
        // This is the word "Bearer" with no token behind it, once case and trailing blanks are
        // removed. A token that is present is not checked here.
        if (auth == "bearer") {
            JsonError(res, 401);
            return true;
        }
    }
    if (req.path == "/api/v1/access_token")
        return false; // the token endpoint keeps a budget of its own
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // The window is fixed, not sliding: it opens with the first counted request, and the first one
    // to arrive windowSeconds or more later opens the next with a full budget.
    if (!m_rate.started || now - m_rate.start >= std::chrono::seconds(m_rate.windowSeconds)) {
        m_rate.started = true;
        m_rate.start = now;
        m_rate.used = 0;
    }
    // Refused requests raise only the refused count, so used never passes the budget here.
    if (m_rate.used < m_rate.budget) {
        ++m_rate.used;
        return false;
    }
    ++m_rate.refused;
    // Rounds up, so 12.2 seconds left is sent as 13; rounding down would invite the client back
    // before the window has ended.
    const auto left = std::chrono::ceil<std::chrono::seconds>(m_rate.start + std::chrono::seconds(m_rate.windowSeconds) - now);
    QJsonObject body{{"message", "Too Many Requests"}, {"error", 429}};
    SendJson(res, 429, QJsonDocument(body));
    res.set_header("Retry-After", std::to_string(std::max<long long>(1, left.count())));
    return true;
}

// Takes m_mutex itself, so callers must not hold it.
void FakeService::SetRateLimitHeaders(httplib::Response &res)
{
    std::lock_guard lock(m_mutex);
    // Until a request has been counted there is no window to describe, so a reply such as an early
    // agent refusal carries none of these headers.
    if (!m_rate.started)
        return;
    const auto left = std::chrono::ceil<std::chrono::seconds>(m_rate.start + std::chrono::seconds(m_rate.windowSeconds)
                                                              - std::chrono::steady_clock::now());
    char remaining[32];
    // Sent with one decimal: a budget of 60 with 1 used gives "59.0".
    std::snprintf(remaining, sizeof remaining, "%.1f", double(std::max(0, m_rate.budget - m_rate.used)));
    res.set_header("X-Ratelimit-Used", std::to_string(m_rate.used));
    res.set_header("X-Ratelimit-Remaining", remaining);
    // The window may run out while a delayed reply is being prepared; the lower bound then sends 0
    // and not a negative time.
    res.set_header("X-Ratelimit-Reset", std::to_string(std::max<long long>(0, left.count())));
}

// An unknown id gives an empty string. That cannot be confused with a stored image, because the
// upload route refuses empty ones.
std::string FakeService::UploadedImage(const std::string &id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_uploads.find(id);
    return it == m_uploads.end() ? std::string() : it->second;
}

void FakeService::JsonError(httplib::Response &res, int status)
{
    QJsonObject body;
    switch (status) {
    case 400: body = {{"message", "Bad Request"}, {"error", 400}}; break;
    case 401: body = {{"message", "Unauthorized"}, {"error", 401}}; break;
    case 403: body = {{"message", "Forbidden"}, {"error", 403}}; break;
    case 404: body = {{"message", "Not Found"}, {"error", 404}}; break;
    case 429: body = {{"message", "Too Many Requests"}, {"error", 429}}; break;
    case 500: body = {{"message", "Internal Server Error"}, {"error", 500}}; break;
    // A status without a text of its own gets only its number, so 503 gives {"error":503}.
    default: body = {{"error", status}}; break;
    }
    SendJson(res, status, QJsonDocument(body));
}

void FakeService::WaitMs(int ms)
{
    // Interruptible, so Stop() never waits for a slow reply.
    std::unique_lock lock(m_mutex);
    // The wait gives up the mutex while it sleeps, so other handlers go on. The predicate returns
    // at once if the server is already stopping and ignores stray wake-ups. Callers must not hold
    // m_mutex.
    m_stopping.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopped; });
}

// Finds the first fault that fits the request, copies it to out and uses up one of its turns, all
// under one lock so that two requests cannot both take the last turn.
bool FakeService::TakeFault(const httplib::Request &req, Fault &out)
{
    std::lock_guard lock(m_mutex);
    const std::string query = RawQuery(req);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->method != "*" && it->method != req.method)
            continue;
        if (!PathMatches(it->path, req.path))
            continue;
        // A plain substring search in the undecoded query, so the fault's text must be written as
        // the client encodes it.
        if (!it->query.empty() && query.find(it->query) == std::string::npos)
            continue;
        out = *it;
        // With times 2, the first match leaves 1 and the second reaches 0 and removes the fault.
        // Zero or a negative count never runs out. The copy into out comes before this because
        // erase invalidates the iterator.
        if (it->times > 0 && --it->times == 0)
            m_faults.erase(it);
        return true;
    }
    return false;
}

void FakeService::Record(const httplib::Request &req)
{
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    for (const auto &[k, v] : req.headers)
        r.headers.emplace(k, v);
    r.body = req.body;
    // The entry is built before the lock is taken, so copying a large body does not hold up other
    // handlers.
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(r));
}

void FakeService::Dispatch(const httplib::Request &req, httplib::Response &res)
{
    // Control paths are neither journalled nor given faults. A fault for "*" therefore cannot
    // block the DELETE that removes it.
    const bool control = req.path.rfind("/__", 0) == 0;
    const bool api = IsServiceApi(req.path);
    if (!control)
        Record(req);
    // A refused request is already in the journal but uses up no fault, so a fault with a limited
    // count waits for a request that gets through.
    if (api && RefuseAsService(req, res)) {
        SetRateLimitHeaders(res);
        return;
    }
    Fault fault;
    const bool faulted = !control && TakeFault(req, fault);
    // The delay comes before the route runs, so a change the route makes is not visible while the
    // client is waiting.
    if (faulted && fault.delayMs > 0)
        WaitMs(fault.delayMs);
    if (faulted && fault.dropBeforeHeaders) {
        // Nothing is written to res, as the socket is already shut down when httplib tries to
        // send.
        DropConnection(m_port, req.remote_port);
        return;
    }

    // The first of these that is set decides the reply: redirect, stream, padded body, then
    // status. A fault with only a delay, headers, cut-off or drip falls through to the ordinary
    // answer and alters that.
    if (faulted && !fault.redirectTo.empty()) {
        res.status = fault.status != 0 ? fault.status : 302;
        res.set_header("Location", fault.redirectTo);
        res.set_content("{}", kJson);
    } else if (faulted && fault.streamBytes > 0) {
        res.status = fault.status != 0 ? fault.status : 200;
        const size_t total = fault.streamBytes;
        // The provider runs after Dispatch has returned, so the buffer is shared into the lambda
        // to stay alive. One block is sent repeatedly, so the full size never sits in memory.
        auto chunk = std::make_shared<std::string>(64 * 1024, ' ');
        res.set_chunked_content_provider(kJson, [this, total, chunk](size_t offset, httplib::DataSink &sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            // For a total of 100,000 bytes the pieces are 65,536 and then 34,464.
            const size_t n = std::min(chunk->size(), total - offset);
            if (!sink.write(chunk->data(), n))
                return false;
            m_streamed += n;
            std::lock_guard lock(m_mutex);
            // Returning false breaks the stream off, so Stop() need not wait for a long one to
            // finish.
            return !m_stopped;
        });
    } else if (faulted && fault.bodyBytes > 0) {
        const std::string head = "{\"pad\":\"", tail = "\"}";
        // The wrapping takes 8 + 2 bytes, so a size of 100 gets 90 fill characters. A size of 10
        // or less gives the bare 10-byte object, which is still valid JSON.
        const size_t pad = fault.bodyBytes > head.size() + tail.size() ? fault.bodyBytes - head.size() - tail.size() : 0;
        res.status = fault.status != 0 ? fault.status : 200;
        res.set_content(head + std::string(pad, 'x') + tail, kJson);
    } else if (faulted && fault.status != 0) {
        if (fault.body.empty()) {
            JsonError(res, fault.status);
        } else {
            res.status = fault.status;
            res.set_content(fault.body, fault.contentType);
        }
    } else {
        bool handled = false;
        for (const auto &route : m_routes) {
            if (route.method != req.method)
                continue;
            std::smatch match;
            // match points into req.path, so a handler must copy any group it wants to keep beyond
            // the call.
            if (std::regex_match(req.path, match, route.pattern)) {
                route.handler(req, res, match);
                handled = true;
                break;
            }
        }
        // Anything else the data folder holds under the same path.
        if (!handled && !(req.method == "GET" && ServeData(req.path.substr(1), req, res)))
            JsonError(res, 404);
    }

    if (faulted)
        for (const auto &[name, value] : fault.headers)
            res.set_header(name, value);
    // The token endpoint is not counted against the window, so it does not report one either.
    if (api && req.path != "/api/v1/access_token")
        SetRateLimitHeaders(res);

    if (faulted && fault.cutOff) {
        // The body moves to shared storage because the provider reads it after Dispatch has
        // returned.
        auto full = std::make_shared<std::string>(std::move(res.body));
        res.body.clear();
        // set_content_provider adds a Content-Type of its own, so the old one is read and removed
        // first to avoid sending two.
        const std::string type = res.get_header_value("Content-Type");
        res.headers.erase("Content-Type");
        res.set_content_provider(full->size(), type.empty() ? kJson : type,
                                 [full](size_t offset, size_t, httplib::DataSink &sink) {
                                     // The declared length is the full size but only half is sent:
                                     // of 10 bytes the first call writes 5, and the next returns
                                     // false.
                                     const size_t half = full->size() / 2;
                                     if (offset >= half)
                                         return false; // drops the connection mid-body
                                     sink.write(full->data() + offset, half - offset);
                                     return true;
                                 });
    } else if (faulted && fault.dripMs > 0) {
        auto full = std::make_shared<std::string>(std::move(res.body));
        res.body.clear();
        const std::string type = res.get_header_value("Content-Type");
        res.headers.erase("Content-Type");
        // One byte is sent per wait, so 1,000 bytes with a drip of 5 ms take at least 5 seconds.
        const int drip = fault.dripMs;
        res.set_content_provider(full->size(), type.empty() ? kJson : type,
                                 [this, full, drip](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset >= full->size() || !sink.write(full->data() + offset, 1))
                                         return false;
                                     // WaitMs locks m_mutex on its own, so it has to finish before
                                     // the lock below is taken.
                                     WaitMs(drip);
                                     std::lock_guard lock(m_mutex);
                                     return !m_stopped;
                                 });
    }
}

// Turns a request path into a file path, or an empty string if there is no data folder or the path
// is refused. It does not check that the file exists.
std::string FakeService::DataPath(const std::string &relative) const
{
    if (m_options.dataDir.empty())
        return {};
    // Only plain names below the data folder.
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    // Empty parts are dropped, so "r//cats/" and "r/cats" lead to the same place.
    const QStringList parts = QString::fromStdString(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // One unfit part refuses the whole path: "r/../x" fails, as does a name that starts with a dot
    // or hyphen.
    for (const QString &p : parts)
        if (!segment.match(p).hasMatch() || p.contains(QLatin1String("..")))
            return {};
    return (QDir(QString::fromStdString(m_options.dataDir)).filePath(parts.join(QLatin1Char('/')))).toStdString();
}

// Removes children whose data.name is marked hidden. The set is copied under the lock so that
// parsing happens outside it.
std::string FakeService::WithoutHidden(std::string json) const
{
    std::set<std::string> hidden;
    {
        std::lock_guard lock(m_mutex);
        hidden = m_marks.hidden;
    }
    // With nothing hidden the text goes out byte for byte, without being parsed.
    if (hidden.empty())
        return json;
    QJsonObject listing = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    // A top-level array or any other kind of object yields no "Listing" here and is returned
    // unchanged.
    if (listing.value("kind").toString() != u"Listing")
        return json;
    QJsonObject data = listing.value("data").toObject();
    QJsonArray kept;
    for (const QJsonValue &child : data.value("children").toArray())
        if (!hidden.count(child.toObject().value("data").toObject().value("name").toString().toStdString()))
            kept.append(child);
    data.insert("children", kept);
    listing.insert("data", data);
    // Writing the object out again gives compact text with sorted keys, so the layout of the
    // stored file is not kept.
    return QJsonDocument(listing).toJson(QJsonDocument::Compact).toStdString();
}

// Returns true once a reply is set. False leaves the choice to the caller, which may send a 404,
// an empty listing or a built-in answer.
bool FakeService::ServeData(const std::string &relative, const httplib::Request &req, httplib::Response &res)
{
    const std::string path = DataPath(relative);
    if (path.empty())
        return false;
    const QString qpath = QString::fromStdString(path);
    QFileInfo info(qpath);
    if (info.isFile()) {
        QFile f(qpath);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        res.status = 200;
        res.set_content(WithoutHidden(FillPlaceholders(ToStd(f.readAll()))), kJson);
        return true;
    }
    if (!info.isDir())
        return false;

    // A listing kept as pages: page1.json, page2.json, ...; "after" names the last item of the
    // page before the one wanted.
    QStringList pages;
    // Pages are counted from 1 up to the first missing number, so a page3.json without a
    // page2.json is not seen.
    for (int n = 1;; ++n) {
        const QString page = QDir(qpath).filePath(QStringLiteral("page%1.json").arg(n));
        if (!QFileInfo::exists(page))
            break;
        pages << page;
    }
    if (pages.isEmpty())
        return false;
    const std::string after = QueryValue(req, "after");
    // An index into pages: 0 is the first page, used when no "after" is given, and -1 stands for a
    // cursor that no page names.
    int wanted = 0;
    if (!after.empty()) {
        wanted = -1;
        for (int i = 0; i < pages.size(); ++i) {
            QFile f(pages[i]);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const auto doc = QJsonDocument::fromJson(f.readAll());
            // If page1.json carries after "x", a request with after=x matches at i = 0 and gets
            // index 1, which is page2.json.
            if (doc.object().value("data").toObject().value("after").toString().toStdString() == after) {
                wanted = i + 1;
                break;
            }
        }
    }
    // An unknown cursor, or the one carried by the last page, gets an empty listing with status
    // 200, so a client that pages onward comes to an end.
    if (wanted < 0 || wanted >= pages.size()) {
        SendJson(res, 200, QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", EmptyListingData()}}));
        return true;
    }
    QFile f(pages[wanted]);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    res.status = 200;
    res.set_content(WithoutHidden(FillPlaceholders(ToStd(f.readAll()))), kJson);
    return true;
}

void FakeService::RegisterControlRoutes()
{
    // POST /__fault {"method","path","query","status","body","content_type","delay_ms","cut_off","times","until_refresh",
    //               "redirect_to","drip_ms","drop_before_headers","body_bytes"}
    Route("POST", "/__fault", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(ToBytes(req.body), &error);
        // Only "path" is required. The other fields fall back to defaults when they are absent or
        // of the wrong type.
        if (error.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("path").isString()) {
            SendJson(res, 400, QJsonDocument(QJsonObject{{"ok", false}, {"error", "a JSON object with \"path\" is needed"}}));
            return;
        }
        const QJsonObject o = doc.object();
        Fault f;
        f.method = o.value("method").toString(QStringLiteral("*")).toStdString();
        f.path = o.value("path").toString().toStdString();
        f.query = o.value("query").toString().toStdString();
        f.status = o.value("status").toInt(0);
        f.body = o.value("body").toString().toStdString();
        // Assigned only if given, so that Fault's own default type is not overwritten with an
        // empty string.
        if (o.contains("content_type"))
            f.contentType = o.value("content_type").toString().toStdString();
        f.delayMs = o.value("delay_ms").toInt(0);
        f.cutOff = o.value("cut_off").toBool(false);
        // The default of -1 keeps the fault in force until it is cleared.
        f.times = o.value("times").toInt(-1);
        f.untilRefresh = o.value("until_refresh").toBool(false);
        f.redirectTo = o.value("redirect_to").toString().toStdString();
        f.dripMs = o.value("drip_ms").toInt(0);
        f.dropBeforeHeaders = o.value("drop_before_headers").toBool(false);
        // Read as a double so sizes beyond the int range work. Negative values become 0 first,
        // since converting a negative double to size_t is undefined.
        f.bodyBytes = size_t(std::max(0.0, o.value("body_bytes").toDouble(0)));
        const QJsonObject headers = o.value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            f.headers.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
        AddFault(std::move(f));
        SendJson(res, 200, QJsonDocument(QJsonObject{{"ok", true}}));
    });
    Route("DELETE", "/__fault", [this](const httplib::Request &, httplib::Response &res, const std::smatch &) {
        ClearFaults();
        SendJson(res, 200, QJsonDocument(QJsonObject{{"ok", true}}));
    });
    Route("POST", "/__reset", [this](const httplib::Request &, httplib::Response &res, const std::smatch &) {
        Reset();
        SendJson(res, 200, QJsonDocument(QJsonObject{{"ok", true}}));
    });
    // The journal of requests since the last reset, for scripts.
    Route("GET", "/__requests", [this](const httplib::Request &, httplib::Response &res, const std::smatch &) {
        QJsonArray list;
        // Works on the copy that Requests() returns, so the mutex is not held while the JSON is
        // built.
        for (const auto &r : Requests()) {
            QJsonObject headers;
            for (const auto &[k, v] : r.headers)
                headers.insert(QString::fromStdString(k), QString::fromStdString(v));
            list.append(QJsonObject{{"method", QString::fromStdString(r.method)},
                                    {"path", QString::fromStdString(r.path)},
                                    {"target", QString::fromStdString(r.target)},
                                    {"headers", headers},
                                    {"body", QString::fromStdString(r.body)}});
        }
        SendJson(res, 200, QJsonDocument(list));
    });
}

void FakeService::RegisterTokenRoutes()
{
    Route("POST", "/api/v1/access_token", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // HTTP Basic credentials with the client id as the user and an empty password, hence the
        // trailing colon: "abc:" encodes to "YWJjOg==".
        const std::string expected = "Basic " + ToStd(ToBytes(m_options.clientId + ":").toBase64());
        if (req.get_header_value("Authorization") != expected) {
            JsonError(res, 401);
            return;
        }
        const std::string grant = req.get_param_value("grant_type");
        if (grant == "authorization_code") {
            GrantCode(req, res);
            return;
        }
        const std::string presented = req.get_param_value("refresh_token");
        bool retired = false;
        {
            std::lock_guard lock(m_mutex);
            retired = m_retiredRefreshTokens.count(presented) > 0;
        }
        // Tokens are not checked against the ones given out: any non-empty one works until it has
        // been exchanged, and a second use gets invalid_grant.
        if (grant != "refresh_token" || presented.empty() || retired) {
            SendJson(res, 400, QJsonDocument(QJsonObject{{"error", "invalid_grant"}}));
            return;
        }
        const int n = ++m_tokensGranted;
        const std::string token = "fake-access-" + std::to_string(n);
        // The service may rotate the refresh token: the one presented is spent.
        const std::string refresh = "fake-refresh-" + std::to_string(n);
        {
            std::lock_guard lock(m_mutex);
            m_lastAccessToken = token;
            m_lastRefreshToken = refresh;
            m_retiredRefreshTokens.insert(presented);
            // Faults marked untilRefresh end here, so a 401 set that way lasts until the client
            // has fetched a new token. They go under the same lock that publishes the tokens.
            m_faults.erase(std::remove_if(m_faults.begin(), m_faults.end(), [](const Fault &f) { return f.untilRefresh; }),
                           m_faults.end());
        }
        SendJson(res, 200, QJsonDocument(QJsonObject{{"access_token", QString::fromStdString(token)},
                                                     {"refresh_token", QString::fromStdString(refresh)},
                                                     {"token_type", "bearer"},
                                                     {"expires_in", 86400},
                                                     {"scope", "*"}}));
    });
}

void FakeService::RegisterImageRoutes()
{
    Route("POST", "/3/image", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // Holds res by reference, which is fine only because it is called before the handler
        // returns.
        auto imageError = [&res](int status, const char *text) {
            SendJson(res, status, QJsonDocument(QJsonObject{
                {"data", QJsonObject{{"error", text}, {"request", "/3/image"}, {"method", "POST"}}},
                {"success", false},
                {"status", status}}));
        };
        if (req.get_header_value("Authorization") != "Client-ID " + m_options.imageClientId) {
            imageError(403, "Invalid client_id");
            return;
        }
        const auto doc = QJsonDocument::fromJson(ToBytes(req.body));
        const QJsonValue image = doc.object().value("image");
        if (!image.isString()) {
            imageError(400, "No image data was sent to the upload api");
            return;
        }
        // Without the abort option Qt skips characters that are not base64 and decodes the rest,
        // so a damaged upload would be stored as if it were good.
        auto decoded = QByteArray::fromBase64Encoding(image.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty()) {
            imageError(400, "No image data was sent to the upload api");
            return;
        }
        // JPEG data begins with the bytes FF D8. Whatever does not is labelled PNG without a
        // further look.
        const bool jpeg = decoded.decoded.startsWith("\xFF\xD8");
        std::string id;
        {
            std::lock_guard lock(m_mutex);
            // The number is taken and the bytes are stored under one lock, so two uploads cannot
            // share an id. Ids such as "fk1" fit the letters and digits that the "/i/" route
            // accepts.
            id = "fk" + std::to_string(m_nextUpload++);
            m_uploads[id] = ToStd(decoded.decoded);
        }
        // The link repeats the host the client used, so it leads back by the same name and port.
        // The local address serves only if the header is missing.
        std::string host = req.get_header_value("Host");
        if (host.empty())
            host = "127.0.0.1:" + std::to_string(m_port);
        const std::string ext = jpeg ? ".jpg" : ".png";
        SendJson(res, 200, QJsonDocument(QJsonObject{
            {"data", QJsonObject{{"id", QString::fromStdString(id)},
                                 {"type", jpeg ? "image/jpeg" : "image/png"},
                                 {"size", int(decoded.decoded.size())},
                                 {"link", QString::fromStdString("http://" + host + "/i/" + id + ext)}}},
            {"success", true},
            {"status", 200}}));
    });
    Route("GET", R"(/i/([A-Za-z0-9]+)\.(png|jpg))", [this](const httplib::Request &, httplib::Response &res, const std::smatch &m) {
        // Only the id finds the image; the extension merely selects the content type and does not
        // convert the bytes.
        const std::string bytes = UploadedImage(m[1].str());
        if (bytes.empty()) {
            JsonError(res, 404);
            return;
        }
        res.status = 200;
        res.set_content(bytes, m[2].str() == "jpg" ? "image/jpeg" : "image/png");
    });
}

void FakeService::RegisterServiceRoutes()
{
    // What the background program reads and writes: the unread inbox, replies, read marks, and
    // the hot listing at "/hot/", "/r/NAME/" and (unauthenticated) "/r/NAME.json".
    Route("GET", R"(/message/unread/?(?:\.json)?)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // Once everything is read, or if there is no stored inbox, the reply is an empty listing
        // and not a 404.
        if (AllRead() || !ServeData("message/unread.json", req, res))
            SendJson(res, 200, QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", QJsonObject{{"children", QJsonArray()}}}}));
    });
    Route("GET", R"((?:/r/([A-Za-z0-9_]+))?/hot/|/r/([A-Za-z0-9_]+)/|/r/([A-Za-z0-9_]+)\.json)",
          [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              // Each form of the path fills its own group: "/r/cats/hot/" the first, "/r/cats/"
              // the second, "/r/cats.json" the third. Plain "/hot/" fills none and means the front
              // page.
              const std::string name = m[1].matched ? m[1].str() : m[2].matched ? m[2].str() : m[3].matched ? m[3].str() : "";
              const std::string folder = name.empty() ? std::string("frontpage/posts") : "r/" + name + "/posts";
              // A missing folder is a 404 here, whereas the sorted ".json" route below answers it
              // with an empty listing.
              if (!ServeData(folder, req, res))
                  JsonError(res, 404);
              else if (!name.empty())
                  ListWrittenPosts(name, req, res);
          });
    // A subreddit's or the front page's posts, any sort, with or without the slash before ".json".
    Route("GET", R"((?:/r/([A-Za-z0-9_]+))?/(hot|new|rising|top|controversial|best)/?\.json)",
          [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              const std::string folder = m[1].matched ? "r/" + m[1].str() + "/posts" : std::string("frontpage/posts");
              // The sort name in the second group is not used, so each sort returns the stored
              // pages in the same order. An empty listing still goes on to ListWrittenPosts when
              // the path names a subreddit.
              if (!ServeData(folder, req, res))
                  SendJson(res, 200, QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", EmptyListingData()}}));
              if (m[1].matched)
                  ListWrittenPosts(m[1].str(), req, res);
          });
    Route("GET", R"(/r/([A-Za-z0-9_]+)/about\.json)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
        if (!ServeData("r/" + m[1].str() + "/about.json", req, res))
            JsonError(res, 404);
    });
    // The signed-in account; the demo account has three unread messages.
    Route("GET", R"(/api/v1/me/?)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // Tried in order: the signed-in account, then a stored me.json, then the built-in demo
        // account. The first to answer ends the search.
        if (AnswerSignedInAccount(req, res) || ServeData("api/v1/me.json", req, res))
            return;
        SendJson(res, 200, QJsonDocument(QJsonObject{{"name", "demo_user"},
                                                     {"id", "d3m0"},
                                                     {"is_employee", false},
                                                     {"created", 1500000000.0},
                                                     {"created_utc", 1500000000.0},
                                                     {"link_karma", 1234},
                                                     {"comment_karma", 5678},
                                                     {"over_18", false},
                                                     {"is_gold", false},
                                                     {"is_mod", false},
                                                     {"has_verified_email", true},
                                                     {"gold_creddits", 0},
                                                     {"inbox_count", AllRead() ? 0 : 3}}));
    });
    // Subreddit lists, kept as pages.
    Route("GET", R"(/subreddits/(default|mine/subscriber)\.json)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
        // The group may hold a slash: "mine/subscriber" leads to the folder
        // subreddits/mine/subscriber, where page1.json is the first page.
        if (!ServeData("subreddits/" + m[1].str(), req, res))
            SendJson(res, 200, QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", EmptyListingData()}}));
    });
}

} // namespace fakeservice
