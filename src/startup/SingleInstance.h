#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One Orlune per user: a lock file in the user's runtime folder, and beside it a
// local socket on which the running window takes requests from later starts (open a
// record, come to the front). The lock of a process that died is taken over, and so
// is a socket file it left behind.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance();
    // `lockPath` names the lock; the socket is the same path ending in ".socket".
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance() override;

    // True when this process is the only running instance; it then listens for the
    // requests of later starts.
    bool acquire();

    // From a later start: asks the running instance to come to the front and, when
    // `code` is not empty, to open that record. False when it could not be reached.
    bool handOver(const QString& code, int timeoutMs = 3000) const;

    // The user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
    static QString runtimeFolder();
    static QString defaultLockPath();
    // A record code as a request may carry it: digits only, at most 32.
    static bool validCode(const QString& code);

signals:
    // A later start asked for the window, and for the record `code` (may be empty).
    void requested(const QString& code);

private:
    void listen();
    void readRequest();

    std::unique_ptr<QLockFile> lock_;
    QString socketPath_;
    QLocalServer* server_ = nullptr;
};
