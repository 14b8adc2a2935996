#include "tree/DirectoryTree.h"

#include <QKeyEvent>

#include "state/Controls.h"
#include "tree/TreeImages.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <limits>

DirectoryModel::DirectoryModel(QObject* parent) : QAbstractItemModel(parent), nodes_(1)
{
}

void DirectoryModel::beginFill()
{
    if (resetting_)
        return;
    beginResetModel();
    resetting_ = true;
    shownUpTo_ = std::numeric_limits<int>::max();
    // A fill that nobody asks about is shown when the window is next idle.
    QTimer::singleShot(0, this, &DirectoryModel::publish);
}

void DirectoryModel::clear()
{
    beginFill();
    nodes_.assign(1, Node{});
    chars_.clear();
    childList_.clear();
    childrenAt_.clear();
    childListStale_ = false;
    inTreeOrder_ = true;
    byKey_.clear();
}

void DirectoryModel::limitShown(int last)
{
    if (resetting_ && inTreeOrder_)
        shownUpTo_ = std::max(last, 0);
}

void DirectoryModel::showUpTo(int last)
{
    last = std::min(last, count());
    if (last <= shownUpTo_)
        return;
    if (resetting_) {
        shownUpTo_ = last;  // the view learns of them with the fill
        return;
    }
    placeChildren();
    // In tree order the nodes after the shown ones come each as the next child of a
    // shown node; siblings one after another come in one step.
    for (int n = shownUpTo_ + 1; n <= last;) {
        const Node& first = nodes_[size_t(n)];
        int end = n;
        while (end < last && nodes_[size_t(end + 1)].parent == first.parent
               && nodes_[size_t(end + 1)].row == nodes_[size_t(end)].row + 1)
            ++end;
        beginInsertRows(indexOf(first.parent), first.row, nodes_[size_t(end)].row);
        shownUpTo_ = end;
        endInsertRows();
        n = end + 1;
    }
}

int DirectoryModel::shownChildren(int n) const
{
    const Node& node = nodes_[size_t(n)];
    if (shownUpTo_ >= count() || node.childCount == 0)
        return node.childCount;
    placeChildren();
    // Children are numbered in row order.
    const auto first = childList_.begin() + childrenAt_[size_t(n)];
    return int(std::upper_bound(first, first + node.childCount, shownUpTo_) - first);
}

void DirectoryModel::placeChildren() const
{
    if (!childListStale_)
        return;
    childListStale_ = false;
    // Each node's children take the places after those of the nodes before it.
    childrenAt_.resize(nodes_.size());
    int at = 0;
    for (size_t n = 0; n < nodes_.size(); ++n) {
        childrenAt_[n] = at;
        at += nodes_[n].childCount;
    }
    childList_.resize(size_t(at));
    for (size_t n = 1; n < nodes_.size(); ++n)
        childList_[size_t(childrenAt_[size_t(nodes_[n].parent)] + nodes_[n].row)] = int(n);
}

int DirectoryModel::child(int n, int row) const
{
    if (n < 0 || n >= int(nodes_.size()) || row < 0 || row >= nodes_[size_t(n)].childCount)
        return 0;
    placeChildren();
    return childList_[size_t(childrenAt_[size_t(n)] + row)];
}

void DirectoryModel::publish()
{
    if (resetting_) {
        // A fill is over: its stores keep no room to grow.
        nodes_.shrink_to_fit();
        chars_.shrink_to_fit();
        placeChildren();
        childList_.shrink_to_fit();
        childrenAt_.shrink_to_fit();
        resetting_ = false;
        endResetModel();
    }
}

int DirectoryModel::add(int parent, const QString& key, const QString& text, int image)
{
    if (parent != 0 && !valid(parent))
        throw TreeError("no parent node for " + key.toStdString());
    // Nodes added to a tree on show are announced as a fill of their own.
    beginFill();
    const int n = int(nodes_.size());
    if (!byKey_.insert(key, n))
        throw TreeError("repeated key " + key.toStdString());
    if (chars_.size() + size_t(key.size()) + size_t(text.size()) > size_t(std::numeric_limits<int>::max()))
        throw TreeError("too much text in the tree");
    if (inTreeOrder_ && parent != 0) {
        int up = n - 1;
        while (up != 0 && up != parent)
            up = nodes_[size_t(up)].parent;
        inTreeOrder_ = up == parent;
    }
    Node node;
    node.keyAt = int(chars_.size());
    node.keyLength = int(key.size());
    node.textLength = int(text.size());
    chars_.insert(chars_.end(), key.begin(), key.end());
    chars_.insert(chars_.end(), text.begin(), text.end());
    node.image = image;
    node.parent = parent;
    node.row = nodes_[size_t(parent)].childCount++;
    nodes_.push_back(node);
    childListStale_ = true;
    return n;
}

