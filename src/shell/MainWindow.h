#pragma once

#include "state/WindowState.h"
#include "tree/TreeBuilders.h"

#include <QMainWindow>
#include <memory>

class AutoRun;
class AuxiliaryBar;
class BatchRetrieval;
class CompanionBar;
class CompanionItems;
class Dialogs;
class DocumentView;
class FileProblems;
class WriteFailures;
class Favorites;
class FavoritesPanel;
class KeyboardWiring;
class KeywordMaintenance;
class Notes;
class KeywordPanel;
class LayoutBudget;
class NotesPanel;
class Program;
class ProgramLauncher;
class QPlainTextEdit;
class QTimer;
class ReadingToolbar;
class ReadingWiring;
class RelatedReferences;
class ReportWiring;
class ProgressOverlay;
class RecordOpener;
class SearchPanel;
class TabActions;
class Thumbnails;
class TopBand;
class TreeInteraction;
class DirectoryTree;
class WidgetControlBoard;
class WindowSurface;
class SearchController;

// The main window `ctl::mainWindow`: it composes the panels of the subsystems and wires
// their events; the work itself is done by the subsystems' classes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Program& program, Dialogs& dialogs, ProgramLauncher& launcher, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString title();

    WindowState& state() { return state_; }
    RecordOpener& opener() { return *opener_; }
    RelatedReferences& related() { return *related_; }
    KeywordMaintenance& keywords() { return *keywords_; }
    BatchRetrieval& batch() { return *batch_; }
    CompanionItems& companionItems() { return *companionItems_; }
    Thumbnails& thumbnails() { return *thumbnails_; }
    TabActions& tabs() { return *tabs_; }
    AutoRun& autoRun() { return *autoRun_; }
    SearchController& search() { return *search_; }
    ReportWiring& reportWiring() { return *report_; }
    KeyboardWiring& keyboard() { return *keyboard_; }
    WidgetControlBoard& board() { return *board_; }
    DirectoryTree* tree() const { return tree_; }
    DocumentView* documentView() const { return pageView_; }

    // Opens a record as a reader would by hand: the tab of its center, its node in
    // the tree, then the record (by code alone when the tree does not hold it).
    void openRecord(const QString& code);

    // The cursor's x within the work area, in twips (the splitter drag reads it);
    // tests replace it.
    std::function<int()> cursorX;

signals:
    // The window is shown and its first view is ready to be looked at.
    void ready();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The page's visible area ends above the reference strip that lies over its foot.
    void fitPageAboveStrip();
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void buildDocumentPane();
    void wire();
    void create();
    void firstPreparation();
    void load();
    void activate();
    void selectionTimerTick();
    // `ctl::selectionTimer` runs while it has something to look at: a splitter being dragged or a
    // selection in the page.
    void runTimer1WhenNeeded();
    // The ticker (`ctl::tickerTimer`) rests while nobody can see it.
    void runTickerWhenSeen();
    void stepTimerTick();
    void tickerTimerTick();
    void markTick();
    void searchPanelTitleClick();
    void relayout();
    void showTab(int group, int tab);
    // The auxiliary bar at the left edge, and the work area's room for it.
    void toggleAuxiliaryBar();
    // A view switch: what belonged to the page that is gone goes with it.
    void leavePage();
    // Data files an earlier release wrote that could not be upgraded: told once.
    void tellNotUpgraded();
    bool overHoverButton(QObject* watched, const QPoint& at) const;

    Program& program_;
    Dialogs& dialogs_;
    ProgramLauncher& launcher_;
    WindowState state_;
    treebuilders::SearchRows searchRows_;
    bool prepared_ = false;
    bool activated_ = false;
    bool tickerStarted_ = false;  // `ctl::tickerTimer` has been started (by the first page)
    bool layingOut_ = false;

    QWidget* form_ = nullptr;
    QWidget* usekz_ = nullptr;
    QWidget* documentPane_ = nullptr;  // document pane
    QWidget* leftPane_ = nullptr;      // left pane
    QWidget* splitter_ = nullptr;
    TopBand* topBand_ = nullptr;
    SearchPanel* searchPanel_ = nullptr;
    ReadingToolbar* toolbar_ = nullptr;
    DirectoryTree* tree_ = nullptr;
    DocumentView* pageView_ = nullptr;
    DocumentView* auxiliaryView_ = nullptr;
    DocumentView* sourceView_ = nullptr;
    CompanionBar* companion_ = nullptr;
    QPlainTextEdit* sourceText_ = nullptr;
    ProgressOverlay* overlay_ = nullptr;
    KeywordPanel* keywordPanel_ = nullptr;
    NotesPanel* notesPanel_ = nullptr;
    FavoritesPanel* favoritesPanel_ = nullptr;
    AuxiliaryBar* auxiliaryBar_ = nullptr;
    QTimer* selectionTimer_ = nullptr;
    QTimer* stepTimer_ = nullptr;
    QTimer* markTimer_ = nullptr;
    QTimer* tickerTimer_ = nullptr;
    QTimer* reportTimer_ = nullptr;
    QTimer* referenceTimer_ = nullptr;
    // Once a tab's directory has been read, the pages it read leave memory when the
    // window has been quiet a while (a directory of 100 000 rows fills 10 MB of cache).
    QTimer* readPagesRelease_ = nullptr;

    std::unique_ptr<LayoutBudget> layoutBudget_;
    std::unique_ptr<FileProblems> fileProblems_;
    std::unique_ptr<WriteFailures> writeFailures_;
    std::unique_ptr<WidgetControlBoard> board_;
    std::unique_ptr<SearchController> search_;
    std::unique_ptr<RelatedReferences> related_;
    std::unique_ptr<KeywordMaintenance> keywords_;
    std::unique_ptr<Favorites> favorites_;
    std::unique_ptr<Notes> notes_;
    std::unique_ptr<CompanionItems> companionItems_;
    std::unique_ptr<Thumbnails> thumbnails_;
    std::unique_ptr<BatchRetrieval> batch_;
    std::unique_ptr<WindowSurface> surface_;
    std::unique_ptr<RecordOpener> opener_;
    std::unique_ptr<TreeInteraction> treeInteraction_;
    std::unique_ptr<ReadingWiring> reading_;
    std::unique_ptr<ReportWiring> report_;
    std::unique_ptr<KeyboardWiring> keyboard_;
    std::unique_ptr<TabActions> tabs_;
    std::unique_ptr<AutoRun> autoRun_;
    bool readySent_ = false;
};
