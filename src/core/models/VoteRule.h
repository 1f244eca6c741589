#pragma once
#include <optional>

namespace VoteRule {
// The vote that was in force before one of the two vote flags changed to `value`. `otherBefore` is
// the other flag, read after the flag itself was stored; a new true vote clears the other flag
// (through its own setter) before the caller stores the returned PreviousVote.
template <typename ClearOther>
int Apply(bool up, std::optional<bool> value, const std::optional<bool> &otherBefore, ClearOther clearOther)
{
    const bool otherWasOn = otherBefore == true;
    const bool on = value == true;
    if (on)
        clearOther();
    if (otherWasOn)
        return up ? -1 : 1;
    if (on)
        return 0;
    return up ? 1 : -1;
}
} // namespace VoteRule
