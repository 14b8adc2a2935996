#include "data/Catalogue.h"
#include "common/Dialogs.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "shell/MainWindow.h"
#include "state/Controls.h"
#include "startup/DataRoot.h"
#include "startup/OrluneApp.h"
#include "startup/ProgramStart.h"
#include "startup/QtTranslations.h"
#include "startup/SingleInstance.h"
#include "startup/SplashWindow.h"
#include "support/TestLibraries.h"
#include "support/VectorRegisters.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Drawing code can leave the upper halves of the wide registers in use, which makes
// every SSE instruction after it slower: each event and each statement starts clear.
TEST(Application, EventsAndStatementsStartWithTheWideRegistersClear)
{
    if (!vectorregisters::observable())
        GTEST_SKIP() << "this processor does not tell";

    struct Receiver : QObject {
        bool inUse = true;
        bool event(QEvent*) override
        {
            inUse = vectorregisters::upperHalvesInUse();
            return true;
        }
    } receiver;
    vectorregisters::leaveInUse();
    ASSERT_TRUE(vectorregisters::upperHalvesInUse());
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
    EXPECT_FALSE(receiver.inUse);

    QTemporaryDir dir;
    auto db = Database::create(dir.filePath("t.db"), "k");
    db->execute("create table t (a text)");
    db->execute("insert into t values ('x')");
    bool inUse = true;
    vectorregisters::leaveInUse();
    ASSERT_TRUE(vectorregisters::upperHalvesInUse());
    db->forEachRow("select a from t", {}, [&](const RowView&) { inUse = vectorregisters::upperHalvesInUse(); });
    EXPECT_FALSE(inUse);
}

TEST(DataRoot, ProgramFolderRule)
{
    // The product's cases: a drive root gives the drive, any other folder itself.
    EXPECT_EQ(dataroot::fromProgramFolder("D:\\"), "D:");
    EXPECT_EQ(dataroot::fromProgramFolder("D:\\a"), "D:\\a");
    EXPECT_EQ(dataroot::fromProgramFolder("/opt/orlune"), "/opt/orlune");
    EXPECT_EQ(dataroot::fromProgramFolder("/ab"), "/ab");
    EXPECT_EQ(dataroot::fromProgramFolder("/"), "");
}

TEST(DataRoot, ResolutionOrder)
{
    dataroot::Inputs in;
    in.option = "/lib/option/";
    in.environment = "/lib/env";
    in.programFolder = "/opt/orlune";
    in.programFolderHasLibrary = true;
    in.xdgDataHome = "/home/u/.data";
    in.home = "/home/u";
    EXPECT_EQ(dataroot::resolve(in), "/lib/option");
    in.option.clear();
    EXPECT_EQ(dataroot::resolve(in), "/lib/env");
    in.environment.clear();
    EXPECT_EQ(dataroot::resolve(in), "/opt/orlune");
    in.programFolderHasLibrary = false;
    EXPECT_EQ(dataroot::resolve(in), "/home/u/.data/orlune-library");
    in.xdgDataHome.clear();
    EXPECT_EQ(dataroot::resolve(in), "/home/u/.local/share/orlune-library");
}

