/*
 * Holds an entry's subreddit, signalling only real changes, and writes favourite ticks into it.
 */
#include "Views/SubRedditTitleView.h"

void SubRedditEntry::SetInfo(::SubRedditInfo *info)
{
    if (m_info == info)
        return;
    m_info = info;
    emit SubRedditInfoChanged();
}

void SubRedditTitleView::WriteFavorite(bool checked)
{
    if (auto *info = Info())
        info->setFavorite(checked);
}
