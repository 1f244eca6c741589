/*
 * Runs the panels for writing comments, posts and edits, with the markdown box they share and the
 * picture upload. Typed text is normalised into the editor's BodyText, which a Submit reads and
 * sends as a form; on success the panel shows the result in the page's records or view model and
 * closes by clearing its link. The sending flag goes up before the request and stays up through
 * any message that follows. A panel can be destroyed during a wait or by its own Close, so the
 * coroutines test a QPointer before using members again.
 */
#include "Views/EditorPanels/EditorPanels.h"

#include "core/service/ComposeReplies.h"
#include "core/app/App.h"
#include "core/session/Prompts.h"
#include "core/app/Navigation.h"
#include "core/models/CommentRecords.h"
#include "core/models/ViewRecords.h"
#include "core/service/FormBody.h"
#include "core/service/ImgurImage.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/ServiceRefusals.h"
#include "core/text/HtmlEntities.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QDateTime>
#include <QKeyEvent>

namespace {
// Divides the parent's name from the title in the Url of a new comment's link.
const QChar kSeparator(0x014A);

QString TextOf(const QQuickItem *item)
{
    // A box that was never set reads as empty, so the Submit methods treat it like one left blank.
    return item ? item->property("text").toString() : QString();
}

// Built outside the coroutines: GCC cannot take QStringLiteral in a braced list inside one.
QString TextBody(const QString &text, const QString &thing)
{
    return FormBody::Fields({{QStringLiteral("text"), text}, {QStringLiteral("thing_id"), thing}});
}

QString SubmitBody(bool link, bool sendReplies, QString subReddit, const QString &content, const QString &title)
{
    // "/r/pics" becomes "pics", and a plain "pics" stays as it is. The parameter is taken by value
    // so that it can be cut here.
    subReddit.remove(QStringLiteral("/r/"));
    // The kind and the name of the content field must agree: "link" goes with "url", "self" with
    // "text".
    return FormBody::Fields({{QStringLiteral("app"), QStringLiteral("Brindlecap")},
                             {QStringLiteral("kind"), link ? QStringLiteral("link") : QStringLiteral("self")},
                             {QStringLiteral("sendreplies"), sendReplies ? QStringLiteral("True") : QStringLiteral("False")},
                             {QStringLiteral("sr"), subReddit},
                             {link ? QStringLiteral("url") : QStringLiteral("text"), content},
                             {QStringLiteral("title"), title}});
}
} // namespace

// --- PictureUploader ---

void PictureUploader::start()
{
    Run();
}

QCoro::Task<> PictureUploader::Run()
{
    QPointer<PictureUploader> self(this);
    // Counts overlapping uploads. Two at once run it through 1, 2, 1, 0, and uploadingChanged is
    // sent only at the first and the last of these.
    ++m_running;
    if (m_running == 1)
        emit uploadingChanged();
    QString link;
    bool failed = false;
    try {
        link = co_await ImgurImage::SelectAndUploadImage();
    } catch (...) {
        // C++ forbids co_await inside a catch block, so the failure is only noted here and the
        // dialog follows below.
        failed = true;
    }
    if (!self)
        co_return;
    // Only an exception brings up this dialog; an empty link or the word "Error" ends the upload
    // with neither a dialog from here nor an uploaded signal.
    if (failed) {
        co_await App::ShowDialog(QStringLiteral("An error occurred during upload."));
        if (!self)
            co_return;
    } else if (!link.isEmpty() && link != QLatin1String("Error")) {
        emit uploaded(link);
    }
    if (--m_running == 0)
        emit uploadingChanged();
}

// --- MarkdownEditorBase ---

MarkdownEditorBase::MarkdownEditorBase(QQuickItem *parent) : QQuickItem(parent) {}

void MarkdownEditorBase::SetTxtBody(QQuickItem *item)
{
    if (m_txtBody == item)
        return;
    m_txtBody = item;
    emit txtBodyChanged();
    // The new box may already hold text, so the body is brought up to date at once.
    txtBody_TextChanged();
}

