#pragma once

#include "viewer/NavigationHistory.h"

#include <QString>

class ProgramLauncher;
class ReaderSurface;
class SharedConnection;
struct WindowState;

// Opens records by code (`openRecord`): looks the record up in its center's table,
// shows its document (page, picture or started program), fills the companion
// buttons and the open panels, prepares the source page, arms the page timers, and
// keeps the back/forward history.
class RecordOpener {
public:
    RecordOpener(WindowState& state, SharedConnection& mainConnection, ReaderSurface& surface,
                 ProgramLauncher& launcher, QString dataRoot);

    // Who the record is opened for: the reader sees it with its program started and
    // its related references; the report's walk opens records only to collect their
    // pages, and must not start a player or rebuild the panels per record.
    enum class Opening { ForReader, ToCollect };

    // Throws DatabaseError when the main content database cannot be read (the caller
    // decides what follows); everything after the lookup ignores failures.
    void openRecord(const QString& code, Opening opening = Opening::ForReader);
    // The same for a click in a list or panel: a content file that cannot be read is
    // written to the log, and the page shown stays.
    void openForReader(const QString& code);
    void back();
    void forward();

    const NavigationHistory& history() const { return history_; }

private:
    WindowState& state_;
    SharedConnection& mainConnection_;
    ReaderSurface& surface_;
    ProgramLauncher& launcher_;
    QString dataRoot_;
    NavigationHistory history_;
};
