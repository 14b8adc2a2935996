#pragma once

#include "state/Controls.h"
#include "state/TreeNodes.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class Dialogs;
class MainWindow;
class Program;
class ProgramLauncher;
class DirectoryTree;

namespace ctl {
// Test messages name a control by its object name.
inline std::ostream& operator<<(std::ostream& out, Control c)
{
    return out << c.name().toStdString();
}
}  // namespace ctl

// The main window as the window tests start it, and the tree as a reader uses it.
namespace windowdriver {

// The window on the program's library, shown at 1200 x 800 and switched to the
// technology center (group "0").
std::unique_ptr<MainWindow> openOnTechnologyCenter(Program& program, Dialogs& dialogs, ProgramLauncher& launcher);

// Unfolds the way to the node with `key` and clicks it, through the window.
// Returns false when the tree has no such node.
bool clickNode(DirectoryTree* tree, const QString& key);
// The node of a record code, whatever letter its key begins with; 0 when none.
TreeNodes::Node recordNode(const DirectoryTree* tree, const QString& code);
// Clicks that node as clickNode does.
bool clickRecord(DirectoryTree* tree, const QString& code);

// The window's control named by the table, failing the test when the window has
// none at the moment.
template <typename T = QWidget> T* control(const QObject* window, ctl::Control c)
{
    T* w = window->findChild<T*>(c.name());
    EXPECT_NE(w, nullptr) << c.name().toStdString();
    return w;
}

// Lets pending events run a few rounds.
void settle();

}  // namespace windowdriver
