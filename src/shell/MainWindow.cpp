/*
 * Builds the main window's widgets, then the helper objects that run the program's features, and
 * ties them together through the shared view state `state_`, the control board `board_`, the two
 * database connections and callbacks into this window. The constructor's order matters: widgets
 * exist before any helper that is handed a widget pointer, and a helper taken by reference is
 * built before the helpers that take it. The constructor ends by running `wire`, `create` and
 * `load` in that order. After that, the window's event filter and timers do the work: the event
 * filter handles pane resizes, splitter drags, hover feedback and keeping the page above the
 * reference strip. The timers drive the splitter and selection guard, the tree walk or
 * auto-scroll, the mark pass and the ticker.
 */
#include "shell/MainWindow.h"

#include "collections/Favorites.h"
#include "collections/FavoritesPanel.h"
#include "collections/Notes.h"
#include "collections/NotesPanel.h"
#include "common/Controls.h"
#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/Fonts.h"
#include "common/FreedMemory.h"
#include "common/PictureButton.h"
#include "common/ResourcePictures.h"
#include "common/RowList.h"
#include "common/Twips.h"
#include "common/WriteProblem.h"
#include "companion/AuxiliaryBar.h"
#include "companion/CompanionBar.h"
#include "companion/CompanionItems.h"
#include "companion/Thumbnails.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/FileProblems.h"
#include "data/LibraryFormat.h"
#include "data/Program.h"
#include "links/KeywordMaintenance.h"
#include "links/KeywordPanel.h"
#include "links/RelatedReferences.h"
#include "search/BatchRetrieval.h"
#include "search/ProgressOverlay.h"
#include "search/QueryCenterPanels.h"
#include "search/ResultList.h"
#include "search/SearchController.h"
#include "search/SearchPanel.h"
#include "shell/KeyboardWiring.h"
#include "shell/ReadingWiring.h"
#include "shell/ReportWiring.h"
#include "shell/Settings.h"
#include "shell/TabActions.h"
#include "shell/TabGroups.h"
#include "shell/Ticker.h"
#include "shell/TickerLine.h"
#include "shell/TopBand.h"
#include "shell/WidgetControlBoard.h"
#include "shell/WindowLayout.h"
#include "shell/WindowSurface.h"
#include "tree/AutoRun.h"
#include "tree/DirectoryTree.h"
#include "tree/TitleLabelSearch.h"
#include "tree/TreeInteraction.h"
#include "viewer/DocumentView.h"
#include "viewer/LayoutBudget.h"
#include "viewer/ReadingToolbar.h"
#include "viewer/RecordOpener.h"
#include "viewer/TextSize.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QDesktopServices>
#include <QTextCursor>
#include <QTimer>

namespace {

// Creates a child widget named after `control` so that the board and `findChild` can find it by
// name. It paints itself in `colour`; without auto-fill the palette's Window colour would not be
// drawn.
QWidget* pane(QWidget* parent, ctl::Control control, QColor colour)
{
    auto* w = new QWidget(parent);
    w->setObjectName(control.name());
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    return w;
}

// Creates a named timer that is not started; callers start and stop it. Its interval is in
// milliseconds.
QTimer* timer(QObject* parent, ctl::Control control, int interval)
{
    auto* t = new QTimer(parent);
    t->setObjectName(control.name());
    t->setInterval(interval);
    return t;
}

}  // namespace

