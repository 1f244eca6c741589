/*
 * Settles which texts become links, and with which URL and shown text. The three tests go from
 * bracketed links, through angle-bracketed and bare URLs, to subreddit, user and email forms. In
 * the expected trees the target stands in angle brackets, followed by the shown text where that
 * differs from it. A refused form falls back to text, in which another kind of link may still be
 * found.
 */
#include "CaseTable.h"

TEST(LinkParser, MarkdownLinks)
{
    const ParseCase cases[] = {
        {"[a](/r/pics)", R"~(P(Link</r/pics>("a")))~"},
        {"[a](#top)", R"~(P(Link<#top>("a")))~"},
        {"[a](x)", R"~(P("[a](x)"))~"},
        {"[a](HTTP://x.com)", R"~(P("[a](" Full<HTTP://x.com> ")"))~"},
        {"[a] (/x)", R"~(P(Link</x>("a")))~"},
        {"[a [b] c](/x)", R"~(P(Link</x>("a [b] c")))~"},
        {"[a](/x y)", R"~(P(Link</x%20y>("a")))~"},
        {"[a](/x\\))", R"~(P(Link</x)>("a")))~"},
        {"[a]( /x )", R"~(P(Link</x>("a")))~"},
        {"[a](http://x.com \"T\")", R"~(P(Link<http://x.com "T">("a")))~"},
        {"[a](http://x.com T)", R"~(P(Link<http://x.com%20T>("a")))~"},
        {"[a](/x \"T \"q\"\")", R"~(P(Link</x "T \"q\"">("a")))~"},
        {"[a](mumble://h.x)", R"~(P(Link<mumble://h.x>("a")))~"},
        {"[a][r]", R"~(P(Link[r]("a")))~"},
        {"[a] [r]", R"~(P(Link[r]("a")))~"},
        {"[a][]", R"~(P(Link[a]("a")))~"},
        {"[a]", R"~(P("[a]"))~"},
        {"[a](/x", R"~(P("[a](/x"))~"},
        {"[a][r", R"~(P("[a][r"))~"},
        {"[ ](/x)", R"~(P(Link</x>(" ")))~"}, // blank link text is still a link
        // Link text splits without links, its spans with them.
        {"[see http://x.com](/y)", R"~(P(Link</y>("see http://x.com")))~"},
        {"[**a**](/x)", R"~(P(Link</x>(B("a"))))~"},
        {"[**http://x.com**](/y)", R"~(P(Link</y>(B(Full<http://x.com>))))~"},
        {"[a](/x) and [b](/y)", R"~(P(Link</x>("a") " and " Link</y>("b")))~"},
    };
    RunCases(cases);
}

TEST(LinkParser, AngleAndBareUrls)
{
    const ParseCase cases[] = {
        {"<http://x.com/a>", R"~(P(Bracket<http://x.com/a>))~"},
        {"<HTTPS://x>", R"~(P(Bracket<HTTPS://x>))~"},
        {"<http://x.com >", R"~(P("<" Full<http://x.com> " >"))~"},
        {"<ftp://>", R"~(P("<ftp://>"))~"},
        {"http://a.b https://a.b ftp://a.b steam://a.b irc://a.b news://a.b mumble://a.b ssh://a.b",
         R"~(P(Full<http://a.b> " " Full<https://a.b> " " Full<ftp://a.b> " " Full<steam://a.b> " " )~"
         R"~(Full<irc://a.b> " " Full<news://a.b> " " Full<mumble://a.b> " " Full<ssh://a.b>))~"},
        {"gopher://a.b", R"~(P("gopher://a.b"))~"},
        {"HtTpſ://a.b", "P(Full<HtTp\u017f://a.b>)"}, // schemes compare unit by unit, upper-cased
        {"xhttp://a.b", R"~(P("xhttp://a.b"))~"},
        {"1http://a.b", R"~(P("1" Full<http://a.b>))~"},
        {"(http://a.b/c)", R"~(P("(" Full<http://a.b/c> ")"))~"},
        {"http://a.b. and http://c.d/e?q=1,", R"~(P(Full<http://a.b> ". and " Full<http://c.d/e?q=1> ","))~"},
        {"http://a.b/(x)", R"~(P(Full<http://a.b/(x> ")"))~"},
        {"http://.x", R"~(P("http://.x"))~"},
        {"http://x", R"~(P("http://x"))~"},
        {"see http://a.b<br>", R"~(P("see " Full<http://a.b> "<br>"))~"},
        {"www.x", R"~(P(Partial<http://www.x>"www.x"))~"},
        {"(www.x.com/a).", R"~(P("(" Partial<http://www.x.com/a>"www.x.com/a" ")."))~"},
        {"awww.x", R"~(P("awww.x"))~"},
        {"www.", R"~(P("www."))~"},
        {"WWW.x", R"~(P("WWW.x"))~"},
    };
    RunCases(cases);
}

// A subreddit name needs two characters, a user name only one. Without its leading slash the form
// may not follow a letter or digit, so "xr/pics" stays text while "a/r/pics" links from the slash.
// Emails need a dot in the domain with something after it, and keep a final dot, unlike bare URLs.
TEST(LinkParser, SubredditUserAndEmail)
{
    const ParseCase cases[] = {
        {"/r/pics", R"~(P(Sub</r/pics>))~"},
        {"r/pics", R"~(P(Sub</r/pics>"r/pics"))~"},
        {"/u/a", R"~(P(User</u/a>))~"},
        {"u/a", R"~(P(User</u/a>"u/a"))~"},
        {"r/a", R"~(P("r/a"))~"},
        {"/r/a", R"~(P("/r/a"))~"},
        {"/r/ab", R"~(P(Sub</r/ab>))~"},
        {"xr/pics", R"~(P("xr/pics"))~"},
        {"1r/pics", R"~(P("1r/pics"))~"},
        {"a/r/pics", R"~(P("a" Sub</r/pics>))~"},
        {"/r/pics.", R"~(P(Sub</r/pics> "."))~"},
        {"/R/pics", R"~(P("/R/pics"))~"},
        {"/r/a_b/c/d", R"~(P(Sub</r/a_b/c/d>))~"},
        {"(r/pics) and u/me!", R"~(P("(" Sub</r/pics>"r/pics" ") and " User</u/me>"u/me" "!"))~"},
        {"a@b.c", R"~(P(Email<mailto:a@b.c>"a@b.c"))~"},
        {"x y.z+1@a-b.co.uk.", R"~(P("x " Email<mailto:y.z+1@a-b.co.uk.>"y.z+1@a-b.co.uk."))~"},
        {"a@bc", R"~(P("a@bc"))~"},
        {"@b.c", R"~(P("@b.c"))~"},
        {"a@b.", R"~(P("a@b."))~"},
        // A match starting inside the element just emitted is refused; the text stays.
        {"/r/http://x.com", R"~(P(Sub</r/http> "://x.com"))~"},
        {"a@b.cr/pics", R"~(P(Email<mailto:a@b.cr>"a@b.cr" "/pics"))~"},
        {"/r/www.x", R"~(P(Sub</r/www> ".x"))~"},
        {"**a**www.x", R"~(P(B("a") Partial<http://www.x>"www.x"))~"},
    };
    RunCases(cases);
}
