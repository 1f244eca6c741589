/*
 * Fetches the flair choices for the shown post as soon as the panel is loaded, lists them, and on
 * Save posts the chosen template with the text from the box. The post passed to LoadFlairOptions
 * stays in m_post and is the one saved to, whatever the user selects elsewhere later. Both
 * coroutines hold a QPointer to the panel and test it before using members after a wait, since the
 * panel can be destroyed while a request runs.
 */
#include "Views/AccountPanels/FlairPanel.h"

#include "core/app/Navigation.h"
#include "core/models/RecordReaders.h"
#include "core/service/FormBody.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceNames.h"

#include <QCoroFuture>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {
std::optional<FlairModel::RootObject> ReadChoices(const QByteArray &json)
{
    return RecordReaders::ReadFlairSelector(json);
}
} // namespace

FlairPanel::FlairPanel(QQuickItem *parent) : AccountPanel(parent)
{
    connect(this, &AccountPanel::Loaded, this, &FlairPanel::OnLoaded);
}

QVariantList FlairPanel::ChoicesVariant() const
{
    QVariantList list;
    for (const auto &choice : m_choices)
        list.append(QVariant::fromValue(choice));
    return list;
}

void FlairPanel::OnLoaded()
{
    MainPageViewModel *vm = ViewModel();
    Navigation *navigation = Navigation::Instance();
    const QString page = navigation ? navigation->CurrentPageType() : QString();
    // These two pages take the post from SelectedPost; other pages, or no Navigation at all, take
    // it from SelectedProfilePost.
    const bool postPages = page == QLatin1String("PostListView") || page == QLatin1String("FlipviewMainView");
    Start(LoadFlairOptions(postPages ? vm->SelectedPost() : vm->SelectedProfilePost()));
}

void FlairPanel::SetSelectedIndex(int index)
{
    // An index of -1 or past the end leaves the earlier choice in force, so Save would still send
    // that one.
    if (index < 0 || index >= m_choices.size() || index == m_selected)
        return;
    m_selected = index;
    m_readOnly = !m_choices.at(index).flair_text_editable;
    // Both fields are set before the signal because TextReadOnly is notified through
    // SelectionChanged too.
    emit SelectionChanged();
    SetFlairText(m_choices.at(index).flair_text);
}

void FlairPanel::SetFlairText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit FlairTextChanged();
}

QCoro::Task<> FlairPanel::LoadFlairOptions(std::shared_ptr<SubRedditPost> post)
{
    QPointer<FlairPanel> self(this);
    m_post = post;
    m_loadingFlair = true;
    emit BusyChanged();
    // A name that could lead elsewhere is never sent.
    if (post && ServiceNames::IsSubRedditName(post->subReddit()) && FormBody::IsId(post->article())) {
        auto asked = RedditAPICalls::PostAndReturnJson(QStringLiteral("/r/") + post->subReddit() + QStringLiteral("/api/flairselector"),
                                                       FormBody::Fields({{QStringLiteral("link"), QStringLiteral("t3_") + post->article()}}));
        const QString reply = co_await std::move(asked);
        if (!self)
            co_return;
        // The call reports failure as a bare word in place of JSON, so these words must not reach
        // the parser.
        if (reply != QLatin1String("Failed") && reply != QLatin1String("Forbidden")) {
            // The worker thread gets its own bytes and no pointer to the panel, so the panel may
            // go away while parsing runs.
            auto parsed = QtConcurrent::run(&ReadChoices, reply.toUtf8());
            const std::optional<FlairModel::RootObject> root = co_await parsed;
            if (!self)
                co_return;
            if (root && root->choices) {
                m_choices = *root->choices;
                emit ChoicesChanged();
            }
        }
    }
    // Refused, unreadable and unsent requests end here as well, with the list as it was and the
    // busy state cleared.
    m_loadingFlair = false;
    emit BusyChanged();
}

QString FlairPanel::SelectFlairBody(const QString &templateId, const QString &text, const QString &article)
{
    return FormBody::Fields({{QStringLiteral("flair_template_id"), templateId},
                             {QStringLiteral("text"), text},
                             {QStringLiteral("link"), QStringLiteral("t3_") + article}});
}

void FlairPanel::Save()
{
    if (m_selected < 0 || m_saving)
        return;
    Start(SaveAsync());
}

QCoro::Task<> FlairPanel::SaveAsync()
{
    QPointer<FlairPanel> self(this);
    const std::shared_ptr<SubRedditPost> post = m_post;
    if (m_selected < 0 || !post || !ServiceNames::IsSubRedditName(post->subReddit()) || !FormBody::IsId(post->article()))
        co_return;
    m_saving = true;
    emit BusyChanged();
    // Copied before the wait, so the post later shows the text that was sent even if the box is
    // edited meanwhile.
    const QString text = m_text;
    auto sent = RedditAPICalls::PostAsync(QStringLiteral("/r/") + post->subReddit() + QStringLiteral("/api/selectflair"),
                                          SelectFlairBody(m_choices.at(m_selected).flair_template_id, text, post->article()));
    const QString reply = co_await std::move(sent);
    if (!self)
        co_return;
    if (reply == QLatin1String("Success")) {
        post->setIsLinkFlairPresent(true);
        post->setLinkFlair(text);
        // m_saving stays set while the message is open, which keeps a second Save out until the
        // panel closes.
        auto shown = prompts::ShowDone(QStringLiteral("Flair has been set."));
        co_await std::move(shown);
        if (!self)
            co_return;
        m_saving = false;
        emit BusyChanged();
        ClosePanel();
        co_return;
    }
    m_saving = false;
    emit BusyChanged();
    auto shown = prompts::ShowDialog(QStringLiteral("Error setting flair."));
    co_await std::move(shown);
}
