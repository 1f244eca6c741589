// Signing in: the authorisation page with its form, its answer to the redirect address, the
// sign-up page, the code grant and the account of a token it issued; and link flair.
#include "FakeService.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace fakeservice {

namespace {
const char *kJson = "application/json; charset=UTF-8";
const char *kHtml = "text/html; charset=UTF-8";

// toHtmlEscaped also replaces double quotes, so the result can stand inside a double-quoted
// attribute as well as in running text: a"b becomes a&quot;b.
std::string Escape(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Leaves only letters, digits and - . _ ~ as they are, so a value cannot end its query parameter
// early: "a b&c" becomes "a%20b%26c".
std::string Encode(const std::string &text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// QJsonObject keeps its keys sorted, so the body lists them alphabetically whatever order the
// caller wrote them in.
void Json(httplib::Response &res, int status, const QJsonObject &object)
{
    res.status = status;
    res.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), kJson);
}

QJsonObject Choice(const char *id, const char *text, bool editable)
{
    return QJsonObject{{"flair_css_class", ""}, {"flair_template_id", id}, {"flair_text_editable", editable},
                       {"flair_position", "right"}, {"flair_text", text}};
}
} // namespace

// All three values must match exactly. A missing parameter reads as an empty string, so it is
// compared like any other value. The page and its form's answer both start with this check.
bool FakeService::IsSignInRequest(const httplib::Request &req) const
{
    return req.get_param_value("client_id") == m_options.clientId && req.get_param_value("redirect_uri") == m_options.redirectUri
        && req.get_param_value("response_type") == "code";
}

void FakeService::RegisterAccountRoutes()
{
    Route("GET", R"(/api/v1/authorize\.compact)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // A refused request gets an error page instead of a redirect, because the redirect address
        // is one of the values that failed the check.
        if (!IsSignInRequest(req)) {
            res.status = 400;
            res.set_content("<!doctype html><html><head><title>Error</title></head><body><h1>invalid request</h1>"
                            "<p>Unknown client id or redirect address.</p></body></html>",
                            kHtml);
            return;
        }
        // The form has to carry the query on, since its POST is checked from scratch and needs
        // "state" to echo back. A parameter that was absent becomes an empty field.
        std::string hidden;
        for (const char *name : {"client_id", "response_type", "state", "redirect_uri", "duration", "scope"})
            hidden += std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + Escape(req.get_param_value(name)) + "\">";
        res.status = 200;
        // Both buttons share the name "authorize", and a browser sends only the value of the one
        // pressed; that is how the POST tells the two answers apart.
        res.set_content(
            "<!doctype html><html><head><title>Authorize</title><style>body{font-family:sans-serif;margin:2em}"
            "button{font-size:1.2em;margin:0.5em}</style></head><body>"
            "<h1>An app wants to connect with your account</h1><p>It asks for: "
                + Escape(req.get_param_value("scope")) + "</p>"
                + "<form method=\"post\" action=\"/api/v1/authorize.compact\">" + hidden
                + "<button type=\"submit\" id=\"allow\" name=\"authorize\" value=\"Allow\">Allow</button>"
                  "<button type=\"submit\" id=\"decline\" name=\"authorize\" value=\"Decline\">Decline</button></form>"
                  "<p>New here? <a id=\"signup\" href=\"/register.compact\">Sign up</a></p></body></html>",
            kHtml);
    });
    Route("POST", R"(/api/v1/authorize\.compact)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        if (!IsSignInRequest(req)) {
            res.status = 400;
            res.set_content("<!doctype html><html><body><h1>invalid request</h1></body></html>", kHtml);
            return;
        }
        // The state goes back on both outcomes, so the client can match the answer to its request.
        // Joining with "?" relies on a redirect address without a query of its own.
        std::string location = m_options.redirectUri + "?state=" + Encode(req.get_param_value("state"));
        // Only the exact value "Allow" issues a code; a missing or different value counts as
        // declined.
        if (req.get_param_value("authorize") == "Allow") {
            std::lock_guard lock(m_mutex);
            const std::string code = "fake-code-" + std::to_string(++m_codesIssued);
            // The code remembers its redirect address, which GrantCode compares with the one sent
            // to it.
            m_codes[code] = m_options.redirectUri;
            location += "&code=" + code;
        } else {
            location += "&error=access_denied";
        }
        res.status = 302;
        res.set_header("Location", location);
    });
    Route("GET", R"(/register\.compact)", [](const httplib::Request &, httplib::Response &res, const std::smatch &) {
        res.status = 200;
        res.set_content("<!doctype html><html><body><h1>Create an account</h1></body></html>", kHtml);
    });

    Route("POST", R"(/r/([A-Za-z0-9_]+)/api/flairselector)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
        // A stored answer for the subreddit wins over the built-in choices below.
        if (ServeData("r/" + m[1].str() + "/api/flairselector.json", req, res))
            return;
        QJsonArray choices;
        // The name "noflair" keeps the list empty, which gives clients a subreddit without any
        // flair to choose.
        if (m[1].str() != "noflair")
            choices = QJsonArray{Choice("tmpl-discussion", "Discussion", true), Choice("tmpl-official", "Official", false),
                                 Choice("tmpl-question", "Question", true)};
        Json(res, 200, QJsonObject{{"current", QJsonObject{{"flair_text", QJsonValue::Null}}}, {"choices", choices}});
    });
    Route("POST", R"((?:/r/[A-Za-z0-9_]+)?/api/selectflair)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const std::string link = req.get_param_value("link");
        // rfind from position 0 tests the prefix alone, so "t3_abc" passes and "t1_abc" gets a
        // 400. The template id must be present but is not compared with the offered choices.
        if (link.rfind("t3_", 0) != 0 || req.get_param_value("flair_template_id").empty()) {
            JsonError(res, 400);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            // The newest text replaces an earlier one. A missing "text" stores an empty string,
            // which Flair returns just as it does for a link never set.
            m_flair[link] = req.get_param_value("text");
        }
        Json(res, 200, QJsonObject{{"json", QJsonObject{{"errors", QJsonArray()}}}});
    });
}

