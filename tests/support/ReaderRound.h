#pragma once

#include <QString>
#include <functional>

class Dialogs;
class ProgramLauncher;

// A reader's round through the whole window on a library, as the program starts on it:
// every center's directory and listings, nodes and a record, title searches with the
// type-ahead, suggestions and history, the search view and its narrowing, thumbnails,
// companion items, the report, several keywords, the batch, favorites and notes, the
// keyword panel. It reads every data file of the library.
namespace readerround {

// Runs one part of the round as the event loop runs a handler: `where` names it. The
// caller decides what an exception that leaves it means (no handler above the window's
// catches one: the program would end).
using Step = std::function<void(const char* where, const std::function<void()>& run)>;

// False when the program refused to start on the library (it told the reader).
bool read(const QString& root, Dialogs& dialogs, ProgramLauncher& launcher, const Step& step);

}  // namespace readerround
