/*
 * Opens a record by its code. It finds the record's center, reads its row through the recordset
 * shared in WindowState, and records the code in the back/forward history. It then fills the
 * surface's companion tags, note and document, prepares the source page and starts the page
 * timers. back and forward replay the history through openRecord, and openForReader wraps
 * openRecord so that database errors are logged instead of passed on.
 */
#include "viewer/RecordOpener.h"

#include "common/ErrorLog.h"
#include "common/ProgramLauncher.h"
#include "data/Catalogue.h"
#include "data/CenterRecords.h"
#include "data/Database.h"
#include "data/NameIndex.h"
#include "data/SharedConnection.h"
#include "data/ViewStatements.h"
#include "state/WindowState.h"
#include "viewer/ReaderSurface.h"
#include "viewer/SourcePage.h"

RecordOpener::RecordOpener(WindowState& state, SharedConnection& mainConnection, ReaderSurface& surface,
                           ProgramLauncher& launcher, QString dataRoot)
    : state_(state), mainConnection_(mainConnection), surface_(surface), launcher_(launcher),
      dataRoot_(std::move(dataRoot))
{
}

void RecordOpener::openRecord(const QString& code, Opening opening)
{
    // The surface gets the code before any check. Empty or unknown codes then return without
    // touching the history, the timers or state_.documentOpen.
    surface_.setRecordCode(code);
    if (code.isEmpty())
        return;
    const Center* center = catalogue::centerOf(code);
    if (!center)
        return;  // a code of no center opens nothing

    Recordset& rs = state_.sharedRows;
    // The recordset is shared state, so it is closed before reuse and closed again after the row
    // is read.
    rs.close();
    rs.open(mainConnection_, viewstatements::record(*center, code));

    // Codes replayed by back or forward are not pushed again while the history reports that it is
    // navigating.
    if (!history_.navigating())
        history_.push(code);  // also when the record does not exist

    if (rs.recordCount() >= 1) {
        // Companion buttons: study video, source folder, show source.
        surface_.setCompanionTag(3, rs.text(QStringLiteral("bb")));
        surface_.setCompanionTag(2, rs.text(QStringLiteral("nycd")));
        surface_.setCompanionTag(1, rs.text(QStringLiteral("cc")));
        surface_.setExampleKeyword(rs.text(QStringLiteral("jbnr")));
        if (surface_.notesPanelVisible()) {
            const QString note = centerrecords::decodeNote(rs.text(QStringLiteral("bz"))).text;
            surface_.setNote(note, rs.text(QStringLiteral("name")));
        }

        const QString link = rs.text(QStringLiteral("link"));
        // When the link has four characters or fewer, no document is loaded and
        // state_.shownDocumentPath is left unchanged.
        if (link.size() > 4) {
            state_.shownDocumentPath.clear();
            // With content folder C:/lib, link abcde and code K1, the path is C:/lib/abcde/K1
            // followed by the extension for the center's kind.
            const QString path = state_.contentFolder + QLatin1Char('/') + link + QLatin1Char('/') + code
                + catalogue::documentExtension(center->kind);
            if (center->kind == DocumentKind::Program) {
                if (opening == Opening::ForReader)
                    launcher_.start(path);  // a program that cannot start starts nothing
            } else {
                surface_.loadDocument(path);
                // A record for a section of a page opens at its section.
                if (const QString place = nameindex::placeOf(mainConnection_, code); !place.isEmpty())
                    surface_.showPlace(place);
            }
            // The path is recorded even for a program that was not started, and prepareSourcePage
            // below reads it.
            state_.shownDocumentPath = path;
        }
        const QString technology = rs.text(QStringLiteral("jbmc"));
        const QString example = rs.text(QStringLiteral("jbnr"));
        sourceview::prepareSourcePage(state_, surface_, dataRoot_);
        if (opening == Opening::ForReader) {
            state_.shownRecordCode = code;
            // The title fields name the record shown, however it was reached (a
            // followed link as well as the tree or the list).
            state_.selectedRecordTitle = rs.text(QStringLiteral("name")).trimmed();
            surface_.showRelated(technology, example);
        }
    }
    rs.close();

    state_.documentOpen = true;
    // The step timer runs only when stepping does not walk the tree; the mark timer is always
    // started.
    if (!state_.stepWalksTree)
        surface_.startStepTimer();
    surface_.startMarkTimer();
}

void RecordOpener::openForReader(const QString& code)
{
    try {
        openRecord(code);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("打开记录 %1").arg(code), e.message());
    }
}

void RecordOpener::back()
{
    history_.back([this](const QString& code) { openRecord(code); });
}

void RecordOpener::forward()
{
    history_.forward([this](const QString& code) { openRecord(code); });
}
