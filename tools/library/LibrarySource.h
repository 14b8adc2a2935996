#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

// A problem in the library's sources or target; the text says where.
class LibraryError : public std::runtime_error {
public:
    explicit LibraryError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) { }
    QString message() const { return message_; }

private:
    QString message_;
};

// One record of a center table, as the sources give it. A null QVariant is NULL.
struct SourceRecord {
    QString xxbh;
    QString name;
    QVariant link;
    bool eee = false;
    QVariant jbmc, jbnr, bb, nycd, cc;
    QString note;
    QString pageHtml;  // body fragment of its page, or empty

    bool hasDocument() const { return link.toString().size() > 4; }
};

struct SourceLink {
    QString link, name, setx, xxbh;
};

struct SourceHistory {
    QString name, datehow, timehow;
    int readhow = 0;
};

struct SourceFavorite {
    QString cellname, name, xxbh;
};

struct SourceCompanion {
    QString table, xxbh, bz, kind, title;
};

// The whole sample library read from its folder (see library/README.md).
struct LibrarySource {
    QString folder;
    QHash<QString, std::vector<SourceRecord>> centers;  // by table name
    std::vector<SourceLink> technologyLinks;
    std::vector<SourceLink> exampleLinks;
    QStringList extraIndex;
    std::vector<SourceHistory> history;
    std::vector<SourceFavorite> favorites;
    std::vector<SourceCompanion> companion;

    // Reads and checks everything; throws LibraryError listing every problem found.
    static LibrarySource read(const QString& folder);
};

namespace librarysource {

// Rows of a tab-separated file with the given header; '#' lines are comments.
// Throws LibraryError when the header or a row's cell count is wrong.
std::vector<QStringList> readTable(const QString& path, const QStringList& header);

// A cell: empty is NULL, `""` the empty text.
QVariant cell(const QString& text);

// The ten center tables of the main content database, in catalogue order.
const QStringList& tables();

}  // namespace librarysource
