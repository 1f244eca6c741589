/*
 * Builds the JSON text by joining strings, with no JSON library in between. Reply() sets up a
 * Generator and asks it for a Page(); that gathers threads through Comments(), where each Tree()
 * call numbers one comment, recurses for its replies and then renders itself with Comment() and
 * Listing(). The number counter and the random engine are shared by the whole recursion, so the
 * order of draws decides the page's content. A Generator is good for one page, because the counter
 * is not reset.
 */
#pragma once
// Generated comment pages as the service sends them: a deep 5,000-comment thread (about 11 MB), or a
// page shaped like a real one (about a quarter of the comments at the top level) of a given size.
// The same seed gives the same page.
#include <QByteArray>
#include <map>
#include <random>
#include <string>

namespace commentgen {

// The post the comments belong to.
struct Post {
    std::string id = "18n2k3a";
    std::string subreddit = "AskHistorians";
    std::string subredditId = "t5_2ssp3";
    std::string permalink = "/r/AskHistorians/comments/18n2k3a/why_did_roman_roads_last_others_didnt/";
};

// Arguments go into the JSON as they are: `body` must already be escaped, and `replies` must be a
// whole JSON value, either an empty string or a Listing(). The varying fields come from `id`, so
// number 77 gets likes true, an edit time, author user_77, ups 77 and score 57.
inline std::string Comment(const Post &post, int id, const std::string &parent, int depth, const std::string &body,
                           const std::string &replies)
{
    const std::string idText = "k" + std::to_string(id);
    // The markup is escaped twice, as HTML entities and then for JSON: the backslashes here leave
    // \" and \n in the text, which a JSON parser turns into a quote and a line break.
    std::string html = "&lt;div class=\\\"md\\\"&gt;&lt;p&gt;" + body + "&lt;/p&gt;\\n&lt;/div&gt;";
    return R"({"kind":"t1","data":{"subreddit_id":")" + post.subredditId + R"(","approved_at_utc":null,"author_is_blocked":false,"comment_type":null,)"
           R"("awarders":[],"mod_reason_by":null,"banned_by":null,"author_flair_type":"text","total_awards_received":0,)"
           R"("subreddit":")" + post.subreddit + R"(","author_flair_template_id":null,"likes":)"
        + std::string(id % 7 == 0 ? "true" : "null") + R"(,"replies":)" + replies
        + R"(,"user_reports":[],"saved":false,"id":")" + idText
        + R"(","banned_at_utc":null,"mod_reason_title":null,"gilded":0,"archived":false,"collapsed_reason_code":null,)"
          R"("no_follow":false,"author":"user_)"
        + std::to_string(id % 977) + R"(","can_mod_post":false,"created_utc":1703081000.0,"send_replies":true,"parent_id":")" + parent
        + R"(","score":)" + std::to_string(id % 300 - 20)
        + R"(,"author_fullname":"t2_77xyz","approved_by":null,"mod_note":null,"all_awardings":[],"collapsed":false,"body":")" + body
        + R"(","edited":)" + std::string(id % 11 == 0 ? "1703085555.0" : "false")
        + R"(,"top_awarded_type":null,"author_flair_css_class":null,"name":"t1_)" + idText
        + R"(","is_submitter":false,"downs":0,"author_flair_richtext":[],"author_patreon_flair":false,"body_html":")" + html
        + R"(","removal_reason":null,"collapsed_reason":null,"distinguished":null,"associated_award":null,"stickied":false,)"
          R"("author_premium":false,"can_gild":true,"gildings":{},"unrepliable_reason":null,"author_flair_text_color":null,)"
          R"("score_hidden":false,"permalink":")" + post.permalink + idText
        + R"(/","subreddit_type":"public","locked":false,"report_reasons":null,"created":1703081000.0,"author_flair_text":null,)"
          R"("treatment_tags":[],"link_id":"t3_)" + post.id + R"(","subreddit_name_prefixed":"r/)" + post.subreddit
        + R"(","controversiality":)"
        + std::to_string(id % 13 == 0 ? 1 : 0) + R"(,"depth":)" + std::to_string(depth)
        + R"(,"author_flair_background_color":null,"collapsed_because_crowd_control":null,"mod_reports":[],"num_reports":null,"ups":)"
        + std::to_string(id % 300) + "}}";
}

