/*
 * Turns picking a file into an awaitable result. PickSingleFileAsync files a request, announces it
 * and waits; Pick and Cancel both end in Close, which completes the request and then tells the
 * listeners. A path means a file was picked, an empty optional that none was.
 */
#include "platform/FilePicker.h"

#include <QVariantMap>

namespace platform {
namespace {
// The types ".jpg" and ".png" become "(*.jpg *.png)".
QString NameFilter(const QStringList &fileTypes)
{
    QStringList patterns;
    for (const QString &type : fileTypes)
        patterns << QLatin1Char('*') + type;
    return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}
} // namespace

FilePicker::FilePicker()
    : m_requests(this, {"nameFilter", "startFolder"},
                 [](int, const Open &p) { return QVariantList{NameFilter(p.fileTypes), QUrl::fromLocalFile(p.startFolder)}; })
{
}

QCoro::Task<std::optional<QString>> FilePicker::PickSingleFileAsync(QStringList fileTypes, QString startFolder, int *idOut)
{
    const int id = m_requests.Open(Open{fileTypes, startFolder});
    if (idOut)
        *idOut = id;
    emit OpenPickersChanged();
    // A handler of Shown may answer at once, before this coroutine waits.
    emit Shown(id, fileTypes, startFolder);
    co_return co_await m_requests.Wait(id);
}

void FilePicker::Close(int id, std::optional<QString> result)
{
    // A second answer to the same request stops here and sends no signals.
    if (!m_requests.Complete(id, std::move(result)))
        return;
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
    for (int id : m_requests.Order()) {
        const Open &p = *m_requests.Find(id);
        list.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("nameFilter"), NameFilter(p.fileTypes)},
                                {QStringLiteral("startFolder"), QUrl::fromLocalFile(p.startFolder)}});
    }
    return list;
}

} // namespace platform
