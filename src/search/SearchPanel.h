#pragma once

#include "search/ResultList.h"

#include <QFrame>
#include <memory>

class QComboBox;
class QLabel;
class RowList;
class QPushButton;
class QScrollBar;

// The search panel `ctl::searchPanel` that fills the left pane: the view's title `ctl::searchPanelTitle`, the
// panel commands, the search box, the directory tree (placed into it by the window),
// the result list with its scroller, the check boxes under the list, the suggestion
// list, the advanced menu and the history bar.
class SearchPanel : public QFrame {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent = nullptr);

    QLabel* searchPanelTitle() const { return searchPanelTitle_; }
    QComboBox* searchBox() const { return searchBox_; }
    RowList* resultList() const { return resultList_; }
    QScrollBar* resultScroller() const { return resultScroller_; }

    // The rows of the result list, the suggestion list and the history list.
    ResultRows& resultRows() { return *resultRows_; }
    ResultRows& suggestionRows() { return *suggestionRows_; }
    ResultRows& historyRows() { return *historyRows_; }

    // The selected panel command's back colour (&H00BF9534&).
    static QColor selectedColour();

signals:
    void searchPanelTitleClicked();
    void autoRunCommandClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAdvancedMenu();
    void buildHistoryBar();

    QLabel* searchPanelTitle_;
    QComboBox* searchBox_;
    RowList* resultList_;
    QScrollBar* resultScroller_;
    std::unique_ptr<ListRows> resultRows_;
    std::unique_ptr<ListRows> suggestionRows_;
    std::unique_ptr<ListRows> historyRows_;
};
