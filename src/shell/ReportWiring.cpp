/*
 * Wires the report's needs and the left pane's report controls to the window. The constructor
 * hands `IntelligentReport` a set of hooks that reach the views, the record opener, the walk
 * timer, the event loop and the saved-report list. It then connects the panels' buttons, the
 * keyword boxes, the timer and the progress overlay to the report. While a walk runs, the report
 * drives the timer through its start and stop hooks, and each tick calls `step()`. `buildPage`
 * puts the finished report into the page view and clears the placeholder once the walk is no
 * longer collecting.
 */
#include "shell/ReportWiring.h"

#include "common/EventHook.h"
#include "common/ErrorLog.h"
#include "common/RowList.h"
#include "search/ProgressOverlay.h"
#include "search/ReportPage.h"
#include "state/ControlBoard.h"
#include "viewer/DocumentView.h"
#include "viewer/PageLoader.h"
#include "viewer/RecordOpener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTimer>

// `c_` is declared before `report_`, so it is already filled when `report_`'s arguments read it;
// `c` itself has been moved from by then and must not be used.
ReportWiring::ReportWiring(Controls c)
    : c_(std::move(c)),
      report_(c_.state, c_.board, c_.mainConnection, c_.tree, c_.dialogs, c_.dataRoot,
              IntelligentReport::Hooks{
                  [this](const QString& path) { c_.pageView->navigate(path); },
                  [this] {
                      // The placeholder lies over the document view; while it shows,
                      // the pages the walk prepares do not replace it.
                      c_.sourceView->setGeometry(c_.pageView->geometry());
                      c_.sourceView->hide();
                      // The hold is lifted only around this one navigation so that the placeholder
                      // picture loads; holding again afterwards keeps it in place.
                      c_.sourceView->hold(false);
                      c_.sourceView->navigate(c_.dataRoot + QStringLiteral("/orlune/1999282828/001.jpg"));
                      c_.sourceView->hold(true);
                      c_.pageView->show();
                  },
                  [this] { buildPage(); },
                  [this](const QString& code) { c_.opener.openRecord(code, RecordOpener::Opening::ToCollect); },
                  [this](const QString& path) {
                      // The page the walk has just opened, as the view shows it (in its
                      // simpler form when its layout would take too long).
                      if (c_.pageView->location() == path) {
                          // A large page comes aside: the walk waits for it, the window goes on.
                          if (c_.pageView->loadingAside()) {
                              // A nested event loop lets the window keep handling events. It ends
                              // on `documentComplete` or after 5000 ms, whichever comes first, and
                              // the view's text is read either way, even if loading has not
                              // finished.
                              QEventLoop wait;
                              QObject::connect(c_.pageView, &DocumentView::documentComplete, &wait, &QEventLoop::quit);
                              QTimer::singleShot(5000, &wait, &QEventLoop::quit);
                              wait.exec();
                          }
                          return c_.pageView->plainText();
                      }
                      // Any other path is loaded with `pageloader::load` into a throwaway
                      // document, so the view is not touched, and only its plain text is returned.
                      QTextDocument page;
                      page.setHtml(pageloader::load(path, c_.dataRoot).html);
                      return page.toPlainText();
                  },
                  [this] { c_.reportTimer->start(); }, [this] { c_.reportTimer->stop(); },
                  [] { QCoreApplication::processEvents(); },
                  [this] {
                      // The list is looked up by name on each refresh; when it is missing, the
                      // refresh does nothing.
                      if (auto* list = c_.area->findChild<RowList*>(ctl::reportHistoryList.name()))
                          list->setRows(report_.store().keywords());
                  }})
{
    // The controls are found by object name among the left pane's children; `button` does the
    // lookup for push buttons.
    QWidget* area = c_.area;
    auto button = [area](ctl::Control c) { return area->findChild<QPushButton*>(c.name()); };
    auto* reportKeywordBox = area->findChild<QLineEdit*>(ctl::reportKeywordBox.name());
    auto* keywordReportBox = area->findChild<QComboBox*>(ctl::keywordReportBox.name());

    // Focus moves to the keyword box so the user can type at once.
    connect(button(ctl::keyDataReportCommand), &QPushButton::clicked, this, [this, reportKeywordBox] {
        report_.open();
        reportKeywordBox->setFocus();
    });
    // The Continue button and Return in the box both send the box's current text to `command`.
    connect(button(ctl::reportContinue), &QPushButton::clicked, this,
            [this, reportKeywordBox] { report_.command(reportKeywordBox->text()); });
    connect(reportKeywordBox, &QLineEdit::returnPressed, this,
            [this, reportKeywordBox] { report_.command(reportKeywordBox->text()); });
    connect(button(ctl::reportBack), &QPushButton::clicked, this, [this] { report_.returnToQueryCenter(); });

    connect(button(ctl::intelligentReportCommand), &QPushButton::clicked, this, [this, keywordReportBox] {
        report_.openKeywordPanel();
        keywordReportBox->setFocus();
    });
    // The Run button and Return in the combo box's edit share this search. The text is added to
    // the drop-down before the search runs.
    auto keywordSearch = [this, keywordReportBox] {
        const QString text = keywordReportBox->currentText();
        keywordReportBox->addItem(text);  // (the same keyword again is listed again)
        report_.keywordPanelSearch(text);
    };
    connect(button(ctl::keywordReportRun), &QPushButton::clicked, this, keywordSearch);
    connect(keywordReportBox->lineEdit(), &QLineEdit::returnPressed, this, keywordSearch);
    // Picking an entry from the drop-down hides the suggestion list.
    connect(keywordReportBox, &QComboBox::activated, this, [this] { c_.board.hide(ctl::suggestionList); });
    connect(button(ctl::keywordReportBack), &QPushButton::clicked, this, [this] { report_.keywordPanelReturn(); });

    connect(button(ctl::reportSave), &QPushButton::clicked, this, [this] { report_.save(); });
    // The saved-report list and the current-report option are optional: each is connected only
    // when it is found.
    if (auto* reportHistoryList = area->findChild<RowList*>(ctl::reportHistoryList.name()))
        connect(reportHistoryList, &RowList::rowClicked, this, [this](int row) { report_.showSaved(row); });
    if (auto* current = area->findChild<QRadioButton*>(ctl::reportCurrentOption.name()))
        connect(current, &QRadioButton::clicked, this, [this] { report_.showCurrent(); });
    // A click on the help text hides it.
    if (auto* help = area->findChild<QPlainTextEdit*>(ctl::reportHelp.name()))
        new EventHook(help->viewport(), QEvent::MouseButtonRelease,
                      [this](QEvent*) { c_.board.hide(ctl::reportHelp); });

    // Each tick advances the walk one step. The report's own start and stop hooks switch this
    // timer on and off.
    connect(c_.reportTimer, &QTimer::timeout, this, [this] { report_.step(); });
    // Cancelling from the overlay also lifts the source view's hold, so the view can show pages
    // again.
    connect(c_.overlay, &ProgressOverlay::cancelRequested, this, [this] {
        report_.cancel(true);
        c_.sourceView->hold(false);
    });
    // A double click on the bar calls `cancel(false)` and leaves the source view's hold as it is.
    connect(c_.overlay, &ProgressOverlay::barDoubleClicked, this, [this] { report_.cancel(false); });
}

// Emitting the overlay's signal runs the same cancel handler the overlay's button runs, hold
// release included.
void ReportWiring::cancelRun()
{
    if (report_.running())
        emit c_.overlay->cancelRequested();
}

// The page view shows the report page. The placeholder source view is dismissed and released only
// when `walking()` is false. The view is hidden while `reportpage::build` rewrites its document
// and is shown again at the end. Along the way the work area is unlocked, and the query-center
// commands and the keyword-folder button are hidden.
void ReportWiring::buildPage()
{
    ControlBoard& b = c_.board;
    // The page shown is the current document. While the walk collects, the
    // placeholder stays over it; afterwards it goes.
    c_.setCurrentDocument(c_.pageView->document());
    b.show(ctl::pageView);
    if (!report_.walking()) {
        b.hide(ctl::sourceView);
        c_.sourceView->hold(false);
    }
    b.hide(ctl::pageView);
    reportpage::build(c_.pageView->document(), report_.report());
    progress::setWorkAreaLocked(b, false);
    b.setVisible(ctl::queryCenterCommands, false);
    b.hide(ctl::keywordFolderOpen);
    b.show(ctl::pageView);
}
