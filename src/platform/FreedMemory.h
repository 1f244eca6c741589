#pragma once
// What the allocator keeps once a page is left. The views, pictures and replies of a post are
// freed when it is left, but glibc keeps the pages of free chunks resident in the arenas of the
// threads that parsed, decoded and laid them out: after twenty posts the heap in use is back
// near the front page's while the resident set has doubled.
#include <QFuture>
#include <chrono>

namespace platform {

// Hands the allocator's free pages of every arena back to the system (malloc_trim), on a pool
// thread; the future ends when it is done.
QFuture<void> ReturnFreedMemory();

// Asks each shown Qt Quick window to drop what its renderer keeps for content no longer shown
// (the pipelines built for a video's or a web page's surfaces, shader effects' material types);
// they are built again for what the next frame draws. The number of windows asked.
int ReleaseRenderCaches();

// The same as ReturnFreedMemory, with the render caches dropped first, once `delay` has passed, for when a page has just been left and its objects are
// still being deleted; calls while one waits or runs are folded into it.
void ReturnFreedMemorySoon(std::chrono::milliseconds delay = std::chrono::milliseconds(500));

} // namespace platform
