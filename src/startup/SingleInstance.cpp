#include "startup/SingleInstance.h"

#include "data/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
// A request is one line: "show" or "open CODE".
constexpr qint64 maxRequest = 64;
}  // namespace

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath())
{
}

SingleInstance::SingleInstance(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)),
      socketPath_(lockPath.endsWith(QLatin1String(".lock")) ? lockPath.chopped(5) + QStringLiteral(".socket")
                                                            : lockPath + QStringLiteral(".socket"))
{
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();  // removes the socket file
}

bool SingleInstance::acquire()
{
    if (!lock_->tryLock(0))
        return false;
    listen();
    return true;
}

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this process owns the name: a socket file left there is a
    // dead run's.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_)) {
        // Later starts then end without being heard; this run goes on.
        std::fprintf(stderr, "orlune: %s: %s\n", qPrintable(socketPath_), qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
}

void SingleInstance::readRequest()
{
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (!peer->canReadLine() && peer->bytesAvailable() < maxRequest)
                return;  // the rest of the line is on its way
            const QString line = QString::fromUtf8(peer->readLine(maxRequest)).trimmed();
            peer->disconnectFromServer();
            if (line == QLatin1String("show"))
                emit requested(QString());
            else if (line.startsWith(QLatin1String("open ")) && validCode(line.mid(5)))
                emit requested(line.mid(5));
        });
    }
}

bool SingleInstance::handOver(const QString& code, int timeoutMs) const
{
    const QByteArray request = code.isEmpty() ? QByteArray("show\n") : "open " + code.toUtf8() + "\n";
    QLocalSocket socket;
    // The running instance may be starting: its socket comes a moment after its lock.
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(100))
            break;
        socket.abort();
        QThread::msleep(100);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::validCode(const QString& code)
{
    return !code.isEmpty() && code.size() <= catalogue::longestCode
        && std::all_of(code.begin(), code.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString SingleInstance::runtimeFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QString SingleInstance::defaultLockPath()
{
    return runtimeFolder() + QStringLiteral("/orlune.lock");
}