// `children` is a comma-joined run of objects without a trailing comma; an empty string gives an
// empty array.
inline std::string Listing(const std::string &children)
{
    return R"({"kind":"Listing","data":{"after":null,"dist":null,"modhash":"","geo_filter":"","children":[)" + children
           + R"(],"before":null}})";
}

struct Generator
{
    Post post;
    std::mt19937 rng{20231221};
    int next = 0;
    int limit = 5000;
    bool real = false; // a real page's shape: most threads short, many top-level comments

    std::string Body()
    {
        static const char *words[] = {"Roman", "roads", "were", "built", "in", "layers", "of", "gravel", "&amp;", "stone",
                                      "drained", "well", "and", "&gt;", "quoted", "sources", "show", "that", "the", "statumen"};
        // The upper bound of `pick` is the last index of `words`, so both must change together.
        std::uniform_int_distribution<int> len(25, 85), pick(0, 19);
        std::string body;
        const int n = len(rng);
        for (int i = 0; i < n; ++i) {
            body += words[pick(rng)];
            // A paragraph break follows every 25th word: a 60-word body has breaks after words 25
            // and 50.
            body += (i % 25 == 24) ? "\\n\\n" : " ";
        }
        return body;
    }

    // One comment and up to `fanout` replies below it, each nesting further while comments remain.
    std::string Tree(const std::string &parent, int depth)
    {
        // Taken before recursing, so a parent has a lower number than its replies and they can
        // name it as their parent.
        const int id = next++;
        std::string replies = "\"\"";
        // In the real shape a top-level comment has 0 to 3 replies, the next three levels 0 or 1,
        // and depth 4 none. That averages 1 + 1.5 * (1 + 0.5 + 0.25 + 0.125), about 3.8 comments a
        // thread, hence the quarter at the top level. The deep shape never forces a stop, so only
        // `limit` bounds it.
        std::uniform_int_distribution<int> fan(0, real ? (depth == 0 ? 3 : depth < 4 ? 1 : 0) : depth < 6 ? 3 : 1);
        const int count = fan(rng);
        std::string children;
        for (int i = 0; i < count && next < limit; ++i) {
            if (!children.empty())
                children += ',';
            children += Tree("t1_k" + std::to_string(id), depth + 1);
        }
        if (!children.empty())
            replies = Listing(children);
        // The body is drawn after all replies have drawn theirs; moving this call would change the
        // generated pages.
        return Comment(post, id, parent, depth, Body(), replies);
    }

    // The comment listing alone: top-level comments until `limit` comments are made.
    std::string Comments()
    {
        std::string top;
        // Tree() takes a number without checking `limit` itself, so this test must come before
        // each call. Each call uses at least one number, which ends the loop.
        while (next < limit) {
            if (!top.empty())
                top += ',';
            top += Tree("t3_" + post.id, 0);
        }
        return Listing(top);
    }

    std::string Page()
    {
        const std::string comments = Comments();
        const std::string entry = R"({"kind":"t3","data":{"id":")" + post.id + R"(","name":"t3_)" + post.id + R"(","author":"ancient_curious",)"
                                 R"("title":"Why did Roman roads last?","selftext":"","is_self":true,"score":2451,"num_comments":5000,)"
                                 R"("created":1703080000.0,"created_utc":1703080000.0,"edited":false,"likes":null}})";
        return "[" + Listing(entry) + "," + comments + "]";
    }
};

// comments 0: the deep 5,000-comment page; else a real-shaped page of that many comments. Kept with
// room for the JSON parser's padding (64 bytes) after it.
inline const QByteArray &Reply(int comments = 0)
{
    // Each size is built once. Map nodes stay in place, so a returned reference stays valid when
    // other sizes are added.
    static std::map<int, QByteArray> pages;
    auto it = pages.find(comments);
    if (it == pages.end()) {
        Generator generator;
        generator.limit = comments ? comments : 5000;
        generator.real = comments != 0;
        const std::string page = generator.Page();
        QByteArray b;
        b.reserve(qsizetype(page.size() + 64));
        b.append(page.data(), qsizetype(page.size()));
        it = pages.emplace(comments, std::move(b)).first;
    }
    return it->second;
}

} // namespace commentgen
