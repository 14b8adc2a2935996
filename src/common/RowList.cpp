#include "common/RowList.h"

#include <QStringListModel>

RowList::RowList(QWidget* parent) : QListView(parent), model_(new QStringListModel(this))
{
    setModel(model_);
    setUniformItemSizes(true);  // one line a row: no need to measure them one by one
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& i) { emit rowClicked(i.row()); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
}

void RowList::setRows(const QStringList& rows)
{
    model_->setStringList(rows);
}

void RowList::addRow(const QString& text)
{
    const int row = model_->rowCount();
    model_->insertRows(row, 1);
    model_->setData(model_->index(row), text);
}

void RowList::clear()
{
    model_->setStringList({});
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
