#pragma once

#include "data/Keys.h"
#include "data/SharedConnection.h"

#include <QString>
#include <memory>

// What lives for the whole run: the data root, the keys and the shared connection
// `mainConnection`. Everything else belongs to the main window.
class Program {
public:
    Program(QString dataRoot, Keys keys);

    const QString& dataRoot() const { return dataRoot_; }
    const Keys& keys() const { return keys_; }
    SharedConnection& mainConnection() { return mainConnection_; }
    // The keyword-link connection `linkConnection`: its own handles, so that the keyword
    // operations leave `mainConnection` where it is.
    SharedConnection& linkConnection() { return linkConnection_; }

    // data root + a path beginning with "/".
    QString path(const QString& below) const { return dataRoot_ + below; }
    // The folder of record documents: data root + "/orlune".
    QString contentDir() const { return dataRoot_ + QStringLiteral("/orlune"); }

private:
    QString dataRoot_;
    Keys keys_;
    SharedConnection mainConnection_;
    SharedConnection linkConnection_;
};
