#pragma once
// Small attached properties that react to a change of a bound value:
// - FlipViewLoadTriggerProperty.LoadContent and FullScreenPanelLoadTriggerProperty.ContentType make
//   a ContentControl choose its template again (its selector is asked only when the content itself
//   changes, not a property of it);
// - TrimHeader.TrimPostHeader limits a Text to 2 lines (true) or 20 (false);
// - LoadCommentsAttachedProperty.LoadComments is kept and does nothing.
// Markup reaches attached members only by names in lower case (TrimHeader.trimPostHeader); the
// static accessors keep the full names.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace attachedproperties {

// Sets the selector of a ContentControl to null and back, so it chooses again. Anything else is
// left alone.
void ReapplyTemplateSelector(QObject *element);

class FlipViewLoadTriggerProperty : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(FlipViewLoadTriggerProperty)
    Q_PROPERTY(bool loadContent READ LoadContent WRITE SetLoadContent NOTIFY LoadContentChanged)
public:
    explicit FlipViewLoadTriggerProperty(QObject *parent = nullptr) : QObject(parent) {}
    static FlipViewLoadTriggerProperty *qmlAttachedProperties(QObject *object) { return new FlipViewLoadTriggerProperty(object); }
    static bool GetLoadContent(QObject *element);
    static void SetLoadContent(QObject *element, bool value);
    bool LoadContent() const { return m_value; }
    void SetLoadContent(bool value);
signals:
    void LoadContentChanged();

private:
    bool m_value = false;
};

class FullScreenPanelLoadTriggerProperty : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(FullScreenPanelLoadTriggerProperty)
    Q_PROPERTY(QString contentType READ ContentType WRITE SetContentType NOTIFY ContentTypeChanged)
public:
    explicit FullScreenPanelLoadTriggerProperty(QObject *parent = nullptr) : QObject(parent) {}
    static FullScreenPanelLoadTriggerProperty *qmlAttachedProperties(QObject *object) { return new FullScreenPanelLoadTriggerProperty(object); }
    static QString GetContentType(QObject *element);
    static void SetContentType(QObject *element, const QString &value);
    QString ContentType() const { return m_value; }
    void SetContentType(const QString &value);
signals:
    void ContentTypeChanged();

private:
    QString m_value;
};

class TrimHeader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(TrimHeader)
    Q_PROPERTY(bool trimPostHeader READ TrimPostHeader WRITE SetTrimPostHeader NOTIFY TrimPostHeaderChanged)
public:
    static constexpr int kTrimmedLines = 2;
    static constexpr int kFullLines = 20;
    explicit TrimHeader(QObject *parent = nullptr) : QObject(parent) {}
    static TrimHeader *qmlAttachedProperties(QObject *object) { return new TrimHeader(object); }
    static bool GetTrimPostHeader(QObject *element);
    static void SetTrimPostHeader(QObject *element, bool value);
    bool TrimPostHeader() const { return m_value; }
    void SetTrimPostHeader(bool value);
signals:
    void TrimPostHeaderChanged();

private:
    bool m_value = false;
    // The first value trims too, also when it is the default.
    bool m_applied = false;
};

class LoadCommentsAttachedProperty : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an attached property")
    QML_ATTACHED(LoadCommentsAttachedProperty)
    Q_PROPERTY(bool loadComments READ LoadComments WRITE SetLoadComments NOTIFY LoadCommentsChanged)
public:
    explicit LoadCommentsAttachedProperty(QObject *parent = nullptr) : QObject(parent) {}
    static LoadCommentsAttachedProperty *qmlAttachedProperties(QObject *object) { return new LoadCommentsAttachedProperty(object); }
    static bool GetLoadComments(QObject *element);
    static void SetLoadComments(QObject *element, bool value);
    bool LoadComments() const { return m_value; }
    void SetLoadComments(bool value);
signals:
    void LoadCommentsChanged();

private:
    bool m_value = false;
};

} // namespace attachedproperties
