/*
 * Animates a header between three named layouts, each a table of rows giving a part, a property
 * and its target. A changed mode is stored and announced before its animation is tried, so the
 * property keeps the new text even when nothing can be started. Parts are all found before the
 * batch begins, so the rows of a layout start together or not at all.
 */
#include "AttachedProperties/AppHeaderMode.h"

#include <QQmlEngine>

namespace attachedproperties {

using behaviors::AnimationRow;
using behaviors::VisualProperty;

AppHeaderMode::AppHeaderMode(QObject *parent) : QObject(parent) {}

QString AppHeaderMode::GetHeaderMode(QObject *element)
{
    // Passing false keeps a read from creating the attached object; without one the answer is
    // Small, the mode a new object starts in.
    auto *attached = qobject_cast<AppHeaderMode *>(qmlAttachedPropertiesObject<AppHeaderMode>(element, false));
    return attached ? attached->HeaderMode() : QStringLiteral("Small");
}

void AppHeaderMode::SetHeaderMode(QObject *element, const QString &mode)
{
    if (auto *attached = qobject_cast<AppHeaderMode *>(qmlAttachedPropertiesObject<AppHeaderMode>(element, true)))
        attached->SetHeaderMode(mode);
}

void AppHeaderMode::SetHeaderMode(const QString &mode)
{
    // A new object already holds Small, so setting Small first emits nothing and starts no
    // animation.
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit HeaderModeChanged();
    Show(qobject_cast<QQuickItem *>(parent()), mode, this);
}

QList<AnimationRow> AppHeaderMode::Rows(const QString &mode)
{
    const QString icon = QStringLiteral("gridIcon");
    const QString buttons = QStringLiteral("panelHeaderButtons");
    const QString image = QStringLiteral("imgHeader");
    if (mode == QLatin1String("Small"))
        return {{image, VisualProperty::Opacity, 0, 300, 0},
                {kElement, VisualProperty::OffsetY, -48, 300, 0},
                {icon, VisualProperty::Opacity, 0, 200, 0},
                {buttons, VisualProperty::OffsetY, 0, 300, 0}};
    if (mode == QLatin1String("Default"))
        return {{image, VisualProperty::Opacity, .5, 300, 200},
                {kElement, VisualProperty::OffsetY, 0, 300, 200},
                {icon, VisualProperty::Opacity, 1, 200, 200},
                {buttons, VisualProperty::OffsetY, 0, 300, 200}};
    // The header rises by 48 while the buttons inside it move down by 48, so -48 + 48 = 0 leaves
    // them in place on screen.
    if (mode == QLatin1String("SmallWithButtons"))
        return {{image, VisualProperty::Opacity, 0, 300, 200},
                {kElement, VisualProperty::OffsetY, -48, 300, 200},
                {icon, VisualProperty::Opacity, 0, 200, 200},
                {buttons, VisualProperty::OffsetY, 48, 300, 200}};
    return {};
}

bool AppHeaderMode::Show(QQuickItem *element, const QString &mode, QObject *owner)
{
    const QList<AnimationRow> rows = Rows(mode);
    if (!element || rows.isEmpty())
        return false;
    // The header drops in from above at once, before its parts are sought.
    if (mode == QLatin1String("Default"))
        behaviors::SetOffset(element, {0, -48});
    QHash<QString, QQuickItem *> parts{{kElement, element}};
    for (const AnimationRow &row : rows) {
        // This row's part is the header itself, which is already in the map.
        if (row.part == kElement)
            continue;
        QQuickItem *part = behaviors::FindPart(element, row.part);
        if (!part)
            return false;
        parts.insert(row.part, part);
    }
    behaviors::StartBatch(rows, [&parts](const QString &name) { return parts.value(name); }, owner);
    return true;
}

} // namespace attachedproperties
