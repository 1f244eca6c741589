/*
 * Loads an image-host album when the value attached to a grid view changes, and writes the outcome
 * into the record that is the grid's data context. Setting a different value, or a retry while
 * nothing runs, raises the generation and starts a coroutine. That coroutine titles the record as
 * loading, awaits the album, and writes further only if this object and the record are still alive
 * and its generation is the latest. The running count tells when the last load has ended.
 */
#include "AttachedProperties/LoadImgurAlbumAttachedProperty.h"

#include "AttachedProperties/DataContext.h"
#include "AttachedProperties/MediaLinks.h"
#include "core/models/AlbumRecords.h"
#include "core/models/ViewRecords.h"
#include "platform/QmlAttached.h"

#include <QScopeGuard>
#include <QtQml/qqml.h>

namespace {
using AlbumList = ObservableCollection<ImgurAlbumImageModel>;

const QString kLoading = QStringLiteral("Loading imgur album...");
const QString kError = QStringLiteral("Error loading album...");

std::shared_ptr<ImgurAlbumImageModel> Entry(const media::AlbumImage &image)
{
    auto entry = std::make_shared<ImgurAlbumImageModel>();
    entry->setUrl(image.url);
    entry->setThumbnail(image.thumbnail);
    entry->setText(image.text);
    entry->setIsGif(image.isGif);
    entry->setImageHasText(image.hasText);
    return entry;
}

QList<std::shared_ptr<ImgurAlbumImageModel>> Entries(const ImgurAlbumJsonModel::Data &data)
{
    QList<std::shared_ptr<ImgurAlbumImageModel>> out;
    if (!data.images)
        return out;
    for (const auto &image : *data.images)
        out << Entry(media::BuildAlbumImage(image.id, image.description, image.type, image.link));
    return out;
}

QString TitleOf(const ImgurAlbumJsonModel::Data &data)
{
    return data.title.isNull() ? QStringLiteral("Imgur album") : data.title;
}

QString CountOf(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 picture") : QString::number(count) + QStringLiteral(" pictures");
}

enum class Single { Picture, Gif, None };
// Looks for the extension anywhere in the link, so one followed by a query still counts and
// ".gifv" is a Gif. The match is case-sensitive, and ".jpeg" or ".mp4" gives None.
Single SingleKind(const QString &link)
{
    if (link.contains(QLatin1String(".jpg")) || link.contains(QLatin1String(".png")))
        return Single::Picture;
    if (link.contains(QLatin1String(".gif")))
        return Single::Gif;
    return Single::None;
}

// The caller must rule out None first, since whatever is not Picture is written as a GIF. Load
// content goes off before the flags, address and type change and on again last, so the post is
// never half changed while it is on.
void TurnInto(SubRedditPost *post, Single kind, const QString &link)
{
    post->setLoadContent(false);
    if (kind == Single::Picture)
        post->setIsImage(true);
    else
        post->setIsGif(true);
    post->setIsAlbum(false);
    if (kind == Single::Picture)
        post->setImgUrl(link);
    else
        post->setGifUrl(link);
    post->setPostType(kind == Single::Picture ? QStringLiteral("image") : QStringLiteral("gif"));
    post->setLoadContent(true);
}

template <typename Record>
std::shared_ptr<AlbumList> ListOf(Record *record)
{
    if (!record->albumImageList())
        record->setAlbumImageList(std::make_shared<AlbumList>());
    return record->albumImageList();
}
} // namespace

LoadImgurAlbumAttachedBase::LoadImgurAlbumAttachedBase(QObject *target, Twin twin) : QObject(target), m_target(target), m_twin(twin) {}

void LoadImgurAlbumAttachedBase::SetLoadImgurAlbum(const QString &value)
{
    // QString compares null and empty as equal, but the flip-view twin skips only null, so a step
    // between the two must count as a change.
    const bool changed = value != m_value || value.isNull() != m_value.isNull();
    m_value = value;
    if (!changed)
        return;
    emit LoadImgurAlbumChanged();
    OnPropertyChanged(value, ++m_generation);
}

void LoadImgurAlbumAttachedBase::retry()
{
    // A load in progress makes this a no-op. Otherwise the stored value is loaded directly,
    // because SetLoadImgurAlbum would drop it as unchanged.
    if (m_running == 0)
        OnPropertyChanged(m_value, ++m_generation);
}

