#include "search/ResultSelection.h"

#include "common/ErrorLog.h"
#include "data/CenterRecords.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "search/SearchContext.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

namespace resultselection {

namespace {

// The table picked by the fifth and sixth digits of a code; empty for none.
QString lookupTable(const QString& code)
{
    const QString pair = code.mid(4, 2);
    if (pair == QLatin1String("10"))
        return QStringLiteral(" jszx");
    if (pair == QLatin1String("21"))
        return QStringLiteral(" slzx");
    if (pair == QLatin1String("31"))
        return QStringLiteral(" xmzx");
    if (pair == QLatin1String("51"))
        return QStringLiteral(" fazx");
    if (pair == QLatin1String("16"))
        return QStringLiteral(" spzx");
    return {};
}

// A row that names a place in its page (a term of a set's index) opens there.
void showPlaceOf(SearchContext& c, int k)
{
    const ResultRecord& row = resultrecords::at(c.state.results, k);
    if (!row.anchor.isEmpty() && c.showPlace)
        c.showPlace(row.anchor);
    else if (!row.words.isEmpty() && c.showWords)
        c.showWords(row.words, row.occurrence);  // a page found by its text: its words marked, at its passage
}

// `opened`: the record the click has opened already; it is not opened again (a second
// open would be a second step of back and forward).
void openAndShow(SearchContext& c, const QString& code, int k, const QString& opened)
{
    if (code != opened)
        c.openRecord(code);
    c.scrollDocument(0, 2000000);
    c.scrollDocument(0, -2000000);
    showPlaceOf(c, k);
    c.board.show(ctl::pageView);
}

}  // namespace

QString rowClicked(SearchContext& c, int k, const QString& rowText)
{
    WindowState& s = c.state;
    QString tooltip, opened;
    const QString code = resultrecords::at(s.results, k).code;
    if (code.isEmpty())
        return {};  // a line between parts of the list
    const QString table = lookupTable(code);
    if (!table.isEmpty()) {
        try {
            s.sharedRows.close();
            s.sharedRows.open(c.mainConnection, centerrecords::lookup(table, code));
            if (s.sharedRows.recordCount() >= 1) {
                const QString name = s.sharedRows.text(QStringLiteral("name"));
                const QString found = s.sharedRows.text(QStringLiteral("xxbh"));
                s.sharedRows.close();
                if (!name.isEmpty())
                    tooltip = name;
                if (found != s.shownRecordCode)  // a row of the record shown is no further step
                    c.openRecord(found);
                opened = found;
                showPlaceOf(c, k);
            }
        } catch (const DatabaseError& e) {
            errorlog::report(QStringLiteral("列表单击"), e.message());
        }
        s.sharedRows.close();
    }
    if (!s.singleClickOpens.value_or(false))
        return QStringLiteral("双击列表选项,查看选定内容");
    if (s.results.empty() || s.listStatement.sql.isEmpty())
        return tooltip;
    s.selectedRecordTitle = rowText;
    s.selectedRecordCode = code;
    c.board.setCaption(ctl::keywordFolderName, s.selectedRecordTitle);
    openAndShow(c, s.selectedRecordCode, k, opened.isEmpty() ? s.shownRecordCode : opened);
    return tooltip;
}

void rowDoubleClicked(SearchContext& c, int k, const QString& rowText, int rowCount)
{
    WindowState& s = c.state;
    if (rowCount < 1 || s.listStatement.sql.isEmpty() || resultrecords::at(s.results, k).code.isEmpty())
        return;
    s.selectedRecordTitle = rowText;
    s.selectedRecordCode = resultrecords::at(s.results, k).code;
    // The click that began the double click has opened the record already.
    openAndShow(c, s.selectedRecordCode, k, s.shownRecordCode);
}

}  // namespace resultselection
