/*
 * Supplies the script that looks for an article in a page, reads the JSON text it answers with,
 * and lays the article out as a complete HTML document. The answer comes from a web page, so its
 * fields are checked or escaped according to where they end up. The body stays HTML, and the
 * document's own content policy governs what it may run or load.
 */
#include "WebContent/ReadingView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace reading {
namespace {
QString Resource(const QString &path)
{
    // A resource that cannot be opened gives an empty text, not an error.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString Css(const QColor &colour)
{
    // An invalid colour leaves the choice to the surrounding style. HexRgb writes no alpha, so a
    // translucent colour comes out opaque.
    return colour.isValid() ? colour.name(QColor::HexRgb) : QStringLiteral("inherit");
}

// A font family as one CSS string: only what can sit inside double quotes.
QString FontFamily(const QString &family)
{
    // Quotes, backslashes and semicolons are dropped, so a name cannot end the CSS string early:
    // Segoe UI"; x becomes Segoe UI x. If nothing is left, the generic family stands alone.
    QString kept;
    for (const QChar c : family)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            kept += c;
    return kept.isEmpty() ? QStringLiteral("sans-serif") : QLatin1Char('"') + kept + QStringLiteral("\", sans-serif");
}
} // namespace

QString ExtractorScript()
{
    // Read once, at the first call, and kept. The line break between the parts stops a line
    // comment at the end of one from swallowing the start of the next.
    static const QString script = Resource(QStringLiteral(":/Brindlecap/WebContent/reader/Readability.js")) + QLatin1Char('\n')
        + Resource(QStringLiteral(":/Brindlecap/WebContent/reader/Readability-readerable.js")) + QLatin1Char('\n')
        + Resource(QStringLiteral(":/Brindlecap/WebContent/reader/extract.js"));
    return script;
}

// Text that is not a JSON object parses to an empty one, where "article" reads as false, so it
// ends as no article. The site's name is cut from the title's end: "Cats | Example" from the site
// "Example" loses 3 + 7 characters and leaves "Cats".
std::optional<Article> ReadAnswer(const QVariant &answer)
{
    const QJsonObject object = QJsonDocument::fromJson(answer.toString().toUtf8()).object();
    if (!object.value(QLatin1String("article")).toBool())
        return std::nullopt;
    Article article;
    article.title = object.value(QLatin1String("title")).toString().trimmed();
    article.byline = object.value(QLatin1String("byline")).toString().trimmed();
    article.siteName = object.value(QLatin1String("siteName")).toString().trimmed();
    article.lang = object.value(QLatin1String("lang")).toString();
    article.content = object.value(QLatin1String("content")).toString();
    // "Title | Site" when the site's name is shown above it anyway.
    if (!article.siteName.isEmpty())
        for (const QString separator : {QStringLiteral(" | "), QStringLiteral(" - "), QStringLiteral(" \u2014 ")})
            if (article.title.endsWith(separator + article.siteName) && article.title.size() > separator.size() + article.siteName.size())
                article.title.chop(separator.size() + article.siteName.size());
    // A blank body counts as no article, even with a title present.
    if (article.content.trimmed().isEmpty())
        return std::nullopt;
    return article;
}

QString Document(const Article &article, const Look &look)
{
    // The language goes into an attribute, so it must have the shape of a tag: "en-US" passes,
    // while a value with a quote or a space is dropped and the attribute left out.
    static const QRegularExpression languageTag(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$"));
    const QString lang = languageTag.match(article.lang).hasMatch() ? article.lang : QString();
    QString head;
    if (!article.siteName.isEmpty())
        head += QStringLiteral("<p class=\"site\">%1</p>").arg(article.siteName.toHtmlEscaped());
    head += QStringLiteral("<h1 class=\"title\">%1</h1>").arg(article.title.toHtmlEscaped());
    if (!article.byline.isEmpty())
        head += QStringLiteral("<p class=\"byline\">%1</p>").arg(article.byline.toHtmlEscaped());
    // The values go in through a single arg call, which fills the places in one pass. With chained
    // calls, a "%3" in the article's own text would be taken for a place to fill. The "100%;" in
    // the style has no digit after its sign and stays as it is.
    return QStringLiteral(
               "<!DOCTYPE html><html%1><head><meta charset=\"utf-8\">"
               // Nothing runs and nothing is framed or sent; pictures and media load as on the page.
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src http: https: data:; "
               "media-src http: https:; style-src 'unsafe-inline'; form-action 'none'\">"
               "<meta name=\"viewport\" content=\"width=device-width\">"
               "<title>%2</title><style>"
               "html{background:%3;color:%4}"
               "body{font-family:%5;font-size:%6px;line-height:1.6;max-width:42em;margin:0 auto;padding:1.5em 1.2em 4em}"
               "a{color:%7}img,video,figure,table{max-width:100%;height:auto}figure{margin:1em 0}"
               "pre,code{white-space:pre-wrap;word-wrap:break-word}"
               ".title{font-size:1.8em;line-height:1.25;margin:.2em 0 .4em}.site,.byline{opacity:.7;margin:0}"
               "</style></head><body><header>%8</header><article>%9</article></body></html>")
        .arg(lang.isEmpty() ? QString() : QStringLiteral(" lang=\"%1\"").arg(lang), article.title.toHtmlEscaped(), Css(look.background),
             Css(look.text), FontFamily(look.fontFamily), QString::number(look.fontPixelSize), Css(look.link), head, article.content);
}

} // namespace reading
