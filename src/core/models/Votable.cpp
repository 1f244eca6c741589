#include "core/models/Votable.h"

void Votable::SetVote(bool up, std::optional<bool> value)
{
    std::optional<bool> &flag = up ? m_upvoted : m_downvoted;
    if (flag == value)
        return;
    flag = value;
    // The other flag is read after this one is stored; a new true vote clears it through its own
    // setter (with its notifications) before PreviousVote settles, and the flag's name comes last.
    const bool otherWasOn = (up ? m_downvoted : m_upvoted) == true;
    const bool on = value == true;
    if (on)
        SetVote(!up, false);
    setPreviousVote(otherWasOn ? (up ? -1 : 1) : on ? 0 : (up ? 1 : -1));
    OnPropertyChanged(up ? QStringLiteral("upvoted") : QStringLiteral("downvoted"));
}
