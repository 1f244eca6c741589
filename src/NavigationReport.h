#pragma once
#include <QCoroTask>
#include <QStringList>

class App;

// For the memory-over-navigation measurement (bench/startup): once the front page lists its
// posts, the posts of `permalinks` ("/r/SUB/comments/ID/...") are opened one after another by
// their links, as a tapped link to a post is once the user agreed, and left with the back key.
// After the front page and after each post, once the app has been idle a moment, one line:
//   "nav I rss-kib R heap-kib H held-kib A"
// I the posts opened so far, R the resident set, H what the allocator has handed out and not had
// back, A what it holds from the system. The program quits after the last line.
namespace navreport {
QCoro::Task<> Run(App &app, QStringList permalinks);
}
