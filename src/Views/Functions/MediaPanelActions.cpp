/*
 * Runs saves and launches as coroutines nobody waits for, which report through dialogs, and
 * changes the album state of a record that is either a post or a tapped link. The album methods go
 * through WithAlbum, which finds the record's type and applies one generic lambda to it. A null
 * record or one of another type is left alone.
 */
#include "Views/Functions/MediaPanelActions.h"

#include "Views/Functions/ImageFunctions.h"
#include "core/models/ViewRecords.h"
#include "core/session/Prompts.h"
#include "platform/Launcher.h"

#include <QUrl>

void MediaPanelActions::SaveGif(const QString &playing)
{
    // Taken by value as a parameter, so the coroutine owns its copy of the address after the
    // caller has returned.
    [](QString url) -> QCoro::Task<> {
        if (co_await Functions::ImageFunctions::SaveMp4(url))
            co_await prompts::ShowDone(QStringLiteral("The video has been saved to your Saved Pictures folder."));
    }(playing);
}

QCoro::Task<> MediaPanelActions::SaveVideoAsync(QString playing, bool inlinePanel)
{
    QString question = QStringLiteral("Please be aware that the file may be large! You will be notified once it has completed. Would you like to continue?");
    if (inlinePanel)
        question += QLatin1Char(' ');
    // Only the exact answer "Yes" starts the download; any other result ends here without a
    // message.
    if (co_await prompts::ShowYesNoDialog(question) != QLatin1String("Yes"))
        co_return;
    if (co_await Functions::ImageFunctions::SaveMp4(playing))
        co_await prompts::ShowDone(QStringLiteral("The video has been saved to your Saved Pictures folder."));
    else
        co_await prompts::ShowDialog(QStringLiteral("An error ocurred while downloading your video."));
}

void MediaPanelActions::SaveVideo(const QString &playing, bool inlinePanel)
{
    // The returned task is dropped. The coroutine has already started and runs on by itself, with
    // its own copy of the address.
    SaveVideoAsync(playing, inlinePanel);
}

void MediaPanelActions::SavePicture(const QString &url)
{
    [](QString url) -> QCoro::Task<> {
        if (co_await Functions::ImageFunctions::Save(url))
            co_await prompts::ShowDone(QStringLiteral("The image has been saved to your Saved Pictures folder."));
    }(url);
}

void MediaPanelActions::OpenInBrowser(const QString &url)
{
    [](QString url) -> QCoro::Task<> {
        if (!co_await platform::Launcher::LaunchUriAsync(QUrl(url)))
            co_await prompts::ShowDialog(QStringLiteral("Error launching browser."));
    }(url);
}

namespace {
// `fn` is compiled for both record types, so whatever it calls must exist under the same name in
// each.
template <typename Fn>
void WithAlbum(QObject *record, Fn fn)
{
    if (auto *post = qobject_cast<SubRedditPost *>(record))
        fn(*post);
    else if (auto *link = qobject_cast<TappedLink *>(record))
        fn(*link);
}
} // namespace

void MediaPanelActions::AlbumSelect(QObject *record, int index)
{
    WithAlbum(record, [index](auto &r) {
        const auto list = r.albumImageList();
        // With three pictures, 0 to 2 select one; -1 and 3 leave the selection as it was.
        if (list && index >= 0 && index < list->Count())
            r.setSelectedAlbumImage(list->At(index));
    });
}

void MediaPanelActions::AlbumGridTapped(QObject *record)
{
    WithAlbum(record, [](auto &r) {
        // Needs a selected picture, so AlbumSelect has to come before the tap for the flip view to
        // open.
        if (r.SelectedAlbumImage() && !r.ShowAlbumFlipView())
            r.setShowAlbumFlipView(true);
    });
}

void MediaPanelActions::AlbumBackTapped(QObject *record)
{
    WithAlbum(record, [](auto &r) {
        if (r.ShowAlbumFlipView())
            r.setShowAlbumFlipView(false);
    });
}

int MediaPanelActions::AlbumSelectedIndex(QObject *record)
{
    // Stays -1 when the record is of another type, has no list or has no selection; indexOf also
    // gives -1 for a picture outside the list.
    int index = -1;
    WithAlbum(record, [&index](auto &r) {
        const auto list = r.albumImageList();
        if (list && r.SelectedAlbumImage())
            index = int(list->Items().indexOf(r.SelectedAlbumImage()));
    });
    return index;
}