// Helpers are built after `buildControls` and `board_` because they take widget pointers and the
// board at construction. Lambdas that capture `this` (such as those calling `opener_` or
// `thumbnails_`) read the member when they run, so those members need only exist before the first
// call.
MainWindow::MainWindow(Program& program, Dialogs& dialogs, ProgramLauncher& launcher, QWidget* parent)
    : QMainWindow(parent), program_(program), dialogs_(dialogs), launcher_(launcher)
{
    setObjectName(ctl::mainWindow.name());
    setWindowTitle(title());
    // Every widget pointer used below, including the views the budget is set on, comes from here.
    buildControls();
    // Pages are laid out within a budget of time and memory, measured by a helper
    // process that starts with the first page the reader opens.
    layoutBudget_ =
        std::make_unique<LayoutBudget>(LayoutBudget::helperBesideProgram(), LayoutBudget::defaultVerdictsFile());
    // All three views share the one budget and serve files from the program's data root; the
    // destructor detaches the budget from them again.
    for (DocumentView* view : {pageView_, auxiliaryView_, sourceView_}) {
        view->setServedRoot(program_.dataRoot());
        view->setLayoutBudget(layoutBudget_.get());
    }
    board_ = std::make_unique<WidgetControlBoard>(this);
    board_->setWidth(ctl::mainWindow, 15240);
    board_->setHeight(ctl::mainWindow, 11010);
    // The least the window's layout rules allow, kept by the window manager too.
    setMinimumSize(twips::toPx(5200 - WidgetControlBoard::frameWidth),
                   twips::toPx(3200 - WidgetControlBoard::frameHeight));
    // Gives the pointer's x position relative to `usekz_`, converted to twips. The splitter's
    // press and the selection timer's steps read it.
    cursorX = [this] { return twips::fromPx(usekz_->mapFromGlobal(QCursor::pos()).x()); };
    fileProblems_ = std::make_unique<FileProblems>(dialogs_);
    writeFailures_ = std::make_unique<WriteFailures>(dialogs_);
    // Both connections report open failures through one `FileProblems`. The destructor removes
    // these handlers, since they capture `this`.
    const auto tellFileProblem = [this](const DataFile& file, const DatabaseError& e) {
        fileProblems_->report(file, e);
    };
    program_.mainConnection().setOpenFailureHandler(tellFileProblem);
    program_.linkConnection().setOpenFailureHandler(tellFileProblem);

    // `RelatedReferences` looks up the strip, the examples panel and its list by name, so
    // `buildDocumentPane` must already have made them.
    related_ = std::make_unique<RelatedReferences>(
        RelatedReferences::Controls{state_, *board_, program_.linkConnection(), board_->widget(ctl::referenceStrip),
                                    board_->widget(ctl::examplesPanel), findChild<RowList*>(ctl::examplesList.name()),
                                    referenceTimer_, [this](const QString& code) { opener_->openForReader(code); }});
    favorites_ = std::make_unique<Favorites>(Favorites::Controls{
        state_, *board_, dialogs_, *writeFailures_, program_.mainConnection(), favoritesPanel_,
        [this] { return pageView_->bodyText(); }, [this](const QString& code) { opener_->openForReader(code); }});
    // The navigate callback calls `thumbnails_`, which is only built a few lines below. That works
    // because the lambda reads the member when it is called, not when it is made.
    companionItems_ = std::make_unique<CompanionItems>(CompanionItems::Controls{
        state_, dialogs_, program_.mainConnection(), launcher_, program_.dataRoot(),
        [this](const QString& path) {
            pageView_->navigate(path);
            thumbnails_->showPageOverThumbnails();  // the page view may lie under the thumbnails
        },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); }});
    // A plain pointer with `form_` as its Qt parent, which deletes it.
    auxiliaryBar_ = new AuxiliaryBar(form_, *board_, *companionItems_);
    thumbnails_ = std::make_unique<Thumbnails>(
        Thumbnails::Controls{state_, *board_, program_.mainConnection(), *tree_, documentPane_, program_.dataRoot(),
                             [this](const QString& code) { opener_->openForReader(code); }});
    // The second callback clears the page's selection. It copies the cursor, clears the copy and
    // sets it back, because a `QTextCursor` is a value and changing the copy alone leaves the view
    // unchanged.
    notes_ =
        std::make_unique<Notes>(Notes::Controls{state_, *board_, dialogs_, *writeFailures_, program_.mainConnection(),
                                                *tree_, notesPanel_, [this] { return pageView_->bodyText(); },
                                                [this] {
                                                    QTextCursor cursor = pageView_->textCursor();
                                                    cursor.clearSelection();
                                                    pageView_->setTextCursor(cursor);
                                                },
                                                [this](const QString& code) { opener_->openForReader(code); },
                                                program_.path(QStringLiteral("/orlune/1997258251/779809876576.htm"))});
    keywords_ = std::make_unique<KeywordMaintenance>(
        KeywordMaintenance::Controls{state_, *board_, dialogs_, *writeFailures_, program_.linkConnection(),
                                     program_.mainConnection(), keywordPanel_});
    // Gathers the views, panels and timers that opening a record switches between, so that
    // `RecordOpener` can reach them without holding the window.
    surface_ = std::make_unique<WindowSurface>(WindowSurface::Controls{pageView_, sourceView_, companion_, sourceText_,
                                                                       keywordPanel_, notesPanel_, stepTimer_,
                                                                       markTimer_, related_.get()});
    // It comes after `surface_`, because it takes `*surface_` by reference.
    opener_ =
        std::make_unique<RecordOpener>(state_, program_.mainConnection(), *surface_, launcher_, program_.dataRoot());

    // Tree clicks reach the step timer, the quick-mark option, the hover state and the related
    // links only through these callbacks.
    TreeInteraction::Effects effects;
    effects.stopStepTimer = [this] { stepTimer_->stop(); };
    effects.startStepTimer = [this] { stepTimer_->start(); };
    effects.quickMarking = [this] { return board_->isChecked(ctl::markOptions[0]); };
    effects.resetHover = [this] { tabgroups::restoreTabButtons(*board_, state_); };
    effects.removeRelatedLinks = [this] { related_->removeLinks(); };
    treeInteraction_ = std::make_unique<TreeInteraction>(state_, *tree_, *opener_, *board_, effects);

    // After a tab action, the last callback restarts the single-shot release timer. Caches are
    // freed two seconds after the latest action, not after each one.
    tabs_ = std::make_unique<TabActions>(TabActions::Context{
        state_, *board_, program_.mainConnection(), *tree_, searchPanel_->resultRows(), program_.dataRoot(),
        [this](const QString& path) { pageView_->navigate(path); }, [this] { stepTimer_->stop(); },
        [] { QCoreApplication::processEvents(); }, [this] { leavePage(); }, [this] { readPagesRelease_->start(); }});
    // The empty braces and the `nullptr` leave those slots of `SearchContext` default-constructed.
    search_ = std::make_unique<SearchController>(
        searchPanel_, leftPane_,
        SearchContext{state_,
                      *board_,
                      program_.mainConnection(),
                      dialogs_,
                      *writeFailures_,
                      searchPanel_->resultRows(),
                      searchPanel_->suggestionRows(),
                      searchPanel_->historyRows(),
                      program_.dataRoot(),
                      // A search puts the start picture up: the page it replaces takes its panels along.
                      [this](const QString& path) {
                          // The old page's panels and any running report go first, so nothing
                          // still points at the page being replaced when the new one loads.
                          leavePage();
                          pageView_->navigate(path);
                      },
                      [this](int dx, int dy) { pageView_->scrollBy(dx, dy); },
                      [this] { stepTimer_->stop(); },
                      [this](const QString& code) { opener_->openForReader(code); },
                      {},
                      {},
                      tree_,
                      &searchRows_,
                      nullptr,
                      {},
                      [this](const QString& place) { pageView_->showPlace(place); },
                      [this](const QStringList& words, int occurrence) { pageView_->showWords(words, occurrence); }},
        ListSettings::defaultPath());
    // Passes the search the content file's path and the main key, so it can open a handle of its
    // own for reading aside.
    search_->readTypeAheadAside(program_.mainConnection().pathOf(datafiles::content()), program_.keys().main);
    search_->readPagesAside(program_.dataRoot(), program_.keys());
    // `reading_` is built before `report_` and `keyboard_`: the report's callback reaches its mark
    // pass, and the keyboard takes its tools at once.
    reading_ = std::make_unique<ReadingWiring>(ReadingWiring::Controls{
        state_, *board_, dialogs_, *writeFailures_, *opener_, *tree_, toolbar_, companion_, pageView_, sourceView_,
        sourceText_, stepTimer_, markTimer_, tickerTimer_, program_.dataRoot(),
        [this](int group, int tab) { showTab(group, tab); }, [this] { favorites_->fill(); },
        [this] { notes_->fillIfEmpty(); }, companionItems_.get()});
    report_ = std::make_unique<ReportWiring>(
        ReportWiring::Controls{state_, *board_, dialogs_, program_.mainConnection(), *opener_, *tree_, leftPane_,
                               pageView_, sourceView_, overlay_, reportTimer_, program_.dataRoot(),
                               [this](QTextDocument* doc) { reading_->markPass().setCurrentDocument(doc); }});
    // `reading_->tools()` is evaluated here and held by reference, so `reading_` must already
    // exist at this point.
    keyboard_ = std::make_unique<KeyboardWiring>(KeyboardWiring::Controls{
        this, *board_, dialogs_, *writeFailures_, reading_->tools(), overlay_, pageView_, sourceText_, leftPane_,
        documentPane_,
        [this] {
            favorites_->fill();  // the names and codes kept so far, as the panel would show them
            favorites_->add();
        },
        [this] {
            // Switches to the tab of the center for that table. The keyboard calls this when the
            // view on screen has no search box.
            const Center* technology = catalogue::centerOfTable(QStringLiteral("jszx"));
            showTab(technology->group, technology->tab);
        },
        textsize::defaultPath()});
    batch_ = std::make_unique<BatchRetrieval>(BatchRetrieval::Controls{state_, *board_, program_.mainConnection(),
                                                                       dialogs_, searchPanel_->resultRows(), *tree_,
                                                                       board_->widget(ctl::batchPanel)});
    autoRun_ = std::make_unique<AutoRun>(state_, *tree_, *opener_, *board_,
                                         AutoRun::Timer{[this] { stepTimer_->start(); }, [this] { stepTimer_->stop(); },
                                                        [this] { return stepTimer_->isActive(); }});
    // `wire` connects the signals before `create` clicks the first tab and runs the first
    // preparation. `load` then puts up the start page and the saved search settings.
    wire();
    create();
    load();
}

