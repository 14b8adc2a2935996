#include "data/LibraryFormat.h"

#include "common/ErrorLog.h"
#include "data/KeyDerivation.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <cerrno>
#include <cstring>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace libraryformat {

void settle()
{
    // A key tried on a file it does not open (an earlier release's file, first) is no
    // error worth the engine's own line on standard error: the caller says what failed.
    //
    // Pages of 1 KB: the rows of a center (titles with a page text of a few kilobytes)
    // fill them, where the engine's 4 KB pages would hold one row each and leave half of
    // a library's files empty. Every file is made and read so, and attachments too.
    static const bool settled = [] {
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(memory, "pragma cipher_log_source = NONE; pragma cipher_default_page_size = 1024", nullptr,
                         nullptr, nullptr);
        sqlite3_close(memory);
        return true;
    }();
    Q_UNUSED(settled);
}

QByteArray saltOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(keyderivation::saltBytes);
    return head.size() == keyderivation::saltBytes ? head : QByteArray();
}

QString keyFor(const QString& path, const QString& passphrase)
{
    settle();
    QByteArray salt = saltOf(path);
    if (salt.isEmpty())
        salt = keyderivation::librarySalt(passphrase);
    return keyderivation::rawKey(passphrase, salt);
}

namespace {

struct NotUpgraded {
    std::mutex mutex;
    QStringList files;
};

NotUpgraded& notUpgraded()
{
    static NotUpgraded n;
    return n;
}

// A handle on the file as an earlier release keyed it (SQLCipher 3's settings, the
// passphrase as the key), or null when that does not open it.
sqlite3* openOld(const QString& path, const QString& passphrase)
{
    sqlite3* db = nullptr;
    // (Create: the upgraded copy is attached to it, and made so.)
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    const QByteArray key = passphrase.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "pragma cipher_compatibility = 3", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 3000);
    if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

QString lastError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The tables and their rows: what the upgrade must keep.
QString contentsOf(sqlite3* db, const char* schema)
{
    QString out;
    sqlite3_stmt* st = nullptr;
    const QByteArray names = QByteArray("select name from ") + schema
        + ".sqlite_master where type = 'table' and name not like 'sqlite_%' order by name";
    if (sqlite3_prepare_v2(db, names.constData(), -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("?");
    QStringList tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // The page-text index is made anew after the copy: its own tables hold its pieces as
    // it happened to merge them.
    tables.removeIf(
        [](const QString& t) { return t.contains(QLatin1String("_text")) || t.contains(QLatin1String("_titles")); });
    for (const QString& t : tables) {
        sqlite3_stmt* count = nullptr;
        const QByteArray sql =
            QByteArray("select count(*) from ") + schema + ".\"" + t.toUtf8().replace('"', "\"\"") + '"';
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr) != SQLITE_OK)
            return QStringLiteral("?");
        const qint64 rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_finalize(count);
        out += t + QLatin1Char('=') + QString::number(rows) + QLatin1Char(';');
    }
    return out;
}

bool flush(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QStringList takeNotUpgraded()
{
    std::lock_guard lock(notUpgraded().mutex);
    return std::exchange(notUpgraded().files, QStringList());
}

Upgrade upgrade(const QString& path, const QString& passphrase, QString* why)
{
    settle();
    sqlite3* old = openOld(path, passphrase);
    if (!old)
        return Upgrade::NotNeeded;
    const auto fail = [&](const QString& reason, const QString& partial) {
        if (why)
            *why = reason;
        if (!partial.isEmpty())
            QFile::remove(partial);
        sqlite3_close(old);
        errorlog::report(QDir::toNativeSeparators(path), QStringLiteral("not upgraded: ") + reason);
        std::lock_guard lock(notUpgraded().mutex);
        notUpgraded().files << QDir::toNativeSeparators(path) + QStringLiteral("：") + reason;
        return Upgrade::Failed;
    };
    // Beside the file (a rename then replaces it at once), made anew.
    const QString next = path + QStringLiteral(".upgrade");
    QFile::remove(next);
    const QString key = keyderivation::rawKey(passphrase, keyderivation::librarySalt(passphrase));
    sqlite3_stmt* attach = nullptr;
    if (sqlite3_prepare_v2(old, "attach database ? as upgraded key ?", -1, &attach, nullptr) != SQLITE_OK)
        return fail(lastError(old), next);
    const QByteArray nextName = QFile::encodeName(next), keyText = key.toUtf8();
    sqlite3_bind_text(attach, 1, nextName.constData(), int(nextName.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(attach, 2, keyText.constData(), int(keyText.size()), SQLITE_TRANSIENT);
    const int attached = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (attached != SQLITE_DONE)
        return fail(lastError(old), next);
    const bool exported =
        sqlite3_exec(old, "select sqlcipher_export('upgraded')", nullptr, nullptr, nullptr) == SQLITE_OK;
    const QString before = contentsOf(old, "main"), after = contentsOf(old, "upgraded");
    const QString exportError = exported ? QString() : lastError(old);
    sqlite3_exec(old, "detach database upgraded", nullptr, nullptr, nullptr);
    if (!exported)
        return fail(exportError, next);
    if (before != after || before == QStringLiteral("?"))
        return fail(QStringLiteral("the upgraded copy differs"), next);
    // The new file is checked as it will be read, and on the disk before it takes the
    // old one's place.
    sqlite3* check = nullptr;
    bool sound = sqlite3_open_v2(nextName.constData(), &check, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (sound) {
        sqlite3_key(check, keyText.constData(), int(keyText.size()));
        // The page-text indexes are built again from the copy's rows (the copy holds
        // their tables, not the pieces in their order).
        sqlite3_stmt* indexes = nullptr;
        QStringList texts;
        if (sqlite3_prepare_v2(check, "select name from sqlite_master where sql like 'create virtual table%fts5%'", -1,
                               &indexes, nullptr)
            == SQLITE_OK)
            while (sqlite3_step(indexes) == SQLITE_ROW)
                texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(indexes, 0)));
        sqlite3_finalize(indexes);
        for (const QString& t : texts) {
            const QByteArray name = '"' + t.toUtf8().replace('"', "\"\"") + '"';
            const QByteArray rebuild = "insert into " + name + '(' + name + ") values ('rebuild')";
            sound = sound && sqlite3_exec(check, rebuild.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_stmt* quick = nullptr;
        sound = sqlite3_prepare_v2(check, "pragma quick_check", -1, &quick, nullptr) == SQLITE_OK
            && sqlite3_step(quick) == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(quick, 0)), "ok") == 0;
        sqlite3_finalize(quick);
    }
    sqlite3_close(check);
    if (!sound)
        return fail(QStringLiteral("the upgraded copy does not read back"), next);
    if (!flush(next))
        return fail(QStringLiteral("the upgraded copy could not be written to the disk"), next);
    sqlite3_close(old);
    if (::rename(nextName.constData(), QFile::encodeName(path).constData()) != 0) {
        old = nullptr;  // closed already
        return fail(QString::fromLocal8Bit(strerror(errno)), next);
    }
    flush(QFileInfo(path).absolutePath());
    return Upgrade::Done;
}

}  // namespace libraryformat
