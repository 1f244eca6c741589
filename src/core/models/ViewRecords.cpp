/*
 * Carries out album picture selection for posts and the overlay, and the closing of the overlay.
 * Both selection setters share one helper, which stores the picture and starts its loading before
 * the owner notifies. Closing comes in two depths: ClosePanel resets the link state, and Close
 * calls it and then empties the album.
 */
#include "core/models/ViewRecords.h"

namespace {
// Selecting a picture makes it load its full picture, once.
template <typename Owner>
bool SelectAlbumImage(std::shared_ptr<ImgurAlbumImageModel> &stored, const std::shared_ptr<ImgurAlbumImageModel> &value)
{
    // Compares pointers, so selecting the picture already selected returns false and the owner
    // sends no signal.
    if (stored == value)
        return false;
    bindable::KeepInCpp(value.get());
    stored = value;
    // With Url "a.jpg" and UrlToLoad still empty the two differ, so UrlToLoad becomes "a.jpg"; on
    // a later selection they match and nothing is set. A null value skips this and just clears the
    // selection.
    if (value && value->UrlToLoad() != value->Url())
        value->setUrlToLoad(value->Url());
    return true;
}
} // namespace

void SubRedditPost::setSelectedAlbumImage(const std::shared_ptr<ImgurAlbumImageModel> &value)
{
    if (SelectAlbumImage<SubRedditPost>(m_SelectedAlbumImage, value))
        OnPropertyChanged(QStringLiteral("SelectedAlbumImage"));
}

// The test is on the pointers: another list with equal choices still replaces the stored one.
void SubRedditPost::setFlairOptions(const std::shared_ptr<ObservableCollection<FlairModel::Choice>> &value)
{
    // Stored only when it is another list; never notified.
    if (m_FlairOptions != value) {
        bindable::KeepInCpp(value.get());
        m_FlairOptions = value;
    }
}

void TappedLink::ClosePanel()
{
    // The kind is cleared first, so no link type is left by the time Url is emptied.
    setLinkType(QStringLiteral(""));
    setIsPanelOpen(false);
    setIsLoading(false);
    setUrl(QStringLiteral(""));
    setPoster(QString());
}

bool TappedLink::HandBackStepToPanel()
{
    // A destroyed panel leaves the QPointer null, giving false. AskToClose must be invokable by
    // that exact name without arguments, or the call fails and gives false too. True means the
    // request was delivered, not that the overlay closed.
    return m_backGuard && QMetaObject::invokeMethod(m_backGuard.data(), "AskToClose");
}

void TappedLink::Close()
{
    ClosePanel();
    // The list may never have been set, hence the null test. Clear() empties the shared list
    // itself, so other holders see it emptied. With no pictures the flip view flag is left as it
    // was.
    if (m_albumImageList && m_albumImageList->Count() > 0) {
        m_albumImageList->Clear();
        setShowAlbumFlipView(false);
    }
}

void TappedLink::setSelectedAlbumImage(const std::shared_ptr<ImgurAlbumImageModel> &value)
{
    if (SelectAlbumImage<TappedLink>(m_SelectedAlbumImage, value))
        OnPropertyChanged(QStringLiteral("SelectedAlbumImage"));
}
