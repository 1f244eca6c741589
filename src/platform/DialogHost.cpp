/*
 * Turns a message dialog into an awaitable result. ShowAsync files a request, announces it and
 * waits; an answer, a dismissal or a cancellation each choose a result and go through Close, which
 * completes the request and then tells the listeners. Requests are told apart by id, so several
 * can be open together.
 */
#include "platform/DialogHost.h"

#include <QVariantMap>

namespace platform {

DialogHost::DialogHost()
    : m_requests(this, {"dialogTitle", "dialogContent", "dialogCommands"},
                 [](int, const Open &d) { return QVariantList{d.title, d.content, d.commands}; })
{
}

QCoro::Task<int> DialogHost::ShowAsync(QString title, QString content, QStringList commands, int dismissIndex, int *idOut)
{
    const int id = m_requests.Open(Open{title, content, commands, dismissIndex});
    if (idOut)
        *idOut = id;
    emit OpenDialogsChanged();
    // A handler of Shown may answer at once, before this coroutine waits.
    emit Shown(id, title, content, commands);
    co_return co_await m_requests.Wait(id);
}

void DialogHost::Close(int id, int result)
{
    // When there is no request to complete, as after an earlier answer, neither signal is sent.
    if (!m_requests.Complete(id, result))
        return;
    emit OpenDialogsChanged();
    emit Closed(id, result);
}

void DialogHost::Answer(int id, int commandIndex)
{
    const Open *open = m_requests.Find(id);
    if (!open)
        return;
    // An index outside the commands counts as a dismissal: with two commands, 0 and 1 are passed
    // on, while 2 or -1 gives dismissIndex.
    const bool valid = commandIndex >= 0 && commandIndex < open->commands.size();
    Close(id, valid ? commandIndex : open->dismissIndex);
}

void DialogHost::Dismiss(int id)
{
    if (const Open *open = m_requests.Find(id))
        Close(id, open->dismissIndex);
}

void DialogHost::Cancel(int id)
{
    Close(id, Cancelled);
}

QVariantList DialogHost::OpenDialogs() const
{
    QVariantList list;
    for (int id : m_requests.Order()) {
        const Open &d = *m_requests.Find(id);
        list.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("title"), d.title},
                                {QStringLiteral("content"), d.content},
                                {QStringLiteral("commands"), d.commands}});
    }
    return list;
}

} // namespace platform
