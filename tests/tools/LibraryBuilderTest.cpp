/*
 * Checks the sample library that the tests read, then the library builder itself. The
 * SampleLibrary tests open each encrypted data file with its key and check tables, columns, row
 * counts and the documents, pictures and programs that the records point to. The LibraryBuilder
 * tests build into temporary folders. They check that a foreign folder is refused unless forced,
 * that a failed build leaves its target empty, that a rebuild keeps the reader's own data unless
 * replacePersonal is set, and that synthetic records come out the same on every build.
 */
#include "common/TextCodec.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/Keys.h"
#include "library/LibraryBuilder.h"
#include "support/TestLibraries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the keys file under root on every call and picks the key for the file's role, so it works
// only once the library at root has been built.
std::shared_ptr<Database> openFile(const QString& root, const DataFile& file)
{
    return Database::open(root + file.path, keys::load(root).get(file.key));
}

QStringList columnsOf(Database& db, const QString& table)
{
    QStringList out;
    for (const QVariantList& r : db.query("pragma table_info(" + table + ")").rows)
        out << r.at(1).toString();
    return out;
}

// The query must yield at least one row, as count(*) always does. The result is the first field of
// that row.
int count(Database& db, const QString& sql)
{
    return db.query(sql).rows.at(0).at(0).toInt();
}

// The options every build here starts from: the sources fixed at compile time and the video
// program among the test programs.
BuildOptions sampleOptions()
{
    BuildOptions o;
    o.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
    o.videoProgram = testlib::programPath("orlune-video");
    return o;
}

