/*
 * Reads, makes and writes keys.ini, which holds the library's four passphrases, its salt and the
 * keys derived from them. load parses the file and lays the environment's passphrases over it. It
 * then checks that every role has a passphrase, takes the kept derivations whose tags fit, and
 * derives the rest through keyderivation. It writes the file back when a salt or a derivation is
 * new. generate makes random passphrases and a salt and derives them at once, and write renders
 * the same line format that load reads. Both load and generate call remember before deriving, so
 * the library salt is registered and the derivations are already under way when derive is asked.
 */
#include "data/Keys.h"

#include "common/AtomicFile.h"
#include "common/ErrorLog.h"
#include "data/KeyDerivation.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// The QString is kept beside the runtime_error's converted text, so message() gives back the
// Unicode message unchanged.
KeysError::KeysError(const QString& message) : std::runtime_error(message.toStdString()), message_(message)
{
}

// Returns a reference into this Keys rather than a copy; slot below writes through that reference.
const QString& Keys::get(KeyRole role) const
{
    switch (role) {
    case KeyRole::Main:
        return main;
    case KeyRole::Link:
        return link;
    case KeyRole::Index:
        return index;
    case KeyRole::Personal:
        return personal;
    }
    // Reached only for a value outside the four enumerators; it falls back to main.
    return main;
}

// Only the four passphrases are checked; an empty salt or empty derivations still count as
// complete.
bool Keys::complete() const
{
    return !main.isEmpty() && !link.isEmpty() && !index.isEmpty() && !personal.isEmpty();
}

namespace keys {

namespace {
// The order matches the enum's values 0 to 3, so int(role) indexes the derived and derivedLines
// arrays.
const KeyRole allRoles[] = {KeyRole::Main, KeyRole::Link, KeyRole::Index, KeyRole::Personal};

const char* envName(KeyRole role)
{
    switch (role) {
    case KeyRole::Main:
        return "ORLUNE_KEY_MAIN";
    case KeyRole::Link:
        return "ORLUNE_KEY_LINK";
    case KeyRole::Index:
        return "ORLUNE_KEY_INDEX";
    case KeyRole::Personal:
        return "ORLUNE_KEY_PERSONAL";
    }
    return "";
}

// The const_cast only removes the const that get adds; k itself is non-const, so the write lands
// in the field.
QString& slot(Keys& k, KeyRole role)
{
    return const_cast<QString&>(k.get(role));
}

// Each character comes from bounded(26), so the result is n letters from a to z; digits does the
// same with 0 to 9.
QString letters(QRandomGenerator* rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar('a' + int(rng->bounded(26))));
    return s;
}

QString digits(QRandomGenerator* rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar('0' + int(rng->bounded(10))));
    return s;
}
}  // namespace

// The name used in keys.ini, both as "main=..." and after "derived.", and in the error for a
// missing key.
QString roleName(KeyRole role)
{
    switch (role) {
    case KeyRole::Main:
        return QStringLiteral("main");
    case KeyRole::Link:
        return QStringLiteral("link");
    case KeyRole::Index:
        return QStringLiteral("index");
    case KeyRole::Personal:
        return QStringLiteral("personal");
    }
    return {};
}

// For example, dataRoot "/data" gives "/data/orlune/keys.ini".
QString filePath(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("/orlune/keys.ini");
}

namespace {
// Like ssh with its keys: a key file that others may read is tightened to 0600, with a
// warning (that names the file, never a key). One that cannot be tightened (it belongs
// to another user) is not used: the keys would stay open to everyone.
void guardPermissions(const QString& path)
{
    struct stat st { };
    const QByteArray native = QFile::encodeName(path);
    // A file that cannot be stat'ed, such as a missing one, is left for load to report. The mask
    // 077 keeps only the group and other bits: 0600 gives 0 and needs nothing, while 0644 gives
    // 044 and is tightened.
    if (::stat(native.constData(), &st) != 0 || (st.st_mode & 077) == 0)
        return;
    if (::chmod(native.constData(), 0600) != 0) {
        // errno is read right after the failed chmod, before another call can change it.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        throw KeysError(
            QStringLiteral("密钥文件 %1 其他用户也能读取，且无法改为只有所有者可读（%2）；请让它的所有者把权限改为 600")
                .arg(QDir::toNativeSeparators(path), why));
    }
    // The report follows only a successful chmod, so every logged file is already 0600.
    errorlog::report(QDir::toNativeSeparators(path),
                     QStringLiteral("other users could read the keys; the file is now readable by its owner only"));
}
}  // namespace

