#pragma once
// Records of a flair selector reply ({"current":{...},"choices":[...]}).
#include "core/models/JsonMapping.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace FlairModel {
// One selectable flair; flair_template_id is sent back when it is chosen.
struct Choice
{
    Q_GADGET
    Q_PROPERTY(QString flair_css_class MEMBER flair_css_class)
    Q_PROPERTY(QString flair_template_id MEMBER flair_template_id)
    Q_PROPERTY(bool flair_text_editable MEMBER flair_text_editable)
    Q_PROPERTY(QString flair_position MEMBER flair_position)
    Q_PROPERTY(QString flair_text MEMBER flair_text)
public:
    QString flair_css_class;
    QString flair_template_id;
    bool flair_text_editable = false;
    QString flair_position;
    QString flair_text;
    static const jsonmap::RecordMap<Choice> &JsonMap();
};


// The post's present flair.
struct Current
{
    QJsonValue flair_css_class;
    QJsonValue flair_template_id;
    QJsonValue flair_text;
    QString flair_position;
    static const jsonmap::RecordMap<Current> &JsonMap();
};

struct RootObject
{
    std::shared_ptr<Current> current;
    std::optional<QList<Choice>> choices;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

} // namespace FlairModel
