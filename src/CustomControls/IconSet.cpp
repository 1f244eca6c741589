/*
 * Turns icon names into the text a view draws, either a character of the icon font or a plain
 * symbol. The constructor tries to load the installed font, and the outcome lives in m_family
 * alone: while it is empty, glyph gives fallbacks, and once LoadFont fills it, glyph gives code
 * points. A view therefore has to take the family and the text together, since a code point means
 * nothing in a text font. FontChanged announces a new family, but a QML binding that only calls
 * glyph does not run again on it; it must also read family or available.
 */
#include "CustomControls/IconSet.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStandardPaths>

// Logging rules match this name, for example brindlecap.icons.warning=false, so changing it
// changes which rules apply.
Q_LOGGING_CATEGORY(lcIcons, "brindlecap.icons")

namespace customcontrols {

// The table is built on the first call and shared from then on, so the reference stays valid. The
// fallback pointers refer to string literals, which live as long as the program. Several names can
// share a fallback: inbox and email both show ✉ without the font. A fallback can also be longer
// than one character, such as JS, so callers must not count on a single one.
const QHash<QString, IconSet::Glyph> &IconSet::Glyphs()
{
    // Code points of Material Design Icons 1.6 (the Debian package); fallbacks from DejaVu Sans.
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("arrow-up-bold"), {0xF05E, "▲"}},
        {QStringLiteral("arrow-down-bold"), {0xF046, "▼"}},
        {QStringLiteral("arrow-left"), {0xF04D, "←"}},
        {QStringLiteral("arrow-right"), {0xF054, "→"}},
        {QStringLiteral("bookmark"), {0xF0C0, "■"}},
        {QStringLiteral("bookmark-outline"), {0xF0C3, "□"}},
        {QStringLiteral("star"), {0xF4CE, "★"}},
        {QStringLiteral("star-outline"), {0xF4D2, "☆"}},
        {QStringLiteral("home"), {0xF2DC, "⌂"}},
        {QStringLiteral("fire"), {0xF238, "♨"}},
        {QStringLiteral("earth"), {0xF1E7, "◍"}},
        {QStringLiteral("inbox"), {0xF2FB, "✉"}},
        {QStringLiteral("email"), {0xF1EE, "✉"}},
        {QStringLiteral("email-outline"), {0xF1F0, "✉"}},
        {QStringLiteral("account"), {0xF004, "☺"}},
        {QStringLiteral("account-circle"), {0xF009, "☺"}},
        {QStringLiteral("account-multiple"), {0xF00E, "☷"}},
        {QStringLiteral("settings"), {0xF493, "⚙"}},
        {QStringLiteral("menu"), {0xF35C, "☰"}},
        {QStringLiteral("magnify"), {0xF349, "○"}},
        {QStringLiteral("refresh"), {0xF450, "↻"}},
        {QStringLiteral("sort"), {0xF4BA, "⇅"}},
        {QStringLiteral("dots-horizontal"), {0xF1D8, "…"}},
        {QStringLiteral("dots-vertical"), {0xF1D9, "⋮"}},
        {QStringLiteral("reply"), {0xF45A, "↩"}},
        {QStringLiteral("pencil"), {0xF3EB, "✎"}},
        {QStringLiteral("delete"), {0xF1C0, "✕"}},
        {QStringLiteral("share-variant"), {0xF497, "⇗"}},
        {QStringLiteral("open-in-new"), {0xF3CC, "↗"}},
        {QStringLiteral("web"), {0xF59F, "◎"}},
        {QStringLiteral("comment-outline"), {0xF182, "✍"}},
        {QStringLiteral("comment-text-outline"), {0xF189, "✍"}},
        {QStringLiteral("comment-plus-outline"), {0xF183, "✍"}},
        {QStringLiteral("fullscreen"), {0xF293, "⇱"}},
        {QStringLiteral("fullscreen-exit"), {0xF294, "⇲"}},
        {QStringLiteral("play"), {0xF40A, "▶"}},
        {QStringLiteral("pause"), {0xF3E4, "‖"}},
        {QStringLiteral("volume-high"), {0xF57E, "♪"}},
        {QStringLiteral("volume-off"), {0xF581, "×"}},
        {QStringLiteral("format-bold"), {0xF264, "B"}},
        {QStringLiteral("format-italic"), {0xF277, "I"}},
        {QStringLiteral("format-strikethrough-variant"), {0xF281, "S"}},
        {QStringLiteral("format-superscript"), {0xF283, "²"}},
        {QStringLiteral("format-quote"), {0xF27E, "❝"}},
        {QStringLiteral("format-header-pound"), {0xF274, "#"}},
        {QStringLiteral("format-list-bulleted"), {0xF279, "•"}},
        {QStringLiteral("format-list-numbers"), {0xF27B, "№"}},
        {QStringLiteral("code-tags"), {0xF174, "‹›"}},
        {QStringLiteral("link-variant"), {0xF339, "⚭"}},
        {QStringLiteral("table"), {0xF4EB, "▦"}},
        {QStringLiteral("eye"), {0xF208, "◉"}},
        {QStringLiteral("eye-off"), {0xF209, "◌"}},
        {QStringLiteral("chevron-down"), {0xF140, "▾"}},
        {QStringLiteral("chevron-up"), {0xF143, "▴"}},
        {QStringLiteral("chevron-right"), {0xF142, "›"}},
        {QStringLiteral("chevron-double-down"), {0xF13C, "⇊"}},
        {QStringLiteral("plus"), {0xF415, "+"}},
        {QStringLiteral("plus-box"), {0xF416, "⊞"}},
        {QStringLiteral("minus-box"), {0xF375, "⊟"}},
        {QStringLiteral("close"), {0xF156, "✕"}},
        {QStringLiteral("check"), {0xF12C, "✓"}},
        {QStringLiteral("send"), {0xF48A, "➤"}},
        {QStringLiteral("forum"), {0xF28C, "✉"}},
        {QStringLiteral("lightbulb"), {0xF335, "☀"}},
        {QStringLiteral("palette"), {0xF3D8, "◐"}},
        {QStringLiteral("logout"), {0xF343, "⇥"}},
        {QStringLiteral("login"), {0xF342, "⇤"}},
        {QStringLiteral("download"), {0xF1DA, "↓"}},
        {QStringLiteral("flag"), {0xF23B, "⚑"}},
        {QStringLiteral("pin"), {0xF403, "⊙"}},
        {QStringLiteral("trophy"), {0xF538, "♛"}},
        {QStringLiteral("image"), {0xF2E9, "▣"}},
        {QStringLiteral("image-multiple"), {0xF2F9, "▣"}},
        {QStringLiteral("tag"), {0xF4F9, "#"}},
        {QStringLiteral("information-outline"), {0xF2FD, "ℹ"}},
        {QStringLiteral("monitor"), {0xF379, "▭"}},
        {QStringLiteral("cellphone-link"), {0xF121, "▯"}},
        {QStringLiteral("content-copy"), {0xF18F, "❐"}},
        {QStringLiteral("theme-light-dark"), {0xF50E, "◐"}},
        {QStringLiteral("subdirectory-arrow-right"), {0xF60D, "↳"}},
        {QStringLiteral("view-list"), {0xF572, "☰"}},
        {QStringLiteral("view-grid"), {0xF570, "▦"}},
        {QStringLiteral("alert"), {0xF026, "⚠"}},
        {QStringLiteral("paperclip"), {0xF3E2, "⌇"}},
        {QStringLiteral("file-document"), {0xF219, "▤"}},
        {QStringLiteral("history"), {0xF2DA, "↺"}},
        {QStringLiteral("new-box"), {0xF394, "✦"}},
        {QStringLiteral("message-alert"), {0xF362, "✉"}},
        {QStringLiteral("email-open"), {0xF1EF, "✉"}},
        {QStringLiteral("content-save"), {0xF193, "⇩"}},
        {QStringLiteral("language-javascript"), {0xF31E, "JS"}},
        {QStringLiteral("thumb-up"), {0xF513, "+"}},
        {QStringLiteral("thumbs-up-down"), {0xF515, "±"}},
        {QStringLiteral("trending-up"), {0xF535, "↗"}},
        {QStringLiteral("comment-question-outline"), {0xF186, "?"}},
        {QStringLiteral("pin-off"), {0xF404, "⊘"}},
        {QStringLiteral("minus-circle"), {0xF376, "⊖"}},
    };
    return table;
}

