#pragma once
// A post opened outside the flip view (from a profile or the inbox) with its comments: the
// viewer of each comment mode shows the view model's single-viewing post.
#include "core/viewmodel/MainPageViewModel.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class SinglePostViewerBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SinglePostViewerBase)
    Q_PROPERTY(MainPageViewModel *MainPageViewModel READ ViewModel NOTIFY ViewModelChanged)
    // The pause before the content is hooked up: shorter in tap mode.
    Q_PROPERTY(int loadDelayMs READ LoadDelayMs WRITE SetLoadDelayMs NOTIFY LoadDelayMsChanged)
public:
    explicit SinglePostViewerBase(QQuickItem *parent = nullptr);
    MainPageViewModel *ViewModel() const;
    int LoadDelayMs() const { return m_loadDelayMs; }
    void SetLoadDelayMs(int ms);

    // The viewer's type name for a comment-viewing mode (exact texts, else the fancy one).
    static QString ViewerFor(const QString &commentViewingMode);

    // The post's content may show; after the pause the viewer is ready (devices, comments hook).
    QCoro::Task<> Load();
    Q_INVOKABLE void fv_Loaded();
    // "image" opens the picture, "link" the address; anything else nothing.
    QCoro::Task<> FullScreen();
    Q_INVOKABLE void btnFullScreen_Click();
    // A vote box tapped: it toggles, the score moves at once, then the vote is sent.
    // `written`: the box has already put its new state into the post (the swipe and fancy
    // viewers' boxes), so only the score moves.
    QCoro::Task<> Vote(bool up, bool written = false);
    Q_INVOKABLE void cbUpvote_Tapped();
    Q_INVOKABLE void cbDownvote_Tapped();
    Q_INVOKABLE void VoteWritten(bool up);
    QCoro::Task<> Save();
    Q_INVOKABLE void cbSaved_Tapped();

signals:
    void ViewModelChanged();
    void LoadDelayMsChanged();
    void ready();

private:
    int m_loadDelayMs = 1000;
};
