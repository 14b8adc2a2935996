#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The data files' format. Files are SQLCipher 4 files keyed with the key derived from
// the reader's passphrase and the library's salt (see keyderivation). Files an earlier
// release wrote are SQLCipher 3 files keyed with the passphrase itself: each is upgraded
// in place the first time it is opened, atomically (the old file stays until the new one
// is complete and checked, so an interruption or a full disk leaves it as it was). A
// file that cannot be upgraded (read-only media, a full disk) is read as it is.
namespace libraryformat {

// The engine's settings for every file of the process (its pages, its error lines); a
// handle opened before them would read the files wrongly. Cheap after the first call.
void settle();

// The salt at the head of an encrypted file; empty for a file too short to hold one
// (a new or empty file).
QByteArray saltOf(const QString& path);

// The engine's key text for a file: the derived key with the file's own salt, or the
// library's for a file not written yet.
QString keyFor(const QString& path, const QString& passphrase);

enum class Upgrade {
    NotNeeded,  // not a file of an earlier release (or not one this passphrase opens)
    Done,
    Failed,  // an earlier release's file, kept as it is; `why` says why
};
// Upgrades the file when an earlier release wrote it. Never throws.
Upgrade upgrade(const QString& path, const QString& passphrase, QString* why = nullptr);

// The files found not upgradable since the last call, each with why ("path：why"), for
// telling the reader once.
QStringList takeNotUpgraded();

}  // namespace libraryformat
