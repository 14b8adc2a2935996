#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command-line options.
struct Options {
    QString dataRoot;    // --data-root DIR
    QString screenshot;  // --screenshot FILE
    QString open;        // --open CODE
    QString controlMap;  // --control-map FILE
};

namespace options {

// Parses the arguments. --help and --version print their text and give an exit
// status; a bad option prints an error and gives status 2.
struct Parsed {
    Options options;
    std::optional<int> exitNow;
};

Parsed parse(const QStringList& arguments, const QString& version);

}  // namespace options
