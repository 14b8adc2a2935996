#include "support/TestLibraries.h"

#include "library/LibraryBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testlib {

MiniRoot::MiniRoot() : root_(dir_.path()), keys_(keys::generate())
{
    keys::write(root_, keys_);
}

std::shared_ptr<Database> MiniRoot::create(const DataFile& file)
{
    const QString path = root_ + file.path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return Database::create(path, keys_.get(file.key));
}

void MiniRoot::addCenter(Database& db, const QString& table, const std::vector<QVariantList>& rows)
{
    db.execute(QStringLiteral("create table %1 (xxbh text, name text, link text, eee integer, jbnr text, "
                              "jbmc text, bz text, bb text, nycd text, cc text, fname text, mark text)").arg(table));
    // Tests write rows with plain statements, also while the program reads the file:
    // the table folds what they write, as the library writers do.
    for (const char* when : {"insert", "update of name, mark"})
        db.execute(QStringLiteral("create trigger %1_fold_%2 after %3 on %1 begin update %1 set fname = orlune_fold(new.name), "
                                  "mark = orlune_fold(new.mark) where rowid = new.rowid; end")
                       .arg(table, QString::fromLatin1(when).section(QLatin1Char(' '), 0, 0), QString::fromLatin1(when)));
    db.executeMany(QStringLiteral("insert into %1 (xxbh, name, link, eee) values (?,?,?,?)").arg(table), rows);
}

void copySampleLibrary(const QString& to)
{
    const QString from = sampleLibrary();
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(f, target))
            throw std::runtime_error("cannot copy the sample library");
    }
}

QString programPath(const QString& name)
{
    return QStringLiteral(ORLUNE_BUILD_DIR) + QLatin1Char('/') + name;
}

const QString& sampleLibrary()
{
    static QTemporaryDir dir;
    static QString root;
    if (root.isEmpty()) {
        BuildOptions options;
        options.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
        options.videoProgram = programPath(QStringLiteral("orlune-video"));
        try {
            librarybuilder::make(dir.path(), options);
        } catch (const LibraryError& e) {
            ADD_FAILURE() << "building the sample library failed: " << e.message().toStdString();
            std::abort();
        }
        root = dir.path();
    }
    return root;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

}  // namespace testlib
