#pragma once
// The reading view of a loaded page: the extractor that runs in the page's web view, and the
// clean document its article is shown in (the app's colours and font; no scripts, no frames, no
// forms; only pictures and media are fetched).
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace reading {

struct Article {
    QString title;
    QString byline;
    QString siteName;
    QString lang;
    QString content; // HTML of the article's body, as the extractor left it
};

struct Look {
    QColor background;
    QColor text;
    QColor link;
    QString fontFamily;
    int fontPixelSize = 17;
};

// The script that finds the page's article: the extractor from its package, then ours.
QString ExtractorScript();
// The extractor's answer read; none when the page has no article (or the answer is not one).
std::optional<Article> ReadAnswer(const QVariant &answer);
// The reading layout's whole document.
QString Document(const Article &article, const Look &look);

} // namespace reading
