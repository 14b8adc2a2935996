#pragma once

#include <QString>
#include <memory>

class Dialogs;
class MainWindow;
class Program;
class ProgramLauncher;
class TreeView1;

// The main window as the window tests start it, and the tree as a reader uses it.
namespace windowdriver {

// The window on the program's library, shown at 1200 x 800 and switched to the
// technology center (group "0").
std::unique_ptr<MainWindow> openOnTechnologyCenter(Program& program, Dialogs& dialogs, ProgramLauncher& launcher);

// Unfolds the way to the node with `key` and clicks it, through the window.
// Returns false when the tree has no such node.
bool clickNode(TreeView1* tree, const QString& key);
// The same for the node of a record code, whatever letter its key begins with.
bool clickRecord(TreeView1* tree, const QString& code);

// Lets pending events run a few rounds.
void settle();

}  // namespace windowdriver
