/*
 * A QListView over a QStringListModel that shows text rows with its own item delegate. A row
 * without a newline is drawn as usual; a row with one is drawn as two lines, the second smaller,
 * grey and with the list's emphasis words in bold. RowList holds the elide flag, the emphasis
 * words and the empty line, which the delegate and paintEvent read. setRows swaps the model's
 * whole list, turns uniform row sizes off whenever any row has two lines, and hands a large old
 * list to disposeaside. Clicks, double clicks and Enter all reach callers as row numbers through
 * two signals.
 */
#include "common/RowList.h"

#include <QPainter>

#include <QKeyEvent>

#include "common/DisposeAside.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// A row of two lines shows its second (a passage) under the first, smaller and grey, the
// list's emphasised words in it bold. In a list that elides, each row is drawn no wider
// than the view shows it, so that the style elides its text.
class RowDelegate : public QStyledItemDelegate {
public:
    // The list owns the delegate as its Qt parent; list_ is read at paint time for elides() and
    // emphasis().
    RowDelegate(RowList* list) : QStyledItemDelegate(list), list_(list) { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (!text.contains(QLatin1Char('\n'))) {
            // Measured once for the list's font, then by the text's width alone: a list of
            // thousands of rows with some of two lines is measured row by row.
            if (oneLineFont_ != option.font || oneLine_.isEmpty()) {
                oneLine_ = QStyledItemDelegate::sizeHint(option, index);
                oneLineFont_ = option.font;
                margins_ = oneLine_.width() - option.fontMetrics.horizontalAdvance(text);
            }
            return {option.fontMetrics.horizontalAdvance(text) + margins_, oneLine_.height()};
        }
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height is the first line's font height plus the passage font's height plus 6 pixels:
        // 2 above and 2 below the drawing area in paint, and 2 between the lines.
        size.setHeight(option.fontMetrics.height() + QFontMetrics(passageFont(option.font)).height() + 6);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem narrowed = option;
        const QString text = index.data().toString();
        const qsizetype line = text.indexOf(QLatin1Char('\n'));
        // The rect is cut at the viewport's right edge, so the style elides text at the visible
        // edge rather than at the item's full width beyond it.
        if (list_->elides() || line >= 0) {
            narrowed.rect.setRight(std::min(option.rect.right(), list_->viewport()->rect().right()));
            narrowed.textElideMode = Qt::ElideRight;
        }
        if (line < 0) {
            QStyledItemDelegate::paint(painter, narrowed, index);
            return;
        }
        // The row's background and selection as any row's, then its two lines.
        initStyleOption(&narrowed, index);
        narrowed.text.clear();
        const QWidget* widget = narrowed.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &narrowed, painter, widget);
        const bool selected = narrowed.state & QStyle::State_Selected;
        const QRect area = narrowed.rect.adjusted(4, 2, -4, -2);
        painter->save();
        painter->setPen(narrowed.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const int firstHeight = option.fontMetrics.height();
        painter->drawText(QRect(area.left(), area.top(), area.width(), firstHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text.left(line), Qt::ElideRight, area.width()));
        drawPassage(painter, text.mid(line + 1),
                    QRect(area.left(), area.top() + firstHeight + 2, area.width(), area.height() - firstHeight - 2),
                    option.font,
                    narrowed.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->restore();
    }

private:
    // 90% of a point size, or of a pixel size with a floor of 8 pixels; a font with neither size
    // set is returned unchanged.
    static QFont passageFont(const QFont& font)
    {
        QFont small = font;
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.9);
        else if (small.pixelSize() > 0)
            small.setPixelSize(std::max(8, small.pixelSize() * 9 / 10));
        return small;
    }

