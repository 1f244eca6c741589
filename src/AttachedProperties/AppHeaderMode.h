#pragma once
// Markup sets AppHeaderMode.headerMode on a header holding the parts "gridIcon",
// "panelHeaderButtons" and "imgHeader"; each change animates the header into that layout.
#include "Behaviors/AnimationRows.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace attachedproperties {

class AppHeaderMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(AppHeaderMode)
    Q_PROPERTY(QString headerMode READ HeaderMode WRITE SetHeaderMode NOTIFY HeaderModeChanged)
public:
    explicit AppHeaderMode(QObject *parent = nullptr);
    static AppHeaderMode *qmlAttachedProperties(QObject *object) { return new AppHeaderMode(object); }

    static QString GetHeaderMode(QObject *element);
    static void SetHeaderMode(QObject *element, const QString &mode);

    QString HeaderMode() const { return m_mode; }
    void SetHeaderMode(const QString &mode);

    // The element's own row is named by this part; the others by their names.
    static inline const QString kElement = QStringLiteral("element");
    // The rows of a layout in their start order; empty for any other text.
    static QList<behaviors::AnimationRow> Rows(const QString &mode);
    // Runs a layout on `element`; false (and nothing started) when a part is missing.
    static bool Show(QQuickItem *element, const QString &mode, QObject *owner);

signals:
    void HeaderModeChanged();

private:
    QString m_mode = QStringLiteral("Small");
};

} // namespace attachedproperties
