#pragma once

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "support/TestLibraries.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class MainWindow;
class Program;

// A small library for reader tests, with pages whose bytes the tests know:
//  jszx  10121010 heading; 101210100001 page with source paragraphs (companions,
//        keyword, note); 101210100002 page without source; 101210100003 no link;
//        101210100004 page file missing; 1012101011 (10 characters); 10121015 with
//        101210150001 in the folder "cpp101" (6 characters)
//  jmzx  22012111 heading; 220121110001 picture
//  spzx  10121615 heading; 101216150001 program
//  study 20510111 with 205101110001 and 2051011100010001
class ReaderFixture {
public:
    ReaderFixture();
    ~ReaderFixture();

    const QString& root() const { return lib.root(); }
    QString contentPath(const QString& below) const { return lib.root() + "/orlune/" + below; }
    static QByteArray pageWithSource();
    static QByteArray expectedSourcePage();  // what the source page must hold for it

    testlib::MiniRoot lib;
    std::unique_ptr<Program> program;
};

// Records every program start instead of starting it.
class RecordingLauncher : public ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& = {}) override
    {
        started << program;
        return true;
    }
    QStringList started;
};