TEST(SingleInstance, ASecondLockIsRefusedUntilTheFirstIsGone)
{
    QTemporaryDir dir;
    const QString lock = dir.path() + "/orlune.lock";
    auto first = std::make_unique<SingleInstance>(lock);
    ASSERT_TRUE(first->acquire());
    SingleInstance second(lock);
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, ALaterStartHandsItsRecordToTheRunningOne)
{
    QTemporaryDir dir;
    const QString lock = dir.path() + "/orlune.lock";
    // A crashed run left its socket file behind: the next run takes the name over.
    QFile stale(dir.path() + "/orlune.socket");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance running(lock);
    ASSERT_TRUE(running.acquire());
    QStringList asked;
    QObject::connect(&running, &SingleInstance::requested, [&](const QString& code) { asked << code; });

    // The later start runs in its own thread here, as it would in its own process.
    const auto later = [&](const QString& code) {
        std::atomic<bool> done = false;
        bool heard = false;
        std::thread start([&] {
            heard = SingleInstance(lock).handOver(code);
            done = true;
        });
        while (!done)  // the running one answers from its event loop
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        start.join();
        return heard;
    };
    EXPECT_TRUE(later("101210100001"));
    EXPECT_TRUE(later(""));
    EXPECT_EQ(asked, QStringList({"101210100001", ""}));

    EXPECT_TRUE(SingleInstance::validCode("101210100001"));
    EXPECT_TRUE(SingleInstance::validCode(QString(catalogue::longestCode, '1')));  // an imported set's deepest
    for (const QString& bad :
         {QString(), QString("12 34"), QString("../x"), QString("１２"), QString(catalogue::longestCode + 1, '1')})
        EXPECT_FALSE(SingleInstance::validCode(bad)) << bad.toStdString();
}

TEST(ProgramStart, OpensTheMainContentDatabase)
{
    testlib::MiniRoot lib;
    lib.create(datafiles::content())->execute("create table jszx (xxbh text)");
    ProgramStart start = ProgramStart::open(lib.root());
    ASSERT_TRUE(start.ok()) << start.detail.toStdString();
    EXPECT_EQ(start.program->mainConnection().currentFileId(), "content");
    EXPECT_EQ(start.program->contentDir(), lib.root() + "/orlune");
}

TEST(ProgramStart, FailuresNameTheFileAndWriteNothing)
{
    testlib::MiniRoot lib;
    const QString content = lib.root() + datafiles::content().path;

    ProgramStart missing = ProgramStart::open(lib.root());
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.detail.contains(content)) << missing.detail.toStdString();
    EXPECT_FALSE(QFile::exists(content));

    lib.create(datafiles::content())->execute("create table jszx (xxbh text)");
    qputenv("ORLUNE_KEY_MAIN", "wrongkeywrongkey0000");
    ProgramStart wrongKey = ProgramStart::open(lib.root());
    qunsetenv("ORLUNE_KEY_MAIN");
    EXPECT_FALSE(wrongKey.ok());
    EXPECT_TRUE(wrongKey.detail.contains(content));
    EXPECT_FALSE(wrongKey.detail.contains("wrongkey"));

    QFile::remove(lib.root() + "/orlune/keys.ini");
    ProgramStart noKeys = ProgramStart::open(lib.root());
    EXPECT_FALSE(noKeys.ok());
    EXPECT_TRUE(noKeys.detail.contains("keys.ini"));
    EXPECT_EQ(ProgramStart::failureMessage(), "数据库连接错误！！！");

    // Keys others may read, in a file whose mode cannot be changed: as a missing key.
    QFile::link("/proc/self/status", lib.root() + "/orlune/keys.ini");
    ProgramStart openKeys = ProgramStart::open(lib.root());
    EXPECT_FALSE(openKeys.ok());
    EXPECT_TRUE(openKeys.detail.contains("keys.ini")) << openKeys.detail.toStdString();
    EXPECT_TRUE(openKeys.detail.contains("其他用户也能读取"));
}

TEST(SplashWindow, SplashLayoutAndTicks)
{
    SplashWindow splash(QPixmap(519, 300));
    EXPECT_EQ(splash.size(), QSize(519, 300));
    auto* label = splash.findChild<QLabel*>("Label1");
    auto* dots = splash.findChild<QLineEdit*>("Text1");
    ASSERT_TRUE(label && dots);
    EXPECT_EQ(label->text(), "正在导入数据");
    EXPECT_EQ(label->geometry(), QRect(270, 185, 86, 17));
    EXPECT_EQ(dots->geometry(), QRect(354, 180, 105, 18));
    EXPECT_FALSE(dots->isEnabled());
    EXPECT_TRUE(dots->text().isEmpty());

    QSignalSpy activated(&splash, &SplashWindow::activated);
    QSignalSpy load(&splash, &SplashWindow::loadMainWindow);
    QSignalSpy show(&splash, &SplashWindow::showMainWindow);
    splash.show();
    // Showing may already deliver the queued activation.
    ASSERT_TRUE(activated.count() == 1 || activated.wait(1000));
    EXPECT_EQ(load.count(), 0);  // the ticks start only when the start-up succeeded

    splash.startTicks();
    ASSERT_TRUE(load.wait(1000));
    EXPECT_EQ(dots->text(), "..");
    EXPECT_EQ(show.count(), 0);
    ASSERT_TRUE(show.wait(1000));
    EXPECT_EQ(dots->text(), "....");
    EXPECT_EQ(splash.ticks(), 2);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(activated.count(), 1);
}

