#pragma once
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

// One entry of the accent-colour option list: the name shown and stored, and its colour.
struct AccentColorChoices
{
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QColor Color MEMBER Color)
public:
    QString Name;
    QColor Color;

    bool operator==(const AccentColorChoices &other) const { return Name == other.Name && Color == other.Color; }
    bool operator!=(const AccentColorChoices &other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(AccentColorChoices)

// The named colours of the colour table in its declaration order (alphabetical, except that
// "LightGreen" precedes "LightGray"), 141 of them, "Gold" and "Transparent" included.
const QList<AccentColorChoices> &NamedColors();
