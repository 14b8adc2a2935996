#pragma once

#include <QListView>

class QStringListModel;

// A list box of text rows (result, suggestion and history lists). The rows live in
// a string model, so that a list of tens of thousands of rows fills in one step.
class RowList : public QListView {
    Q_OBJECT
public:
    explicit RowList(QWidget* parent = nullptr);

    void setRows(const QStringList& rows);
    void addRow(const QString& text);
    void clear();
    int count() const;
    QString text(int row) const;
    QStringList texts() const;
    QRect rowRect(int row) const;
    int currentRow() const;
    void setCurrentRow(int row);

    // Rows wider than the list end in "…" instead of calling up a horizontal scroll
    // bar (which would cover the last row of a list sized to its rows); the pointer
    // over such a row shows it whole.
    void elideToWidth();
    bool elides() const { return elided_; }
    // Words shown bold in the second line of rows of two lines (see elideToWidth).
    void setEmphasis(const QStringList& words);
    const QStringList& emphasis() const { return emphasis_; }

    // A short line the list shows in grey while it has no rows ("nothing begins with
    // ..."); rows set or added take it away.
    void setEmptyLine(const QString& line);
    QString emptyLine() const { return emptyLine_; }

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Enter acts on the current row as a double click does (its click first).
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    QStringListModel* model_;
    bool elided_ = false;
    QString emptyLine_;
    QStringList emphasis_;
};
