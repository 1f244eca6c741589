#include "platform/FilePicker.h"

#include <QCoroSignal>
#include <QJSEngine>
#include <QVariantMap>

namespace platform {

FilePicker &FilePicker::Instance()
{
    static FilePicker picker;
    return picker;
}

FilePicker *FilePicker::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&Instance(), QJSEngine::CppOwnership);
    return &Instance();
}

QCoro::Task<std::optional<QString>> FilePicker::PickSingleFileAsync(QStringList fileTypes, QString startFolder, int *idOut)
{
    const int id = m_nextId++;
    if (idOut)
        *idOut = id;
    m_open.insert(id, Open{fileTypes, startFolder});
    m_order.append(id);
    emit OpenPickersChanged();
    emit Shown(id, fileTypes, startFolder);
    // A handler of Shown may answer at once, before this coroutine waits.
    while (!m_results.contains(id))
        co_await qCoro(this, &FilePicker::Closed);
    co_return m_results.take(id);
}

void FilePicker::Close(int id, std::optional<QString> result)
{
    if (!m_open.remove(id))
        return;
    m_order.removeAll(id);
    m_results.insert(id, std::move(result));
    emit OpenPickersChanged();
    emit Closed(id);
}

void FilePicker::Pick(int id, const QUrl &file)
{
    if (file.isLocalFile() && !file.toLocalFile().isEmpty())
        Close(id, file.toLocalFile());
    else
        Close(id, std::nullopt);
}

void FilePicker::Cancel(int id)
{
    Close(id, std::nullopt);
}

QVariantList FilePicker::OpenPickers() const
{
    QVariantList list;
    for (int id : m_order) {
        const Open &p = m_open[id];
        QStringList patterns;
        for (const QString &type : p.fileTypes)
            patterns << QLatin1Char('*') + type;
        list.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("nameFilter"), QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')))},
                                {QStringLiteral("startFolder"), QUrl::fromLocalFile(p.startFolder)}});
    }
    return list;
}

int FilePicker::LatestId() const
{
    return m_order.isEmpty() ? 0 : m_order.constLast();
}

} // namespace platform