Keys load(const QString& dataRoot)
{
    Keys k;
    // Indexed by int(role); a slot stays empty when the file has no derived line for that role.
    std::array<QByteArray, 4> derivedLines;  // "<key>:<tag>" in hex
    const QString path = filePath(dataRoot);
    guardPermissions(path);
    QFile file(path);
    const bool haveFile = file.open(QIODevice::ReadOnly);
    // A file that is there but cannot be read is told as such, not as missing.
    const QString unreadable = !haveFile && file.exists() ? file.errorString() : QString();
    if (haveFile) {
        // Each line is trimmed, so CRLF endings and indentation are accepted.
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (QByteArray line : lines) {
            line = line.trimmed();
            // Section headers are skipped without looking at their names, so a key line counts in
            // any section.
            if (line.isEmpty() || line.startsWith('#') || line.startsWith('['))
                continue;
            const int eq = line.indexOf('=');
            if (eq < 0)
                continue;
            // The split is at the first '=', so a value may itself hold '='. A later line with the
            // same name overwrites an earlier one.
            const QString name = QString::fromUtf8(line.left(eq)).trimmed();
            const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
            for (KeyRole role : allRoles)
                if (name == roleName(role))
                    slot(k, role) = value;
            for (KeyRole role : allRoles)
                if (name == QStringLiteral("derived.") + roleName(role))
                    derivedLines[int(role)] = value.toLatin1();
            if (name == QLatin1String("salt")) {
                const QByteArray salt = QByteArray::fromHex(value.toLatin1());
                // A salt that does not decode to exactly 16 bytes is ignored, and a fresh one is
                // made below.
                if (salt.size() == keyderivation::saltBytes)
                    k.salt = salt;
            }
        }
    }
    // A snapshot taken before the environment overrides, so the write-back can restore the file's
    // own passphrases.
    const Keys inFile = k;
    std::array<bool, 4> fromEnvironment{};
    for (KeyRole role : allRoles) {
        // An unset variable and an empty one both leave the file's value in place.
        const QByteArray env = qgetenv(envName(role));
        if (!env.isEmpty()) {
            slot(k, role) = QString::fromUtf8(env);
            fromEnvironment[int(role)] = true;
        }
    }
    // The first empty role decides the error, in this order: file unreadable, file missing, key
    // missing. With all four variables set, a missing file raises no error.
    for (KeyRole role : allRoles) {
        if (k.get(role).isEmpty()) {
            if (!unreadable.isEmpty())
                throw KeysError(
                    QStringLiteral("密钥文件 %1 无法读取（%2）").arg(QDir::toNativeSeparators(path), unreadable));
            if (!haveFile)
                throw KeysError(QStringLiteral("找不到密钥文件 %1").arg(QDir::toNativeSeparators(path)));
            throw KeysError(
                QStringLiteral("密钥文件 %1 缺少 %2 密钥").arg(QDir::toNativeSeparators(path), roleName(role)));
        }
    }
    // Set whenever something new (a salt or a derivation) should be written back to the file.
    bool keep = false;
    if (k.salt.isEmpty()) {
        k.salt = keyderivation::randomSalt();
        keep = true;
    }
    // Keys derived in an earlier run, where they fit this run's passphrases and salt.
    for (KeyRole role : allRoles) {
        // The value must split into exactly two hex fields; anything else is ignored and the key
        // is derived again. A role taken from the environment skips its line, which belongs to the
        // file's passphrase.
        const QList<QByteArray> parts = derivedLines[int(role)].split(':');
        if (!fromEnvironment[int(role)] && parts.size() == 2
            && keyderivation::keep(k.get(role), k.salt, QByteArray::fromHex(parts[0]), QByteArray::fromHex(parts[1])))
            k.derived[int(role)] = QByteArray::fromHex(parts[0]);
    }
    // remember runs before derive, so each passphrase's library salt is set and the other
    // derivations run on other threads while this loop waits on one.
    remember(k);
    // Those derived now are kept for the next run (a start then derives none).
    for (KeyRole role : allRoles)
        if (!fromEnvironment[int(role)] && k.derived[int(role)].isEmpty()) {
            k.derived[int(role)] = keyderivation::derive(k.get(role), k.salt);
            keep = true;
        }
    // Nothing is written when there was no file, so a run keyed only by the environment creates no
    // keys.ini.
    if (haveFile && keep) {
        // The file keeps its own passphrases: the environment's are this run's only.
        Keys kept = k;
        for (KeyRole role : allRoles)
            if (fromEnvironment[int(role)]) {
                slot(kept, role) = inFile.get(role);
                // The kept derivation belongs to the environment's passphrase, so it is dropped
                // rather than written beside the file's passphrase.
                kept.derived[int(role)].clear();
            }
        // A failed write is only logged; this run goes on with the salt and keys held in memory.
        if (!write(dataRoot, kept))
            errorlog::report(QDir::toNativeSeparators(path),
                             QStringLiteral("the library's salt and derived keys could not be kept"));
    }
    return k;
}

