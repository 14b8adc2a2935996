/*
 * Opens companion material named by tags and by records in the companion file, always passing
 * paths through inside so that a tag or stored path stays below its base folder. runCompanionItem
 * maps a code's prefix to a table, reads the item's path over the main connection, and then either
 * starts a program or loads a page. Failures reach the reader as a dialog or go to the error log.
 */
#include "companion/CompanionItems.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/Processes.h"
#include "common/ProgramLauncher.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "state/WindowState.h"

#include <QDir>
#include <QFileInfo>

const QString& CompanionItems::productSite()
{
    static const QString site = QStringLiteral("https://www.orlune.org/forum/");
    return site;
}

QString CompanionItems::inside(const QString& below, const QString& relative)
{
    const QString base = QDir::cleanPath(below);
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + relative);
    // cleanPath folds ".." away first, so "../x" ends outside base and yields empty. Testing
    // against base plus a slash keeps a sibling folder whose name merely begins with base's name
    // from passing.
    return !relative.isEmpty() && path.startsWith(base + QLatin1Char('/')) ? path : QString();
}

void CompanionItems::openSourceFolder(const QString& tag)
{
    const QString folder = inside(c_.dataRoot + QStringLiteral("/orlune/4629056127"), tag);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        c_.dialogs.inform(QStringLiteral("源代码文件夹不存在：%1").arg(tag));
        return;
    }
    if (!c_.openExternal(QUrl::fromLocalFile(folder)))
        c_.dialogs.inform(QStringLiteral("无法打开文件管理器查看源代码文件夹：%1").arg(tag));
}

void CompanionItems::startStudyProgram(const QString& tag)
{
    const QString program =
        inside(c_.state.contentFolder + QStringLiteral("/1367490231"), tag + QStringLiteral(".exe"));
    // One study video at a time: the one started before goes.
    if (!c_.state.lastStudyVideo.isEmpty())
        processes::endProgram(c_.state.lastStudyVideo);
    if (program.isEmpty() || !c_.launcher.start(program)) {
        c_.dialogs.inform(QStringLiteral("学习视频程序无法启动：%1.exe").arg(tag));
        return;
    }
    // Only the file name is kept, and that name is what endProgram is given the next time.
    c_.state.lastStudyVideo = QFileInfo(program).fileName();
}

void CompanionItems::openForum()
{
    c_.openExternal(QUrl(productSite()));
}

void CompanionItems::runCompanionItem(const QString& code, const QString& action)
{
    QString table;
    // A code with any other prefix has no table, and the call does nothing.
    if (code.startsWith(QLatin1String("9791")))
        table = QStringLiteral("fzcd");
    else if (code.startsWith(QLatin1String("8520")))
        table = QStringLiteral("rescode");
    else if (code.startsWith(QLatin1String("9911")))
        table = QStringLiteral("tools");
    else
        return;
    QString path;
    try {
        const QueryResult r = c_.mainConnection.query(Statement(QStringLiteral("select bz from ")
                                                                    + datafiles::ref(datafiles::companion(), table)
                                                                    + QStringLiteral(" where xxbh = ?"),
                                                                {code}));
        // A code with no record, or a record with an empty path, ends without telling the reader.
        if (r.rows.empty())
            return;
        path = r.rows.front().value(0).toString();
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("配套资料 %1").arg(code), e.message());
        return;
    }
    if (path.isEmpty())
        return;
    if (action == QLatin1String("f")) {
        const QString program = inside(c_.dataRoot + QStringLiteral("/orlune/") + c_.state.companionSubfolder, path);
        if (program.isEmpty() || !c_.launcher.start(program))
            c_.dialogs.inform(QStringLiteral("配套程序无法启动：%1").arg(path));
    } else if (action == QLatin1String("y") && code.endsWith(QLatin1Char('1'))) {
        const QString page = inside(c_.dataRoot + QStringLiteral("/orlune/3235162897"), path);
        if (!page.isEmpty())
            c_.loadDocument(page);
    }
}
