#include "startup/ProgramStart.h"

#include "common/ErrorLog.h"
#include "data/DataFiles.h"
#include "data/ImportLock.h"
#include "data/TitleIndex.h"

QString ProgramStart::failureMessage()
{
    return QStringLiteral("数据库连接错误！！！");
}

namespace {

// The titles of an import killed after its commit wait in the content file; without them
// the type-ahead and suggestions would not offer the new branch. Not while an import
// runs (it adds them itself); a failure leaves them waiting for the next start.
void addTitlesLeftWaiting(Program& program)
{
    if (importlock::held(program.dataRoot()))
        return;
    try {
        if (const auto content = program.mainConnection().database())
            titleindex::addQueued(*content, program.dataRoot(), program.keys());
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("标题索引"), e.message());
    }
}

}  // namespace

ProgramStart ProgramStart::open(const QString& dataRoot)
{
    ProgramStart start;
    try {
        auto program = std::make_unique<Program>(dataRoot, keys::load(dataRoot));
        program->mainConnection().reopen(datafiles::content());
        addTitlesLeftWaiting(*program);
        start.program = std::move(program);
    } catch (const KeysError& e) {
        start.detail = e.message();
    } catch (const DatabaseError& e) {
        start.detail = e.message();
    }
    return start;
}