// The connections belong to `Program`, which outlives the window. Their handlers capture `this`,
// so they are cleared before the window's members go.
MainWindow::~MainWindow()
{
    program_.mainConnection().setOpenFailureHandler({});
    program_.linkConnection().setOpenFailureHandler({});
    // The budget goes before the views (they are children, deleted after the members).
    for (DocumentView* view : {pageView_, auxiliaryView_, sourceView_})
        view->setLayoutBudget(nullptr);
}

// The window's caption, also usable without a window.
QString MainWindow::title()
{
    return QStringLiteral("Orlune C++ 编程学习参考系统");
}

// Builds the whole widget tree with design geometry given in twips. Most controls start hidden,
// and the board and the layout rules show them later.
void MainWindow::buildControls()
{
    form_ = new QWidget(this);
    form_->setObjectName(ctl::clientArea.name());
    form_->setAutoFillBackground(true);
    QPalette white = form_->palette();
    white.setColor(QPalette::Window, Qt::white);
    form_->setPalette(white);
    setCentralWidget(form_);

    topBand_ = new TopBand(form_);

    // The work area stays hidden until `firstPreparation` has laid it out and shown it.
    usekz_ = pane(form_, ctl::workArea, Qt::white);
    usekz_->setGeometry(twips::rect(165, 1425, 15090, 9510));
    // Keeps the design rectangle in twips beside the pixel geometry.
    usekz_->setProperty("twipsGeometry", QRect(165, 1425, 15090, 9510));
    usekz_->hide();

    leftPane_ = pane(usekz_, ctl::leftPane, QColor(0xC0, 0xC0, 0xC0));
    leftPane_->setGeometry(twips::rect(45, 15, 3465, 8325));
    searchPanel_ = new SearchPanel(leftPane_);
    searchPanel_->setGeometry(twips::rect(10, 50, 3465, 8625));
    querycenter::buildIntoSearchPanel(searchPanel_);
    // The tree lies in the left pane beside the search panel, not in it: the report
    // shows it under its own panel while the search panel is hidden. It covers what
    // shares its place in the search panel; the advanced menu drops down over it.
    tree_ = new DirectoryTree(leftPane_);
    tree_->setGeometry(twips::rect(10, 570, 3460, 6300));
    tree_->setProperty("twipsGeometry", QRect(10, 570, 3460, 6300));
    // The advanced menu moves from the search panel into the left pane and is raised, so it drops
    // down over the tree, which is a sibling there. If no such child exists, nothing moves.
    if (QWidget* menu = searchPanel_->findChild<QWidget*>(ctl::advancedMenuFrames[0].name())) {
        menu->setParent(leftPane_);
        menu->raise();
    }
    querycenter::buildIntoLeftPane(leftPane_);
    auto* thumbnails = controls::button(searchPanel_, ctl::thumbnailsCommand.name(), QStringLiteral("缩略图显示"),
                                        {2280, 200, 1050, 360});
    thumbnails->hide();

    // A flat button used as the splitter. It takes no focus, so Tab skips it; its presses and
    // releases reach `eventFilter`, installed in `wire`.
    auto* split = new QPushButton(usekz_);
    split->setObjectName(ctl::splitter.name());
    split->setAccessibleName(QStringLiteral("分隔条"));
    split->setFlat(true);
    split->setCursor(Qt::SizeHorCursor);
    split->setFocusPolicy(Qt::NoFocus);
    split->setStyleSheet(QStringLiteral("QPushButton { background: #b9c2cf; border: none; }"));
    split->setGeometry(twips::rect(3525, 0, 90, 6765));
    split->hide();
    splitter_ = split;

    // `buildDocumentPane` sizes the toolbar from this pane's width, so the geometry is set first.
    documentPane_ = pane(usekz_, ctl::documentPane, Qt::white);
    documentPane_->setGeometry(twips::rect(3585, -30, 8460, 6780));
    buildDocumentPane();

    keywordPanel_ = new KeywordPanel(usekz_);
    // The notes panel opens under its toolbar button, over the window.
    notesPanel_ = new NotesPanel(form_);
    favoritesPanel_ = new FavoritesPanel(form_);

    // The ticker starts with its first text and stays hidden until shown.
    auto* ticker = new TickerLine(form_);
    ticker->setObjectName(ctl::ticker.name());
    ticker->setGeometry(twips::rect(195, 9525, 15030, 420));
    ticker->setText(Ticker::firstText());
    ticker->hide();

    // The keyword panel's opening commands lie on the window's top edge, hidden.
    auto* folder = new PictureButton(QStringLiteral("修改文件夹"), 102, form_);
    folder->setObjectName(ctl::keywordFolderOpen.name());
    // Side by side (the design lays them over each other: they were never shown together).
    folder->setGeometry(twips::rect(7380, 0, 1200, 285));
    folder->hide();
    controls::button(form_, ctl::technologyKeywordsOpen.name(), QStringLiteral("导航技术关键字"), {8640, 0, 1500, 285})
        ->hide();
    controls::button(form_, ctl::exampleKeywordsOpen.name(), QStringLiteral("导航实例关键字"), {10200, 0, 1500, 285})
        ->hide();
    // Shows and hides the auxiliary dictionaries bar.
    controls::button(form_, ctl::auxiliaryBarToggle.name(), QStringLiteral("辅助词典"), {13800, 0, 1200, 285});

    overlay_ = new ProgressOverlay(form_);

    // The auxiliary view lies outside the visible area.
    auxiliaryView_ = new DocumentView(ctl::auxiliaryView.name(), form_);
    auxiliaryView_->setLoadWhenShown(true);
    auxiliaryView_->setGeometry(-2000, -2000, 400, 300);
    auxiliaryView_->hide();

    // None of these timers runs yet; each is started where its work begins.
    selectionTimer_ = timer(this, ctl::selectionTimer, 300);
    stepTimer_ = timer(this, ctl::stepTimer, 1500);
    markTimer_ = timer(this, ctl::markTimer, 300);
    tickerTimer_ = timer(this, ctl::tickerTimer, 300);
    reportTimer_ = timer(this, ctl::reportTimer, 2000);
    referenceTimer_ = timer(this, ctl::referenceTimer, 50);
    // Single-shot: each `start` restarts the two-second wait, so caches are released only once tab
    // actions have stopped for that long.
    readPagesRelease_ = new QTimer(this);
    readPagesRelease_->setSingleShot(true);
    readPagesRelease_->setInterval(2000);
    connect(readPagesRelease_, &QTimer::timeout, this, [this] {
        program_.mainConnection().releaseCaches();
        giveBackFreedMemory();
    });
}

