#pragma once
// The code-behind of the swipe and fancy post views, shared by their flip items and viewers: the
// post part scrolls away as the head of the comment list. Past half a view the two buttons show
// and a playing clip pauses; scrolling back up plays it again. The fancy views also keep the
// sizes their scroll-linked effects read and cover the post with a blur while it is scrolled.
#include "core/models/ViewRecords.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MediaElementBase;

class OffsetPostViewBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(OffsetPostViewBase)
    Q_PROPERTY(SubRedditPost *post READ Post WRITE SetPost NOTIFY postChanged)
    Q_PROPERTY(QVariantList awards READ Awards NOTIFY postChanged)
    // A flip item raises its class's events; a viewer's owner handles the taps (the signals).
    Q_PROPERTY(bool flipItem MEMBER m_flipItem NOTIFY modeChanged)
    Q_PROPERTY(bool fancy MEMBER m_fancy NOTIFY modeChanged)
    // The control whose height the scroll rules measure: the flip item or the viewer.
    Q_PROPERTY(QQuickItem *view READ View WRITE SetView NOTIFY modeChanged)
    Q_PROPERTY(QQuickItem *lstComments READ List WRITE SetList NOTIFY scrolled)
    // The post part's size (mainGrid).
    Q_PROPERTY(qreal postWidth MEMBER m_postWidth NOTIFY postSizeChanged)
    Q_PROPERTY(qreal postHeight MEMBER m_postHeight NOTIFY postSizeChanged)
    // The list's translation: negative while scrolled down, positive while pulled beyond the top;
    // the fancy views' numbers follow it (plain values in the swipe views).
    Q_PROPERTY(qreal ty READ Ty NOTIFY scrolled)
    Q_PROPERTY(qreal progress READ Progress NOTIFY scrolled)
    Q_PROPERTY(qreal parallaxOffset READ ParallaxOffset NOTIFY scrolled)
    Q_PROPERTY(qreal blurAmount READ BlurAmount NOTIFY scrolled)
    Q_PROPERTY(qreal parentScale READ ParentScale NOTIFY scrolled)
    Q_PROPERTY(qreal pullScale READ PullScale NOTIFY scrolled)
    Q_PROPERTY(QQuickItem *contentParentGrid1 MEMBER m_contentParentGrid1)
    Q_PROPERTY(QQuickItem *contentParentGrid MEMBER m_contentParentGrid)
    Q_PROPERTY(QQuickItem *flipViewContentControl MEMBER m_contentControl)
    Q_PROPERTY(bool buttonsVisible READ ButtonsVisible NOTIFY buttonsVisibleChanged)
    Q_PROPERTY(QQuickItem *mpElement READ MpElement NOTIFY mpElementChanged)
    // Fancy: the content's height as the scroll's full measure, the blur's height and whether it
    // covers the post, and where the content's pull zoom is centred (a share of its height from
    // the bottom).
    Q_PROPERTY(qreal clampSize READ ClampSize NOTIFY effectsChanged)
    Q_PROPERTY(qreal blurHeight READ BlurHeight NOTIFY effectsChanged)
    Q_PROPERTY(bool blurAttached READ BlurAttached NOTIFY effectsChanged)
    Q_PROPERTY(qreal contentOriginShare READ ContentOriginShare NOTIFY effectsChanged)
public:
    explicit OffsetPostViewBase(QQuickItem *parent = nullptr);

    ::SubRedditPost *Post() const { return m_post; }
    void SetPost(::SubRedditPost *post);
    QVariantList Awards() const;
    QQuickItem *View() const { return m_view ? m_view.data() : const_cast<OffsetPostViewBase *>(this); }
    void SetView(QQuickItem *view);
    QQuickItem *List() const { return m_list; }
    void SetList(QQuickItem *list);
    qreal Ty() const;
    qreal Progress() const;
    qreal ParallaxOffset() const;
    qreal BlurAmount() const;
    qreal ParentScale() const;
    qreal PullScale() const;
    bool ButtonsVisible() const { return m_buttonsVisible; }
    QQuickItem *MpElement() const;
    qreal ClampSize() const { return m_clampSize; }
    qreal BlurHeight() const { return m_blurHeight; }
    bool BlurAttached() const { return m_blurAttached; }
    qreal ContentOriginShare() const { return m_contentOriginShare; }
    qreal LastVerticalOffset() const { return m_lastVerticalOffset; }
    qreal VerticalOffsetValue() const { return m_verticalOffsetValue; }

    // Hooks the list's scrolling (once, however often it runs), finds a clip and sets up the
    // fancy sizes; a flip item first returns its list to the top.
    Q_INVOKABLE void fv_Loaded();
    Q_INVOKABLE void Sv_ViewChanged();
    Q_INVOKABLE void ContentParentGrid1_SizeChanged();
    Q_INVOKABLE void btnShowPost_Click();
    Q_INVOKABLE void btnGoToNextTopComment_Click();
    // The two-way write-back of a box: 0 up, 1 down, 2 saved.
    Q_INVOKABLE void WriteBox(int box, bool checked);
    Q_INVOKABLE void cbUpvote_Tapped();
    Q_INVOKABLE void cbDownvote_Tapped();
    Q_INVOKABLE void cbSaved_Tapped();
    Q_INVOKABLE void btnFullScreen_Click();

signals:
    void postChanged();
    void modeChanged();
    void buttonsVisibleChanged();
    void mpElementChanged();
    void effectsChanged();
    void scrolled();
    void postSizeChanged();
    // A viewer's taps, after the box's state has been written into the post.
    void voteTapped(bool up);
    void saveTapped();
    void fullScreenClicked();

private:
    // Both vote boxes: a flip item applies and raises the vote, a viewer hands it to its owner.
    void VoteTapped(bool up);
    bool IsGif() const;
    void FindMediaElement();
    qreal VerticalOffset() const;
    void ResetAnimations();
    void SetButtonsVisible(bool visible);
    void SetBlur(bool attached, qreal height);

    QPointer<::SubRedditPost> m_post;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_list;
    QPointer<QQuickItem> m_contentParentGrid1;
    QPointer<QQuickItem> m_contentParentGrid;
    QPointer<QQuickItem> m_contentControl;
    QPointer<MediaElementBase> m_mpElement;
    QMetaObject::Connection m_scrollHook;
    bool m_flipItem = true;
    bool m_fancy = false;
    bool m_buttonsVisible = false;
    bool m_loaded = false;
    qreal m_lastVerticalOffset = 0;
    qreal m_verticalOffsetValue = 0;
    qreal m_clampSize = 0;
    qreal m_blurHeight = 0;
    bool m_blurAttached = false;
    qreal m_contentOriginShare = 1.0 / 3;
    qreal m_postWidth = 0;
    qreal m_postHeight = 0;
};
