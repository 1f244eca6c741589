#pragma once
#include <string>
#include <utility>
#include <vector>

namespace benchinputs {

// A few thousand comment bodies shaped like the service's: short paragraphs with the odd link,
// mention, emphasis, quote, list or code span. Deterministic.
std::vector<std::string> CommentCorpus(int count);
// One long side-bar-like document: headers, rules, link lists, tables, quotes.
std::string SideBar();
// The classic pathological inputs, each about size bytes long.
std::vector<std::pair<std::string, std::string>> Pathological(int size);

} // namespace benchinputs