QString MarkdownEditorBase::BoxText() const
{
    return TextOf(m_txtBody);
}

void MarkdownEditorBase::SetText(const QString &text)
{
    if (m_txtBody)
        m_txtBody->setProperty("text", text);
    // Read back from the box instead of copied from the argument, so it holds what the box really
    // contains; without a box it becomes empty.
    m_givenText = BoxText();
    txtBody_TextChanged();
}

bool MarkdownEditorBase::FormattingKey(const QKeyEvent *key, bool apply)
{
    // An exact comparison: Ctrl+Shift+B is not a formatting key. With apply false the method only
    // tells whether the key is one, which event() needs.
    if (key->modifiers() != Qt::ControlModifier)
        return false;
    MarkdownEditing::Operation op;
    switch (key->key()) {
    case Qt::Key_B:
        op = MarkdownEditing::Operation::Bold;
        break;
    case Qt::Key_I:
        op = MarkdownEditing::Operation::Italics;
        break;
    case Qt::Key_K:
        op = MarkdownEditing::Operation::Link;
        break;
    default:
        return false;
    }
    if (apply)
        Apply(op);
    return true;
}

bool MarkdownEditorBase::event(QEvent *event)
{
    // Claimed before the window's shortcuts see them (Ctrl+I is also the inbox's).
    if (event->type() == QEvent::ShortcutOverride && FormattingKey(static_cast<QKeyEvent *>(event), false)) {
        // Accepting the override makes Qt deliver the key as a normal press, and keyPressEvent
        // then does the formatting. Applying it here too would format twice.
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void MarkdownEditorBase::keyPressEvent(QKeyEvent *event)
{
    if (FormattingKey(event, true))
        event->accept();
    else
        QQuickItem::keyPressEvent(event);
}

void MarkdownEditorBase::txtBody_TextChanged()
{
    // Compared after normalising, so a change that normalises to the same text sends no signal and
    // calling this once too often does no harm.
    const QString normalised = MarkdownEditing::Normalise(BoxText());
    if (normalised == m_bodyText)
        return;
    m_bodyText = normalised;
    emit bodyTextChanged();
}

void MarkdownEditorBase::Apply(MarkdownEditing::Operation op)
{
    if (!m_txtBody)
        return;
    // Both ends are read before the edit, because remove and insert move the selection.
    const int start = m_txtBody->property("selectionStart").toInt();
    const int end = m_txtBody->property("selectionEnd").toInt();
    const QString text = BoxText();
    // Used only for the selection to set afterwards; the text put into the box is the replacement
    // below.
    const MarkdownEditing::Edit edit = MarkdownEditing::Format(op, text, start, end - start);
    // Replacing only the selection keeps the box's undo history.
    const QString replacement = MarkdownEditing::Replacement(op, text.mid(start, end - start));
    // For a selection from 4 to 9, the five characters at 4 are removed and the replacement goes
    // in at 4.
    QMetaObject::invokeMethod(m_txtBody, "remove", Q_ARG(int, start), Q_ARG(int, end));
    QMetaObject::invokeMethod(m_txtBody, "insert", Q_ARG(int, start), Q_ARG(QString, replacement));
    // The box wants an end position, not a length: start 6 and length 5 select from 6 to 11.
    QMetaObject::invokeMethod(m_txtBody, "select", Q_ARG(int, edit.selectionStart),
                              Q_ARG(int, edit.selectionStart + edit.selectionLength));
    // Typing goes on in the box even when a button outside it started the formatting.
    m_txtBody->forceActiveFocus(Qt::OtherFocusReason);
    txtBody_TextChanged();
}

void MarkdownEditorBase::appendLink(const QString &link)
{
    if (!m_txtBody)
        return;
    // Inserting at the current length adds the link at the end, wherever the cursor is, and leaves
    // the rest of the text untouched.
    const int length = m_txtBody->property("length").toInt();
    QMetaObject::invokeMethod(m_txtBody, "insert", Q_ARG(int, length), Q_ARG(QString, MarkdownEditing::LinkMarkdown(link)));
    txtBody_TextChanged();
}

// --- ComposePanelBase ---

ComposePanelBase::ComposePanelBase(QQuickItem *parent) : QQuickItem(parent) {}

ComposePanelBase::~ComposePanelBase()
{
    // The link may live on after the panel, so the panel must withdraw as its guard first.
    LetGoOfBackSteps();
}

void ComposePanelBase::SetDataContext(TappedLink *link)
{
    if (m_dataContext == link)
        return;
    // Must come before the assignment, since it works on the link still held in m_dataContext.
    LetGoOfBackSteps();
    m_dataContext = link;
    // The back button and the system's back ask first too, as Escape does.
    if (link)
        link->SetBackGuard(this);
    emit DataContextChanged();
}

void ComposePanelBase::LetGoOfBackSteps()
{
    // Another panel may have become the link's guard in the meantime, and that one must stay.
    if (m_dataContext && m_dataContext->BackGuard() == this)
        m_dataContext->SetBackGuard(nullptr);
}

MainPageViewModel *ComposePanelBase::ViewModel() const
{
    // A view model set on the panel goes before the one of the navigation. The result is null when
    // neither exists or the navigation's is of another type, so callers have to test it.
    if (m_viewModel)
        return m_viewModel;
    Navigation *nav = Navigation::Instance();
    return nav ? qobject_cast<MainPageViewModel *>(nav->vm.data()) : nullptr;
}

void ComposePanelBase::SetViewModel(MainPageViewModel *vm)
{
    if (m_viewModel == vm)
        return;
    m_viewModel = vm;
    emit viewModelChanged();
}

void ComposePanelBase::SetEditor(MarkdownEditorBase *editor)
{
    if (m_editor == editor)
        return;
    m_editor = editor;
    emit editorChanged();
}

void ComposePanelBase::SetSending(bool value)
{
    if (m_sending == value)
        return;
    m_sending = value;
    emit sendingChanged();
}

void ComposePanelBase::SetRing(bool value)
{
    if (m_ring == value)
        return;
    m_ring = value;
    emit ringRunningChanged();
}

QString ComposePanelBase::BodyText() const
{
    // Without an editor the body is empty, which makes a Submit that needs it stop before sending.
    return m_editor ? m_editor->BodyText() : QString();
}

std::shared_ptr<SubRedditPost> ComposePanelBase::PostOfPage() const
{
    MainPageViewModel *vm = ViewModel();
    return vm ? vm->PostOfCommentRows() : nullptr;
}

bool ComposePanelBase::HasChanges() const
{
    return m_editor && m_editor->HasChanges();
}

void ComposePanelBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepted before asking, so the same Escape does not travel on to the parent items.
        event->accept();
        AskToClose();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

void ComposePanelBase::AskToClose()
{
    if (!HasChanges()) {
        Close();
        return;
    }
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would vanish with the lambda object at the end of this statement.
    [](QPointer<ComposePanelBase> self) -> QCoro::Task<> {
        const QString answer = co_await App::ShowYesNoDialog(QStringLiteral("Discard what you have written?"));
        // Any answer other than "Yes" keeps the panel and its text.
        if (self && answer == QLatin1String("Yes"))
            self->Close();
    }(this);
}

void ComposePanelBase::Close()
{
    // The overlay may take the panel down at any of these steps.
    QPointer<TappedLink> link = m_dataContext;
    if (!link)
        return;
    // Done while the panel surely still exists; the steps after it use only the local link.
    LetGoOfBackSteps();
    link->setIsPanelOpen(false);
    if (link)
        link->setIsLoading(false);
    if (link)
        link->setUrl(QString());
    if (link)
        link->setLinkType(QString());
}

// --- NewCommentPanelBase ---

NewCommentPanelBase::NewCommentPanelBase(QQuickItem *parent) : ComposePanelBase(parent)
{
    // The overlay hands the link over only after the panel is made.
    connect(this, &ComposePanelBase::DataContextChanged, this, [this] {
        if (DataContext())
            UserControl_Loaded();
    });
}

void NewCommentPanelBase::UserControl_Loaded()
{
    // "t1_abc", the separator and "Some title" give parent t1_abc and that title. A missing piece
    // becomes an empty string, as value() does not fail past the end.
    const QStringList pieces = DataContext() ? DataContext()->Url().split(kSeparator) : QStringList();
    m_parent = pieces.value(0);
    m_title = pieces.value(1);
    emit loaded();
}

void NewCommentPanelBase::btnSubmit_Click()
{
    Submit();
}

QCoro::Task<> NewCommentPanelBase::Submit()
{
    QPointer<NewCommentPanelBase> self(this);
    SetSending(true);
    SetRing(true);
    // Body and parent are copied before the wait, so the row added later matches what was sent.
    const QString body = BodyText();
    const QString parent = m_parent;
    if (body.isEmpty()) {
        SetRing(false);
        SetSending(false);
        co_return;
    }
    bool accepted = false;
    std::optional<QString> fullname;
    try {
        const QString reply = co_await RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/comment"), TextBody(body, parent));
        accepted = ComposeReplies::CommentAccepted(reply);
        if (accepted)
            fullname = ComposeReplies::NewCommentName(reply);
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    if (!accepted) {
        // The ring stops for the message, but the panel counts as sending until the message is
        // dismissed.
        SetRing(false);
        co_await App::ShowDialog(QStringLiteral("Error submitting comment."));
        if (self)
            SetSending(false);
        co_return;
    }
    // An accepted reply without a name adds no row, and the panel closes all the same.
    if (fullname)
        InsertLocalRow(*fullname, body, parent);
    Close();
    if (self)
        SetSending(false);
}

bool NewCommentPanelBase::InsertLocalRow(const QString &fullname, const QString &body, const QString &parent)
{
    const std::shared_ptr<SubRedditPost> post = PostOfPage();
    // Each false return comes before the first change, so the list and the count stay as they
    // were.
    if (!post || !post->commentList())
        return false;
    CommentCollection &list = *post->commentList();
    qsizetype at = -1;
    qint32 depth = 0;
    // A reply goes right below its parent and one level deeper: a parent at index 4 with depth 2
    // puts it at index 5 with depth 3. An answer to the post itself goes to the top at depth 0,
    // and a parent that is not in the list adds nothing.
    if (parent.startsWith(QLatin1String("t1_"))) {
        const QString parentId = parent.mid(3);
        for (qsizetype i = 0; i < list.Count(); ++i)
            if (list.At(i) && list.At(i)->id() == parentId) {
                at = i + 1;
                depth = list.At(i)->commentDepth() + 1;
                break;
            }
    } else if (parent == QLatin1String("t3_") + post->article()) {
        at = 0;
    }
    if (at < 0)
        return false;
    auto row = std::make_shared<modelComments::Data2>();
    row->setAuthor(App::AccountName.value_or(QString()));
    row->setBody(body);
    // Score 1 and the upvote set below stand for the author's own vote, which the service gives a
    // new comment.
    row->setScore(1);
    row->setAuthor_flair_text(QString());
    row->setCreated_utc(double(QDateTime::currentSecsSinceEpoch()));
    row->setGilded(0);
    row->setShowChildren(true);
    row->setUpvoted(true);
    row->setIsCommenter(true);
    // Drops the three characters of the prefix: t1_abc gives abc. The name keeps the full form.
    row->setId(fullname.mid(3));
    row->setParent_id(parent);
    row->setName(fullname);
    row->setCommentDepth(depth);
    row->setIsInContext(true);
    list.Insert(at, std::move(row));
    // The count on the post's card and header follows the thread.
    post->setNum_comments(post->num_comments() + 1);
    return true;
}

// --- NewPostPanelBase ---

NewPostPanelBase::NewPostPanelBase(QQuickItem *parent) : ComposePanelBase(parent)
{
    connect(this, &ComposePanelBase::DataContextChanged, this, [this] {
        // A link that arrives before completion is left to componentComplete, when the text boxes
        // have been assigned.
        if (isComponentComplete())
            FillSubReddit();
    });
}

void NewPostPanelBase::SetIsLinkPost(bool value)
{
    if (m_isLinkPost == value)
        return;
    m_isLinkPost = value;
    emit isLinkPostChanged();
}

bool NewPostPanelBase::HasChanges() const
{
    // The subreddit box does not count, because the panel fills it itself.
    return ComposePanelBase::HasChanges() || !TextOf(m_txtTitle).isEmpty() || !TextOf(m_txtUrl).isEmpty();
}

void NewPostPanelBase::componentComplete()
{
    ComposePanelBase::componentComplete();
    FillSubReddit();
}

void NewPostPanelBase::FillSubReddit()
{
    if (m_txtSubReddit)
        m_txtSubReddit->setProperty("text", DataContext() ? DataContext()->Url() : QStringLiteral("subreddit"));
}

void NewPostPanelBase::btnSubmit_Click()
{
    Submit();
}

QCoro::Task<> NewPostPanelBase::Submit()
{
    QPointer<NewPostPanelBase> self(this);
    SetSending(true);
    SetRing(true);
    const QString title = TextOf(m_txtTitle);
    const QString subReddit = TextOf(m_txtSubReddit);
    // Only the box that fits the kind of post is read; text left in the other one is not sent.
    const QString content = m_isLinkPost ? TextOf(m_txtUrl) : BodyText();
    const bool sendReplies = m_cbSendReplies && m_cbSendReplies->property("checked").toBool();
    // A missing title, subreddit or content ends the attempt without a request or a message.
    if (title.isEmpty() || subReddit.isEmpty() || content.isEmpty()) {
        SetRing(false);
        SetSending(false);
        co_return;
    }
    const QString body = SubmitBody(m_isLinkPost, sendReplies, subReddit, content, title);
    bool accepted = false;
    QString reason;
    std::optional<QString> address;
    try {
        const QString reply = co_await RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/submit"), body);
        accepted = ComposeReplies::Accepted(reply);
        if (accepted)
            address = ComposeReplies::NewPostPath(reply);
        // A refusal at 200 names its reason ("that link has already been submitted").
        reason = ServiceRefusals::Refusal(reply.toUtf8()).value_or(QString());
    } catch (...) {
        // The reason and the address may be empty here, so the message is then built from the
        // general sentence alone.
        accepted = false;
    }
    if (!self)
        co_return;
    const QString said = accepted ? QStringLiteral("Your post has been submitted.")
                                  : ServiceRefusals::WithReason(QStringLiteral("Error submitting post."), reason);
    // The new post shows where the user will look for it, while the message is read.
    if (QPointer<MainPageViewModel> vm = ViewModel(); vm && address)
        MainPageViewModel::StartDetached(vm->ShowSubmittedPost(*address));
    if (accepted)
        co_await prompts::ShowDone(said);
    else
        co_await App::ShowDialog(said);
    if (!self)
        co_return;
    // A refused post leaves the panel open with its text, ready for another try.
    if (accepted)
        Close();
    if (!self)
        co_return;
    SetSending(false);
    SetRing(false);
}

// --- EditPanelBase ---

void EditPanelBase::SetIsComment(bool value)
{
    if (m_isComment == value)
        return;
    m_isComment = value;
    emit isCommentChanged();
}

EditPanelBase::EditPanelBase(QQuickItem *parent) : ComposePanelBase(parent)
{
    // The overlay hands the link over only after the panel is made; a link given at creation is
    // read once the panel completes.
    connect(this, &ComposePanelBase::DataContextChanged, this, [this] {
        // Completion matters because the editor that receives the text is itself assigned from the
        // markup.
        if (DataContext() && isComponentComplete())
            UserControl_Loaded();
    });
}

void EditPanelBase::UserControl_Loaded()
{
    // Outside the overlay there is no record to load.
    if (!DataContext())
        return;
    // IsComment has to be set before this runs, as its setter loads nothing.
    if (m_isComment) {
        LoadComment();
        return;
    }
    m_post = PostOfPage();
    // The post views offer the edit only while a post is shown; without one (or with the view
    // model's empty start record) there is nothing to edit.
    if (!m_post || m_post->article().isEmpty()) {
        Close();
        return;
    }
    // Decoded so that the user edits the characters themselves and not their HTML entities.
    // SetText also records this as the given text.
    if (Editor())
        Editor()->SetText(HtmlEntities::Decode(m_post->selfPostText()));
}

QCoro::Task<> EditPanelBase::LoadComment()
{
    QPointer<EditPanelBase> self(this);
    const QString name = DataContext() ? DataContext()->Url() : QString();
    MainPageViewModel *vm = ViewModel();
    if (vm) {
        // Both posts are searched, the selected one first, because the comment may belong to a
        // thread on either kind of page. The match is held by a shared pointer and stays alive if
        // its list changes.
        for (const auto &post : {vm->SelectedPost(), vm->SelectedProfilePost()}) {
            if (!post || !post->commentList())
                continue;
            const CommentCollection &list = *post->commentList();
            for (qsizetype i = 0; i < list.Count() && !m_comment; ++i)
                if (list.At(i) && list.At(i)->name() == name)
                    m_comment = list.At(i);
            if (m_comment)
                break;
        }
    }
    // This path has no wait, so the text is in the editor before UserControl_Loaded returns.
    if (m_comment) {
        if (Editor())
            Editor()->SetText(HtmlEntities::Decode(m_comment->body()));
        co_return;
    }
    co_await App::ShowDialog(QStringLiteral("Could not retrieve comment."));
    if (self)
        Close();
}

void EditPanelBase::btnSubmit_Click()
{
    Submit();
}

QCoro::Task<> EditPanelBase::Submit()
{
    QPointer<EditPanelBase> self(this);
    SetSending(true);
    SetRing(true);
    const QString body = BodyText();
    // Local shared pointers keep the edited record alive through the request.
    const std::shared_ptr<SubRedditPost> post = m_post;
    const std::shared_ptr<modelComments::Data2> comment = m_comment;
    // A comment is named by its own name, a post by "t3_" and its article: xyz gives t3_xyz. With
    // no record the name is empty and nothing is sent.
    const QString thing = m_isComment ? (comment ? comment->name() : QString())
                                      : (post ? QStringLiteral("t3_") + post->article() : QString());
    if (body.isEmpty() || thing.isEmpty()) {
        SetSending(false);
        SetRing(false);
        co_return;
    }
    const QString failure = m_isComment ? QStringLiteral("Error submitting comment edit.") : QStringLiteral("Error submitting post edit.");
    bool accepted = false;
    try {
        accepted = ComposeReplies::Accepted(co_await RedditAPICalls::PostAndReturnJson(QStringLiteral("/api/editusertext"), TextBody(body, thing)));
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    // The record changes before the message appears, so the page behind already shows the edit; a
    // refused edit leaves it alone.
    if (accepted) {
        if (comment)
            comment->setBody(body);
        else if (post)
            post->setSelfPostText(body);
    }
    // Named: g++ 12 destroys a class-type ?: result inside a co_await twice (here it took a
    // reference from the failure text).
    const QString said = accepted ? QStringLiteral("Your edit has been submitted.") : failure;
    if (accepted)
        co_await prompts::ShowDone(said);
    else
        co_await App::ShowDialog(said);
    if (!self)
        co_return;
    if (accepted)
        Close();
    // Close may just have destroyed the panel, so it is tested again before the flags come down.
    if (!self)
        co_return;
    SetSending(false);
    SetRing(false);
}
