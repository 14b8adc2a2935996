#pragma once

#include "state/Controls.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class ControlBoard;
struct Center;
class Dialogs;
class QWidget;
class ResultRows;
class SharedConnection;
class TreeNodes;
struct WindowState;

// Batch keyword retrieval of the query center ("自动批量数据检索"): the records whose
// title (or, with the all-fields choice, title or page text) holds every one of up to
// ten keywords, over the center search databases, into the result list; with
// "显示位置" each row also shows the record's place in the catalogue. The batch
// panel `ctl::batchPanel` takes the keywords and offers one option `ctl::batchKeywordOptions`(i) per keyword,
// which shows that keyword's own hits as a tree.
class BatchRetrieval : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        SharedConnection& mainConnection;
        Dialogs& dialogs;
        ResultRows& results;
        TreeNodes& tree;
        QWidget* panel;
    };

    static constexpr int maxKeywords = 10;

    explicit BatchRetrieval(Controls c);

    // "自动批量数据检索": the panel in the query center's place.
    void open();
    // A batch over the keywords typed (separated by blanks or commas).
    void run(const QString& typed);
    // The same over keywords already split.
    void searchKeywordsInBatch(const QStringList& keywords);
    // `ctl::batchKeywordOptions`(i): keyword i's own hits as a tree.
    void showKeyword(int index);
    // "返回查询中心".
    void returnToQueryCenter();

    static QStringList splitKeywords(const QString& typed);

private:
    std::vector<const Center*> centersInScope() const;
    QString condition(const QStringList& keywords, QVariantList* params) const;
    // The rows (name, xxbh) of a center's search database that meet the condition.
    std::vector<QVariantList> hits(const Center& center, const QString& where, const QVariantList& params);
    void layOutOptions();
    void placeBelowPanel(ctl::Control control);

    Controls c_;
    QStringList keywords_;
};
