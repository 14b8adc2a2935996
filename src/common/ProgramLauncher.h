#pragma once

#include <QString>
#include <QStringList>

// Starts programs: always with an argument list, never through a shell.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the program in its own folder; false (and nothing started) when it is
    // missing, not a file or not executable.
    virtual bool start(const QString& program, const QStringList& arguments = {}) = 0;
};

class SystemProgramLauncher : public ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments = {}) override;
};