// Builds the document pane's toolbar, the page, source and companion views, and the hidden
// examples panel, reference strip and thumbnail controls.
void MainWindow::buildDocumentPane()
{
    toolbar_ = new ReadingToolbar(documentPane_);
    // The toolbar spans the pane's full width, so the pane must be sized before this call.
    toolbar_->setGeometry(0, 0, documentPane_->width(), twips::toPx(570));

    pageView_ = new DocumentView(ctl::pageView.name(), documentPane_);
    sourceView_ = new DocumentView(ctl::sourceView.name(), documentPane_);
    // The source view loads its page only when shown, as the auxiliary view does.
    sourceView_->setLoadWhenShown(true);
    sourceView_->hide();
    sourceText_ = new QPlainTextEdit(documentPane_);
    sourceText_->setObjectName(ctl::sourceText.name());
    sourceText_->setReadOnly(true);
    sourceText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    sourceText_->setFont(fonts::fixedSong(10));  // source code, in columns
    sourceText_->hide();
    companion_ = new CompanionBar(documentPane_);

    auto* examples = controls::frame(documentPane_, ctl::examplesPanel.name(), {0, 500, 2565, 2565});
    examples->setAutoFillBackground(true);
    examples->hide();
    // The panel's heading picture: its title on a band.
    auto* heading =
        controls::label(examples, ctl::examplesHeading.name(), QStringLiteral(" 相关实例"), {0, 0, 2565, 345});
    heading->setStyleSheet(QStringLiteral("background: #34569a; color: white; font-weight: bold;"));
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click on it folds the panel
    auto* examplesList = controls::listBox(examples, ctl::examplesList.name(), {-15, 345, 2565, 2200});
    examplesList->elideToWidth();  // the panel is sized to its rows: a scroll bar would cover the last
    examplesList->setStyleSheet(QStringLiteral("QListView { background: %1; color: %2; }")
                                    .arg(controls::cssColour(0xF5F5F5), controls::cssColour(0x347896)));
    auto* references = controls::frame(documentPane_, ctl::referenceStrip.name(), {0, 0, 8000, 435});
    references->hide();
    // The strip's tag starts as "0", and `create` sets it to "0" again.
    references->setProperty("tag", QStringLiteral("0"));
    auto* referenceCaption =
        controls::label(references, ctl::referenceCaption.name(), QStringLiteral("参考导航："), {120, 70, 1200, 255});
    referenceCaption->setStyleSheet(QStringLiteral("color: red;"));
    referenceCaption->hide();
    controls::label(references, ctl::referenceLinks[0].name(), QString(), {150, 100, 1000, 255})->hide();
    auto* fold = controls::label(references, ctl::referenceFold.name(), QString(), {7700, 40, 285, 285});
    fold->setPixmap(ResourcePictures::picture(1011));
    fold->hide();
    // The three thumbnail page commands share one size and style and differ only in caption.
    for (const ctl::Control command : {ctl::thumbnailsPrevious, ctl::thumbnailsNext, ctl::thumbnailsRestore}) {
        const QString caption = command == ctl::thumbnailsPrevious ? QStringLiteral("上一页")
            : command == ctl::thumbnailsNext                       ? QStringLiteral("下一页")
                                                                   : QStringLiteral("恢复缩略图");
        auto* b = controls::button(documentPane_, command.name(), caption, {0, 0, 1170, 390});
        // A page button that leads nowhere looks so.
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }"
                                        " QPushButton:disabled { background: #a9c6e8; color: #e9eff7; }")
                             .arg(controls::cssColour(0x0080FF)));
        b->hide();
    }
    controls::label(documentPane_, ctl::thumbnailPictures[0].name(), QString(), {100, 700, 1000, 1000})->hide();
}