void FakeService::GrantCode(const httplib::Request &req, httplib::Response &res)
{
    const std::string code = req.get_param_value("code");
    std::string token;
    std::string refresh;
    {
        // The lock spans both lookup and removal, so two simultaneous requests cannot redeem the
        // same code.
        std::lock_guard lock(m_mutex);
        const auto found = m_codes.find(code);
        // The address must equal the one stored with the code. On a mismatch the code stays in the
        // map and can still be redeemed with the right address.
        if (found == m_codes.end() || found->second != req.get_param_value("redirect_uri")) {
            Json(res, 400, QJsonObject{{"error", "invalid_grant"}});
            return;
        }
        m_codes.erase(found); // one use only
        // One number serves both tokens: when the counter goes from 3 to 4, they are fake-access-4
        // and fake-refresh-4.
        const int n = ++m_tokensGranted;
        token = "fake-access-" + std::to_string(n);
        refresh = "fake-refresh-" + std::to_string(n);
        m_lastAccessToken = token;
        m_signInTokens.insert(token);
    }
    Json(res, 200, QJsonObject{{"access_token", QString::fromStdString(token)}, {"token_type", "bearer"}, {"expires_in", 3600},
                               {"refresh_token", QString::fromStdString(refresh)}, {"scope", "*"}});
}

// Returns false with the response untouched when the token is not one that GrantCode issued,
// leaving the caller free to answer otherwise.
bool FakeService::AnswerSignedInAccount(const httplib::Request &req, httplib::Response &res)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "bearer ";
    // The size test rules out a header with no token after the prefix. The scheme matches in any
    // letter case, but the token after it must match exactly.
    if (header.size() <= prefix.size() || QString::fromStdString(header.substr(0, prefix.size())).toLower().toStdString() != prefix)
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_signInTokens.count(header.substr(prefix.size())))
            return false;
    }
    Json(res, 200, QJsonObject{{"name", QString::fromStdString(m_options.accountName)}, {"id", "s1gn"}, {"link_karma", 1},
                               {"comment_karma", 2}, {"created_utc", 1500000000.0}, {"inbox_count", 0}});
    return true;
}

// Returns a copy, because a reference into the map could change or vanish once the lock is
// released.
std::string FakeService::Flair(const std::string &link) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_flair.find(link);
    return found == m_flair.end() ? std::string() : found->second;
}

} // namespace fakeservice