    // The passage in pieces, the emphasised words bold, cut with "…" where the row ends.
    void drawPassage(QPainter* painter, const QString& passage, const QRect& area, const QFont& font,
                     const QColor& colour) const
    {
        const QFont plain = passageFont(font);
        QFont bold = plain;
        bold.setBold(true);
        // Splits the passage at the earliest emphasis match, compared without regard to case,
        // taking the longer word when two start at the same place: with words "de" and "def", "abc
        // def" becomes "abc " plain and "def" bold. With no match left, next is the end and length
        // 0, so the rest is one plain piece and the loop ends; empty words are skipped so each
        // round moves forward.
        std::vector<std::pair<QString, bool>> pieces;
        qsizetype at = 0;
        while (at < passage.size()) {
            qsizetype next = passage.size(), length = 0;
            for (const QString& w : list_->emphasis()) {
                const qsizetype found = w.isEmpty() ? -1 : passage.indexOf(w, at, Qt::CaseInsensitive);
                if (found >= 0 && (found < next || (found == next && w.size() > length))) {
                    next = found;
                    length = w.size();
                }
            }
            if (next > at)
                pieces.emplace_back(passage.mid(at, next - at), false);
            if (length > 0)
                pieces.emplace_back(passage.mid(next, length), true);
            at = next + length;
        }
        painter->setPen(colour);
        int x = area.left();
        for (const auto& [piece, emphasised] : pieces) {
            painter->setFont(emphasised ? bold : plain);
            const QFontMetrics metrics(painter->font());
            // Pieces are laid left to right; the first that does not fit is elided into the room
            // left and drawing stops there.
            const int room = area.right() - x;
            const int width = metrics.horizontalAdvance(piece);
            if (width > room) {
                painter->drawText(QRect(x, area.top(), room, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(piece, Qt::ElideRight, room));
                return;
            }
            painter->drawText(QRect(x, area.top(), width, area.height()), Qt::AlignLeft | Qt::AlignVCenter, piece);
            x += width;
        }
    }

    RowList* list_;
    // Mutable because sizeHint is const yet fills this cache.
    mutable QSize oneLine_;
    mutable QFont oneLineFont_;
    mutable int margins_ = 0;
};

}  // namespace

// The model is a child of the list and lives as long as it does.
RowList::RowList(QWidget* parent) : QListView(parent), model_(new QStringListModel(this))
{
    setModel(model_);
    setItemDelegate(new RowDelegate(this));
    // Uniform sizing is the default; setRows checks it again for every new list.
    setUniformItemSizes(true);  // one line a row: no need to measure them one by one
    // A list of hundreds of thousands of rows is laid out a slice at a time between
    // the window's events, not in one go that would hold the next keystroke.
    setLayoutMode(QListView::Batched);
    setBatchSize(20000);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both signals turn model indexes into plain row numbers.
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { emit rowClicked(i.row()); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
}

void RowList::setRows(const QStringList& rows)
{
    emptyLine_.clear();
    // Rows of two lines are taller: then each is measured.
    setUniformItemSizes(
        std::none_of(rows.begin(), rows.end(), [](const QString& r) { return r.contains(QLatin1Char('\n')); }));
    // The old list is held until the model has the new one; one of more than 1000 rows is moved
    // into disposeaside::dispose, a smaller one is released when old goes out of scope.
    QStringList old = model_->stringList();
    model_->setStringList(rows);
    if (old.size() > 1000)
        disposeaside::dispose(std::move(old));
}

void RowList::addRow(const QString& text)
{
    emptyLine_.clear();
    const int row = model_->rowCount();
    // Appends one empty row, then sets its text, so the new row is always the last.
    model_->insertRows(row, 1);
    model_->setData(model_->index(row), text);
}

void RowList::clear()
{
    setRows({});
}

int RowList::count() const
{
    return model_->rowCount();
}

QStringList RowList::texts() const
{
    return model_->stringList();
}

QString RowList::text(int row) const
{
    return model_->data(model_->index(row), Qt::DisplayRole).toString();
}

QRect RowList::rowRect(int row) const
{
    return visualRect(model_->index(row));
}

int RowList::currentRow() const
{
    // Gives -1 when there is no current index, as with an empty list.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void RowList::setCurrentRow(int row)
{
    setCurrentIndex(model_->index(row));
}

void RowList::elideToWidth()
{
    elided_ = true;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RowList::setEmphasis(const QStringList& words)
{
    emphasis_ = words;
    viewport()->update();
}

void RowList::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int row = currentRow();
    // Only Return or Enter, with a current row and no modifier except the keypad one, is taken
    // here; every other key goes to QListView.
    if (!enter || row < 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QListView::keyPressEvent(event);
        return;
    }
    emit rowClicked(row);
    emit rowDoubleClicked(row);
}

void RowList::setEmptyLine(const QString& line)
{
    emptyLine_ = line;
    viewport()->update();
}

void RowList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // Drawn only when the list has no rows and a line is set, over whatever QListView has painted.
    if (emptyLine_.isEmpty() || model_->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect area = viewport()->rect().adjusted(4, 4, -4, -4);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, emptyLine_);
}

bool RowList::viewportEvent(QEvent* event)
{
    // Only in a list that elides: the tooltip shows a row's full text when the text is wider than
    // the space from the row's left edge to the viewport's right edge, and is hidden otherwise.
    // Returning true keeps QListView from showing its own tooltip.
    if (elided_ && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex i = indexAt(help->pos());
        const QString t = i.isValid() ? text(i.row()) : QString();
        if (!t.isEmpty() && fontMetrics().horizontalAdvance(t) > viewport()->width() - visualRect(i).left())
            QToolTip::showText(help->globalPos(), t, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}