void LoadImgurAlbumAttachedBase::SetFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    emit FailedChanged();
}

// The value is a copy because the coroutine outlives the caller's reference. Both callers drop the
// returned task, which does not stop the load.
QCoro::Task<> LoadImgurAlbumAttachedBase::OnPropertyChanged(QString value, quint64 generation)
{
    QObject *grid = m_target.data();
    if (!grid || !grid->inherits("QQuickGridView"))
        co_return;
    if (m_twin == Twin::FlipView ? value.isNull() : value.isEmpty())
        co_return;
    // post and link point into this same object, so after a suspension they may be used only while
    // context is not null.
    QPointer<QObject> context(attached::DataContextOf(grid));
    auto *post = m_twin == Twin::FlipView ? qobject_cast<SubRedditPost *>(context.data()) : nullptr;
    auto *link = m_twin == Twin::FullScreen ? qobject_cast<TappedLink *>(context.data()) : nullptr;
    if (!post && !link)
        co_return;
    QPointer<LoadImgurAlbumAttachedBase> self(this);
    ++m_running;
    // Set up right after the count goes up, so each later co_return lowers it once while the early
    // returns above leave it alone.
    auto settle = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->settled();
    });
    // By value: g++ 12 takes an implicit `this` of a coroutine from the stack it has left.
    auto setTitle = [self, post, link](const QString &title) {
        if (self)
            self->SetFailed(title == kError);
        if (post)
            post->setAlbumTitle(title);
        else
            link->setAlbumTitle(title);
    };
    std::shared_ptr<AlbumList> list = post ? ListOf(post) : ListOf(link);
    setTitle(kLoading);

    const auto reply = co_await media::FetchAlbum(value);
    // A newer value or a retry during the wait makes this reply stale, and the newer load is then
    // the one that writes the record.
    if (!self || !context || generation != m_generation)
        co_return;
    if (!reply) {
        setTitle(kError);
        co_return;
    }
    const ImgurAlbumJsonModel::Data &data = *reply->data;
    // Emptied first, so a second load of the same record never shows its pictures twice.
    list = post ? ListOf(post) : ListOf(link);
    if (!list->IsEmpty())
        list->Clear();

    if (post) {
        // -1 means no image list at all, 0 an empty one. Without a picture or GIF link, -1 ends in
        // the error title, while 0 goes on to an album reading "0 pictures".
        const qsizetype images = data.images ? data.images->size() : -1;
        if (images <= 0) {
            const Single kind = SingleKind(data.link);
            if (kind != Single::None) {
                TurnInto(post, kind, data.link);
                co_return;
            }
            if (images < 0) {
                setTitle(kError);
                co_return;
            }
        } else if (images == 1) {
            const Single kind = SingleKind(data.images->first().link);
            if (kind != Single::None) {
                TurnInto(post, kind, data.images->first().link);
                co_return;
            }
        }
        list->AddRange(Entries(data));
        post->setAlbumTitle(TitleOf(data));
        post->setImgurAlbumImageCount(CountOf(list->Count()));
        post->setLoadingContent(false);
        co_return;
    }

    // Without images the album's own link becomes the one entry; Entries then adds nothing, and
    // the count reads "1 picture".
    if (!data.images || data.images->isEmpty()) {
        media::AlbumImage single;
        single.url = data.link;
        single.thumbnail = media::PictureThumbnail(data.link);
        list->Add(Entry(single));
    }
    list->AddRange(Entries(data));
    link->setAlbumTitle(TitleOf(data));
    link->setImgurAlbumImageCount(CountOf(list->Count()));
}

template <typename T>
static void SetOn(QObject *target, const QString &value)
{
    if (auto *attached = platform::AttachedOf<T>(target))
        attached->SetLoadImgurAlbum(value);
}

void LoadImgurAlbumAttachedProperty::SetLoadImgurAlbum(QObject *target, const QString &value)
{
    SetOn<LoadImgurAlbumAttachedProperty>(target, value);
}

void LoadImgurAlbumFullscreenAttachedProperty::SetLoadImgurAlbum(QObject *target, const QString &value)
{
    SetOn<LoadImgurAlbumFullscreenAttachedProperty>(target, value);
}
