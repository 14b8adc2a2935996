#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ControlBoard;
class Dialogs;
class QWidget;
class RowList;
class SharedConnection;
class WriteFailures;
struct WindowState;

// The reader's favorites: records kept under names of the reader's choosing, rows of
// `cellection` in the favorites file. The panel `Frame22` lists their names
// (`List3`, with their codes beside them in `favcodes`), opens one with a click, adds
// the record shown and deletes the chosen one.
class Favorites : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        Dialogs& dialogs;
        WriteFailures& writeFailures;
        SharedConnection& mainconn;
        QWidget* panel;
        std::function<QString()> pageText;              // the body text of the page shown
        std::function<void(const QString& code)> open;  // openRecord
    };

    explicit Favorites(Controls c);

    // The list as `cellection` holds it (the panel is being opened).
    void fill();
    void add();
    void remove();
    void openEntry(int row);
    void close();

private:
    Controls c_;
    RowList* favoritesList_;
    QStringList favcodes_;  // beside the rows of List3, as many as there are
};
