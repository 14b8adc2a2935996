#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ControlBoard;
class Dialogs;
class DocumentView;
class ProgressOverlay;
class QPlainTextEdit;
class QWidget;
class ReadingTools;
class WriteFailures;

// What the reader does often, from the keyboard: the window's shortcuts, the page's
// scrolling keys, the page's text size, and the tab order across the window.
// Shortcuts give way to a text box that takes the key itself.
class KeyboardWiring : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QWidget* window;
        ControlBoard& board;
        Dialogs& dialogs;
        WriteFailures& writeFailures;
        ReadingTools& tools;       // the toolbar's buttons
        ProgressOverlay* overlay;  // a running report's cancel
        DocumentView* page;
        QPlainTextEdit* source;  // `ctl::sourceText`, the source view
        QWidget* leftPane;
        QWidget* documentPane;
        std::function<void()> addFavorite;
        std::function<void()> showSearchCenter;  // a view with the search box, when this one has none
        QString textSizePath;
    };

    struct Shortcut {
        QString keys;  // as the reader reads them
        QString description;
    };
    // Every shortcut, in the order the help lists them.
    static const std::vector<Shortcut>& shortcuts();
    static QString helpText();

    explicit KeyboardWiring(Controls c);

    // The next (or previous) control in the window's order: the top band, the left
    // pane, then the document pane, each from top to bottom and left to right.
    bool moveFocus(bool forward);
    // The steps the page's text is larger (or, below 0, smaller) than its own.
    int textSizeStep() const { return textStep_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add(const QList<QKeySequence>& keys, std::function<void()> action);
    void focusSearchBox();
    // Closes what lies on top (a running report's overlay, a panel, a menu); false
    // when nothing was open.
    bool escape();
    void changeTextSize(int step);
    std::vector<QWidget*> focusChain() const;
    QWidget* shownPage() const;

    Controls c_;
    int textStep_ = 0;
};
