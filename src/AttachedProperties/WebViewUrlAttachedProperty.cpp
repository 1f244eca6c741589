/*
 * Decides what a web view shows for a link. A changed value starts a coroutine that has the link
 * classified; a page is loaded into the view, while a picture or animation is written to the
 * record in the view's data context, a post or a tapped link depending on the twin. Answers that
 * arrive after a newer change, or after the view has gone, are dropped by the generation number
 * and the guarded pointers.
 */
#include "AttachedProperties/WebViewUrlAttachedProperty.h"

#include "AttachedProperties/DataContext.h"
#include "AttachedProperties/MediaLinks.h"
#include "WebContent/WebView.h"
#include "core/models/ViewRecords.h"
#include "platform/QmlAttached.h"

#include <QScopeGuard>
#include <QtQml/qqml.h>

WebViewUrlAttachedBase::WebViewUrlAttachedBase(QObject *target, Twin twin) : QObject(target), m_target(target), m_twin(twin) {}

void WebViewUrlAttachedBase::SetWebViewUrl(const QString &value)
{
    // Null and empty compare equal as QString, but only null ends OnPropertyChanged early, so the
    // two are told apart here.
    const bool changed = value != m_value || value.isNull() != m_value.isNull();
    m_value = value;
    if (!changed)
        return;
    emit WebViewUrlChanged();
    OnPropertyChanged(value, ++m_generation);
}

QCoro::Task<> WebViewUrlAttachedBase::OnPropertyChanged(QString value, quint64 generation)
{
    auto *view = qobject_cast<WebViewBase *>(m_target.data());
    if (!view || value.isNull())
        co_return;
    QPointer<WebViewUrlAttachedBase> self(this);
    QPointer<WebViewBase> guard(view);
    ++m_running;
    // Counts down on every way out; settled() is emitted when the last of several overlapping
    // changes ends.
    auto settle = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->settled();
    });
    const media::WebLink result = co_await media::ResolveWebLink(value);
    if (!self || !guard || generation != m_generation)
        co_return;
    // Past this switch the kind is Picture, AnimatedProbed or AnimatedByExtension.
    switch (result.kind) {
    case media::WebLink::Nothing:
        co_return;
    case media::WebLink::Page:
        view->SetSource(QUrl(result.link));
        co_return;
    default:
        break;
    }
    // Looked up after the wait, so the record changed is the one behind the view now, not the one
    // at the time the link was set.
    QObject *context = attached::DataContextOf(view);
    if (m_twin == Twin::FlipView) {
        auto *post = qobject_cast<SubRedditPost *>(context);
        if (!post)
            co_return;
        if (result.kind == media::WebLink::Picture) {
            post->setImgUrl(result.link);
            post->setPreviewUrl(result.link);
            post->setIsImage(true);
        } else {
            post->setGifUrl(result.link);
            // The post type changes only when probing showed the animation; one known by its
            // extension keeps the type it had.
            if (result.kind == media::WebLink::AnimatedProbed)
                post->setPostType(QStringLiteral("gif"));
            post->setIsGif(true);
        }
        post->setIsLink(false);
        // Toggled so the content area chooses its panel again from the post's flags.
        post->setLoadContent(false);
        post->setLoadContent(true);
        co_return;
    }
    // The full-screen twin has no separate picture and animation fields: one link and a type word
    // carry the result, and both animated kinds become "gif".
    auto *link = qobject_cast<TappedLink *>(context);
    if (!link)
        co_return;
    link->setUrl(result.link);
    link->setLinkType(result.kind == media::WebLink::Picture ? QStringLiteral("image") : QStringLiteral("gif"));
}

template <typename T>
static void SetOn(QObject *target, const QString &value)
{
    // The one-argument setter is found because each twin brings it in with a using-declaration;
    // its own static overload would otherwise hide it.
    if (auto *attached = platform::AttachedOf<T>(target))
        attached->SetWebViewUrl(value);
}

void WebViewUrlAttachedProperty::SetWebViewUrl(QObject *target, const QString &value)
{
    SetOn<WebViewUrlAttachedProperty>(target, value);
}

void FullScreenWebViewProperty::SetWebViewUrl(QObject *target, const QString &value)
{
    SetOn<FullScreenWebViewProperty>(target, value);
}
