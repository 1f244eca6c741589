/*
 * Holds two layers: plain structs that take the JSON listing, and the types QML shows. A listing
 * runs from RootObject through Data and Child to Data2, and a message's replies hold a further
 * RootObject, so walking a conversation is recursive. On the QML side a MessageThread carries the
 * summary of one conversation and an observable list of SingleMessage values. The thread is a
 * QObject that notifies on change, while its messages are plain values without signals.
 */
#pragma once
// Records of an inbox listing and the conversations the inbox builds from them.
// Text setters that notify on change still store a text that compares equal (an empty text for a
// null one), so a record keeps exactly what it was given (the list files tell the two apart).
#include "core/models/JsonMapping.h"
#include "core/models/ObservableCollection.h"
#include "core/bindable/ViewModelBase.h"

#include <QJsonValue>
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace Messages {
// Declared early because Data2 points to it before it is defined; a shared pointer accepts the
// incomplete type.
struct RootObject;

// One message.
struct Data2
{
    QString body;
    // No value means the reply did not say, which differs from false.
    std::optional<bool> was_comment;
    std::optional<qint64> first_message;
    QString name;
    QString first_message_name;
    double created = 0;
    QString dest;
    QString author;
    double created_utc = 0;
    QString body_html;
    QString subreddit;
    QString parent_id;
    QString context;
    // Null when the message has no reply listing. The pointer is also what lets the type contain
    // itself.
    std::shared_ptr<RootObject> replies;
    QString id;
    // Optional here, while MessageThread::New is a plain bool, so code that copies it across must
    // decide what a missing value means.
    std::optional<bool> New;
    QJsonValue distinguished;
    QString subject;
    QString link_title;
    std::optional<bool> likes;
    static const jsonmap::RecordMap<Data2> &JsonMap();
};

struct Child
{
    QString kind;
    // May be null, so test it before reading the message.
    std::shared_ptr<Data2> data;
    static const jsonmap::RecordMap<Child> &JsonMap();
};

struct Data
{
    QString modhash;
    std::optional<QList<Child>> children;
    QString after;
    QJsonValue before;
    static const jsonmap::RecordMap<Data> &JsonMap();
};

// An inbox listing.
struct RootObject
{
    QString kind;
    std::shared_ptr<Data> data;
    static const jsonmap::RecordMap<RootObject> &JsonMap();
};

// One message of a conversation; the bubbles read it as a value.
struct SingleMessage
{
    // Makes the properties readable in QML without a QObject base. ObservableCollection therefore
    // stores these by value, and a changed message must be put back with Replace for the views to
    // see it.
    Q_GADGET
    QML_VALUE_TYPE(singleMessage)
    Q_PROPERTY(QString MessageContent MEMBER MessageContent)
    Q_PROPERTY(double Time MEMBER Time)
    Q_PROPERTY(QString Link_Id MEMBER Link_Id)
    Q_PROPERTY(QString Author MEMBER Author)
    Q_PROPERTY(bool IsCurrentUser MEMBER IsCurrentUser)
    Q_PROPERTY(QString Name MEMBER Name)
public:
    QString MessageContent;
    double Time = 0;
    QString Link_Id;
    QString Author;
    bool IsCurrentUser = false;
    // Has no Q_PROPERTY, so QML cannot read it; C++ code can.
    std::optional<bool> New;
    QString Name;
    // Compares every member, New included, and a member added later joins the comparison by
    // itself.
    bool operator==(const SingleMessage &) const = default;
};

// One conversation as the inbox shows it.

class MessageThread : public ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records are made by the app")
    Q_PROPERTY(QString Parent_Id READ Parent_Id CONSTANT)
    Q_PROPERTY(QString Subject READ Subject CONSTANT)
    Q_PROPERTY(QString ToUser READ ToUser CONSTANT)
    Q_PROPERTY(QString LastMessageText READ LastMessageText WRITE setLastMessageText NOTIFY LastMessageTextChanged)
    Q_PROPERTY(QString LastMessageAuthor READ LastMessageAuthor WRITE setLastMessageAuthor NOTIFY LastMessageAuthorChanged)
    Q_PROPERTY(double LastMessageTime READ LastMessageTime WRITE setLastMessageTime NOTIFY LastMessageTimeChanged)
    Q_PROPERTY(bool New READ New WRITE setNew NOTIFY NewChanged)
    Q_PROPERTY(QString MarkAsButtonText READ MarkAsButtonText WRITE setMarkAsButtonText NOTIFY MarkAsButtonTextChanged)
    Q_PROPERTY(ObservableCollectionBase *MessagesList READ MessagesListObject NOTIFY MessagesListChanged)
public:
    using ViewModelBase::ViewModelBase;
    QString Parent_Id() const { return m_Parent_Id; }
    // Parent_Id, Subject and ToUser are CONSTANT properties whose setters send no signal. Set them
    // before QML binds to the thread, or the views keep the old text.
    void setParent_Id(const QString &value) { m_Parent_Id = value; }
    QString Subject() const { return m_Subject; }
    void setSubject(const QString &value) { m_Subject = value; }
    QString ToUser() const { return m_ToUser; }
    void setToUser(const QString &value) { m_ToUser = value; }
    QString LastMessageText() const { return m_LastMessageText; }
    void setLastMessageText(const QString &value) { if (!SetIfChanged(m_LastMessageText, value, "LastMessageText")) m_LastMessageText = value; }
    QString LastMessageAuthor() const { return m_LastMessageAuthor; }
    void setLastMessageAuthor(const QString &value) { if (!SetIfChanged(m_LastMessageAuthor, value, "LastMessageAuthor")) m_LastMessageAuthor = value; }
    double LastMessageTime() const { return m_LastMessageTime; }
    void setLastMessageTime(double value) { SetIfChanged(m_LastMessageTime, value, "LastMessageTime"); }
    std::shared_ptr<ObservableCollection<Messages::SingleMessage>> MessagesList() const { return m_MessagesList; }
    // The list is marked C++-owned before it is announced, because QML receives it as a raw
    // pointer and could otherwise delete it under the shared pointer. A null list is accepted.
    // Items added to the same list later are reported by the list's own signals, not by this
    // property.
    void setMessagesList(const std::shared_ptr<ObservableCollection<Messages::SingleMessage>> &value) { bindable::KeepInCpp(value.get()); SetIfChanged(m_MessagesList, value, "MessagesList"); }
    bool New() const { return m_New; }
    void setNew(bool value);
    QString MarkAsButtonText() const { return m_MarkAsButtonText; }
    void setMarkAsButtonText(const QString &value) { SetIfChanged(m_MarkAsButtonText, value, "MarkAsButtonText"); }
    // Gives QML the non-template base type, which a property can name. Ownership stays with
    // m_MessagesList, so the pointer is null until a list is set and must not be kept after it is
    // replaced.
    ObservableCollectionBase *MessagesListObject() const { return m_MessagesList.get(); }

signals:
    void LastMessageTextChanged();
    void LastMessageAuthorChanged();
    void LastMessageTimeChanged();
    void MessagesListChanged();
    void NewChanged();
    void MarkAsButtonTextChanged();

private:
    QString m_Parent_Id;
    QString m_Subject;
    QString m_ToUser;
    QString m_LastMessageText;
    QString m_LastMessageAuthor;
    double m_LastMessageTime = 0;
    std::shared_ptr<ObservableCollection<Messages::SingleMessage>> m_MessagesList;
    bool m_New = false;
    QString m_MarkAsButtonText;
};

} // namespace Messages
