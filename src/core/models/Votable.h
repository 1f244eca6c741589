#pragma once
// The vote state shared by posts and comments: the two vote flags, the vote in force before the last
// change and the vote last sent. The flags' setters hold the one vote rule.
#include "core/bindable/ViewModelBase.h"

#include <QVariant>
#include <QtQmlIntegration>
#include <optional>

class Votable : public ViewModelBase
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant upvoted READ upvotedValue NOTIFY upvotedChanged)
    Q_PROPERTY(QVariant downvoted READ downvotedValue NOTIFY downvotedChanged)
    Q_PROPERTY(int PreviousVote READ PreviousVote WRITE setPreviousVote NOTIFY PreviousVoteChanged)
    Q_PROPERTY(int CurrentVote READ CurrentVote WRITE setCurrentVote NOTIFY CurrentVoteChanged)
public:
    using ViewModelBase::ViewModelBase;

    std::optional<bool> upvoted() const { return m_upvoted; }
    QVariant upvotedValue() const { return m_upvoted ? QVariant(*m_upvoted) : QVariant(); }
    void setUpvoted(std::optional<bool> value) { SetVote(true, value); }
    std::optional<bool> downvoted() const { return m_downvoted; }
    QVariant downvotedValue() const { return m_downvoted ? QVariant(*m_downvoted) : QVariant(); }
    void setDownvoted(std::optional<bool> value) { SetVote(false, value); }
    qint32 PreviousVote() const { return m_PreviousVote; }
    void setPreviousVote(qint32 value) { SetIfChanged(m_PreviousVote, value, "PreviousVote"); }
    qint32 CurrentVote() const { return m_CurrentVote; }
    void setCurrentVote(qint32 value) { SetIfChanged(m_CurrentVote, value, "CurrentVote"); }

signals:
    void upvotedChanged();
    void downvotedChanged();
    void PreviousVoteChanged();
    void CurrentVoteChanged();

private:
    void SetVote(bool up, std::optional<bool> value);

    qint32 m_PreviousVote = 0;
    qint32 m_CurrentVote = 0;
    std::optional<bool> m_upvoted;
    std::optional<bool> m_downvoted;
};
