#pragma once
// The code-behind of the markdown editor and of the composing panels in the overlay. The markup
// assigns its named parts to the typed properties below; the panels get the overlay's TappedLink
// as `DataContext`.
#include "Views/EditorPanels/MarkdownEditing.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>


// Lets the user pick a picture and uploads it; each finished upload reports its link. Several may
// run at once; `uploading` holds while any does.
class PictureUploader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool uploading READ Uploading NOTIFY uploadingChanged)
public:
    using QObject::QObject;
    bool Uploading() const { return m_running > 0; }
    Q_INVOKABLE void start();

signals:
    void uploaded(const QString &link);
    void uploadingChanged();

private:
    QCoro::Task<> Run();
    int m_running = 0;
};

// The editor: the box, the eight formatting buttons, the live preview and the picture upload.
class MarkdownEditorBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MarkdownEditorBase)
    // The TextArea being written in.
    Q_PROPERTY(QQuickItem *txtBody READ TxtBody WRITE SetTxtBody NOTIFY txtBodyChanged)
    // The box's text with its line breaks normalised: what the panels send and the preview shows.
    Q_PROPERTY(QString bodyText READ BodyText NOTIFY bodyTextChanged)
public:
    explicit MarkdownEditorBase(QQuickItem *parent = nullptr);

    QQuickItem *TxtBody() const { return m_txtBody; }
    void SetTxtBody(QQuickItem *item);
    QString BodyText() const { return m_bodyText; }
    // Replaces the whole text of the box (the edit panels load the current text this way).
    void SetText(const QString &text);

    Q_INVOKABLE void btnBold_Click() { Apply(MarkdownEditing::Operation::Bold); }
    Q_INVOKABLE void btnItalics_Click() { Apply(MarkdownEditing::Operation::Italics); }
    Q_INVOKABLE void btnQuote_Click() { Apply(MarkdownEditing::Operation::Quote); }
    Q_INVOKABLE void btnLink_Click() { Apply(MarkdownEditing::Operation::Link); }
    Q_INVOKABLE void btnSuperscript_Click() { Apply(MarkdownEditing::Operation::Superscript); }
    Q_INVOKABLE void btnList_Click() { Apply(MarkdownEditing::Operation::List); }
    Q_INVOKABLE void btnNumberedList_Click() { Apply(MarkdownEditing::Operation::NumberedList); }
    Q_INVOKABLE void btnCodeBlock_Click() { Apply(MarkdownEditing::Operation::CodeBlock); }
    Q_INVOKABLE void txtBody_TextChanged();
    // Appends the picture's link at the very end; the selection and focus stay as they are.
    Q_INVOKABLE void appendLink(const QString &link);
    // The box holds other text than it was given (empty, or what SetText loaded).
    bool HasChanges() const { return BoxText() != m_givenText; }
    // Ctrl+B, Ctrl+I and Ctrl+K act as the bold, italics and link buttons; true when it was one.
    bool FormattingKey(const QKeyEvent *key, bool apply);

signals:
    void txtBodyChanged();
    void bodyTextChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Apply(MarkdownEditing::Operation op);
    QString BoxText() const;

    QPointer<QQuickItem> m_txtBody;
    QString m_bodyText;
    QString m_givenText;
};

// What every composing panel shares: its TappedLink, the view model, the busy state of Submit and
// Cancel and of the progress ring, and closing.
class ComposePanelBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ComposePanelBase)
    QML_UNCREATABLE("a base of the composing panels")
    Q_PROPERTY(TappedLink *DataContext READ DataContext WRITE SetDataContext NOTIFY DataContextChanged)
    // The main view model; when none is given, the navigation service's.
    Q_PROPERTY(MainPageViewModel *viewModel READ ViewModel WRITE SetViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(MarkdownEditorBase *editor READ Editor WRITE SetEditor NOTIFY editorChanged)
    // Submit and Cancel are off while this holds.
    Q_PROPERTY(bool sending READ Sending NOTIFY sendingChanged)
    Q_PROPERTY(bool ringRunning READ RingRunning NOTIFY ringRunningChanged)
public:
    explicit ComposePanelBase(QQuickItem *parent = nullptr);
    ~ComposePanelBase() override;

    TappedLink *DataContext() const { return m_dataContext; }
    void SetDataContext(TappedLink *link);
    MainPageViewModel *ViewModel() const;
    void SetViewModel(MainPageViewModel *vm);
    MarkdownEditorBase *Editor() const { return m_editor; }
    void SetEditor(MarkdownEditorBase *editor);
    bool Sending() const { return m_sending; }
    bool RingRunning() const { return m_ring; }

    Q_INVOKABLE void btnCancel_Click() { Close(); }
    // Escape, the back button, the system's back: closes the panel, asking first when it holds
    // text the user wrote.
    Q_INVOKABLE void AskToClose();
    virtual bool HasChanges() const;

signals:
    void DataContextChanged();
    void viewModelChanged();
    void editorChanged();
    void sendingChanged();
    void ringRunningChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Panel open false, loading false, then URL and kind empty.
    void Close();
    void SetSending(bool value);
    void SetRing(bool value);
    void LetGoOfBackSteps();
    QString BodyText() const;
    // The post whose comment rows the page in view shows (the main list's or the profile's).
    std::shared_ptr<SubRedditPost> PostOfPage() const;

private:
    QPointer<TappedLink> m_dataContext;
    QPointer<MainPageViewModel> m_viewModel;
    QPointer<MarkdownEditorBase> m_editor;
    bool m_sending = false;
    bool m_ring = false;
};

