/*
 * Wires the reading toolbar, the companion bar, the page view and the system clipboard to the
 * reading helpers this class owns: a mark pass, the reading tools, auto-scroll and a bookmark. All
 * of them are built from the one Controls bundle kept in c_. The constructor gives the helpers
 * hooks that reach back into those controls, so back and forward, copying, scrolling and bookmark
 * commands all act on the shared window state and board. When a page finishes loading, it becomes
 * the mark pass's document and the ticker starts. The tick methods own no timer and are called
 * from outside.
 */
#include "shell/ReadingWiring.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "companion/CompanionActions.h"
#include "companion/CompanionItems.h"
#include "companion/CompanionBar.h"
#include "data/Database.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "viewer/DocumentView.h"
#include "viewer/ReadingToolbar.h"
#include "viewer/RecordOpener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTimer>

// c_ is moved in first, and every hook below reaches the controls through c_ only when it runs,
// never through the moved-from argument; the mark pass reads the current mark style from the board
// and shows or hides the page view.
ReadingWiring::ReadingWiring(Controls c)
    : c_(std::move(c)), markPass_(
                            c_.state, [this] { return markstyle::current(c_.board); },
                            [this](bool visible) { c_.pageView->setVisible(visible); }),
      tools_(c_.state, c_.board, c_.dialogs,
             ReadingTools::Hooks{[this] {
                                     // The tree follows whatever code the state records as shown
                                     // after the step; a DatabaseError is logged under the step's
                                     // caption and not passed on, so a failed step leaves the tree
                                     // as it was.
                                     try {
                                         c_.opener.back();
                                         showInTree(c_.state.shownRecordCode);
                                     } catch (const DatabaseError& e) {
                                         errorlog::report(QStringLiteral("后退"), e.message());
                                     }
                                 },
                                 [this] {
                                     try {
                                         c_.opener.forward();
                                         showInTree(c_.state.shownRecordCode);
                                     } catch (const DatabaseError& e) {
                                         errorlog::report(QStringLiteral("前进"), e.message());
                                     }
                                 },
                                 [this] { return c_.sourceText->textCursor().selection().toPlainText(); },
                                 [](const QString& text) {
                                     // Clearing first drops every format the clipboard held, not
                                     // only its old text.
                                     QClipboard* clipboard = QGuiApplication::clipboard();
                                     clipboard->clear();
                                     clipboard->setText(text);
                                 },
                                 [this] { return markPass_.currentDocument(); },
                                 [this](int dx, int dy) { c_.pageView->scrollBy(dx, dy); }, [this] { c_.fillNotes(); },
                                 [this] { bookmark_.command(); }, [this] { c_.fillFavorites(); }}),
      autoScroll_(c_.state, AutoScroll::Timer{[this] { c_.stepTimer->start(); }, [this] { c_.stepTimer->stop(); }}),
      bookmark_(c_.dataRoot + Bookmark::path(), c_.state, c_.tree, c_.dialogs, c_.writeFailures,
                Bookmark::Hooks{c_.showTab, [this](const QString& code) { c_.opener.openForReader(code); }})
{
    // Toolbar signals go to the reading tools, except mark-style clicks, which act on the board
    // directly, and the auto-scroll switch.
    ReadingToolbar* bar = c_.toolbar;
    connect(bar, &ReadingToolbar::buttonClicked, this, [this](int i) { tools_.click(i); });
    connect(bar, &ReadingToolbar::areaHovered, this, [this](int i) { tools_.hoverArea(i); });
    connect(bar, &ReadingToolbar::areaPressed, this, [this] { tools_.pressArea(); });
    connect(bar, &ReadingToolbar::areaReleased, this, [this] { tools_.releaseArea(); });
    connect(bar, &ReadingToolbar::stripHovered, this, [this] { tools_.leaveAreas(); });
    connect(bar, &ReadingToolbar::markOptionClicked, this, [this](int i) { markstyle::optionClicked(c_.board, i); });
    connect(bar, &ReadingToolbar::markCaptionClicked, this, [this](int i) { markstyle::captionClicked(c_.board, i); });
    connect(bar, &ReadingToolbar::autoScrollSwitched, this, [this](bool on) { autoScroll_.switched(on); });
    // The caption flips the check box itself; turning it off also stops the step timer at once,
    // while turning it on only checks the box.
    connect(bar, &ReadingToolbar::autoScrollCaptionClicked, this, [this] {
        const bool on = !c_.board.isChecked(ctl::autoScrollCheck);
        c_.board.setChecked(ctl::autoScrollCheck, on);
        if (!on)
            c_.stepTimer->stop();
    });

    // Button 1 shows the source with CRLF turned into LF; buttons 2 and 3 act on the tag stored on
    // that button; index 4 and any other unlisted index do nothing.
    connect(c_.companion, &CompanionBar::clicked, this, [this](int i) {
        if (i == 0)
            companionbar::showDocument(c_.board);
        else if (i == 1)
            companionbar::showSource(c_.state, c_.board,
                                     c_.sourceView->bodyText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        else if (i == 2)
            c_.companionItems->openSourceFolder(c_.companion->tag(2));
        else if (i == 3)
            c_.companionItems->startStudyProgram(c_.companion->tag(3));
        else if (i == 5)
            c_.companionItems->openForum();
    });

    connect(c_.pageView, &DocumentView::documentComplete, this, &ReadingWiring::pageLoaded);
    // The page jumps to the fragment only after the record is open, and the tree then follows the
    // new code.
    connect(c_.pageView, &DocumentView::recordLinkFollowed, this, [this](const QString& code, const QString& fragment) {
        c_.opener.openForReader(code);
        c_.pageView->showPlace(fragment);
        showInTree(code);
    });
    // The clipboard guard looks at the clipboard as it is; it is read again only
    // when it has changed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { clipboardRead_ = false; });
}

void ReadingWiring::showInTree(const QString& code)
{
    // The record's node, where the directory shown holds it: its folders opened, it
    // chosen and in sight (choosing it opens nothing).
    TreeNodes& tree = c_.tree;
    // The code is looked up under each letter prefix in turn and the first hit wins; node 0 means
    // not found, so a code with no node leaves the tree unchanged.
    for (const char* kind : {"l", "m", "n"}) {
        const TreeNodes::Node node = tree.byKey(QLatin1String(kind) + code);
        if (node == 0)
            continue;
        // Every closed ancestor up to the root is expanded so that the chosen node can be seen.
        for (TreeNodes::Node up = tree.parent(node); up != 0; up = tree.parent(up))
            if (!tree.isExpanded(up))
                tree.setExpanded(up, true);
        tree.select(node);
        return;
    }
}

void ReadingWiring::pageLoaded()
{
    markPass_.setCurrentDocument(c_.pageView->document());
    c_.pageView->plainText();  // read once here, not in a guard's tick
    // The check keeps a ticker that is already running from being restarted on each load, which
    // would push its next tick back.
    if (!c_.tickerTimer->isActive())
        c_.tickerTimer->start();
}

void ReadingWiring::markTick()
{
    // tick reports true once the pass has finished, and only then does the mark timer stop.
    if (markPass_.tick())
        c_.markTimer->stop();
}

void ReadingWiring::selectionGuardTick()
{
    // The guard gets the page's selected text plus two actions it may take: clearing the selection
    // and clearing the clipboard.
    copyguards::selectionTick(
        c_.pageView->selectionText(), c_.dialogs, [this] { c_.pageView->clearSelection(); },
        [] { QGuiApplication::clipboard()->clear(); });
}

void ReadingWiring::clipboardGuardTick()
{
    // The clipboard is read at most once per change, because dataChanged resets the flag.
    if (!clipboardRead_) {
        clipboardText_ = QGuiApplication::clipboard()->text();
        clipboardRead_ = true;
    }
    // The page shown is the current document again.
    markPass_.setCurrentDocument(c_.pageView->document());
    // The guard compares the cached clipboard text with the page's plain text, its text serial and
    // the state's copied source, and may clear the clipboard.
    clipboardGuard_.tick(clipboardText_, c_.pageView->plainText(), c_.pageView->textSerial(), c_.state.copiedSource,
                         [] { QGuiApplication::clipboard()->clear(); });
}

void ReadingWiring::autoScrollTick()
{
    // Each step gets the page's current element count and scrolls the page view by the offsets it
    // returns.
    autoScroll_.step(c_.pageView->elementCount(), [this](int dx, int dy) { c_.pageView->scrollBy(dx, dy); });
}
