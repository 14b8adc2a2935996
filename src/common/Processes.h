#pragma once

#include <QString>
#include <QtGlobal>

// Running programs by the name of their executable file, for ending a program this
// program started (a study video, a companion tool).
namespace processes {

// The number of the first running process, lowest number first, whose executable
// file name contains `text` (exact case); 0 when none does.
qint64 find(const QString& text);

// Ends a process that this program started; false for any other process, or when it
// cannot be ended.
bool kill(qint64 pid);

// Ends the first running program started by this program whose executable file name
// contains `text`; says nothing either way.
void endProgram(const QString& text);

// Told of every program the launcher starts.
void started(qint64 pid);

}  // namespace processes
