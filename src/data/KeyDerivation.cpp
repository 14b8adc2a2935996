/*
 * Derives 32-byte keys from a passphrase and salt with PBKDF2-HMAC-SHA512, and runs each pair once
 * per process through a shared future kept in one locked cache. Concurrent callers wait on that
 * one derivation. prepare starts it early on the thread pool, and keep fills it from a stored key
 * that its tag vouches for. The same cache holds one salt per library passphrase.
 */
#include "data/KeyDerivation.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>
#include <QThreadPool>

#include <openssl/evp.h>

#include <future>
#include <mutex>

namespace keyderivation {

namespace {

struct Cache {
    std::mutex mutex;
    QHash<QByteArray, std::shared_future<QByteArray>> derived;  // by passphrase and salt
    QHash<QString, QByteArray> salts;                           // of the libraries' passphrases
};

Cache& cache()
{
    static Cache c;
    return c;
}

QByteArray keyOf(const QString& passphrase, const QByteArray& salt)
{
    // The zero byte keeps the two apart: passphrase "ab" with salt "c" and "a" with "bc" give
    // different keys.
    return passphrase.toUtf8() + '\0' + salt;
}

QByteArray pbkdf2(const QString& passphrase, const QByteArray& salt)
{
    const QByteArray pass = passphrase.toUtf8();
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                      int(salt.size()), rounds, EVP_sha512(), int(out.size()),
                      reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// The future of the derivation, and the promise to keep when this caller is the first.
std::shared_future<QByteArray> entry(const QString& passphrase, const QByteArray& salt,
                                     std::shared_ptr<std::promise<QByteArray>>* first)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const QByteArray key = keyOf(passphrase, salt);
    const auto it = c.derived.constFind(key);
    // A later caller gets the same future and waits on the first caller's derivation instead of
    // running it again.
    if (it != c.derived.constEnd())
        return *it;
    auto promise = std::make_shared<std::promise<QByteArray>>();
    std::shared_future<QByteArray> future = promise->get_future().share();
    // The future is stored before its value exists. Whoever receives `first` must set it, or every
    // get() on this pair blocks.
    c.derived.insert(key, future);
    *first = std::move(promise);
    return future;
}

}  // namespace

QByteArray derive(const QString& passphrase, const QByteArray& salt)
{
    std::shared_ptr<std::promise<QByteArray>> first;
    std::shared_future<QByteArray> future = entry(passphrase, salt, &first);
    if (first)
        first->set_value(pbkdf2(passphrase, salt));
    // This blocks until the value is set by this call, by another caller's derive, by a pool task
    // of prepare, or by keep.
    return future.get();
}

void prepare(const QString& passphrase, const QByteArray& salt)
{
    std::shared_ptr<std::promise<QByteArray>> first;
    entry(passphrase, salt, &first);
    if (first)
        QThreadPool::globalInstance()->start([first, passphrase, salt] { first->set_value(pbkdf2(passphrase, salt)); });
}

bool keep(const QString& passphrase, const QByteArray& salt, const QByteArray& derived, const QByteArray& tag)
{
    // A stored key is taken only when it is 32 bytes long and its 8-byte tag matches. Otherwise
    // nothing is cached.
    if (derived.size() != 32 || tag.isEmpty() || tag != tagOf(passphrase, salt, derived))
        return false;
    std::shared_ptr<std::promise<QByteArray>> first;
    entry(passphrase, salt, &first);
    // When the pair is already cached or under way, the given key is dropped and the existing
    // entry stays.
    if (first)
        first->set_value(derived);
    return true;
}

QByteArray tagOf(const QString& passphrase, const QByteArray& salt, const QByteArray& derived)
{
    return QCryptographicHash::hash(keyOf(passphrase, salt) + '\0' + derived, QCryptographicHash::Sha256).left(8);
}

QString rawKey(const QString& passphrase, const QByteArray& salt)
{
    // The result is x'<64 hex digits of the key><hex digits of the salt>', the raw-key form passed
    // to SQLCipher.
    return QStringLiteral("x'") + QString::fromLatin1(derive(passphrase, salt).toHex())
        + QString::fromLatin1(salt.toHex()) + QLatin1Char('\'');
}

void setLibrarySalt(const QString& passphrase, const QByteArray& salt)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.salts.insert(passphrase, salt);
}

QByteArray librarySalt(const QString& passphrase)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.salts.find(passphrase);
    // The first request for a passphrase draws a random salt and keeps it, so later calls give the
    // same salt until setLibrarySalt replaces it.
    if (it == c.salts.end())
        it = c.salts.insert(passphrase, randomSalt());
    return *it;
}

QByteArray randomSalt()
{
    QByteArray salt(saltBytes, '\0');
    // The salt is filled in 32-bit words, saltBytes / 4 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), saltBytes / 4);
    return salt;
}

}  // namespace keyderivation