// The splash's first tick and the end of the library's opening both ask for the main
// window, and making it lets events run, so the two requests meet on every start. One
// window is made and shown: a second one, made and dropped, left the keyword links'
// connection telling its dead window of a damaged file, and the program died on the
// first record with references.
TEST(OrluneApp, MakesOneMainWindowThatTellsOfADamagedLinksFile)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/lib";
    testlib::copySampleLibrary(root);
    QFile links(root + datafiles::linksTechnology().path);
    ASSERT_TRUE(links.resize(5000));
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *owned;
    OrluneApp app(Options{}, root, std::move(owned));
    QSignalSpy ready(&app, &OrluneApp::mainWindowReady);
    // Windows under construction are seen by a timer that runs whenever events do.
    QSet<QWidget*> windowsMade;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == ctl::mainWindow.name())
                windowsMade.insert(w);
    });
    look.start(0);
    app.start();
    // Both requests come due while the window is held up (a busy machine's start).
    QCoreApplication::processEvents();
    QThread::msleep(1000);
    ASSERT_TRUE(ready.wait(20000));
    look.stop();
    EXPECT_EQ(windowsMade.size(), 1);

    app.request("1012102100010001");  // a record with references
    QTest::qWait(300);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].contains("97208978563.mdb")) << dialogs.shown()[0].toStdString();
    app.quit();
}

TEST(ScriptedDialogs, DefaultButtonsAndQueuedAnswers)
{
    ScriptedDialogs d;
    EXPECT_TRUE(d.askOkCancel("ok?"));
    EXPECT_TRUE(d.askYesNo("yes?"));
    EXPECT_EQ(d.inputText("name?", "t", "default"), "default");
    d.queueReject();
    EXPECT_FALSE(d.askYesNo("again?"));
    d.queueReject();
    EXPECT_FALSE(d.inputText("cancel?", "t").has_value());
    d.queueInput("typed");
    EXPECT_EQ(d.inputText("text?", "t"), "typed");
    d.inform("done");
    EXPECT_EQ(d.shown().size(), 7);
    EXPECT_EQ(d.lastShown(), "done");
}

}  // namespace

namespace {

// Message boxes speak the window's language: Chinese, in the reader's variant of it.
TEST(QtTranslations, DialogButtonsSpeakTheWindowsLanguage)
{
    const struct {
        const char* locale;
        const char* ok;
        const char* close;
    } cases[] = {{"en_US", "确定", "关闭"},
                 {"de_DE", "确定", "关闭"},
                 {"C", "确定", "关闭"},
                 {"zh_CN", "确定", "关闭"},
                 {"zh_TW", "確定", "關閉"}};
    for (const auto& c : cases) {
        const std::unique_ptr<QTranslator> texts = qttranslations::load(QLocale(QString::fromLatin1(c.locale)));
        ASSERT_TRUE(texts) << c.locale << ": Qt's translations are not installed";
        QCoreApplication::installTranslator(texts.get());
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Close);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(c.ok)) << c.locale;
        EXPECT_EQ(box.button(QMessageBox::Close)->text(), QString::fromUtf8(c.close)) << c.locale;
        QCoreApplication::removeTranslator(texts.get());
    }
}

}  // namespace
