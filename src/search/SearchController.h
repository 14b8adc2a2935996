#pragma once

#include "data/Keys.h"

#include "search/ListSettings.h"
#include "search/ResultList.h"
#include "search/SearchContext.h"

#include <QObject>
#include <memory>

class QComboBox;
class RowList;
class SearchPanel;

// Wires the search panel's controls to the search handlers.
class SearchController : public QObject {
    Q_OBJECT
public:
    // The context's text accessors are bound to the panel's search box here. The
    // panel's controls are found in `area` (the left pane: the advanced menu lies
    // there, over the tree).
    SearchController(SearchPanel* panel, QWidget* area, SearchContext context, QString settingsPath);
    ~SearchController() override;

    SearchContext& context() { return context_; }
    const ListSettings& settings() const { return settings_; }

    // The list settings, with `listSettingsLoaded` cleared during the reading (the window's load).
    void loadSettings();
    // Long type-ahead lists are read on a thread of their own, through a handle of
    // their own on the content file.
    void readTypeAheadAside(const QString& contentPath, const QString& key);
    // The pages holding what is typed into the search view, read aside on their own connection.
    void readPagesAside(const QString& dataRoot, const Keys& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireOptions();
    void tellSettingsProblem(const std::optional<WriteProblem>& problem);
    void chooseSuggestion(bool hideFirst);

    SearchPanel* panel_;
    QWidget* area_;
    QComboBox* searchBox_;
    RowList* suggestionList_;
    RowList* resultList_;
    RowList* history_;
    SearchContext context_;
    ListSettings settings_;
};
