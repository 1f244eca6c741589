/*
 * Holds the post a panel shows and runs the two slow actions a tap can start on it. Both
 * coroutines test the tap flag first and switch it off before they first wait, so a second tap
 * meanwhile does nothing. Objects used after a wait are held by weak pointers and tested again,
 * since they can be destroyed in between.
 */
#include "Views/TextContentPanels/TextContentPanel.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"
#include "markdown/MarkdownTextBlock.h"
#include "platform/Delay.h"

using namespace std::chrono_literals;

TextContentPanel::TextContentPanel(QQuickItem *parent) : QQuickItem(parent) {}

void TextContentPanel::SetContent(const QVariant &content)
{
    if (m_content == content)
        return;
    m_content = content;
    // A content that is not a post leaves m_post null, and the tap actions then find nothing to
    // work on.
    m_post = qobject_cast<SubRedditPost *>(content.value<QObject *>());
    emit ContentChanged();
}

void TextContentPanel::componentComplete()
{
    QQuickItem::componentComplete();
    // Connects the text blocks that are descendants by now; one created later would not be heard.
    for (auto *text : findChildren<Markdown::MarkdownTextBlock *>())
        connect(text, &Markdown::MarkdownTextBlock::OnMarkdownLinkTapped, this, &TextContentPanel::MarkdownTextBlock_OnMarkdownLinkTapped);
}

void TextContentPanel::SetState(bool tapsEnabled, bool loading)
{
    if (m_tapsEnabled == tapsEnabled && m_loading == loading)
        return;
    m_tapsEnabled = tapsEnabled;
    m_loading = loading;
    emit StateChanged();
}

void TextContentPanel::MarkdownTextBlock_OnMarkdownLinkTapped(const QString &link)
{
    emit SelfPostContentPanelEvents::Instance().LinkTapped(ViewCommand::Link(link));
}

QCoro::Task<> TextContentPanel::RevealNsfw()
{
    if (!m_tapsEnabled)
        co_return;
    SetState(false, false);
    // After the wait only this local pointer is used and no member, because the panel itself may
    // be gone.
    QPointer<SubRedditPost> post = m_post;
    if (!post)
        co_return;
    post->setFilternsfw(false);
    post->setLoadContent(false);
    co_await platform::Delay(250ms);
    if (post)
        post->setLoadContent(true);
}

QCoro::Task<> TextContentPanel::LoadLinkedPost()
{
    if (!m_tapsEnabled)
        co_return;
    QPointer<TextContentPanel> self(this);
    QPointer<MainPageViewModel> vm = MainViewModel::Instance().Current();
    if (!vm || !m_post)
        co_return;
    SetState(false, true);
    // Inserted into the main list from its pages, into the profile's elsewhere.
    const Navigation *nav = App::NavService();
    const QString page = nav ? nav->CurrentPageType() : QString();
    const bool intoMainList = page == QLatin1String("FlipviewMainView") || page == QLatin1String("PostListView");
    const auto before = intoMainList ? vm->SelectedPost() : vm->SelectedProfilePost();
    auto load = vm->LoadAndInsertLinkedPost(m_post->postUrl(), intoMainList);
    co_await std::move(load);
    // Success selects the linked post; anything else leaves the selection as it was.
    const bool selected = vm && (intoMainList ? vm->SelectedPost() : vm->SelectedProfilePost()) != before;
    if (selected)
        co_return;
    // The dialog needs no panel, so the error is shown even when the panel is gone.
    if (self)
        self->SetState(true, false);
    co_await App::ShowDialog(QStringLiteral("Error loading post."));
}

void TextContentPanel::revealNsfw()
{
    // The coroutine runs at once up to its first wait, and dropping the returned task does not
    // stop the rest.
    RevealNsfw();
}

void TextContentPanel::loadLinkedPost()
{
    LoadLinkedPost();
}
