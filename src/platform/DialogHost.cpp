#include "platform/DialogHost.h"

#include <QCoroSignal>
#include <QJSEngine>
#include <QVariantMap>

namespace platform {

DialogHost &DialogHost::Instance()
{
    static DialogHost host;
    return host;
}

DialogHost *DialogHost::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&Instance(), QJSEngine::CppOwnership);
    return &Instance();
}

QCoro::Task<int> DialogHost::ShowAsync(QString title, QString content, QStringList commands, int dismissIndex, int *idOut)
{
    const int id = m_nextId++;
    if (idOut)
        *idOut = id;
    m_open.insert(id, Open{title, content, commands, dismissIndex});
    m_order.append(id);
    emit OpenDialogsChanged();
    emit Shown(id, title, content, commands);
    // A handler of Shown may answer at once, before this coroutine waits.
    while (!m_results.contains(id))
        co_await qCoro(this, &DialogHost::Closed);
    co_return m_results.take(id);
}

void DialogHost::Close(int id, int result)
{
    if (!m_open.remove(id))
        return;
    m_order.removeAll(id);
    m_results.insert(id, result);
    emit OpenDialogsChanged();
    emit Closed(id, result);
}

void DialogHost::Answer(int id, int commandIndex)
{
    auto it = m_open.constFind(id);
    if (it == m_open.constEnd())
        return;
    const bool valid = commandIndex >= 0 && commandIndex < it->commands.size();
    Close(id, valid ? commandIndex : it->dismissIndex);
}

void DialogHost::Dismiss(int id)
{
    auto it = m_open.constFind(id);
    if (it != m_open.constEnd())
        Close(id, it->dismissIndex);
}

void DialogHost::Cancel(int id)
{
    Close(id, Cancelled);
}

QVariantList DialogHost::OpenDialogs() const
{
    QVariantList list;
    for (int id : m_order) {
        const Open &d = m_open[id];
        list.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("title"), d.title},
                                {QStringLiteral("content"), d.content},
                                {QStringLiteral("commands"), d.commands}});
    }
    return list;
}

int DialogHost::LatestId() const
{
    return m_order.isEmpty() ? 0 : m_order.constLast();
}

} // namespace platform
