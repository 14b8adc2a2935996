// The companion bar's folder and program commands, companion items, and ending a
// program this program started.

#include "common/Processes.h"
#include "common/ProgramLauncher.h"
#include "companion/CompanionItems.h"
#include "companion/Thumbnails.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "state/WindowState.h"
#include "support/PrivateLibraryWindow.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: the addresses it was asked to open.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the desktop while the fixture is set up, in order. The tests compare its
    // size before and after a click.
    QList<QUrl> opened;
public slots:
    // setUrlHandler names this slot by the string "open". QDesktopServices then calls it with the
    // URL instead of the system's handler.
    void open(const QUrl& url) { opened << url; }
};

class Companion : public PrivateLibraryWindow {
protected:
    void SetUp() override
    {
        PrivateLibraryWindow::SetUp();
        // Both file and https URLs go to the recorder, so opening a source folder (a file URL)
        // reaches no real file manager.
        for (const char* scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    }
    void TearDown() override
    {
        // The handlers point at this fixture's recorder. They are removed here so a later openUrl
        // is not routed to a destroyed object.
        for (const char* scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    DesktopRecorder desktop;
};

TEST_F(Companion, SourceFolderStudyProgramAndCompanionItems)
{
    open("1012101000010001");  // 变量与基本类型: source folder cpp-basics, study program lesson-hello
    // companionButtons[2] opens the record's source folder through QDesktopServices, so exactly
    // one recorded URL is expected.
    click(ctl::companionButtons[2]);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toLocalFile(), QDir::cleanPath(root + "/orlune/4629056127/cpp-basics"));
    click(ctl::companionButtons[3]);
    // The study program goes through the fixture's launcher. Its started list holds the cleaned
    // path of the program's executable.
    EXPECT_EQ(launcher.started, QStringList{QDir::cleanPath(root + "/orlune/1367490231/lesson-hello.exe")});

    // A folder that is not there is told, and nothing opens.
    QDir(root + "/orlune/4629056127/cpp-basics").removeRecursively();
    click(ctl::companionButtons[2]);
    EXPECT_EQ(dialogs.lastShown(), "源代码文件夹不存在：cpp-basics");
    // There is still only one URL: the missing folder yields a message and no second open.
    EXPECT_EQ(desktop.opened.size(), 1);

    CompanionItems& items = window->companionItems();
    items.runCompanionItem("97910011", "y");  // a page item ending in 1
    EXPECT_TRUE(window->documentView()->location().endsWith("/orlune/3235162897/cheatsheet.htm"));
    const QString shown = window->documentView()->location();
    items.runCompanionItem("97910002", "y");  // ending in 2: nothing
    items.runCompanionItem("12340001", "y");  // no companion table
    // Neither the item ending in 2 nor the code without a companion table changes the page that is
    // shown.
    EXPECT_EQ(window->documentView()->location(), shown);
    // The kind "f" starts a program instead of showing a page.
    items.runCompanionItem("85200001", "f");
    EXPECT_EQ(launcher.started.last(), QDir::cleanPath(root + "/orlune/companion/codeviewer.exe"));
}

TEST_F(Companion, ThumbnailPagesOfAnInterfaceNode)
{
    ControlBoard& b = window->board();
    // Group 0 is selected before the click, so the tab at index 6 is the one in that group.
    window->tabs().selectGroup(0);
    click(ctl::tabs[6]);  // 界面中心
    ASSERT_TRUE(b.isVisible(ctl::thumbnailsCommand));
    ASSERT_TRUE(windowdriver::clickRecord(window->tree(), "220121110001"));  // 窗口与对话框方案: 18 pictures
    ASSERT_TRUE(b.isEnabled(ctl::thumbnailsCommand));
    click(ctl::thumbnailsCommand);
    // 18 pictures at 16 per page give pages 0 and 1. The first page is full.
    EXPECT_EQ(window->state().thumbnailPage, 0);
    EXPECT_EQ(window->state().lastThumbnailPage, 1);
    EXPECT_EQ(window->thumbnails().shownCount(), 16);
    EXPECT_FALSE(b.isVisible(ctl::pageView));
    EXPECT_FALSE(b.isEnabled(ctl::thumbnailsPrevious));
    EXPECT_TRUE(b.isEnabled(ctl::thumbnailsNext));
    // A page button that leads nowhere looks so: its face is not the enabled one's.
    const auto face = [&](ctl::Control c) {
        QWidget* button = child(c);
        // The pixel at x = 3, halfway down the button's rendered image, stands for its face. The
        // disabled previous button must differ from the enabled next one.
        return button->grab().toImage().pixelColor(3, button->height() / 2);
    };
    EXPECT_NE(face(ctl::thumbnailsPrevious), face(ctl::thumbnailsNext));
    EXPECT_EQ(b.tag(ctl::thumbnailPictures[0]), "2201211100010001");
    // Thumbnail 5: second row, second column.
    EXPECT_EQ(b.left(ctl::thumbnailPictures[5]),
              b.left(ctl::thumbnailPictures[0]) + b.width(ctl::thumbnailPictures[0]) + 50);
    EXPECT_EQ(b.top(ctl::thumbnailPictures[5]),
              b.top(ctl::thumbnailPictures[0]) + b.height(ctl::thumbnailPictures[0]) + 200);
    EXPECT_FALSE(window->findChild<QLabel*>(ctl::thumbnailPictures[5].name())->pixmap().isNull());

    // 18 - 16 = 2 pictures remain, and the first of them carries the 17th code.
    click(ctl::thumbnailsNext);  // the last page: two pictures
    EXPECT_EQ(window->thumbnails().shownCount(), 2);
    EXPECT_EQ(b.tag(ctl::thumbnailPictures[0]), "2201211100010017");
    EXPECT_FALSE(b.isEnabled(ctl::thumbnailsNext));
    EXPECT_TRUE(b.isEnabled(ctl::thumbnailsPrevious));
    click(ctl::thumbnailsPrevious);
    EXPECT_EQ(window->thumbnails().shownCount(), 16);
    EXPECT_FALSE(b.isEnabled(ctl::thumbnailsPrevious));

    // Picture 2 on page 0 is the third picture, so its file ends in 0003.
    userinput::doubleClick(child(ctl::thumbnailPictures[2]));
    windowdriver::settle();
    EXPECT_TRUE(window->documentView()->location().endsWith("2201211100010003.jpg"));
    EXPECT_TRUE(b.isVisible(ctl::pageView));
    EXPECT_TRUE(b.isVisible(ctl::thumbnailsRestore));
    // It lies over the page, clear of the companion bar's buttons.
    const QRect restore(child(ctl::thumbnailsRestore)->mapTo(window.get(), QPoint(0, 0)),
                        child(ctl::thumbnailsRestore)->size());
    for (int i = 0; i < 6; ++i) {
        QWidget* companion = window->findChild<QWidget*>(ctl::companionButtons[i].name());
        // Absent or hidden companion buttons are skipped; only the visible ones can be covered.
        if (companion && companion->isVisible()) {
            EXPECT_FALSE(restore.intersects(QRect(companion->mapTo(window.get(), QPoint(0, 0)), companion->size())))
                << i;
        }
    }
    click(ctl::thumbnailsRestore);
    EXPECT_FALSE(b.isVisible(ctl::pageView));
    EXPECT_FALSE(b.isVisible(ctl::thumbnailsRestore));

    // An entry of the auxiliary bar shows its page over the thumbnails, too.
    click(ctl::auxiliaryBarToggle);
    click(ctl::auxiliaryEntries[0]);  // SQL 词典
    EXPECT_TRUE(window->documentView()->location().endsWith("/orlune/3235162897/cheatsheet.htm"));
    EXPECT_TRUE(b.isVisible(ctl::pageView));
    EXPECT_TRUE(b.isVisible(ctl::thumbnailsRestore));
    click(ctl::thumbnailsRestore);
    EXPECT_FALSE(b.isVisible(ctl::pageView));
    // Restoring returns to the thumbnails, still on the first page of 16.
    EXPECT_EQ(window->thumbnails().shownCount(), 16);
    click(ctl::auxiliaryBarToggle);

    // Another tab: the thumbnails go, the page view comes back.
    click(ctl::tabs[1]);
    EXPECT_TRUE(b.isVisible(ctl::pageView));
    // Leaving the tab clears the thumbnails, so shownCount drops to 0.
    EXPECT_EQ(window->thumbnails().shownCount(), 0);
}

TEST_F(Companion, TheAuxiliaryBarMakesRoomLightsUpAndOpensItsEntries)
{
    ControlBoard& b = window->board();
    EXPECT_FALSE(b.isVisible(ctl::auxiliaryBar));
    // The work area's left edge is kept, to check that opening the bar shifts it and closing the
    // bar puts it back.
    const int left = b.left(ctl::workArea);
    click(ctl::auxiliaryBarToggle);
    ASSERT_TRUE(b.isVisible(ctl::auxiliaryBar));
    EXPECT_EQ(b.left(ctl::workArea), left + 1455);
    EXPECT_FALSE(b.isVisible(ctl::auxiliaryEntries[11]));  // never shown
    userinput::moveTo(child(ctl::auxiliaryEntries[2]));
    userinput::moveTo(child(ctl::auxiliaryEntries[7]));
    // After the pointer moves from entry 2 to entry 7, entry 2 is expected white and entry 7 red.
    EXPECT_EQ(b.foreColor(ctl::auxiliaryEntries[2]), QColor(Qt::white));
    EXPECT_EQ(b.foreColor(ctl::auxiliaryEntries[7]), QColor(255, 0, 0));
    click(ctl::auxiliaryEntries[0]);  // SQL 词典: its companion page
    EXPECT_TRUE(window->documentView()->location().endsWith("/orlune/3235162897/cheatsheet.htm"));
    click(ctl::auxiliaryEntries[10]);  // 资源管理: its program
    EXPECT_EQ(launcher.started.last(), QDir::cleanPath(root + "/orlune/companion/codeviewer.exe"));
    click(ctl::auxiliaryBarToggle);
    EXPECT_FALSE(b.isVisible(ctl::auxiliaryBar));
    EXPECT_EQ(b.left(ctl::workArea), left);
}

// Whether the process still runs (an ended one may linger as a zombie for a moment).
bool running(qint64 pid)
{
    // The state is checked up to 50 times, 20 ms apart (about one second), before the process
    // counts as running.
    for (int i = 0; i < 50; ++i) {
        // This reads /proc/<pid>/stat, so it holds on Linux only. A missing file means the process
        // is gone.
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        // The state letter comes two characters after the last ')', because the command name in
        // parentheses may itself hold spaces or ')'. For example, "123 (sleep) S ..." gives 'S'.
        const char state = line.mid(line.lastIndexOf(')') + 2, 1).at(0);
        // 'Z' is a zombie and 'X' a dead process; both count as ended.
        if (state == 'Z' || state == 'X')
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(Processes, FindAndEndAProgramThisProgramStarted)
{
    QDir dir(QDir::tempPath());
    // The copy's name carries this test's pid, so a lookup by name finds only the program this run
    // started, never some other sleep.
    const QString copy = dir.filePath(QString("orlune-test-napper-%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy("/bin/sleep", copy));
    // Owner read, write and execute bits are set so the copy can be started.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SystemProgramLauncher launcher;
    // sleep 30 keeps the process alive well past the checks that follow.
    ASSERT_TRUE(launcher.start(copy, {"30"}));
    const QString name = QFileInfo(copy).fileName();
    // find returns 0 when no process has the name.
    const qint64 pid = processes::find(name);
    ASSERT_NE(pid, 0);
    EXPECT_EQ(processes::find(name.toUpper()), 0);  // exact case
    EXPECT_FALSE(processes::kill(1));               // not one of ours
    processes::endProgram(name);
    // running() allows for the short zombie phase after the program is ended.
    EXPECT_FALSE(running(pid));
    QFile::remove(copy);
}

// The study programs through the companion bar: started for real, and the one started
// before ends when the next starts.
TEST(CompanionPrograms, AStudyProgramStartsAndTheNextEndsIt)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/lib";
    testlib::copySampleLibrary(root);
    Program program(root, keys::load(root));
    ScriptedDialogs dialogs;
    // Unlike the Companion fixture, this test builds its own window with a SystemProgramLauncher,
    // so the study programs really run.
    SystemProgramLauncher launcher;
    auto window = windowdriver::openOnTechnologyCenter(program, dialogs, launcher);
    // Clicks the study-program button and lets the window settle before the process is looked up.
    const auto studyButton = [&] {
        userinput::click(window->findChild<QWidget*>(ctl::companionButtons[3].name()));
        windowdriver::settle();
    };

    ASSERT_TRUE(windowdriver::clickRecord(window->tree(), "1012101000010001"));  // lesson-hello
    studyButton();
    const qint64 first = processes::find("lesson-hello.exe");
    // The failure message shows the last dialog, in case starting the program was refused.
    ASSERT_NE(first, 0) << dialogs.lastShown().toStdString();
    ASSERT_TRUE(windowdriver::clickRecord(window->tree(), "1012102100010001"));  // lesson-select
    studyButton();
    // Starting the second study program has ended the first.
    EXPECT_FALSE(running(first));
    const qint64 second = processes::find("lesson-select.exe");
    ASSERT_NE(second, 0);
    // The second program is ended here so no process outlives the test.
    processes::endProgram("lesson-select.exe");
    EXPECT_FALSE(running(second));
}

}  // namespace

#include "CompanionTest.moc"
