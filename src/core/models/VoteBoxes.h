#pragma once
// The vote boxes' arithmetic, the same for the post cards, the flip items and the comment rows.
// It runs after a box's new state has been written into the record's upvoted or downvoted, whose
// setter has put the vote in force before the change into PreviousVote.
#include "core/models/Votable.h"

#include <optional>

namespace voteboxes {

enum class Box { Up, Down };

// The vote the box stands for now: 1 or -1 when it is ticked, 0 when clear or undetermined.
inline qint32 NewVote(const Votable &record, Box box)
{
    if (box == Box::Up)
        return record.upvoted() == true ? 1 : 0;
    return record.downvoted() == true ? -1 : 0;
}

// Moves the score by the new vote less the previous one and records the new vote; returns it.
// Each record's own score setter decides whether an unchanged score is announced.
template <typename Record>
qint32 Apply(Record &record, Box box)
{
    const qint32 vote = NewVote(record, box);
    record.setScore(record.score() + (vote - record.PreviousVote()));
    record.setCurrentVote(vote);
    return vote;
}

// What a box toggle writes: ticked becomes clear, clear becomes ticked, undetermined stays so.
inline std::optional<bool> Toggled(std::optional<bool> state)
{
    if (!state)
        return std::nullopt;
    return !*state;
}

// Toggles the box as a tap or an armed swipe does, then applies the arithmetic.
template <typename Record>
qint32 Toggle(Record &record, Box box)
{
    if (box == Box::Up)
        record.setUpvoted(Toggled(record.upvoted()));
    else
        record.setDownvoted(Toggled(record.downvoted()));
    return Apply(record, box);
}

} // namespace voteboxes