QModelIndex DirectoryModel::indexOf(int n) const
{
    return valid(n) && n <= shownUpTo_ ? createIndex(nodes_[size_t(n)].row, 0, quintptr(n)) : QModelIndex();
}

QModelIndex DirectoryModel::index(int row, int column, const QModelIndex& parent) const
{
    const int p = parent.isValid() ? int(parent.internalId()) : 0;
    if (column != 0 || p < 0 || p >= int(nodes_.size()))
        return {};
    const int n = child(p, row);
    return n && n <= shownUpTo_ ? createIndex(row, 0, quintptr(n)) : QModelIndex();
}

QModelIndex DirectoryModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOf(nodes_[size_t(child.internalId())].parent);
}

int DirectoryModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const int p = parent.isValid() ? int(parent.internalId()) : 0;
    return shownChildren(p);
}

bool DirectoryModel::hasChildren(const QModelIndex& parent) const
{
    // A shown node whose children are not shown yet still has its branch sign.
    if (parent.column() > 0)
        return false;
    return nodes_[size_t(parent.isValid() ? parent.internalId() : 0)].childCount > 0;
}

QVariant DirectoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node& n = nodes_[size_t(index.internalId())];
    switch (role) {
    case Qt::DisplayRole:
        return text(int(index.internalId())).toString();
    case Qt::DecorationRole:
        return treeimages::icon(n.image);
    case Qt::ToolTipRole:
        return text(int(index.internalId())).toString();
    default:
        return {};
    }
}

Qt::ItemFlags DirectoryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    // Expanding everything then keeps an expanded mark for the parents only, not for
    // each of 100 000 leaves.
    if (index.isValid() && nodes_[size_t(index.internalId())].childCount == 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeView(parent), model_(new DirectoryModel(this))
{
    setObjectName(ctl::tree.name());
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);  // expand, collapse and double click do nothing of their own
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    setAccessibleName(QStringLiteral("目录"));
    // A screen reader selects a row through the accessibility bus, without moving the
    // current row as the view's own clicks, keys and `select` do: that opens the node as
    // a click does. Rows are selected as items, so that the bus selects the row asked
    // for (a row selection there counts rows within the parent).
    setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& chosen) {
        const QModelIndexList rows = chosen.indexes();
        if (rows.size() == 1 && rows.first() != currentIndex())
            QTimer::singleShot(0, this, [this, row = QPersistentModelIndex(rows.first())] { clickFromOutside(row); });
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DirectoryTree::showMoreNearTheEnd);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &DirectoryTree::showMoreNearTheEnd);
}

namespace {
// Rows made at a time for a tree expanded whole: more than a screen holds.
int nextShownCount(int shown)
{
    return shown + std::max(1000, shown / 2);
}
}  // namespace

void DirectoryTree::showMoreNearTheEnd()
{
    if (showingMore_ || model_->shownCount() >= model_->count())
        return;
    const QScrollBar* bar = verticalScrollBar();
    if (bar->value() + 2 * bar->pageStep() >= bar->maximum())
        showUpTo(nextShownCount(model_->shownCount()));
}

void DirectoryTree::showUpTo(Node last)
{
    const int before = model_->shownCount();
    if (last <= before)
        return;
    showingMore_ = true;
    model_->showUpTo(last);
    // The new rows of the tree expanded whole come expanded; the view lays them out
    // once, when next shown.
    scheduleDelayedItemsLayout();
    for (Node n = before + 1; n <= model_->shownCount(); ++n)
        if (model_->node(n).childCount > 0)
            expand(model_->indexOf(n));
    showingMore_ = false;
}

void DirectoryTree::ensureShown(Node n)
{
    model_->publish();
    if (model_->valid(n) && n > model_->shownCount())
        showUpTo(nextShownCount(n));
}

void DirectoryTree::clickFromOutside(const QPersistentModelIndex& row)
{
    if (!row.isValid())
        return;
    emit treeMouseDown();
    setCurrentIndex(row);
    emit nodeClick(Node(row.internalId()));
    emit treeClick();
}

void DirectoryTree::clear()
{
    model_->clear();
}

