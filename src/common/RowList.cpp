#include "common/RowList.h"

#include <QPainter>

#include <QKeyEvent>

#include "common/DisposeAside.h"

#include <QHelpEvent>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Draws each row no wider than the view shows it, so that the style elides its text.
class ViewWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem narrowed = option;
        if (auto* view = qobject_cast<const QAbstractItemView*>(parent()))
            narrowed.rect.setRight(std::min(option.rect.right(), view->viewport()->rect().right()));
        narrowed.textElideMode = Qt::ElideRight;
        QStyledItemDelegate::paint(painter, narrowed, index);
    }
};

}  // namespace

RowList::RowList(QWidget* parent) : QListView(parent), model_(new QStringListModel(this))
{
    setModel(model_);
    setUniformItemSizes(true);  // one line a row: no need to measure them one by one
    // A list of hundreds of thousands of rows is laid out a slice at a time between
    // the window's events, not in one go that would hold the next keystroke.
    setLayoutMode(QListView::Batched);
    setBatchSize(20000);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { emit rowClicked(i.row()); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
}

void RowList::setRows(const QStringList& rows)
{
    emptyLine_.clear();
    QStringList old = model_->stringList();
    model_->setStringList(rows);
    if (old.size() > 1000)
        disposeaside::dispose(std::move(old));
}

void RowList::addRow(const QString& text)
{
    emptyLine_.clear();
    const int row = model_->rowCount();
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
    setItemDelegate(new ViewWidthDelegate(this));
}

void RowList::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int row = currentRow();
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
    if (emptyLine_.isEmpty() || model_->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect area = viewport()->rect().adjusted(4, 4, -4, -4);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, emptyLine_);
}

bool RowList::viewportEvent(QEvent* event)
{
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
