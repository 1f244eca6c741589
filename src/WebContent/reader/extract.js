// Runs in the page's own web view, in the app's script world, after the extractor's two files:
// the page's article as JSON, or {"article": false} when it has none. Reads the loaded page only;
// nothing is fetched.
(function () {
    try {
        if (!isProbablyReaderable(document))
            return JSON.stringify({ article: false });
        var article = new Readability(document.cloneNode(true), { keepClasses: false }).parse();
        if (!article || !article.content || (article.length || 0) < 250)
            return JSON.stringify({ article: false });
        // What the reading layout never needs and a hostile page might use there.
        var holder = document.createElement("template");
        holder.innerHTML = article.content;
        var unwanted = holder.content.querySelectorAll("script, style, link, meta, base, form, iframe, frame, object, embed, noscript");
        for (var i = 0; i < unwanted.length; ++i)
            unwanted[i].remove();
        var attributed = holder.content.querySelectorAll("*");
        for (var j = 0; j < attributed.length; ++j) {
            var names = attributed[j].getAttributeNames();
            for (var k = 0; k < names.length; ++k)
                if (names[k].toLowerCase().startsWith("on") || names[k].toLowerCase() === "style")
                    attributed[j].removeAttribute(names[k]);
        }
        var body = document.createElement("div");
        body.appendChild(holder.content);
        return JSON.stringify({
            article: true,
            title: article.title || document.title || "",
            byline: article.byline || "",
            siteName: article.siteName || "",
            lang: article.lang || "",
            content: body.innerHTML
        });
    } catch (e) {
        return JSON.stringify({ article: false, error: String(e) });
    }
})();
