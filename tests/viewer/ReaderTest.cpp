// Opening records in the main window: tree clicks, openRecord, the history, the
// source page.

#include "common/TextCodec.h"
#include "companion/CompanionBar.h"
#include "data/DataFiles.h"
#include "data/Program.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "support/ReaderFixture.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"
#include "viewer/RecordOpener.h"
#include "viewer/SourcePage.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Reader : public ::testing::Test {
protected:
    // The window opens on the technology center of the fixture's program. The dialogs and launcher
    // members stand in for user answers and started programs, which the tests then inspect.
    void SetUp() override { window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher); }

    void settle() { windowdriver::settle(); }

    template <typename T = QWidget> T* child(ctl::Control c) const { return windowdriver::control<T>(window.get(), c); }

    // A missing file yields the "<missing>" marker rather than empty bytes, so a comparison that
    // fails shows that the page was never written.
    QByteArray sourcePage() const
    {
        QFile f(fx.root() + sourceview::path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // An ASSERT here leaves only this helper. settle() then runs after each click that succeeds,
    // so the window has handled the click before the test reads its state.
    void clickNode(const QString& key)
    {
        ASSERT_TRUE(windowdriver::clickNode(window->tree(), key)) << key.toStdString();
        settle();
    }

    // Members are built in declaration order and destroyed in reverse, so the window, declared
    // last, is destroyed before the fixture and the fakes it was opened with.
    ReaderFixture fx;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Reader, TheTreeShowsTheTechnologyDirectory)
{
    DirectoryTree* tree = window->tree();
    EXPECT_EQ(tree->count(), 7);  // the 10-character code is left out
    EXPECT_EQ(tree->key(1), "m10121010");
    EXPECT_EQ(tree->text(1), QString::fromUtf8("指针专题"));  // trimmed
    EXPECT_EQ(tree->image(1), 11);
    EXPECT_EQ(tree->key(tree->byKey("m101210100001")), "m101210100001");
    EXPECT_EQ(tree->byKey("m1012101011"), 0);
    EXPECT_EQ(tree->key(tree->byKey("l101210150001")), "l101210150001");  // a 6-character folder
    EXPECT_EQ(tree->image(tree->byKey("l10121015")), 6);                  // link "0" is a text
    EXPECT_EQ(tree->selected(), 1);
    EXPECT_FALSE(tree->isExpanded(1));
}

TEST_F(Reader, AClickOnARecordNodeOpensItsPageAndCollectsItsSource)
{
    clickNode("m101210100001");
    DocumentView* pageView = window->documentView();
    EXPECT_EQ(pageView->location(), fx.contentPath("1012100001/101210100001.htm"));
    EXPECT_EQ(window->state().shownDocumentPath, pageView->location());
    EXPECT_EQ(window->state().treeRecordCode, "101210100001");
    EXPECT_EQ(window->state().selectedRecordTitle, QString::fromUtf8("指针与引用"));
    EXPECT_EQ(sourcePage(), ReaderFixture::expectedSourcePage());
    EXPECT_TRUE(window->state().pageHasSource);
    EXPECT_EQ(child<DocumentView>(ctl::sourceView)->location(), fx.root() + sourceview::path());

    EXPECT_EQ(child<QLineEdit>(ctl::keywordNumber)->text(), "101210100001");
    EXPECT_EQ(child<QLineEdit>(ctl::keywordExample)->text(), "pointer");
    auto* bar = child<CompanionBar>(ctl::companionBar);
    EXPECT_EQ(bar->tag(3), "lesson-hello");
    EXPECT_EQ(bar->tag(2), "cpp-basics");
    EXPECT_TRUE(bar->button(1)->isEnabled());
    EXPECT_TRUE(bar->button(3)->isEnabled());
    EXPECT_FALSE(window->state().documentOpen);  // the click that follows the node-click clears it
}

TEST_F(Reader, TheSourceViewReadsTheSourcePageAsGbk)
{
    // Comments of common characters whose GBK bytes happen to be valid UTF-8.
    const QString comment = QString::fromUtf8("// 实学时要说一为");
    QFile page(fx.contentPath("cpp101/101210150001.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write(textcodec::toGbk("<html><head><meta charset=\"gbk\"></head><body>\r\n<p class=a2>" + comment
                                + "</p>\r\n</body></html>\r\n"));
    page.close();
    clickNode("l101210150001");
    // The expected source page is only the part between the body tags, leading and trailing CRLF
    // included, left in the encoding the page used.
    EXPECT_EQ(sourcePage(), "\r\n<p class=a2>" + textcodec::toGbk(comment) + "</p>\r\n");  // the bytes as written
    // These GBK bytes are also valid UTF-8, so reading them as UTF-8 would give other characters
    // without any error. Only a GBK reading gives back the comment.
    EXPECT_EQ(child<DocumentView>(ctl::sourceView)->bodyText().trimmed(), comment);
}

TEST_F(Reader, TheLoadedPageIsMarkedWithTheLastKeyword)
{
    // The keyword as the reader typed it into a search, full-width from an input method too.
    for (const QString& keyword : {QString("select"), QString::fromUtf8("ｓｅｌｅｃｔ")}) {
        // The keyword is set before the click, so the marking pass scheduled by opening the record
        // uses it. The full-width spelling is expected to give the same three marks as the ASCII
        // one.
        window->state().lastKeyword = keyword;
        clickNode("m101210100001");
        EXPECT_TRUE(window->state().markingAllowed);
        auto* markTimer = child<QTimer>(ctl::markTimer);
        ASSERT_TRUE(markTimer->isActive());
        // This polls for at most 50 × 20 ms, about one second, for the mark pass to fire.
        for (int i = 0; i < 50 && markTimer->isActive(); ++i)
            QTest::qWait(20);
        EXPECT_FALSE(markTimer->isActive());  // the pass ran and disarmed
        int red = 0;
        for (QTextBlock b = window->documentView()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().background().color() == QColor(Qt::red))
                    ++red;
        EXPECT_EQ(red, 3) << keyword.toStdString();  // "SELECT", "select" in "selected", "select"
        EXPECT_TRUE(window->documentView()->isVisible());
    }
}

TEST_F(Reader, OpeningDocumentsOfEveryKind)
{
    RecordOpener& opener = window->opener();
    opener.openRecord("220121110001");
    EXPECT_EQ(window->documentView()->location(), fx.contentPath("2201210001/220121110001.jpg"));
    EXPECT_FALSE(window->state().pageHasSource);

    // A video record starts its program and leaves the view as it was.
    opener.openRecord("101216150001");
    EXPECT_EQ(launcher.started, QStringList{fx.contentPath("1012160001/101216150001.exe")});
    EXPECT_EQ(window->documentView()->location(), fx.contentPath("2201210001/220121110001.jpg"));
    // The view stays on the picture, but the state records the program's path as the shown
    // document.
    EXPECT_EQ(window->state().shownDocumentPath, fx.contentPath("1012160001/101216150001.exe"));

    // A page without source paragraphs leaves the source page as it was.
    opener.openRecord("101210100001");
    opener.openRecord("101210100002");
    EXPECT_FALSE(window->state().pageHasSource);
    EXPECT_EQ(sourcePage(), ReaderFixture::expectedSourcePage());

    // A missing page shows the fallback picture.
    opener.openRecord("101210100004");
    // The view shows the fallback picture, while shownDocumentPath keeps the path of the page that
    // is missing.
    EXPECT_EQ(window->documentView()->location(), fx.root() + sourceview::fallbackPicture());
    EXPECT_EQ(window->state().shownDocumentPath, fx.contentPath("1012100001/101210100004.htm"));
}

TEST_F(Reader, ARecordWithoutLinkKeepsThePreviousDocumentAndPreparesItsSourceAgain)
{
    RecordOpener& opener = window->opener();
    opener.openRecord("101210100001");
    const QString page = window->documentView()->location();
    // The source page is deleted first, so the equality check that follows proves that opening a
    // record without a link writes the page again.
    ASSERT_TRUE(QFile::remove(fx.root() + sourceview::path()));
    opener.openRecord("101210100003");
    EXPECT_EQ(window->state().shownDocumentPath, page);
    EXPECT_EQ(sourcePage(), ReaderFixture::expectedSourcePage());
    auto* bar = child<CompanionBar>(ctl::companionBar);
    EXPECT_FALSE(bar->button(3)->isEnabled());  // its own companion values are empty
    EXPECT_TRUE(bar->tag(3).isEmpty());
}

TEST_F(Reader, UnknownAndMissingCodesAndTheHistory)
{
    RecordOpener& opener = window->opener();
    // Even a code with no center is put in the keyword number field, as the next check shows.
    opener.openRecord("999999990001");  // no center: nothing, not even the history
    EXPECT_EQ(opener.history().newestRow(), 0);
    EXPECT_EQ(child<QLineEdit>(ctl::keywordNumber)->text(), "999999990001");

    // The mark timer is stopped first, so the isActive check that follows shows that this
    // openRecord armed it again.
    child<QTimer>(ctl::markTimer)->stop();
    opener.openRecord("101210109999");  // not in its table: pushed, timers armed
    EXPECT_EQ(opener.history().newestRow(), 1);
    EXPECT_TRUE(child<QTimer>(ctl::markTimer)->isActive());

    opener.openRecord("101210100001");
    opener.openRecord("101210100002");
    opener.back();
    EXPECT_EQ(window->documentView()->location(), fx.contentPath("1012100001/101210100001.htm"));
    // The pushes are 101210109999, 101210100001 and 101210100002, so the newest row is 3 after
    // back too.
    EXPECT_EQ(opener.history().newestRow(), 3);  // back does not push
    opener.forward();
    EXPECT_EQ(window->documentView()->location(), fx.contentPath("1012100001/101210100002.htm"));
}

TEST_F(Reader, TheConnectionMovesBackToTheMainContentDatabase)
{
    // A favorites file with its own table is created and the main connection is moved onto it.
    // openRecord must then return the connection to the content database before it looks up the
    // record.
    fx.lib.create(datafiles::favorites())->execute("create table cellection (cellname text, name text, xxbh text)");
    fx.program->mainConnection().reopen(datafiles::favorites());
    window->opener().openRecord("101210100002");
    EXPECT_EQ(fx.program->mainConnection().currentFileId(), "content");
    EXPECT_EQ(window->documentView()->location(), fx.contentPath("1012100001/101210100002.htm"));
}

TEST_F(Reader, TheNotesPanelGetsTheNoteOnlyWhileItIsShown)
{
    auto* noteText = child<QPlainTextEdit>(ctl::noteText);
    auto* noteTitle = child<QLineEdit>(ctl::noteTitle);
    noteText->setPlainText("mine");
    window->opener().openRecord("101210100001");
    // The panel is still hidden, so the note the user typed is left in place.
    EXPECT_EQ(noteText->toPlainText(), "mine");
    child<QWidget>(ctl::notesPanel)->show();
    window->opener().openRecord("101210100001");
    EXPECT_EQ(noteText->toPlainText(), QString::fromUtf8("引用必须初始化，指针可以为空。"));
    EXPECT_EQ(noteTitle->text(), QString::fromUtf8("指针与引用"));
    window->opener().openRecord("101210100002");
    // The second record has no note, so the shown panel is cleared rather than keeping the
    // previous note.
    EXPECT_EQ(noteText->toPlainText(), "");
}

TEST_F(Reader, OpenRecordLikeATreeClick)
{
    // Going through the window selects the matching tree node, here under its "l" key, and sets
    // the tree state as a click would. That is why marking is allowed afterwards.
    window->openRecord("101210150001");
    EXPECT_EQ(window->tree()->key(window->tree()->selected()), "l101210150001");
    EXPECT_EQ(window->state().treeRecordCode, "101210150001");
    EXPECT_TRUE(window->state().markingAllowed);
    EXPECT_EQ(window->documentView()->location(), fx.contentPath("cpp101/101210150001.htm"));
}

}  // namespace