TEST(SampleLibrary, EveryDataFileIsEncryptedAndHoldsItsTablesAndColumns)
{
    const QString root = testlib::sampleLibrary();
    const Keys k = keys::load(root);
    std::vector<DataFile> files = datafiles::all();
    // Title indexes are not among datafiles::all(). The 's' index is added so that it is checked
    // like the others.
    files.push_back(datafiles::titleIndex('s'));
    for (const DataFile& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        QFile raw(root + file.path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // A plain SQLite file starts with this 16-byte header, so finding it would mean the file
        // is stored unencrypted.
        EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));  // not readable without its key
        // The wrong key must fail to open the file: files of the Main role are tried with the link
        // key, and every other file is tried with the main key.
        EXPECT_THROW(Database::open(root + file.path, file.key == KeyRole::Main ? k.link : k.main), DatabaseError);
        auto db = Database::open(root + file.path, k.get(file.key));
        for (const QString& table : file.tables)
            EXPECT_FALSE(columnsOf(*db, table).isEmpty()) << table.toStdString();
    }
    auto content = openFile(root, datafiles::content());
    // Every content table, and the search table of "jszx", must have these twelve columns in this
    // exact order.
    const QStringList centerColumns = {"xxbh", "name", "link", "eee", "jbnr",  "jbmc",
                                       "bz",   "bb",   "nycd", "cc",  "fname", "mark"};
    for (const QString& t : datafiles::content().tables)
        EXPECT_EQ(columnsOf(*content, t), centerColumns);
    EXPECT_EQ(columnsOf(*openFile(root, datafiles::searchOf("jszx")), "jszx"), centerColumns);
    EXPECT_EQ(columnsOf(*openFile(root, datafiles::favorites()), "cellection"),
              (QStringList{"cellname", "name", "xxbh"}));
    EXPECT_EQ(columnsOf(*openFile(root, datafiles::history()), "howsearch"),
              (QStringList{"name", "datehow", "readhow", "timehow"}));
    EXPECT_EQ(columnsOf(*openFile(root, datafiles::linksTechnology()), "otherqv"),
              (QStringList{"link", "name", "setx", "xxbh"}));
    EXPECT_EQ(columnsOf(*openFile(root, datafiles::companion()), "rescode"), (QStringList{"xxbh", "bz"}));
    EXPECT_EQ(columnsOf(*openFile(root, datafiles::indexOther()), "suoyin"), (QStringList{"sy", "fsy"}));

    const QFileInfo keysFile(keys::filePath(root));
    // The keys file must be unreadable to the group and to others. Only its owner's permission
    // bits may be set.
    EXPECT_EQ(keysFile.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(SampleLibrary, CentersHaveTheDirectoriesAReaderNeeds)
{
    const QString root = testlib::sampleLibrary();
    auto db = openFile(root, datafiles::content());
    for (const Center& c : catalogue::centers()) {
        SCOPED_TRACE(c.table.toStdString());
        const QString t = c.table;
        // Only centers of group 0 must have codes at each of the lengths 8, 12, 16 and 20, and at
        // least twelve records that have documents.
        if (c.group == 0) {
            EXPECT_GE(count(*db, "select count(*) from " + t + " where length(xxbh) = 8"), 3);
            for (int len : {12, 16, 20})
                EXPECT_GE(count(*db, QString("select count(*) from %1 where length(xxbh) = %2").arg(t).arg(len)), 1)
                    << len;
            EXPECT_GE(count(*db, "select count(*) from " + t + " where length(link) > 4"), 12);
        }
        EXPECT_GE(count(*db, "select count(*) from " + t + " where eee is null"), 1);
        EXPECT_GE(count(*db, "select count(*) from " + t + " where eee is not null"), 1);
        // No code of another center, and every document is where the record says.
        EXPECT_EQ(count(*db, "select count(*) from " + t + " where xxbh not like '" + c.prefix + "%'"), 0);
        // A link longer than four characters names the folder of the record's document. The path
        // is root/orlune/<link>/<code> plus the extension for the center's kind.
        for (const QVariantList& r : db->query("select xxbh, link from " + t + " where length(link) > 4").rows) {
            const QString doc = root + "/orlune/" + r.at(1).toString() + "/" + r.at(0).toString()
                + catalogue::documentExtension(c.kind);
            EXPECT_TRUE(QFileInfo::exists(doc)) << doc.toStdString();
        }
    }
    EXPECT_EQ(count(*db, "select count(*) from study where xxbh = '20510111'"), 1);
    EXPECT_EQ(count(*db, "select count(*) from works where xxbh = '20610111'"), 1);
    EXPECT_GE(count(*db, "select count(*) from study where xxbh like '20510111%'"), 4);
    // The "jszx" table must also cover the unusual link values: null, empty, and one to four
    // characters, besides real folders.
    EXPECT_EQ(count(*db, "select count(*) from jszx where length(xxbh) = 10"), 1);
    EXPECT_GE(count(*db, "select count(*) from jszx where link is null"), 1);
    EXPECT_GE(count(*db, "select count(*) from jszx where link = ''"), 1);
    EXPECT_GE(count(*db, "select count(*) from jszx where length(link) between 1 and 4"), 1);
    EXPECT_GE(count(*db, "select count(*) from ymzx"), 1);
    EXPECT_GE(count(*db, "select count(*) from gjzx"), 1);
    // The content column is the page's text.
    const QueryResult page = db->query("select name, mark from jszx where length(link) > 4 order by xxbh limit 1");
    EXPECT_TRUE(page.rows.at(0).at(1).toString().startsWith(page.rows.at(0).at(0).toString().trimmed()));
    EXPECT_FALSE(page.rows.at(0).at(1).toString().contains("<p"));
}

TEST(SampleLibrary, PagesAreGbkWithSourceParagraphs)
{
    const QString root = testlib::sampleLibrary();
    auto db = openFile(root, datafiles::content());
    int pages = 0, withSource = 0, multiLine = 0, unclosed = 0;
    for (const QVariantList& r : db->query("select xxbh, link from jszx where length(link) > 4").rows) {
        // Only "jszx" is read here, so the extension is fixed to ".htm" rather than taken from the
        // center's kind.
        QFile f(root + "/orlune/" + r.at(1).toString() + "/" + r.at(0).toString() + ".htm");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ++pages;
        EXPECT_TRUE(bytes.contains("charset=gbk"));
        EXPECT_TRUE(bytes.contains("\r\n"));
        // Lines end in CRLF, and no two bare line feeds follow each other.
        EXPECT_FALSE(bytes.contains("\n\n"));
        const QStringList lines = textcodec::fromGbk(bytes).split("\r\n");
        bool open = false, sawSource = false;
        for (const QString& line : lines) {
            // A source paragraph starts with one of these two classes. If its line does not end in
            // "/p>", it runs on to later lines and counts as multi-line.
            if (line.startsWith("<p class=a2") || line.startsWith("<p class=a3")) {
                sawSource = true;
                if (!line.endsWith("/p>"))
                    ++multiLine;
                // Reset on every source paragraph: a new one starting while another is still open
                // replaces it.
                open = !line.endsWith("/p>");
            } else if (open && line.endsWith("/p>")) {
                open = false;
            }
        }
        withSource += sawSource;
        // At the end of the page, open means the last source paragraph never closed. Exactly one
        // page in the library must end that way.
        unclosed += open;
    }
    EXPECT_GE(pages, 12);
    // Every linked page must have at least one source paragraph.
    EXPECT_EQ(withSource, pages);
    EXPECT_GE(multiLine, 1);
    EXPECT_EQ(unclosed, 1);
}

TEST(SampleLibrary, PicturesProgramsAndFixedFiles)
{
    const QString root = testlib::sampleLibrary();
    for (const char* below :
         {"/orlune/1999282828/001.jpg", "/orlune/1999282828/0000001.jpg", "/orlune/1999282828/splash.jpg"})
        EXPECT_FALSE(QImage(root + below).isNull()) << below;
    auto db = openFile(root, datafiles::content());
    const QVariantList picture = db->query("select xxbh, link from jmzx where length(link) > 4 limit 1").rows.at(0);
    // The first linked "jmzx" record's picture must decode to an image 640 pixels wide.
    EXPECT_EQ(QImage(root + "/orlune/" + picture.at(1).toString() + "/" + picture.at(0).toString() + ".jpg").width(),
              640);
    const QVariantList video = db->query("select xxbh, link from spzx where length(link) > 4 limit 1").rows.at(0);
    const QFileInfo program(root + "/orlune/" + video.at(1).toString() + "/" + video.at(0).toString() + ".exe");
    // A video record's document is an ".exe" program that must be executable.
    EXPECT_TRUE(program.isExecutable());

    QFile report(root + "/orlune/5617890123/453673655535.htm");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(textcodec::fromGbk(report.readAll()).contains("Orlune科技"));
    QFile bookmark(root + "/orlune/5617890123/890187871251.ini");
    ASSERT_TRUE(bookmark.open(QIODevice::ReadOnly));
    // The first line of the bookmark file, trimmed, must be at least three bytes long.
    EXPECT_GE(bookmark.readLine().trimmed().size(), 3);
    EXPECT_TRUE(QFileInfo::exists(root + "/9098787891/main.htm"));
    QFile notesOption(root + "/orlune/1997258251/779809876576.htm");
    ASSERT_TRUE(notesOption.open(QIODevice::ReadOnly));
    // The whole file must be exactly these bytes, with CRLF and nothing after it.
    EXPECT_EQ(notesOption.readAll(), "0\r\n");
}

TEST(SampleLibrary, LinksIndexHistoryAndCompanionRows)
{
    const QString root = testlib::sampleLibrary();
    // Both link files must have rows in the letter tables and rows in "otherqv" whose link begins
    // with a digit or with a character above code point 19967.
    for (const DataFile* file : {&datafiles::linksTechnology(), &datafiles::linksExample()}) {
        SCOPED_TRACE(file->id.toStdString());
        auto db = openFile(root, *file);
        int letters = 0;
        for (const QString& t : datafiles::linkTables())
            if (t != "otherqv")
                letters += count(*db, "select count(*) from " + t);
        EXPECT_GE(letters, 1);
        EXPECT_GE(count(*db, "select count(*) from otherqv where substr(link, 1, 1) between '0' and '9'"), 1);
        EXPECT_GE(count(*db, "select count(*) from otherqv where unicode(link) > 19967"), 1);
    }
    auto tech = openFile(root, datafiles::linksTechnology());
    // The largest number of rows that share one link value, over every link table of the
    // technology file, must be exactly 11.
    int most = 0;
    for (const QString& t : datafiles::linkTables())
        for (const QVariantList& r : tech->query("select count(*) from " + t + " group by link").rows)
            most = std::max(most, r.at(0).toInt());
    EXPECT_EQ(most, 11);

    // Every record's title is in the index of its first letter.
    EXPECT_EQ(count(*openFile(root, datafiles::titleIndex('s')),
                    "select count(*) from suoyin where sy = 'SELECT 查询与 ORDER BY 排序'"),
              1);
    EXPECT_GE(count(*openFile(root, datafiles::indexOther()), "select count(*) from suoyin"), 1);
    EXPECT_GE(count(*openFile(root, datafiles::history()), "select count(*) from howsearch"), 3);
    EXPECT_GE(count(*openFile(root, datafiles::favorites()), "select count(*) from cellection"), 1);
    auto companion = openFile(root, datafiles::companion());
    for (const char* t : {"fzcd", "rescode", "tools"})
        EXPECT_GE(count(*companion, QString("select count(*) from ") + t), 1) << t;
}

TEST(LibraryBuilder, RefusesAFolderThatIsNotALibraryUnlessForced)
{
    QTemporaryDir dir;
    QFile other(dir.path() + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("mine");
    other.close();
    // The build must throw, and its message must name the option that would allow it.
    try {
        librarybuilder::make(dir.path(), sampleOptions());
        FAIL();
    } catch (const LibraryError& e) {
        EXPECT_TRUE(e.message().contains("--force"));
    }
    // The refused build must leave the folder as it was: only the reader's file, hidden entries
    // included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"notes.txt"});

    BuildOptions forced = sampleOptions();
    forced.force = true;
    librarybuilder::make(dir.path(), forced);
    // A forced build turns the folder into a library but keeps the file already in it.
    EXPECT_TRUE(librarybuilder::isDataRoot(dir.path()));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/notes.txt"));

    QFile file(dir.path() + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A path that names a plain file is refused even though no folder is there.
    EXPECT_THROW(librarybuilder::make(dir.path() + "/plain", sampleOptions()), LibraryError);
}

TEST(LibraryBuilder, BadSourcesLeaveNothingBehind)
{
    QTemporaryDir sources;
    QTemporaryDir target;
    // A copy of the sources with one broken center file.
    const QString from = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
    // Copies every file below the sources, keeping relative paths. QFile::copy does not create
    // folders, so each parent is made first.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString to = sources.path() + "/" + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(f, to);
    }
    QFile exampleSource(sources.path() + "/centers/slzx.tsv");
    ASSERT_TRUE(exampleSource.open(QIODevice::Append));
    // A row with only a code and one field, appended to the end of the example center's source.
    exampleSource.write("10122111999\tbroken row\n");
    exampleSource.close();

    BuildOptions options = sampleOptions();
    options.sourceFolder = sources.path();
    try {
        librarybuilder::make(target.path(), options);
        FAIL();
    } catch (const LibraryError& e) {
        // The error must name the broken source file.
        EXPECT_TRUE(e.message().contains("slzx.tsv")) << e.message().toStdString();
    }
    // A failed build must not leave even hidden entries in its target.
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // A failure while records are still being made: the making stops too.
    options.sourceFolder = QStringLiteral(ORLUNE_LIBRARY_SOURCE);
    options.videoProgram = target.path() + "/no-such-program";
    // Many synthetic records together with a video program that does not exist, so the failure
    // comes while records are being made.
    options.synthetic = 2000;
    EXPECT_THROW(librarybuilder::make(target.path(), options), LibraryError);
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(LibraryBuilder, RebuildKeepsTheReadersOwnDataUnlessAsked)
{
    QTemporaryDir dir;
    librarybuilder::make(dir.path(), sampleOptions());
    const Keys before = keys::load(dir.path());
    {
        auto fav = openFile(dir.path(), datafiles::favorites());
        fav->execute("insert into cellection values ('my favorite', 'x', '101210100001')");
        auto content = openFile(dir.path(), datafiles::content());
        const QString code =
            content->query("select xxbh from jszx where length(link) > 4 limit 1").rows.at(0).at(0).toString();
        content->execute("update jszx set bz = ? where xxbh = ?",
                         {"my own note text" + code + QString::number(code.size()), code});
        QFile bookmark(dir.path() + "/orlune/5617890123/890187871251.ini");
        ASSERT_TRUE(bookmark.open(QIODevice::WriteOnly));
        bookmark.write("0\r\n1\r\n1012101010121010000\r\n");
    }
    librarybuilder::make(dir.path(), sampleOptions());
    // Without replacePersonal the main key survives the rebuild, so older personal data can still
    // be opened.
    EXPECT_EQ(keys::load(dir.path()).main, before.main);
    EXPECT_EQ(count(*openFile(dir.path(), datafiles::favorites()),
                    "select count(*) from cellection where cellname = 'my favorite'"),
              1);
    EXPECT_EQ(
        count(*openFile(dir.path(), datafiles::content()), "select count(*) from jszx where bz like 'my own note%'"),
        1);
    QFile bookmark(dir.path() + "/orlune/5617890123/890187871251.ini");
    ASSERT_TRUE(bookmark.open(QIODevice::ReadOnly));
    EXPECT_EQ(bookmark.readLine(), "0\r\n");
    bookmark.close();
    // No entry with ".orlune-lib" in its name may stay in the root after a build, hidden ones
    // included.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
                    .filter(".orlune-lib")
                    .isEmpty());

    BuildOptions replace = sampleOptions();
    replace.replacePersonal = true;
    librarybuilder::make(dir.path(), replace);
    // replacePersonal makes a new main key and drops the reader's favorites.
    EXPECT_NE(keys::load(dir.path()).main, before.main);
    EXPECT_EQ(count(*openFile(dir.path(), datafiles::favorites()),
                    "select count(*) from cellection where cellname = 'my favorite'"),
              0);
}

TEST(LibraryBuilder, SyntheticRecordsAreAddedToEveryCenterTheSameEachTime)
{
    QTemporaryDir a, b;
    BuildOptions options = sampleOptions();
    options.synthetic = 150;
    librarybuilder::make(a.path(), options);
    // Two builds from the same options, so their outputs can be compared byte for byte.
    librarybuilder::make(b.path(), options);
    auto db = openFile(a.path(), datafiles::content());
    // Each center must gain exactly the requested number of records. They are recognised by a link
    // starting with "syn" or a code of the center's prefix followed by 7.
    for (const Center& c : catalogue::centers())
        EXPECT_EQ(
            count(*db, "select count(*) from " + c.table + " where link like 'syn%' or xxbh like '" + c.prefix + "7%'"),
            150)
            << c.table.toStdString();
    // The search file of "slzx" must hold the same 150 synthetic records.
    EXPECT_EQ(
        count(*openFile(a.path(), datafiles::searchOf("slzx")), "select count(*) from slzx where xxbh like '1012217%'"),
        150);
    const QVariantList page =
        db->query("select xxbh, link from jszx where link like 'syn%' and eee = 1 limit 1").rows.at(0);
    const QString below = "/orlune/" + page.at(1).toString() + "/" + page.at(0).toString() + ".htm";
    QFile pa(a.path() + below), pb(b.path() + below);
    ASSERT_TRUE(pa.open(QIODevice::ReadOnly) && pb.open(QIODevice::ReadOnly));
    const QByteArray bytes = pa.readAll();
    // The same synthetic page must be identical in both builds and longer than 1500 bytes.
    EXPECT_EQ(bytes, pb.readAll());
    EXPECT_GT(bytes.size(), 1500);
    // The generated titles are in the title index too.
    EXPECT_GE(count(*openFile(a.path(), datafiles::titleIndex('v')),
                    "select count(*) from suoyin where sy like 'vector 合成文档%'"),
              1);
}

}  // namespace
