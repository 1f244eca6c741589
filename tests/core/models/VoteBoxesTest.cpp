/*
 * Checks how a tap on a vote box changes a record's score, current vote and two flags, on posts
 * and on comments alike. One table of taps is run through templates against both record types,
 * each case on a fresh record that is first put into its starting state. A second test covers a
 * box without a value and how often each type announces its score.
 */
#include "core/models/CommentRecords.h"
#include "core/models/ViewRecords.h"
#include "core/models/VoteBoxes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using voteboxes::Box;

namespace {
enum class Start { None, Up, Down };

template <typename Record>
void Prepare(Record &record, Start start)
{
    // A base of 10 lets each expected score be read as a difference: going from up to down takes
    // away 2 and gives 8, taking back an up vote gives 9.
    record.setScore(10);
    record.setUpvoted(start == Start::Up);
    record.setDownvoted(start == Start::Down);
    record.setCurrentVote(start == Start::Up ? 1 : start == Start::Down ? -1 : 0);
}

// A tap toggles the box (the two-way write-back), then the arithmetic runs.
const struct
{
    const char *name;
    Start start;
    Box box;
    int score;
    int current;
    bool up;
    bool down;
} kTaps[] = {
    {"none, up", Start::None, Box::Up, 11, 1, true, false},
    {"up, up again", Start::Up, Box::Up, 9, 0, false, false},
    {"down, up", Start::Down, Box::Up, 12, 1, true, false},
    {"none, down", Start::None, Box::Down, 9, -1, false, true},
    {"up, down", Start::Up, Box::Down, 8, -1, false, true},
    {"down, down again", Start::Down, Box::Down, 11, 0, false, false},
};

template <typename Record>
void CheckTaps()
{
    for (const auto &c : kTaps) {
        SCOPED_TRACE(c.name);
        Record record;
        Prepare(record, c.start);
        EXPECT_EQ(voteboxes::Toggle(record, c.box), c.current);
        EXPECT_EQ(record.score(), c.score);
        EXPECT_EQ(record.CurrentVote(), c.current);
        EXPECT_EQ(record.upvoted(), c.up);
        EXPECT_EQ(record.downvoted(), c.down);
    }
}
} // namespace

TEST(VoteBoxes, WorkedValuesOnPostsAndComments)
{
    CheckTaps<SubRedditPost>();
    CheckTaps<modelComments::Data2>();
}

TEST(VoteBoxes, UndeterminedBoxStaysAndScoreAnnouncement)
{
    // An undetermined box is not toggled; the vote it stands for is 0.
    SubRedditPost post;
    // Neither box has been set, so upvoted() holds no value; the current vote starts at 1 to show
    // that Toggle overwrites it with 0.
    post.setScore(5);
    post.setCurrentVote(1);
    EXPECT_EQ(voteboxes::Toggle(post, Box::Up), 0);
    EXPECT_EQ(post.upvoted(), std::nullopt);
    EXPECT_EQ(post.CurrentVote(), 0);
    EXPECT_EQ(post.score(), 5);

    // A post announces its score on every set; a comment only on a change.
    QSignalSpy postScore(&post, &SubRedditPost::scoreChanged);
    voteboxes::Apply(post, Box::Up);
    EXPECT_EQ(postScore.size(), 1);
    modelComments::Data2 comment;
    QSignalSpy commentScore(&comment, &modelComments::Data2::scoreChanged);
    voteboxes::Apply(comment, Box::Up);
    EXPECT_EQ(commentScore.size(), 0);
}
