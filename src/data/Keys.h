#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <stdexcept>

enum class KeyRole { Main, Link, Index, Personal };

// The four data keys come with the data: `orlune/keys.ini` below the data root,
// each overridable by an environment variable (ORLUNE_KEY_MAIN, ORLUNE_KEY_LINK,
// ORLUNE_KEY_INDEX, ORLUNE_KEY_PERSONAL). A key never appears in a message.
struct Keys {
    QString main;
    QString link;
    QString index;
    QString personal;
    // The library's salt (16 bytes): its files are made with it, so that each key is
    // derived once per run (see keyderivation).
    QByteArray salt;
    // The keys derived from the passphrases of keys.ini (not from the environment's),
    // kept in it so that a start does not derive them again; by role, empty where
    // not known.
    std::array<QByteArray, 4> derived = {};

    const QString& get(KeyRole role) const;
    bool complete() const;
};

class KeysError : public std::runtime_error {
public:
    explicit KeysError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

namespace keys {

QString roleName(KeyRole role);
QString filePath(const QString& dataRoot);

// Reads keys.ini and applies the environment overrides; the keys' derivations start at
// once, beside what the caller does next, save those keys.ini keeps from an earlier
// run (the first run that derives them writes them into it). A library written before keys had a salt
// gets one, written into keys.ini (for this run only when it cannot be written). Throws KeysError naming the
// file and the missing role when a key cannot be found (and why the file could not
// be read when it is there), and naming the file when others may read it and its
// mode cannot be tightened to 0600.
Keys load(const QString& dataRoot);

// Keys of the forms the data files use: main 20 lower-case letters followed by
// digits; link 20 with one full stop; index 17 letters then digits; personal 17 with
// one full stop.
Keys generate();

// The keys' passphrases and salt become those new files are made with, and their
// derivations start (load and generate do this).
void remember(const Keys& k);

// Writes keys.ini with mode 0600, atomically.
bool write(const QString& dataRoot, const Keys& k);

}  // namespace keys
