#pragma once

class QWidget;

// The panels of the query center and of the report, batch and keyword-report views,
// created with their controls as the design gives them; they are hidden until the
// views that use them show them.
namespace querycenter {

// Into the search panel `Frame5`: the multi-keyword panel `Frame15`, the scope frame
// `Frame9` with the boxes `Check4`(i), `Frame10`, `Frame13`, and the query-center
// commands.
void buildIntoSearchPanel(QWidget* searchPanel);

// Into the left pane, beside `Frame5`: the report panel `Frame20`, the keyword-report
// panel `Frame19` and the batch panel `Frame18`.
void buildIntoLeftPane(QWidget* leftPane);

}  // namespace querycenter
