#pragma once
// The one icon set every view draws its glyphs from: the Material Design Icons font as Debian
// installs it (fonts-materialdesignicons-webfont), looked up by the set's own glyph names. Without
// the font, each glyph falls back to a plain symbol any text font has, and the app says so once.
#include "platform/Singleton.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace customcontrols {

class IconSet : public QObject, public platform::Singleton<IconSet>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The font family the glyphs are drawn in; the default text font when the set is missing.
    Q_PROPERTY(QString family READ Family NOTIFY FontChanged)
    Q_PROPERTY(bool available READ Available NOTIFY FontChanged)
public:
    struct Glyph
    {
        char32_t code;        // the set's code point
        const char *fallback; // a symbol from the common text fonts
    };
    // Where the font is found under each XDG data folder.
    static constexpr const char *kFontPath = "fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";

    // The glyphs the app uses, by the set's names.
    static const QHash<QString, Glyph> &Glyphs();
    static QStringList Names();

    QString Family() const { return m_family; }
    bool Available() const { return !m_family.isEmpty(); }
    // The text to draw for a glyph name: the set's character, or its fallback symbol.
    Q_INVOKABLE QString glyph(const QString &name) const;

    // Loads the font from a file (the installed one by default); false leaves the fallback in use.
    bool LoadFont(const QString &path);
    static QString InstalledFontPath();

signals:
    void FontChanged();

private:
    friend class platform::Singleton<IconSet>;
    IconSet();
    QString m_family;
};

} // namespace customcontrols