// Connects the top band, the buttons, the tree, the search panel and the timers, and installs this
// window's event filter on the widgets whose moves, presses or sizes it follows.
void MainWindow::wire()
{
    connect(topBand_, &TopBand::tabClicked, this, [this](int i) { tabs_->clickTab(i); });
    // Each control named here must exist as a button by now; `findChild` looks it up by name.
    const auto onClick = [this](ctl::Control control, auto handler) {
        connect(findChild<QAbstractButton*>(control.name()), &QAbstractButton::clicked, this, handler);
    };
    onClick(ctl::batchCommand, [this] { batch_->open(); });
    onClick(ctl::thumbnailsCommand, [this] { thumbnails_->start(); });
    onClick(ctl::thumbnailsPrevious, [this] { thumbnails_->previousPage(); });
    onClick(ctl::thumbnailsNext, [this] { thumbnails_->nextPage(); });
    onClick(ctl::thumbnailsRestore, [this] { thumbnails_->restore(); });
    onClick(ctl::auxiliaryBarToggle, [this] { toggleAuxiliaryBar(); });
    onClick(ctl::keywordFolderOpen, [this] { keywords_->openTitleRename(); });
    onClick(ctl::technologyKeywordsOpen, [this] { keywords_->openFamily(LinkFamily::Technology); });
    onClick(ctl::exampleKeywordsOpen, [this] { keywords_->openFamily(LinkFamily::Example); });
    for (const ctl::Control entry : {ctl::keywordFolderOpen, ctl::technologyKeywordsOpen, ctl::exampleKeywordsOpen})
        findChild<QWidget*>(entry.name())->raise();  // over the top band
    connect(topBand_, &TopBand::tabHovered, this, [this](int i) { tabgroups::tabHover(state_, *board_, i); });
    connect(topBand_, &TopBand::groupAreaHovered, this,
            [this](int x, int y, int h) { tabgroups::groupHover(state_, *board_, tabgroups::areaAt(x, y, h)); });
    // `areaAt` gives 0 where no group area lies, and a press there changes nothing.
    connect(topBand_, &TopBand::groupAreaPressed, this, [this](int x, int y, int h) {
        const int area = tabgroups::areaAt(x, y, h);
        if (area)
            tabs_->selectGroup(tabgroups::groupOfArea(area));
    });
    connect(topBand_, &TopBand::logoUpperHovered, this, [this] { tabgroups::resetHover(state_, *board_); });

    connect(tree_, &DirectoryTree::treeMouseDown, this, [this] { treeInteraction_->mouseDown(); });
    // A database error while opening a node is logged and goes no further, so a failed open does
    // not end the slot.
    connect(tree_, &DirectoryTree::nodeClick, this, [this](TreeNodes::Node n) {
        try {
            treeInteraction_->nodeClick(n);
        } catch (const DatabaseError& e) {
            // The open failed before it reached the document: the view stays as it was.
            errorlog::report(QStringLiteral("打开记录 %1").arg(tree_->key(n)), e.message());
        }
    });
    connect(tree_, &DirectoryTree::treeClick, this, [this] { treeInteraction_->click(); });
    connect(searchPanel_, &SearchPanel::autoRunCommandClicked, this, [this] { autoRun_->autoRunCommandClick(); });
    connect(searchPanel_, &SearchPanel::searchPanelTitleClicked, this, &MainWindow::searchPanelTitleClick);
    connect(searchPanel_->resultScroller(), &QScrollBar::valueChanged, this,
            [this](int v) { windowlayout::scrollerMoved(*board_, v); });
    connect(selectionTimer_, &QTimer::timeout, this, &MainWindow::selectionTimerTick);
    // A selection appearing on the page starts the selection timer; `runTimer1WhenNeeded` stops it
    // again once nothing needs it.
    connect(pageView_, &QTextEdit::selectionChanged, this, &MainWindow::runTimer1WhenNeeded);
    connect(stepTimer_, &QTimer::timeout, this, &MainWindow::stepTimerTick);
    connect(markTimer_, &QTimer::timeout, this, &MainWindow::markTick);
    connect(tickerTimer_, &QTimer::timeout, this, &MainWindow::tickerTimerTick);

    // The pointer over the panes, the lists, the tree and the document puts the hover
    // feedback back; views take their own moves, so the filter sits on them too.
    for (QWidget* w : {static_cast<QWidget*>(documentPane_), leftPane_, splitter_, usekz_, tree_->viewport(),
                       pageView_->viewport(), searchPanel_->resultList()->viewport()}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
    // The hover buttons get the filter for their Enter events, which light their hover.
    for (const ctl::Control button : tabgroups::hoverButtons)
        if (QWidget* w = board_->widget(button))
            w->installEventFilter(this);
    // The reference strip lies over the page's foot: the page's visible area ends above it.
    for (QWidget* w : {board_->widget(ctl::referenceStrip), static_cast<QWidget*>(pageView_)})
        if (w)
            w->installEventFilter(this);
}

// Tells the page how much of its bottom the visible reference strip covers. For example, a page at
// y 100 with height 500 has bottom 599 and centre y 349. A strip whose top is at 560 gives 599 −
// 560 + 1 = 40 covered pixels. A strip reaching above the centre covers nothing, and the covered
// area is set back to 0 whenever the strip or the page is hidden.
void MainWindow::fitPageAboveStrip()
{
    const QWidget* strip = board_->widget(ctl::referenceStrip);
    int covered = 0;
    if (strip && strip->isVisible() && pageView_->isVisible()) {
        const QRect page(pageView_->mapTo(this, QPoint(0, 0)), pageView_->size());
        const QRect over(strip->mapTo(this, QPoint(0, 0)), strip->size());
        // A strip over the page's lower half covers the page from its top down.
        if (page.intersects(over) && over.top() > page.center().y())
            covered = page.bottom() - over.top() + 1;
    }
    pageView_->setCoveredBottom(covered);
}

// Starts at the child under `at`, or at `watched` itself, and walks up the parents. It is true
// when any widget on the way is one of the hover buttons.
bool MainWindow::overHoverButton(QObject* watched, const QPoint& at) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    // Moves over a button that its parents receive (the button tracks no moves)
    // and the button's own moves belong to the button's hover.
    for (QWidget* x = w->childAt(at) ? w->childAt(at) : w; x; x = x->parentWidget())
        for (const ctl::Control button : tabgroups::hoverButtons)
            if (x->objectName() == button.name())
                return true;
    return false;
}

