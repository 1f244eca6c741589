#include "core/models/ViewRecords.h"

#include "core/models/VoteRule.h"

void SubRedditPost::setUpvoted(std::optional<bool> value)
{
    if (m_upvoted == value)
        return;
    m_upvoted = value;
    setPreviousVote(VoteRule::Apply(true, value, m_downvoted, [this] { setDownvoted(false); }));
    OnPropertyChanged(QStringLiteral("upvoted"));
}

void SubRedditPost::setDownvoted(std::optional<bool> value)
{
    if (m_downvoted == value)
        return;
    m_downvoted = value;
    setPreviousVote(VoteRule::Apply(false, value, m_upvoted, [this] { setUpvoted(false); }));
    OnPropertyChanged(QStringLiteral("downvoted"));
}

namespace {
// Selecting a picture makes it load its full picture, once.
template <typename Owner>
bool SelectAlbumImage(std::shared_ptr<ImgurAlbumImageModel> &stored, const std::shared_ptr<ImgurAlbumImageModel> &value)
{
    if (stored == value)
        return false;
    stored = value;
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

void SubRedditPost::setFlairOptions(const std::shared_ptr<ObservableCollection<FlairModel::Choice>> &value)
{
    // Stored only when it is another list; never notified.
    if (m_FlairOptions != value)
        m_FlairOptions = value;
}

void TappedLink::setSelectedAlbumImage(const std::shared_ptr<ImgurAlbumImageModel> &value)
{
    if (SelectAlbumImage<TappedLink>(m_SelectedAlbumImage, value))
        OnPropertyChanged(QStringLiteral("SelectedAlbumImage"));
}
