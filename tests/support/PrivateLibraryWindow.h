#pragma once

#include "data/Program.h"
#include "shell/MainWindow.h"
#include "support/ReaderFixture.h"
#include "support/TestLibraries.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The main window on a private copy of the sample library, for tests that change its
// data files and read them back; opened on the technology center.
class PrivateLibraryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() + "/lib";
        testlib::copySampleLibrary(root);
        program = std::make_unique<Program>(root, keys::load(root));
        window = windowdriver::openOnTechnologyCenter(*program, dialogs, launcher);
    }

    template <typename T = QWidget> T* child(ctl::Control c) const { return windowdriver::control<T>(window.get(), c); }
    // A click on the record's node in the directory tree.
    void open(const QString& code)
    {
        ASSERT_TRUE(windowdriver::clickRecord(window->tree(), code)) << code.toStdString();
    }
    void click(ctl::Control name)
    {
        userinput::click(child(name));
        windowdriver::settle();
    }

    QTemporaryDir dir;
    QString root;
    std::unique_ptr<Program> program;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};
