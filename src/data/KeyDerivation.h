#pragma once

#include <QByteArray>
#include <QString>

// The data files are keyed as SQLCipher 4 keys them by default: a 256-bit key derived
// from the passphrase (the reader's key in keys.ini) with PBKDF2-HMAC-SHA512 over
// 256 000 rounds and a 16-byte salt. The derivation takes a good part of a second, and
// the engine would repeat it at every open and attach; here it is done once per
// passphrase and salt in a run, and the files are opened with the derived key (the
// engine's raw-key form, which also names the salt). Every file of a library is made
// with the library's salt, so a run derives each of the four keys once.
namespace keyderivation {

constexpr int saltBytes = 16;
constexpr int rounds = 256000;

// The derived key (32 bytes), from the cache when it was derived before in this run.
// Safe from any thread; a second caller waits for the first's derivation.
QByteArray derive(const QString& passphrase, const QByteArray& salt);
// The same, started on another thread now (keys are derived while the program starts).
void prepare(const QString& passphrase, const QByteArray& salt);
// The engine's key text for the derived key and its salt: x'<key><salt>' in hex.
QString rawKey(const QString& passphrase, const QByteArray& salt);

// A key derived in an earlier run (kept in keys.ini beside its passphrase): taken as
// this run's derivation, so the program starts without deriving it again. `tag` is
// what `tagOf` gave for it; a key whose tag does not fit (another passphrase or salt,
// an edited key) is not taken. True when taken.
bool keep(const QString& passphrase, const QByteArray& salt, const QByteArray& derived, const QByteArray& tag);
// A short check of a derived key against its passphrase and salt.
QByteArray tagOf(const QString& passphrase, const QByteArray& salt, const QByteArray& derived);

// The salt new files of this passphrase are made with (the library's, from keys.ini);
// a fresh random one while none is known.
void setLibrarySalt(const QString& passphrase, const QByteArray& salt);
QByteArray librarySalt(const QString& passphrase);

QByteArray randomSalt();

}  // namespace keyderivation
