#pragma once
// The two subreddit entries of the side menu's lists and of the subreddit search results.
#include "core/models/ViewRecords.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class SubRedditEntry : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SubRedditInfo *SubRedditInfo READ Info WRITE SetInfo NOTIFY SubRedditInfoChanged)
public:
    using QQuickItem::QQuickItem;
    ::SubRedditInfo *Info() const { return m_info; }
    void SetInfo(::SubRedditInfo *info);

signals:
    void SubRedditInfoChanged();

private:
    QPointer<::SubRedditInfo> m_info;
};

class SubRedditTitleView : public SubRedditEntry
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SubRedditTitleViewBase)
public:
    using SubRedditEntry::SubRedditEntry;
    // The favourite box's write-back.
    Q_INVOKABLE void WriteFavorite(bool checked);

signals:
    // The star took a tap (after its write-back), for the list that shows the entry: the box
    // keeps the tap from the list's own handlers.
    void favoriteTapped(QQuickItem *star);
};

class SubRedditTitleViewSearchResult : public SubRedditEntry
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SubRedditTitleViewSearchResultBase)
public:
    using SubRedditEntry::SubRedditEntry;
};