TreeNodes::Node DirectoryTree::addRoot(const QString& key, const QString& text, int image)
{
    return model_->add(0, key, text, image);
}

TreeNodes::Node DirectoryTree::addChild(Node parentNode, const QString& key, const QString& text, int image)
{
    if (!model_->valid(parentNode))
        throw TreeError("no parent node for " + key.toStdString());
    return model_->add(parentNode, key, text, image);
}

QString DirectoryTree::key(Node n) const
{
    return model_->valid(n) ? model_->key(n).toString() : QString();
}
QString DirectoryTree::text(Node n) const
{
    return model_->valid(n) ? model_->text(n).toString() : QString();
}
int DirectoryTree::image(Node n) const
{
    return model_->valid(n) ? model_->node(n).image : 0;
}
TreeNodes::Node DirectoryTree::parent(Node n) const
{
    return model_->valid(n) ? model_->node(n).parent : 0;
}

TreeNodes::Node DirectoryTree::firstChild(Node n) const
{
    return model_->valid(n) ? model_->child(n, 0) : 0;
}

TreeNodes::Node DirectoryTree::nextSibling(Node n) const
{
    if (!model_->valid(n))
        return 0;
    const auto& node = model_->node(n);
    return model_->child(node.parent, node.row + 1);
}

int DirectoryTree::childCount(Node n) const
{
    return model_->valid(n) ? model_->node(n).childCount : 0;
}

bool DirectoryTree::isExpanded(Node n) const
{
    model_->publish();
    if (!model_->valid(n))
        return false;
    // Only a tree expanded whole has nodes not shown yet; they come expanded.
    if (n > model_->shownCount())
        return model_->node(n).childCount > 0;
    return QTreeView::isExpanded(model_->indexOf(n));
}

void DirectoryTree::setExpanded(Node n, bool expanded)
{
    ensureShown(n);
    if (model_->valid(n))
        QTreeView::setExpanded(model_->indexOf(n), expanded);
}

void DirectoryTree::expandEverything()
{
    // A fill of 100 000 nodes shows its first ones; the rest come as the reader scrolls.
    model_->limitShown(nextShownCount(0));
    model_->publish();
    expandAll();
}

TreeNodes::Node DirectoryTree::selected() const
{
    model_->publish();
    const QModelIndex current = currentIndex();
    return current.isValid() ? Node(current.internalId()) : 0;
}

void DirectoryTree::select(Node n)
{
    ensureShown(n);
    if (!model_->valid(n))
        return;
    const QModelIndex index = model_->indexOf(n);
    setCurrentIndex(index);
    scrollTo(index);
}

TreeNodes::Node DirectoryTree::nodeAt(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? Node(index.internalId()) : 0;
}

QList<TreeNodes::Node> DirectoryTree::nodesInSight() const
{
    model_->publish();
    QList<Node> out;
    for (QModelIndex i = indexAt(QPoint(1, 1)); i.isValid(); i = indexBelow(i)) {
        if (visualRect(i).top() >= viewport()->height())
            break;
        out << Node(i.internalId());
    }
    return out;
}

void DirectoryTree::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTreeView::scrollTo(index, hint);
    const QRect r = visualRect(index);
    if (!r.isValid())
        return;
    // A third of the pane of its title in sight, two levels of its way kept to its left.
    const int sight = viewport()->width();
    if (r.left() < 0 || r.left() + std::min(r.width(), sight / 3) > sight)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left() - 2 * indentation());
}

QRect DirectoryTree::nodeRect(Node n) const
{
    model_->publish();
    return visualRect(model_->indexOf(n));  // a node not shown yet has none
}

void DirectoryTree::mousePressEvent(QMouseEvent* event)
{
    emit treeMouseDown();
    QTreeView::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const Node n = nodeAt(at);
    // A press on the branch sign only folds or unfolds (the view does that itself).
    const bool onBranchSign = n && at.x() < visualRect(model_->indexOf(n)).left();
    if (n && !onBranchSign && event->button() == Qt::LeftButton) {
        setCurrentIndex(model_->indexOf(n));
        emit nodeClick(n);
    }
}

void DirectoryTree::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool opens = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && !(event->modifiers() & ~Qt::KeypadModifier);
    const Node n = opens ? selected() : 0;
    if (!n) {
        QTreeView::keyPressEvent(event);
        return;
    }
    emit treeMouseDown();
    emit nodeClick(n);
    emit treeClick();
}

void DirectoryTree::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit treeClick();
}
