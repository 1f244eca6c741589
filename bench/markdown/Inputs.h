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
// A list nested `depth` levels deep, one short item per level.
std::string NestedList(int depth);
// The same items side by side in one flat list: the same texts with no nesting.
std::string FlatList(int items);
// A table of short cells, about `bytes` long, four columns.
std::string Table(int bytes);
// The table's cells, one paragraph each, as many rows as Table(bytes).
std::string TableCellsAsParagraphs(int bytes);

} // namespace benchinputs
