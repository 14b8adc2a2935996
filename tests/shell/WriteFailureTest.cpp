// Writes that fail, through the window on a private copy of the sample library that
// the reader may read but not write: each says what was not saved and why, and the
// files stay as they were.

#include "common/RowList.h"
#include "data/DataFiles.h"
#include "links/LinkStore.h"
#include "search/ListSettings.h"
#include "shell/Settings.h"
#include "shell/WidgetControlBoard.h"
#include "support/PrivateLibraryWindow.h"
#include "support/ReadOnlyFolders.h"
#include "viewer/Bookmark.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

namespace {

class WriteFailure : public PrivateLibraryWindow {
protected:
    void SetUp() override
    {
        PrivateLibraryWindow::SetUp();
        QFile::remove(ListSettings::defaultPath());
        open("1012101000020001");  // 数组与 std::string
    }

    // A digest of every file below the data root and the settings folder.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& top : {root, config()}) {
            QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
                out.insert(f.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
            }
        }
        return out;
    }
    static QString config() { return QFileInfo(ListSettings::defaultPath()).absolutePath(); }

    void typeInto(ctl::Control name, const QString& text)
    {
        userinput::click(child(name));
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        userinput::type(window.get(), text);
        windowdriver::settle();
    }
    void search(const QString& text)
    {
        auto* box = child<QComboBox>(ctl::searchBox);
        userinput::click(box);
        userinput::key(window.get(), Qt::Key_A, Qt::ControlModifier);
        userinput::type(window.get(), text);
        userinput::key(window.get(), Qt::Key_Return);
        windowdriver::settle();
    }
};

TEST_F(WriteFailure, WritesTheReaderAskedForSayWhatWasNotSavedAndWhy)
{
    QDir().mkpath(config());
    const QMap<QString, QByteArray> before = files();
    const ReadOnlyFolders readOnly({dir.path(), config()});

    // What the database engine meets decides the reason: a file opened from now on
    // opens read-only; the content file, open since the start, cannot make its
    // journal in the folder.
    struct Case {
        const char* what;
        std::function<void()> act;
        QString told;
    };
    const Case cases[] = {
        {"a favorite",
         [&] {
             click(ctl::toolbarButtons[3]);  // 收藏
             dialogs.queueInput("数组");
             click(ctl::favoritesAdd);
         },
         "收藏未能保存：资料库是只读的"},
        {"a note",
         [&] {
             click(ctl::toolbarButtons[5]);  // 心得
             userinput::typeInto(child(ctl::noteText), "九个字的心得内容呀");
             click(ctl::noteAdd);
         },
         "心得未能保存：没有写入权限"},
        {"a keyword link",
         [&] {
             click(ctl::technologyKeywordsOpen);
             click(ctl::keywordMainCheck);
             typeInto(ctl::keywordLocked, "Container");
             click(ctl::keywordSave);
         },
         "关键字未能保存：资料库是只读的"},
        {"the bookmark",
         [&] {
             dialogs.queueAccept();  // 您想创建书签…？
             click(ctl::toolbarButtons[8]);
         },
         "书签未能保存：没有写入权限"},
        {"a result-list setting",
         [&] {
             click(ctl::listCommand);
             click(ctl::advancedCommand);  // the advanced menu
             click(ctl::scopeTechnologyOption);
             click(ctl::advancedMenuClose);
         },
         "列表设置未能保存：没有写入权限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clearShown();
        c.act();
        EXPECT_TRUE(dialogs.shown().contains(c.told)) << dialogs.shown().join(" | ").toStdString();
    }
    EXPECT_FALSE(window->board().isVisible(ctl::keywordSaved));  // no "保存成功"
    EXPECT_FALSE(child<RowList>(ctl::favoritesList)->texts().contains("数组"));
    EXPECT_EQ(files(), before);
}

TEST_F(WriteFailure, WritesOfTheProgramsOwnAreToldOnceARun)
{
    const QString coolsys = root + coolsys::path();
    const QMap<QString, QByteArray> before = files();
    const ReadOnlyFolders readOnly({dir.path()});

    click(ctl::listCommand);
    search("vector");
    search("select");
    EXPECT_EQ(dialogs.shown().filter("查询历史未能记录").size(), 1) << dialogs.shown().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.shown().contains("查询历史未能记录：资料库是只读的"));
    EXPECT_GT(child<RowList>(ctl::resultList)->count(), 0);  // the search itself went on

    dialogs.clearShown();
    window->close();
    EXPECT_EQ(dialogs.shown(), QStringList{"搜索框的列表未能保存：没有写入权限"});
    EXPECT_EQ(files(), before);
}

}  // namespace
