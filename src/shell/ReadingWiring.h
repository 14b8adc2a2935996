#pragma once

#include "viewer/AutoScroll.h"
#include "viewer/Bookmark.h"
#include "viewer/CopyGuards.h"
#include "viewer/MarkPass.h"
#include "viewer/ReadingTools.h"

#include <QObject>
#include <functional>

class CompanionBar;
class CompanionItems;
class ControlBoard;
class Dialogs;
class DocumentView;
class QPlainTextEdit;
class QTimer;
class ReadingToolbar;
class RecordOpener;
class TreeNodes;
class WriteFailures;
struct WindowState;

// The document pane's reading tools wired to the window: the toolbar's buttons and
// hover, the marking pass and styles, auto-scroll, the two copy guards, the bookmark
// and the companion bar's first two buttons. The window hands it its timers' ticks.
class ReadingWiring : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        Dialogs& dialogs;
        WriteFailures& writeFailures;
        RecordOpener& opener;
        TreeNodes& tree;
        ReadingToolbar* toolbar;
        CompanionBar* companion;
        DocumentView* pageView;
        DocumentView* sourceView;
        QPlainTextEdit* sourceText;
        QTimer* stepTimer;    // step timer: auto-scroll unless `stepWalksTree`
        QTimer* markTimer;    // mark pass
        QTimer* tickerTimer;  // clipboard guard and ticker
        QString dataRoot;
        std::function<void(int group, int tab)> showTab;  // group switch, then the tab
        std::function<void()> fillFavorites;              // the favorites list, as the panel opens
        std::function<void()> fillNotes;                  // the notes list, when it is empty
        CompanionItems* companionItems;                   // source folder, study video, forum
    };

    explicit ReadingWiring(Controls c);

    MarkPass& markPass() { return markPass_; }
    ReadingTools& tools() { return tools_; }

    // The timers' parts of the reading tools.
    void markTick();
    void selectionGuardTick();  // `ctl::selectionTimer`, after the splitter
    void clipboardGuardTick();  // `ctl::tickerTimer`, before the ticker
    void autoScrollTick();      // `ctl::stepTimer` unless `stepWalksTree`

private:
    void pageLoaded();
    // The directory tree follows the record a link, back or forward opened.
    void showInTree(const QString& code);

    Controls c_;
    MarkPass markPass_;
    ReadingTools tools_;
    AutoScroll autoScroll_;
    copyguards::ClipboardGuard clipboardGuard_;
    Bookmark bookmark_;
    QString clipboardText_;
    bool clipboardRead_ = false;
};