QStringList IconSet::Names()
{
    // QHash gives its keys in no fixed order, which can differ between runs. Sorting makes the
    // list stable.
    QStringList names = Glyphs().keys();
    names.sort();
    return names;
}

QString IconSet::InstalledFontPath()
{
    // The user's own data folder is searched before the system ones and the first match wins, so a
    // copy there takes the place of the installed font. No match gives an empty string.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(kFontPath));
}

// QFontDatabase needs a running QGuiApplication, so the first use of the icon set must come after
// that is made. Nothing can be connected to FontChanged yet while this runs.
IconSet::IconSet()
{
    const QString path = InstalledFontPath();
    // An empty path never reaches LoadFont. A font that is missing and one that is found but
    // cannot be loaded end in the same warning, and the object stays usable either way.
    if (path.isEmpty() || !LoadFont(path))
        qCWarning(lcIcons).noquote() << "The icon font was not found under the data folders at" << kFontPath
                                     << "(Debian package fonts-materialdesignicons-webfont); icons show as plain symbols.";
}

bool IconSet::LoadFont(const QString &path)
{
    // A failed load gives -1, and the families are asked for only with a valid id.
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // m_family is left as it was, so a font loaded earlier stays in use after a failed attempt.
    if (families.isEmpty())
        return false;
    // Only the file's first family counts. Loading a font of the same family again still returns
    // true but sends no signal, so views do not redraw for nothing.
    if (m_family != families.first()) {
        // The family is stored before the signal, so a handler that reads family or available
        // already sees the new value.
        m_family = families.first();
        emit FontChanged();
    }
    return true;
}

QString IconSet::glyph(const QString &name) const
{
    // An empty name means no icon is wanted, so it gives empty text without a warning.
    if (name.isEmpty())
        return {};
    const auto it = Glyphs().constFind(name);
    // An unknown name also draws nothing, but each call with it logs a warning, which brings
    // typing errors in the markup to light.
    if (it == Glyphs().cend()) {
        qCWarning(lcIcons) << "No icon named" << name;
        return {};
    }
    // The fallbacks are stored as UTF-8 bytes, so they need fromUtf8; a Latin-1 conversion would
    // split ⌂ into three characters.
    if (!Available())
        return QString::fromUtf8(it->fallback);
    // fromUcs4 takes a pointer and a length, here one code point. For home, 0xF2DC becomes a
    // string of one character, where the fallback would have been ⌂.
    const char32_t code = it->code;
    return QString::fromUcs4(&code, 1);
}

} // namespace customcontrols
