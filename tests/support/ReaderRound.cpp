#include "support/ReaderRound.h"

#include "common/Dialogs.h"
#include "common/ProgramLauncher.h"
#include "common/RowList.h"
#include "companion/AuxiliaryBar.h"
#include "companion/CompanionItems.h"
#include "companion/Thumbnails.h"
#include "data/Database.h"
#include "data/Program.h"
#include "links/KeywordMaintenance.h"
#include "search/BatchRetrieval.h"
#include "search/IntelligentReport.h"
#include "search/SearchController.h"
#include "search/TitleSearch.h"
#include "shell/MainWindow.h"
#include "shell/ReportWiring.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "startup/ProgramStart.h"
#include "state/Controls.h"
#include "tree/DirectoryTree.h"
#include "viewer/ReadingToolbar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <memory>
#include <vector>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

template <typename T = QWidget> T* child(QObject* window, ctl::Control c)
{
    return window->findChild<T*>(c.name());
}

// A click as the button takes it (a disabled one does nothing).
void click(QObject* window, ctl::Control c)
{
    if (auto* b = child<QAbstractButton>(window, c))
        b->click();
}

// A text that the library's titles hold: its first title's beginning.
QString keywordOf(DirectoryTree* tree)
{
    for (int n = 1; n <= tree->count() && n <= 8; ++n) {
        const QString t = tree->text(n).trimmed();
        if (t.size() >= 3)
            return t.left(3);
    }
    return QStringLiteral("int");
}

}  // namespace

namespace readerround {

bool read(const QString& root, Dialogs& dialogs, ProgramLauncher& launcher, const Step& step)
{
    ProgramStart start;
    step("start", [&] { start = ProgramStart::open(root); });
    if (!start.ok())
        return false;  // told and ended, as the program does
    std::unique_ptr<MainWindow> window;
    step("window", [&] {
        window = std::make_unique<MainWindow>(*start.program, dialogs, launcher);
        window->resize(1200, 800);
        window->show();
        settle();
    });
    MainWindow* w = window.get();
    DirectoryTree* tree = w->tree();

    // Every center's directory and the listings, as the tabs show them.
    for (const auto& view :
         std::vector<std::pair<int, std::vector<int>>>{{0, {1, 2, 3, 4, 5, 6}}, {1, {0, 1}}, {2, {0, 2, 3, 6}}}) {
        step("tab", [&] {
            w->tabs().selectGroup(view.first);
            for (int tab : view.second)
                w->tabs().clickTab(tab);
        });
    }

    step("technology center", [&] { w->tabs().selectGroup(0); });
    const QString found = keywordOf(tree);
    // A node of the directory opened as a click opens it, and a record by its code.
    step("node", [&] {
        for (int n = 1; n <= tree->count() && n <= 4; ++n)
            emit tree->nodeClick(n);
    });
    step("record", [&] {
        if (tree->count() > 1) {
            try {
                w->openRecord(tree->key(tree->count()).mid(1));
            } catch (const DatabaseError&) {
                // told on standard error by the caller
            }
        }
    });

    // Title searches, the type-ahead and suggestions (from the title-index files), the
    // list, the history.
    step("suggestions on", [&] {
        if (auto* suggest = child<QCheckBox>(w, ctl::suggestCheck))
            suggest->setChecked(true);
    });
    for (const QString& text : {found, QStringLiteral("a"), QStringLiteral("in%_'")}) {
        step("title search", [&] {
            w->tabs().selectGroup(0);
            auto* box = child<QComboBox>(w, ctl::searchBox);
            box->setEditText(text);
            titlesearch::finishTypeAhead(w->search().context());
            click(w, ctl::searchCommand);
            click(w, ctl::listCommand);
            box->setEditText(text.left(2));  // the suggestions outside the search view
            click(w, ctl::treeCommand);
            click(w, ctl::historyCommand);
            settle();
        });
    }

    // The search view's type-ahead over six centers (the whole list read aside), and the
    // narrowing of a result: within it, and all of it again.
    step("search view", [&] {
        w->tabs().selectGroup(2);
        w->tabs().clickTab(2);
        auto* box = child<QComboBox>(w, ctl::searchBox);
        for (const QString& text : {found.left(1), found, QStringLiteral("in")}) {
            box->setEditText(text);
            titlesearch::finishTypeAhead(w->search().context());
        }
        w->tabs().selectGroup(0);
        box->setEditText(found);
        click(w, ctl::searchCommand);
        click(w, ctl::advancedCommand);
        click(w, ctl::searchWithinCommand);
        click(w, ctl::allDataCommand);
        click(w, ctl::advancedMenuClose);
    });

    // Pictures of the interface center's records as thumbnails.
    step("thumbnails", [&] {
        w->tabs().clickTab(6);
        for (int n = 1; n <= tree->count() && n <= 4; ++n) {
            tree->select(n);
            w->thumbnails().start();
        }
    });

    // The companion items of the auxiliary bar (programs are not started).
    step("companion", [&] {
        for (int i = 0; i < AuxiliaryBar::entries; ++i)
            w->companionItems().runCompanionItem(AuxiliaryBar::itemCode(i), AuxiliaryBar::itemKey(i));
    });

    // The query center: the report (titles and page texts of the search databases,
    // through their page-text indexes), then its walk, and the batch search.
    step("report", [&] {
        w->tabs().selectGroup(2);
        w->tabs().clickTab(1);
        click(w, ctl::keyDataReportCommand);
        IntelligentReport& report = w->reportWiring().report();
        report.command(found);
        for (int i = 0; i < 64 && report.walking(); ++i)
            report.step();
        report.command(QStringLiteral("in"));  // shorter than a trigram: every row tested
        w->reportWiring().cancelRun();
    });
    step("several keywords", [&] {
        w->tabs().clickTab(1);
        w->board().setCaption(ctl::multiKeyword1, found);
        w->board().setCaption(ctl::multiKeyword2, QStringLiteral("in"));
        click(w, ctl::multiKeywordSearch);
        click(w, ctl::multiKeywordResults);
    });
    step("batch", [&] {
        w->tabs().clickTab(1);
        w->batch().open();
        w->batch().run(found + QStringLiteral(" a int"));
        w->batch().showKeyword(0);
        w->batch().returnToQueryCenter();
    });

    // Favorites and notes, opened from the reading toolbar; the first entry of each.
    step("favorites and notes", [&] {
        w->tabs().selectGroup(0);
        auto* toolbar = w->findChild<ReadingToolbar*>();
        emit toolbar->buttonClicked(3);
        settle();
        if (auto* favorites = child<RowList>(w, ctl::favoritesList))
            emit favorites->rowClicked(0);
        emit toolbar->buttonClicked(5);
        settle();
        if (auto* notes = child<QComboBox>(w, ctl::notesBox); notes && notes->count() > 0)
            emit notes->activated(0);
    });

    // The keyword panel reads both link files.
    step("keywords", [&] {
        w->keywords().openFamily(LinkFamily::Technology);
        w->keywords().openFamily(LinkFamily::Example);
    });

    step("close", [&] {
        w->close();
        settle();
        window.reset();
        start.program.reset();
        settle();
    });
    return true;
}

}  // namespace readerround
