#pragma once

#include "data/Program.h"

#include <QString>
#include <memory>

// Opens what the run needs: the keys of the data root and `mainConnection` on the main
// content database. On failure nothing is opened or written; the result carries the
// program's message and a detail that names the file (never a key).
struct ProgramStart {
    std::unique_ptr<Program> program;
    QString detail;

    bool ok() const { return program != nullptr; }

    static QString failureMessage();  // "数据库连接错误！！！"
    static ProgramStart open(const QString& dataRoot);
};