// A comment on a post or a reply to a comment. Its TappedLink's URL is the parent's fullname,
// U+014A and the text answered.
class NewCommentPanelBase : public ComposePanelBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NewCommentPanelBase)
    Q_PROPERTY(QString title READ Title NOTIFY loaded)
    Q_PROPERTY(QString parentFullname READ ParentFullname NOTIFY loaded)
public:
    explicit NewCommentPanelBase(QQuickItem *parent = nullptr);
    QString Title() const { return m_title; }
    QString ParentFullname() const { return m_parent; }

    Q_INVOKABLE void UserControl_Loaded();
    Q_INVOKABLE void btnSubmit_Click();

signals:
    void loaded();

private:
    QCoro::Task<> Submit();
    // The local row after its parent in the page's list; false when it has no place there.
    bool InsertLocalRow(const QString &fullname, const QString &body, const QString &parent);

    QString m_title;
    QString m_parent;
};

// A text post (`isLinkPost` false) or a link post to a subreddit.
class NewPostPanelBase : public ComposePanelBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NewPostPanelBase)
    Q_PROPERTY(bool isLinkPost READ IsLinkPost WRITE SetIsLinkPost NOTIFY isLinkPostChanged)
    Q_PROPERTY(QQuickItem *txtTitle MEMBER m_txtTitle NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *txtUrl MEMBER m_txtUrl NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *txtSubReddit MEMBER m_txtSubReddit NOTIFY partsChanged)
    Q_PROPERTY(QQuickItem *cbSendReplies MEMBER m_cbSendReplies NOTIFY partsChanged)
public:
    explicit NewPostPanelBase(QQuickItem *parent = nullptr);
    bool IsLinkPost() const { return m_isLinkPost; }
    void SetIsLinkPost(bool value);

    Q_INVOKABLE void btnSubmit_Click();
    bool HasChanges() const override;

signals:
    void isLinkPostChanged();
    void partsChanged();

protected:
    void componentComplete() override;

private:
    // The subreddit box from the TappedLink's URL; "subreddit" without one.
    void FillSubReddit();
    QCoro::Task<> Submit();

    bool m_isLinkPost = false;
    QPointer<QQuickItem> m_txtTitle;
    QPointer<QQuickItem> m_txtUrl;
    QPointer<QQuickItem> m_txtSubReddit;
    QPointer<QQuickItem> m_cbSendReplies;
};

// The body of the user's own text post (`isComment` false) or comment.
class EditPanelBase : public ComposePanelBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EditPanelBase)
    Q_PROPERTY(bool isComment READ IsComment WRITE SetIsComment NOTIFY isCommentChanged)
public:
    explicit EditPanelBase(QQuickItem *parent = nullptr);
    bool IsComment() const { return m_isComment; }
    void SetIsComment(bool value);
    SubRedditPost *Post() const { return m_post.get(); }
    modelComments::Data2 *Comment() const { return m_comment.get(); }

    Q_INVOKABLE void UserControl_Loaded();
    Q_INVOKABLE void btnSubmit_Click();

signals:
    void isCommentChanged();

private:
    QCoro::Task<> LoadComment();
    QCoro::Task<> Submit();

    bool m_isComment = false;
    std::shared_ptr<SubRedditPost> m_post;
    std::shared_ptr<modelComments::Data2> m_comment;
};
