#include "search/BatchRetrieval.h"

#include "common/Dialogs.h"
#include "common/ErrorLog.h"
#include "common/SearchText.h"
#include "common/Twips.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "search/CategoryPaths.h"
#include "search/ResultList.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "state/TreeNodes.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// One option button per keyword of the batch.
constexpr ctl::ControlArray options = ctl::batchKeywordOptions;
constexpr int optionsTop = 1100;  // under the keyword box and its command
constexpr int optionRow = 400;

}  // namespace

BatchRetrieval::BatchRetrieval(Controls c) : c_(std::move(c))
{
    if (auto* first = c_.panel->findChild<QRadioButton*>(options[0].name()))
        connect(first, &QRadioButton::clicked, this, [this] { showKeyword(0); });
    auto* box = c_.panel->findChild<QLineEdit*>(ctl::batchKeywords.name());
    connect(box, &QLineEdit::returnPressed, this, [this, box] { run(box->text()); });
    connect(c_.panel->findChild<QAbstractButton*>(ctl::batchStart.name()), &QAbstractButton::clicked, this,
            [this, box] { run(box->text()); });
    connect(c_.panel->findChild<QAbstractButton*>(ctl::batchBack.name()), &QAbstractButton::clicked, this,
            &BatchRetrieval::returnToQueryCenter);
}

QStringList BatchRetrieval::splitKeywords(const QString& typed)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\x{3000},，、;；]+"));
    QStringList out;
    for (const QString& part : searchtext::clean(typed).split(separators, Qt::SkipEmptyParts))
        out << part;
    return out;
}

void BatchRetrieval::open()
{
    ControlBoard& b = c_.board;
    // The search panel stays: the batch's result list is one of its controls. The query
    // center's own panels and commands make room.
    b.setVisible({ctl::multiKeywordPanel, ctl::scopeFrame, ctl::queryCenterRule, ctl::keywordReportPanel,
                  ctl::reportPanel, ctl::tree, ctl::resultList, ctl::resultScroller},
                 false);
    b.setVisible(ctl::queryCenterCommands, false);
    b.setLeft(ctl::batchPanel, 10);
    // Under the search panel's title, which stays with the panel's result list.
    b.setTop(ctl::batchPanel, b.top(ctl::searchPanel) + b.height(ctl::searchPanelTitle) + 20);
    layOutOptions();
    b.show(ctl::batchPanel);
    if (auto* box = c_.panel->findChild<QLineEdit*>(ctl::batchKeywords.name()))
        box->setFocus();
}

std::vector<const Center*> BatchRetrieval::centersInScope() const
{
    std::vector<const Center*> out;
    const QString view = c_.board.caption(ctl::searchPanelTitle);
    if (c_.state.scopeSetting != QLatin1String("a")) {
        for (const Center* c : catalogue::scopeCenters())
            if (view == c->label)
                out.push_back(c);
    }
    // The query center, the batch's home, is no center of its own: "the current
    // center" names none there, and the batch reads them all.
    if (out.empty() && (c_.state.scopeSetting == QLatin1String("a") || !catalogue::centerOfLabel(view))) {
        out = catalogue::scopeCenters();
    }
    return out;
}

QString BatchRetrieval::condition(const QStringList& keywords, QVariantList* params) const
{
    // The reader's choice as the option shows it: the window empties its copy of the
    // choice at every switch of the tab group, and the batch lives in another group.
    const bool allFields = c_.board.isChecked(ctl::searchFieldOptions[1]);
    QStringList terms;
    for (const QString& k : keywords) {
        const sqldialect::LikePattern like = sqldialect::contains(k);
        const QString test = QStringLiteral(" like ?") + like.escape();
        if (allFields) {
            terms << QStringLiteral("(fname") + test + QStringLiteral(" or mark") + test + QLatin1Char(')');
            *params << like.pattern << like.pattern;
        } else {
            terms << QStringLiteral("(fname") + test + QLatin1Char(')');
            *params << like.pattern;
        }
    }
    return terms.join(QStringLiteral(" and "));
}

std::vector<QVariantList> BatchRetrieval::hits(const Center& center, const QString& where, const QVariantList& params)
{
    const QString& table = center.table;
    try {
        return c_.mainConnection
            .query(
                Statement(QStringLiteral("select name,xxbh from ") + table + QStringLiteral(" where ") + where, params)
                    .on(datafiles::searchOf(table)))
            .rows;
    } catch (const DatabaseError& e) {
        // A center whose search database cannot be read adds nothing; the others go on.
        errorlog::report(QStringLiteral("批量检索 %1").arg(center.label), e.message());
        return {};
    }
}

void BatchRetrieval::run(const QString& typed)
{
    QStringList keywords = splitKeywords(typed);
    if (keywords.isEmpty())
        return;
    if (keywords.size() > maxKeywords) {
        c_.dialogs.inform(QStringLiteral("一次最多查询%1个关键字，只查询前%1个。").arg(maxKeywords));
        keywords = keywords.mid(0, maxKeywords);
    }
    searchKeywordsInBatch(keywords);
}

