#pragma once

#include "shell/WindowState.h"
#include "tree/TreeBuilders.h"

#include <QMainWindow>
#include <memory>

class CompanionBar;
class Dialogs;
class DocumentView;
class KeywordPanel;
class MarkPass;
class NotesPanel;
class Program;
class ProgramLauncher;
class QPlainTextEdit;
class QTimer;
class RecordOpener;
class TreeInteraction;
class TreeView1;
class WindowSurface;

// The main window `frmmain`: it composes the panels of the subsystems and wires
// their events; the work itself is done by the subsystems' classes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Program& program, Dialogs& dialogs, ProgramLauncher& launcher, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString title();

    WindowState& state() { return state_; }
    RecordOpener& opener() { return *opener_; }
    TreeView1* tree() const { return tree_; }
    DocumentView* documentView() const { return web1_; }

    // Opens a record as a click on its node in the tree would (or by code alone when
    // the tree does not hold it).
    void openRecord(const QString& code);

signals:
    // The window is shown and its first view is ready to be looked at.
    void ready();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void fillTechnologyDirectory();
    void layoutPanes();
    void markTick();

    Program& program_;
    Dialogs& dialogs_;
    ProgramLauncher& launcher_;
    WindowState state_;
    treebuilders::SearchRows searchRows_;

    QWidget* usekz_ = nullptr;
    QWidget* picture1_ = nullptr;  // document pane
    QWidget* picture2_ = nullptr;  // left pane
    TreeView1* tree_ = nullptr;
    DocumentView* web1_ = nullptr;
    DocumentView* web2_ = nullptr;
    DocumentView* web3_ = nullptr;
    CompanionBar* companion_ = nullptr;
    QPlainTextEdit* text15_ = nullptr;
    KeywordPanel* keywordPanel_ = nullptr;
    NotesPanel* notesPanel_ = nullptr;
    QTimer* timer2_ = nullptr;
    QTimer* timer3_ = nullptr;

    std::unique_ptr<WindowSurface> surface_;
    std::unique_ptr<RecordOpener> opener_;
    std::unique_ptr<TreeInteraction> treeInteraction_;
    std::unique_ptr<MarkPass> markPass_;
    bool readySent_ = false;
};
