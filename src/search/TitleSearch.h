#pragma once

#include "state/Controls.h"

#include <QString>

struct SearchContext;

// The search box and the panel commands "目录" and "查询": the title search, the
// type-ahead of the search view, the title-index suggestions.
namespace titlesearch {

// "搜索" (and Enter in the box): the current view's records whose title contains
// the text, in code order. The search is recorded in the search history.
void search(SearchContext& c);
// Every change of the box's text: the type-ahead in the search view, the
// suggestions elsewhere.
void textChanged(SearchContext& c);
void typeAhead(SearchContext& c, const QString& text);
// The answer to a type-ahead list read aside: shown when it is the latest and the
// list has not changed since.
void typeAheadRead(SearchContext& c, int request);
// Waits for a type-ahead list still being read and shows it: before the reader
// acts on the list, every row and code is there.
void finishTypeAhead(SearchContext& c);
// The pages holding the text typed, read aside for request `request`: shown below the
// name rows of the same text.
void pagesRead(SearchContext& c, int request);
void suggestions(SearchContext& c, const QString& text);
// The key text of the suggestions: cut behind the first quote, one quote added.
QString suggestionKey(const QString& text);

// "目录": the directory tree in the left area.
void directoryCommand(SearchContext& c);
// "查询": the result list; the first time after a view switch it lists the view.
void listCommand(SearchContext& c);

// The panel command marked as selected (back colour), the others plain.
void markPanelCommand(SearchContext& c, ctl::Control selected);

}  // namespace titlesearch
