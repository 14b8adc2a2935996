#include "startup/ProgramStart.h"

#include "data/DataFiles.h"

QString ProgramStart::failureMessage()
{
    return QStringLiteral("数据库连接错误！！！");
}

ProgramStart ProgramStart::open(const QString& dataRoot)
{
    ProgramStart start;
    try {
        auto program = std::make_unique<Program>(dataRoot, keys::load(dataRoot));
        program->mainconn().reopen(datafiles::content());
        start.program = std::move(program);
    } catch (const KeysError& e) {
        start.detail = e.message();
    } catch (const DatabaseError& e) {
        start.detail = e.message();
    }
    return start;
}
