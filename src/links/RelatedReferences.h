#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

class ControlBoard;
class QLabel;
class QWidget;
class RowList;
class SharedConnection;
struct WindowState;

// The related-reference panels of the document area: the strip `ctl::referenceStrip`
// ("参考导航：") over the companion bar with one link `ctl::referenceLinks`(m) per record filed
// under the page's technology keyword, and the example panel `ctl::examplesPanel` with `ctl::examplesList`
// for its example keyword. A click on a link or an example opens that record.
class RelatedReferences : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        SharedConnection& linkConnection;
        QWidget* strip;
        QWidget* examples;
        RowList* examplesList;
        QTimer* referenceTimer;
        std::function<void(const QString& code)> open;  // openRecord
    };

    explicit RelatedReferences(Controls c);

    // After a record was opened for the reader, with its own keywords: the panels
    // offer what is filed under them (a record without a technology keyword shows no
    // strip), once the event that opened it is over.
    void showFor(const QString& technologyKeyword, const QString& exampleKeyword);

    void showReferences(const QString& technologyKeyword, const QString& exampleKeyword);
    void showTechnologyReferences(const QString& keyword);

    void followLink(int element);
    void followExample(int row);
    void fold();
    void nudge();  // `ctl::referenceCaption` or the strip's background
    void toggleExamples();
    void stripResized();
    void hoverLink(int element);
    void hoverFoldButton(bool inside);
    void hoverStrip();
    void removeLinks();  // `ctl::referenceTimer`, the tree's mouse-down
    // The page is gone (a view switch): its strip and example panel go with it.
    void leavePage();

    int linkCount() const;  // elements of `ctl::referenceLinks`, 0 included

private:
    void build(const QString& technologyKeyword, const QString& exampleKeyword);
    int exampleRow() const;        // twips
    int unfoldedExamples() const;  // twips
    QLabel* element(int m);        // created on demand
    int restingTop() const;
    void hookLink(QLabel* label, int m);
    // The branches of the imported sets (kept apart from the library's own pages).
    QSet<QString> importedSets() const;

    Controls c_;
    QTimer pending_;
    QString pendingTechnology_;
    QString pendingExample_;
};
