#pragma once
// The code of the tap-mode post view: the switch between the post and its comments (button,
// header strip, wheel), the strip's hover highlight, the vote and save boxes and the full-screen
// button. The boxes and the button raise the view class's own static events.
#include "core/viewmodel/ViewEvents.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FlipviewTitleContentViewBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FlipviewTitleContentViewBase)
    Q_PROPERTY(::SubRedditPost *SubRedditPost READ Post WRITE SetPost NOTIFY SubRedditPostChanged)
    Q_PROPERTY(QVariantList awards READ Awards NOTIFY SubRedditPostChanged)
    Q_PROPERTY(QQuickItem *mouseOver MEMBER m_mouseOver)
public:
    explicit FlipviewTitleContentViewBase(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    static FlipviewTitleContentViewEvents &Events() { return FlipviewTitleContentViewEvents::Instance(); }

    // The view's data context as a post; null for anything else.
    ::SubRedditPost *Post() const { return m_post; }
    void SetPost(::SubRedditPost *post);
    QVariantList Awards() const;

    // The button and the strip are one toggle of the post's ViewingComments.
    Q_INVOKABLE void btnShowPost_Click();
    Q_INVOKABLE void openButton_Tapped() { btnShowPost_Click(); }
    // Towards the reader (below 0) opens the comments, away from the reader closes them; anything
    // else changes nothing.
    Q_INVOKABLE void openButtonGrid_PointerWheelChanged(qreal delta);
    // The highlight shows for a moment; every entry ends by hiding it.
    QCoro::Task<> ShowMouseOver();
    Q_INVOKABLE void Grid_PointerEntered() { ShowMouseOver(); }

    // The box's new state has been written back (WriteBox) before these run.
    Q_INVOKABLE void WriteBox(int box, bool checked);
    Q_INVOKABLE void cbUpvote_Tapped();
    Q_INVOKABLE void cbDownvote_Tapped();
    Q_INVOKABLE void cbSaved_Tapped();
    // An "image" post opens its picture, a "link" post its address; other kinds nothing.
    Q_INVOKABLE void btnFullScreen_Click();

signals:
    void SubRedditPostChanged();

protected:
    // The hub the boxes and the button raise on; each post view class has its own.
    virtual FlipviewTitleCardSignals &CardEvents() const { return Events(); }

private:
    QPointer<::SubRedditPost> m_post;
    QPointer<QQuickItem> m_mouseOver;
};
