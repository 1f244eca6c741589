#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Chooses the overlay's panel from the exact kind of the tapped link. A kind names a QML type; the
// type is looked up among the registered page types, so panels other modules build take the place
// of the stand-ins here once their module is registered.
class FullScreenDataTemplateSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Kind -> panel type name ("image" -> "ImagePanel"); every other kind is "BlankPanel".
    static const QHash<QString, QString> &KindTable();
    // The panel type for an item: a TappedLink by its LinkType; anything else, "BlankPanel".
    Q_INVOKABLE static QString SelectTemplateCore(QObject *item);
    // Where that type's markup is; the blank panel's when the type is not registered.
    Q_INVOKABLE static QUrl TemplateUrl(const QString &typeName);
};
