#pragma once

class QWidget;

// The panels of the query center and of the report, batch and keyword-report views,
// created with their controls as the design gives them; they are hidden until the
// views that use them show them.
namespace querycenter {

// Into the search panel `ctl::searchPanel`: the multi-keyword panel
// `ctl::multiKeywordPanel`, the scope frame `ctl::scopeGroups` with the boxes
// `ctl::scopeChecks`(i), `ctl::queryCenterRule`, `ctl::searchRowCover`, and the
// query-center commands.
void buildIntoSearchPanel(QWidget* searchPanel);

// Into the left pane, beside `ctl::searchPanel`: the report panel `ctl::reportPanel`, the keyword-report
// panel `ctl::keywordReportPanel` and the batch panel `ctl::batchPanel`.
void buildIntoLeftPane(QWidget* leftPane);

}  // namespace querycenter
