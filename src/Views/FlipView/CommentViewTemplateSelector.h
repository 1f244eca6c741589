#pragma once
// The flip view's item type for a comment-viewing mode text.
#include "core/settings/CommentViewingModes.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CommentViewTemplateSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    Q_INVOKABLE static QString SelectTemplate(const QString &commentViewingMode)
    {
        return commentviewing::FlipItemFor(commentViewingMode);
    }
};
