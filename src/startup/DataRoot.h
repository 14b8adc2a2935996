#pragma once

#include <QString>

// Where the library lies. Every data path is the data root + a path beginning with
// "/", so the data root itself never ends with a separator.
namespace dataroot {

// The data root of a program whose folder holds `orlune/`: the folder itself, without
// a trailing separator; a drive root ("D:\") gives the drive ("D:"), the file-system
// root ("/") the empty text.
QString fromProgramFolder(const QString& programFolder);

struct Inputs {
    QString option;                        // --data-root
    QString environment;                   // ORLUNE_DATA_ROOT
    QString programFolder;                 // folder of the program file
    bool programFolderHasLibrary = false;  // it holds orlune/
    QString xdgDataHome;                   // $XDG_DATA_HOME, may be empty
    QString home;                          // $HOME
};

// The option, else the environment, else the program folder when it holds a library,
// else $XDG_DATA_HOME/orlune-library (~/.local/share/orlune-library).
QString resolve(const Inputs& in);

// The inputs as this process sees them.
Inputs currentInputs(const QString& option);

}  // namespace dataroot
