#pragma once
// The text-like content panels of a post shown at full size: the self post's text, the cover of a
// post not safe for work, and the prompt that loads a post another post links to. The panel's
// content is the post; taps act on that post.
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MainPageViewModel;

class TextContentPanel : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TextContentPanelBase)
    Q_PROPERTY(QVariant content READ Content WRITE SetContent NOTIFY ContentChanged)
    Q_PROPERTY(SubRedditPost *SubRedditPost READ Post NOTIFY ContentChanged)
    // False once the cover or the prompt was tapped (the prompt takes taps again after a failure).
    Q_PROPERTY(bool tapsEnabled READ TapsEnabled NOTIFY StateChanged)
    // The linked post is being loaded.
    Q_PROPERTY(bool loading READ Loading NOTIFY StateChanged)
public:
    explicit TextContentPanel(QQuickItem *parent = nullptr);

    QVariant Content() const { return m_content; }
    void SetContent(const QVariant &content);
    SubRedditPost *Post() const { return m_post; }
    bool TapsEnabled() const { return m_tapsEnabled; }
    bool Loading() const { return m_loading; }

    // A link in the self post's text, always opened as a link.
    Q_INVOKABLE void MarkdownTextBlock_OnMarkdownLinkTapped(const QString &link);
    // The NSFW cover: the post's filter is lifted and its real panel chosen 250 ms later.
    Q_INVOKABLE void revealNsfw();
    // The linked-post prompt: the linked post is fetched and inserted beside this one.
    Q_INVOKABLE void loadLinkedPost();

    QCoro::Task<> RevealNsfw();
    QCoro::Task<> LoadLinkedPost();

signals:
    void ContentChanged();
    void StateChanged();

protected:
    // The self post's text block hands its link taps on.
    void componentComplete() override;

private:
    void SetState(bool tapsEnabled, bool loading);

    QVariant m_content;
    QPointer<SubRedditPost> m_post;
    bool m_tapsEnabled = true;
    bool m_loading = false;
};
