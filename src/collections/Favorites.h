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
// `cellection` in the favorites file. The panel `ctl::favoritesPanel` lists their names
// (`ctl::favoritesList`, with their codes beside them in `codes_`), opens one with a click, adds
// the record shown and deletes the chosen one.
class Favorites : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        Dialogs& dialogs;
        WriteFailures& writeFailures;
        SharedConnection& mainConnection;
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
    QStringList codes_;  // beside the rows of `ctl::favoritesList`, as many as there are
};