void BatchRetrieval::searchKeywordsInBatch(const QStringList& keywords)
{
    keywords_ = keywords;
    layOutOptions();
    // A batch starts afresh: its first center replaces the list, the others append.
    ResultRecords rows;
    QVariantList params;
    const QString where = condition(keywords, &params);
    const bool withPlace = c_.state.locationSetting == QLatin1String("v");
    bool placed = false;
    for (const Center* center : centersInScope()) {
        for (const QVariantList& row : hits(*center, where, params)) {
            const QString name = row.value(0).toString();
            // A row without a title gets no list row.
            if (name.isEmpty())
                continue;
            const QString code = row.value(1).toString();
            const QString place = withPlace ? categorypaths::of(code) : QString();
            rows.push_back({place.isEmpty() ? name : categorypaths::rowWithPlace(name, place), code});
            placed = placed || !place.isEmpty();
        }
    }
    resultlist::fill(c_.state, std::move(rows), c_.results);
    c_.results.setColumns(placed);
    c_.board.hide(ctl::tree);
    placeBelowPanel(ctl::resultList);
    c_.board.show(ctl::resultList);
}

void BatchRetrieval::showKeyword(int index)
{
    if (index < 0 || index >= keywords_.size())
        return;
    const QString keyword = keywords_.at(index);
    QVariantList params;
    const QString where = condition({keyword}, &params);
    c_.tree.clear();
    std::vector<TreeNodes::Node> groups;
    for (const Center* center : centersInScope()) {
        const std::vector<QVariantList> rows = hits(*center, where, params);
        if (rows.empty())
            continue;
        const TreeNodes::Node group = c_.tree.addRoot(QStringLiteral("a") + center->table,
                                                      center->label + QStringLiteral("包含 ") + keyword
                                                          + QStringLiteral(" 条数：") + QString::number(rows.size()),
                                                      1);
        for (const QVariantList& row : rows) {
            const QString name = row.value(0).toString();
            const QString key = QStringLiteral("n") + row.value(1).toString();
            if (!name.isEmpty() && c_.tree.byKey(key) == 0)
                c_.tree.addChild(group, key, name, 2);
        }
        groups.push_back(group);
    }
    // Unfolded once the tree is whole: nodes added after an unfold would fold it again.
    for (const TreeNodes::Node group : groups)
        c_.tree.setExpanded(group, true);
    c_.board.hide(ctl::resultList);
    placeBelowPanel(ctl::tree);
    c_.board.show(ctl::tree);
}

void BatchRetrieval::returnToQueryCenter()
{
    ControlBoard& b = c_.board;
    b.hide(ctl::tree);
    b.hide(ctl::batchPanel);
    b.hide(ctl::resultList);  // the batch's list would lie over the query center's panels
    b.show(ctl::searchPanel);
    b.setVisible(ctl::queryCenterCommands, true);
    b.setVisible({ctl::multiKeywordPanel, ctl::scopeFrame, ctl::queryCenterRule}, true);
}

void BatchRetrieval::layOutOptions()
{
    ControlBoard& b = c_.board;
    const int n = int(keywords_.size());
    for (int i = 0; i < std::max(n, 1); ++i) {
        auto* button = c_.panel->findChild<QRadioButton*>(options[i].name());
        if (!button) {
            button = new QRadioButton(c_.panel);
            button->setObjectName(options[i].name());
            connect(button, &QRadioButton::clicked, this, [this, i] { showKeyword(i); });
        }
        button->setText(i < n ? keywords_.at(i) : QString());
        b.setLeft(options[i], 60 + (i % 2) * 1700);
        b.setTop(options[i], optionsTop + (i / 2) * optionRow);
        b.setWidth(options[i], 1600);
        b.setHeight(options[i], 255);
        b.setVisible(options[i], i < n);
    }
    for (int i = std::max(n, 1); c_.panel->findChild<QRadioButton*>(options[i].name()); ++i)
        b.hide(options[i]);
    const int height = optionsTop + (n / 2 + 1) * optionRow + 200;
    b.setHeight(ctl::batchPanel, height);
    b.setTop(ctl::batchBack, height - 400);
}

void BatchRetrieval::placeBelowPanel(ctl::Control control)
{
    ControlBoard& b = c_.board;
    const int top = b.top(ctl::batchPanel) + b.height(ctl::batchPanel) + 100;  // in the left pane
    const int height = std::max(600, b.height(ctl::leftPane) - top - 300);
    // The result list lies in the search panel, the tree in the pane itself.
    b.setTop(control, control == ctl::resultList ? top - b.top(ctl::searchPanel) : top);
    b.setHeight(control, height);
}