// For each role, setLibrarySalt comes before prepare, so the derivation started uses the salt just
// recorded.
void remember(const Keys& k)
{
    for (KeyRole role : allRoles) {
        keyderivation::setLibrarySalt(k.get(role), k.salt);
        keyderivation::prepare(k.get(role), k.salt);  // nothing to do for a key kept
    }
}

Keys generate()
{
    // The system-wide random source, which is used for both the passphrases and, through
    // randomSalt, the salt.
    QRandomGenerator* rng = QRandomGenerator::system();
    Keys k;
    // Twelve letters and eight digits, 20 characters in all.
    k.main = letters(rng, 12) + digits(rng, 8);
    const QString linkLetters = letters(rng, 12);
    // Six letters, a full stop, six letters and seven digits, for example "abcdef.ghijkl1234567",
    // which is 20 characters.
    k.link = linkLetters.left(6) + QLatin1Char('.') + linkLetters.mid(6) + digits(rng, 7);
    // Ten letters and seven digits, 17 characters.
    k.index = letters(rng, 10) + digits(rng, 7);
    const QString personalLetters = letters(rng, 10);
    // Five letters, a full stop, five letters and six digits, 17 characters.
    k.personal = personalLetters.left(5) + QLatin1Char('.') + personalLetters.mid(5) + digits(rng, 6);
    k.salt = keyderivation::randomSalt();
    remember(k);
    // Derived now (on four threads at once), and written with the passphrases: the
    // library's first start then derives nothing.
    for (KeyRole role : allRoles)
        k.derived[int(role)] = keyderivation::derive(k.get(role), k.salt);
    return k;
}

// Emits the lines load parses: the header, the four role lines, then the salt and one
// "derived.<role>=<key>:<tag>" line per non-empty derivation. The tag from tagOf is what keep
// checks on the next load. Without a salt, no derived lines are written.
bool write(const QString& dataRoot, const Keys& k)
{
    QByteArray text = "# Keys of this Orlune library. Keep this file private.\n[keys]\n";
    for (KeyRole role : allRoles)
        text += roleName(role).toUtf8() + '=' + k.get(role).toUtf8() + '\n';
    if (!k.salt.isEmpty()) {
        text += "salt=" + k.salt.toHex() + '\n';
        for (KeyRole role : allRoles)
            if (const QByteArray& d = k.derived[int(role)]; !d.isEmpty())
                text += "derived." + roleName(role).toUtf8() + '=' + d.toHex() + ':'
                    + keyderivation::tagOf(k.get(role), k.salt, d).toHex() + '\n';
    }
    // Creates the folder for a new library; a failure here shows up in the result of
    // atomicfile::write.
    QDir().mkpath(dataRoot + QStringLiteral("/orlune"));
    // Written with mode 0600, so guardPermissions finds nothing to tighten on the next load.
    return atomicfile::write(filePath(dataRoot), text, 0600);
}

}  // namespace keys
