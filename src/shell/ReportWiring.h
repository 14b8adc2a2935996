#pragma once

#include "search/IntelligentReport.h"

#include <QObject>

class ControlBoard;
class Dialogs;
class DocumentView;
class ProgressOverlay;
class QTextDocument;
class QTimer;
class RecordOpener;
class SharedConnection;
class TreeNodes;
class QWidget;
struct WindowState;

// The intelligent search report wired to the window: the query-center commands, the
// report panel `ctl::reportPanel` with its saved reports, the keyword panel `ctl::keywordReportPanel`, the walk
// timer `ctl::reportTimer` and the progress overlay.
class ReportWiring : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        Dialogs& dialogs;
        SharedConnection& mainConnection;
        RecordOpener& opener;
        TreeNodes& tree;
        QWidget* area;  // the left pane, where the panels are
        DocumentView* pageView;
        DocumentView* sourceView;
        ProgressOverlay* overlay;
        QTimer* reportTimer;
        QString dataRoot;
        std::function<void(QTextDocument*)> setCurrentDocument;  // the mark pass's current document
    };

    explicit ReportWiring(Controls c);

    IntelligentReport& report() { return report_; }

    // `ctl::spareCommand28`: the report page in the document view.
    void buildPage();
    // Ends a running report as the overlay's cancel does (nothing when none runs).
    void cancelRun();

private:
    Controls c_;
    IntelligentReport report_;
};
