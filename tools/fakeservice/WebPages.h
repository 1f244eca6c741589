/*
 * Builds two complete HTML pages as strings, which the media routes send for article.html and
 * no-article.html on their example page host. One wraps an article in the clutter of a site and
 * takes its title, picture and onward link from the caller; the other is fixed text. Neither keeps
 * state or reads a file, so the same arguments give the same page.
 */
#pragma once
// Web pages the links of the tests and the demo lead to: one with an article among the site's
// clutter (menu, side links, footer), for the reading view, and one with no article at all.
#include <string>

namespace fakeservice {

// The arguments go into the markup unescaped. The picture and link land inside double-quoted
// attributes, so they must not contain a double quote; the caller's SVG address uses single quotes
// for that reason.
inline std::string ArticlePage(const std::string &title, const std::string &picture, const std::string &link)
{
    std::string paragraphs;
    const char *texts[] = {
        "The dough is the quiet half of every dumpling. Flour and warm water, a pinch of salt, and a rest under a damp cloth "
        "turn into a sheet that stretches thin without tearing and folds without cracking.",
        "Fillings are where each kitchen speaks its own dialect: pork and cabbage in the north, shrimp and bamboo in the "
        "south, mushrooms and greens wherever meat is dear. What they share is moisture held in, never pooled.",
        "Pleating looks like a trick of the hands, and it is one, learned by repetition. Twelve folds is the number the "
        "old cooks quote, though nobody at the table has ever counted them.",
        "Boiled, steamed or pan-fried, the cooking is short. The water returns to the boil three times, a cup of cold "
        "water calming it each time, and the dumplings are done when they float and their skins turn glossy.",
        "Served with black vinegar and a little chilli oil, they disappear faster than they were made, which is the only "
        "review a dumpling maker needs.",
    };
    for (const char *text : texts)
        paragraphs += std::string("<p>") + text + "</p>";
    // The paragraphs are cut just after the first "</p>", whose length is the 4 added to its
    // position. That puts the figure between the first paragraph and the other four. The title
    // appears twice, with the site's name in the head and without it in the heading.
    return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
           " | Example Kitchen</title><meta property=\"og:site_name\" content=\"Example Kitchen\"></head><body>"
           "<nav id=\"menu\"><a href=\"/\">Home</a> | <a href=\"/recipes\">Recipes</a> | <a href=\"/shop\">Shop</a> | "
           "<a href=\"/login\">Log in</a></nav>"
           "<aside id=\"side\"><h3>Popular</h3><ul><li><a href=\"/a\">Ten sauces</a></li><li><a href=\"/b\">Knife care</a></li>"
           "</ul><p>Subscribe to our newsletter!</p></aside>"
           "<main><article><h1>" + title + "</h1><p class=\"byline\">By Mei Lin</p>" + paragraphs.substr(0, paragraphs.find("</p>") + 4) +
           "<figure><img id=\"picture\" src=\"" + picture + "\" alt=\"A plate of dumplings\" width=\"320\" height=\"200\">"
           "<figcaption>A plate of dumplings</figcaption></figure>" + paragraphs.substr(paragraphs.find("</p>") + 4) +
           "<p>More in <a id=\"more\" href=\"" + link + "\">the next chapter</a>.</p></article></main>"
           "<footer><p>&copy; Example Kitchen. <a href=\"/privacy\">Privacy</a></p></footer></body></html>";
}

inline std::string NoArticlePage()
{
    // There is no article or main element and no paragraph, only links and a short form, so a
    // reading view has no body text to pick out.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign up</title></head><body>"
           "<nav><a href=\"/\">Home</a> | <a href=\"/about\">About</a></nav>"
           "<form action=\"/join\"><label>E-mail <input name=\"email\"></label><button>Join</button></form>"
           "<ul><li><a href=\"/1\">One</a></li><li><a href=\"/2\">Two</a></li><li><a href=\"/3\">Three</a></li></ul>"
           "</body></html>";
}

} // namespace fakeservice