// Tab and Shift+Tab follow the keyboard wiring's order. While `keyboard_` is not yet built, Qt's
// own order applies.
bool MainWindow::focusNextPrevChild(bool next)
{
    return keyboard_ ? keyboard_->moveFocus(next) : QMainWindow::focusNextPrevChild(next);
}

// Never consumes an event. Each one goes on to the base class after the window has reacted to it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == pageView_ || watched == board_->widget(ctl::referenceStrip))
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Move
            || event->type() == QEvent::Resize))
        fitPageAboveStrip();
    switch (event->type()) {
    case QEvent::Resize:
        // While the window lays itself out it runs the pane rules once at the end.
        if (prepared_ && !layingOut_ && watched == documentPane_)
            windowlayout::documentPaneResized(*board_);
        else if (prepared_ && !layingOut_ && watched == leftPane_)
            windowlayout::leftPaneResized(*board_);
        break;
    case QEvent::MouseButtonPress:
        // A press on the splitter records where the drag starts and starts the selection timer.
        // That timer's ticks move the splitter while the drag lasts.
        if (watched == splitter_) {
            windowlayout::splitterPressed(state_, cursorX());
            runTimer1WhenNeeded();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == splitter_) {
            windowlayout::splitterReleased(state_);
            runTimer1WhenNeeded();
        }
        break;
    case QEvent::MouseMove:
        // A move anywhere but the splitter or a hover button puts the hover feedback back.
        if (watched != splitter_ && !overHoverButton(watched, static_cast<QMouseEvent*>(event)->position().toPoint())) {
            tabgroups::resetHover(state_, *board_);
            tabgroups::resetHoverWhenChanged(state_, *board_);
        }
        break;
    // Entering a hover button lights that button's hover.
    case QEvent::Enter: {
        for (const ctl::Control button : tabgroups::hoverButtons)
            if (watched->objectName() == button.name())
                tabgroups::buttonHover(state_, *board_, button);
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Sets the board's first values and the view state, then clicks the first tab before the first
// preparation lays out the window.
void MainWindow::create()
{
    board_->setRange(ctl::resultScroller, 1000, 100, 200);
    board_->setPicture(ctl::banner, 802);
    board_->setTop(ctl::tabHighlight, 180);
    board_->hide(ctl::tabHighlight);
    state_.tabGroup = 1;
    state_.highlightedTab = 0;
    // The window opens on the programming classroom, and the view variables say so
    // (group "1", tab 0): a tab click runs a tab of the group in the bar, and a
    // bookmark records the group and tab on screen.
    tabs_->clickTab(0);
    // It runs after the tab click, so the layout starts from the state that tab set.
    firstPreparation();
    state_.documentOpen = false;
    board_->setPicture(ctl::logo, tabgroups::logoOfGroup(state_.tabGroup));  // the classroom's tabs show
    state_.stepWalksTree = true;
    state_.autoScrollStep = 0;
    board_->setTag(ctl::referenceStrip, QStringLiteral("0"));
    // The auxiliary view is given its picture now; it loads only when shown.
    auxiliaryView_->navigate(program_.path(QStringLiteral("/orlune/1999282828/0000001.jpg")));
}

// Runs once: `prepared_` guards it. Until it has run, resize events and `resizeEvent` leave the
// layout alone.
void MainWindow::firstPreparation()
{
    if (prepared_)
        return;
    state_.contentFolder = program_.contentDir();
    state_.splitterDragging = false;
    state_.auxiliaryBarWidth = 0;
    windowlayout::prepareScroller(*board_);
    board_->setLeft(ctl::leftPane, 10);
    board_->setLeft(ctl::resultList, 20);
    board_->setLeft(ctl::tree, 10);
    searchPanel_->searchBox()->clear();
    reportTimer_->stop();
    windowlayout::layOutAtStart(*board_, state_);
    // Set before `relayout`, so later window resizes relay out too; `layingOut_` keeps the pane
    // rules quiet while this relayout runs.
    prepared_ = true;
    relayout();
    board_->show(ctl::workArea);
}

// Shows the page with its start picture and loads the saved search settings.
void MainWindow::load()
{
    pageView_->show();
    pageView_->navigate(program_.path(QStringLiteral("/orlune/1999282828/001.jpg")));
    search_->loadSettings();
}

// Runs once, on the first show. It starts the mark timer, runs the selection-timer check and sets
// the board's starting captions, colours and positions.
void MainWindow::activate()
{
    ControlBoard& b = *board_;
    b.show(ctl::leftPane);
    runTimer1WhenNeeded();
    markTimer_->start();
    b.setBackColor(ctl::treeCommand, SearchPanel::selectedColour());
    // The view variables stay those of the tab shown (the study directory).
    state_.companionCaptions = 0;
    state_.tabHoverToPutBack = true;
    b.setCaption(ctl::searchPanelTitle, QStringLiteral("从零开始"));
    b.setLeft(ctl::resultScroller, 0);
    b.setLeft(ctl::multiKeywordPanel, -50);
    b.setTop(ctl::searchPanel, 50);
    b.setLeft(ctl::searchPanel, 10);
    b.hide(ctl::searchRowCover);
    b.setBackColor(ctl::referenceStrip, QColor(254, 255, 230));
    b.setTop(ctl::referenceCaption, 70);
    b.setTop(ctl::referenceFold, 40);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing or restoring the window pauses or resumes the ticker.
    if (event->type() == QEvent::WindowStateChange)
        runTickerWhenSeen();
    // Each time the window becomes active the mark pass runs over the page again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activated_)
        markTimer_->start();
}

// A hidden window stops the ticker, keeping note of whether it was running.
void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    runTickerWhenSeen();
}

// `ready` and `tellNotUpgraded` are queued with zero-delay timers, so they run from the event loop
// after this first show has finished, and only once a run.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    runTickerWhenSeen();
    if (!activated_) {
        activated_ = true;
        activate();
    }
    if (!readySent_) {
        readySent_ = true;
        QTimer::singleShot(0, this, &MainWindow::ready);
        QTimer::singleShot(0, this, &MainWindow::tellNotUpgraded);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // No layout runs before the first preparation.
    QMainWindow::resizeEvent(event);
    if (prepared_)
        relayout();
}

// While `layingOut_` is set, the pane resizes caused by the window's own layout skip the pane
// rules in `eventFilter`.
void MainWindow::relayout()
{
    layingOut_ = true;
    windowlayout::relayout(*board_, state_.auxiliaryBarWidth);
    layingOut_ = false;
}

// Saves the search box's entries to the data root. A failed write is reported once, and the window
// closes either way.
void MainWindow::closeEvent(QCloseEvent* event)
{
    QStringList entries;
    QComboBox* combo = searchPanel_->searchBox();
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // Written without the reader asking: told once a run.
    WriteProblem problem;
    if (!coolsys::write(program_.dataRoot(), entries, &problem))
        writeFailures_->tellOnce(QStringLiteral("搜索框的列表未能保存"), problem);
    QMainWindow::closeEvent(event);
}

// Each tick moves the splitter if a drag is on, guards the selection, then checks whether the
// timer is still needed.
void MainWindow::selectionTimerTick()
{
    windowlayout::splitterStep(state_, *board_, cursorX());
    reading_->selectionGuardTick();
    runTimer1WhenNeeded();
}

// The timer runs only while the splitter is dragged or the page has a selection. For example,
// releasing the splitter with no selection stops it, and selecting text starts it if it is idle.
void MainWindow::runTimer1WhenNeeded()
{
    const bool needed = state_.splitterDragging || pageView_->textCursor().hasSelection();
    if (needed && !selectionTimer_->isActive())
        selectionTimer_->start();
    else if (!needed)
        selectionTimer_->stop();
}

// When hidden or minimized, the ticker remembers in `tickerStarted_` whether it was running, then
// stops. When seen again, it restarts only if it had been started. A ticker never started stays
// off.
void MainWindow::runTickerWhenSeen()
{
    if (isVisible() && !isMinimized()) {
        if (tickerStarted_ && !tickerTimer_->isActive())
            tickerTimer_->start();
    } else {
        tickerStarted_ = tickerStarted_ || tickerTimer_->isActive();
        tickerTimer_->stop();
    }
}

// The one step timer either walks the tree or scrolls the page, as `stepWalksTree` chooses.
void MainWindow::stepTimerTick()
{
    if (state_.stepWalksTree)
        autoRun_->step();
    else
        reading_->autoScrollTick();
}

void MainWindow::tickerTimerTick()
{
    // A page may start the ticker while nobody sees the window.
    tickerStarted_ = true;
    // If the window is not seen, this stops the timer, and the tick ends without doing any work.
    runTickerWhenSeen();
    if (!tickerTimer_->isActive())
        return;
    reading_->clipboardGuardTick();
    if (auto* ticker = qobject_cast<TickerLine*>(board_->widget(ctl::ticker)))
        ticker->setText(Ticker::tick(ticker->text()));
    // With no table set yet, the current table becomes that of the center `showSearchCenter` uses.
    if (state_.currentTable.isEmpty())
        state_.currentTable = QStringLiteral("jszx");
}

// Once the mark pass has stopped its timer, the window is repainted to show the finished marks.
void MainWindow::markTick()
{
    reading_->markTick();
    if (!markTimer_->isActive())
        update();
}

// The tree builder gets the search box's text and three callbacks: set the panel's caption,
// replace the page (leaving the old one first), and lay out the panes.
void MainWindow::searchPanelTitleClick()
{
    treebuilders::searchPanelTitleClick(
        state_, program_.mainConnection(), *tree_, searchRows_, searchPanel_->searchBox()->currentText(),
        program_.dataRoot(),
        {[this](const QString& c) { board_->setCaption(ctl::searchPanelTitle, c); },
         [this](const QString& p) {
             leavePage();  // the start picture replaces the page, and the page's panels go with it
             pageView_->navigate(p);
         },
         [this] { windowlayout::layOutPanes(*board_, state_); }});
}

void MainWindow::showTab(int group, int tab)
{
    // The logo's group switch, then the tab when the group opens on another one.
    tabs_->selectGroup(group);
    if (state_.currentTab != tab)
        tabs_->clickTab(tab);
    tabgroups::restoreTabButtons(*board_, state_);  // the logo shows the group it switched to
}

// Switches to the record's tab if its center is known, then looks for a tree node keyed by "l" or
// "m" followed by the code. A node found is unfolded, selected and clicked with the same press,
// node-click and click sequence a mouse gives. Without one, the opener opens the record directly.
void MainWindow::openRecord(const QString& code)
{
    if (const Center* center = catalogue::centerOf(code))
        showTab(center->group, center->tab);
    for (const QString& letter : {QStringLiteral("l"), QStringLiteral("m")}) {
        if (const TreeNodes::Node n = tree_->byKey(letter + code)) {
            // Unfold the way down to the node, as a reader would.
            for (TreeNodes::Node p = tree_->parent(n); p; p = tree_->parent(p))
                tree_->setExpanded(p, true);
            tree_->select(n);
            treeInteraction_->mouseDown();
            treeInteraction_->nodeClick(n);
            treeInteraction_->click();
            return;
        }
    }
    opener_->openRecord(code);
}

// Lists the library files left in their earlier format, if there are any; with none, nothing is
// shown.
void MainWindow::tellNotUpgraded()
{
    const QStringList files = libraryformat::takeNotUpgraded();
    if (!files.isEmpty())
        dialogs_.inform(QStringLiteral("以下资料库文件未能升级到新的格式，仍按原来的格式读取（可以照常使用；可写入时再"
                                       "打开本程序即会升级）：\n")
                        + files.join(QLatin1Char('\n')));
}

// Clears everything tied to the page on screen: a running report, the thumbnails, the related
// links, the companion bar's three tags, the keyword panel and the shown record's code.
void MainWindow::leavePage()
{
    // A report still running would go on walking the tree of the next view.
    report_->cancelRun();
    thumbnails_->leave();
    related_->leavePage();
    for (int i = 1; i <= 3; ++i)
        companion_->setTag(i, QString());
    // The keyword panel edits the record shown; with the page gone it has nothing to edit.
    if (board_->isVisible(ctl::keywordPanel))
        keywords_->hidePanel();
    state_.shownRecordCode.clear();
}

// The bar's width is recorded in the state before `relayout`, so the layout leaves room for the
// bar when it is shown and takes the room back when it is hidden.
void MainWindow::toggleAuxiliaryBar()
{
    const bool show = auxiliaryBar_->isHidden();
    state_.auxiliaryBarWidth = show ? AuxiliaryBar::width : 0;
    board_->setLeft(ctl::auxiliaryBar, 0);
    board_->setVisible(ctl::auxiliaryBar, show);
    auxiliaryBar_->raise();
    relayout();
}
