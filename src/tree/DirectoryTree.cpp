#include "tree/DirectoryTree.h"

#include <QKeyEvent>

#include "state/Controls.h"
#include "tree/TreeImages.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The length of the text in UTF-8; -1 when it holds half a surrogate pair, which
// UTF-8 cannot carry.
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return -1;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

void appendUtf8(std::vector<char>& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c))
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

}  // namespace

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
    bytes_.clear();
    childList_.clear();
    childrenAt_.clear();
    childListStale_ = false;
    inTreeOrder_ = true;
    parentKeyOf_ = 0;
    parentKey_.clear();
    byKey_.clear();
}

bool DirectoryModel::store(QStringView text, QStringView more)
{
    const qsizetype utf8 = utf8Length(text), moreUtf8 = utf8Length(more);
    if (utf8 >= 0 && moreUtf8 >= 0 && utf8 + moreUtf8 <= 2 * (text.size() + more.size())) {
        appendUtf8(bytes_, text);
        appendUtf8(bytes_, more);
        return false;
    }
    for (QStringView part : {text, more}) {
        const char* from = reinterpret_cast<const char*>(part.utf16());
        bytes_.insert(bytes_.end(), from, from + 2 * part.size());
    }
    return true;
}

QString DirectoryModel::stored(size_t from, size_t bytes, bool utf16) const
{
    if (!utf16)
        return QString::fromUtf8(bytes_.data() + from, qsizetype(bytes));
    QString out(qsizetype(bytes / 2), Qt::Uninitialized);
    std::memcpy(out.data(), bytes_.data() + from, bytes);
    return out;
}

QString DirectoryModel::key(int n) const
{
    const Node& node = nodes_[size_t(n)];
    const QString own = stored(node.at, node.keyBytes, node.form & KeyInUtf16);
    if (!(node.form & KeyGoesOnFromParent))
        return own;
    const QString above = key(node.parent);
    QString whole;
    whole.reserve(above.size() + own.size() - 1);
    whole.append(own.front()).append(QStringView(above).mid(1)).append(QStringView(own).mid(1));
    return whole;
}

QString DirectoryModel::text(int n) const
{
    const Node& node = nodes_[size_t(n)];
    return stored(node.at + node.keyBytes, endOf(n) - node.at - node.keyBytes, node.form & TextInUtf16);
}

const QString& DirectoryModel::parentKey(int parent)
{
    if (parent != parentKeyOf_) {
        parentKey_ = key(parent);
        parentKeyOf_ = parent;
    }
    return parentKey_;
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
    // In tree order the nodes after the shown ones come each as the next child of a
    // shown node; siblings one after another come in one step.
    for (int n = shownUpTo_ + 1; n <= last;) {
        const int parent = nodes_[size_t(n)].parent;
        int end = n;
        while (end < last && nodes_[size_t(end + 1)].parent == parent && nodes_[size_t(end)].childCount == 0)
            ++end;
        const int firstRow = row(n);
        beginInsertRows(indexOf(parent), firstRow, firstRow + end - n);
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
    // Each node's children take the places after those of the nodes before it, in the
    // order they were added.
    childrenAt_.resize(nodes_.size());
    int at = 0;
    for (size_t n = 0; n < nodes_.size(); ++n) {
        childrenAt_[n] = at;
        at += nodes_[n].childCount;
    }
    childList_.resize(size_t(at));
    std::vector<int> placed(nodes_.size(), 0);
    for (size_t n = 1; n < nodes_.size(); ++n) {
        const auto p = size_t(nodes_[n].parent);
        childList_[size_t(childrenAt_[p] + placed[p]++)] = int(n);
    }
}

int DirectoryModel::child(int n, int row) const
{
    if (n < 0 || n >= int(nodes_.size()) || row < 0 || row >= nodes_[size_t(n)].childCount)
        return 0;
    placeChildren();
    return childList_[size_t(childrenAt_[size_t(n)] + row)];
}

int DirectoryModel::row(int n) const
{
    placeChildren();
    const Node& parent = nodes_[size_t(nodes_[size_t(n)].parent)];
    const auto first = childList_.begin() + childrenAt_[size_t(nodes_[size_t(n)].parent)];
    return int(std::lower_bound(first, first + parent.childCount, n) - first);
}

void DirectoryModel::publish()
{
    if (resetting_) {
        // A fill is over: its stores keep no room to grow.
        nodes_.shrink_to_fit();
        bytes_.shrink_to_fit();
        placeChildren();
        childList_.shrink_to_fit();
        childrenAt_.shrink_to_fit();
        parentKey_ = QString();
        parentKeyOf_ = 0;
        resetting_ = false;
        endResetModel();
    }
}

int DirectoryModel::add(int parent, const QString& key, const QString& text, int image)
{
    if (parent != 0 && !valid(parent))
        throw TreeError("no parent node for " + key.toStdString());
    if (image < 0 || image > 255)
        throw TreeError("no picture " + std::to_string(image) + " in the tree's list");
    // A key takes at most two bytes a character.
    if (key.size() > std::numeric_limits<quint16>::max() / 2)
        throw TreeError("a key too long for the tree: " + key.left(40).toStdString());
    if (bytes_.size() + 2 * size_t(key.size() + text.size()) > std::numeric_limits<quint32>::max())
        throw TreeError("too much text in the tree");
    // Nodes added to a tree on show are announced as a fill of their own.
    beginFill();
    const int n = int(nodes_.size());
    if (!byKey_.insert(key, n))
        throw TreeError("repeated key " + key.toStdString());
    Node node;
    node.at = quint32(bytes_.size());
    QStringView first = key, rest;
    if (parent != 0) {
        // A code one level deeper than its parent's keeps what follows the parent's.
        const QString& above = parentKey(parent);
        if (above.size() >= 2 && key.size() >= above.size() && !key.front().isSurrogate()
            && QStringView(key).mid(1, above.size() - 1) == QStringView(above).mid(1)) {
            node.form |= KeyGoesOnFromParent;
            first = QStringView(key).left(1);
            rest = QStringView(key).mid(above.size());
        }
    }
    if (store(first, rest))
        node.form |= KeyInUtf16;
    node.keyBytes = quint16(bytes_.size() - node.at);
    if (store(text, {}))
        node.form |= TextInUtf16;
    node.image = quint8(image);
    node.parent = parent;
    nodes_[size_t(parent)].childCount++;
    nodes_.push_back(node);
    childListStale_ = true;
    if (inTreeOrder_ && parent != 0) {
        int up = n - 1;
        while (up != 0 && up != parent)
            up = nodes_[size_t(up)].parent;
        inTreeOrder_ = up == parent;
    }
    return n;
}

QModelIndex DirectoryModel::indexOf(int n) const
{
    return valid(n) && n <= shownUpTo_ ? createIndex(row(n), 0, quintptr(n)) : QModelIndex();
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
    const int n = int(index.internalId());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(n);
    case Qt::DecorationRole:
        return treeimages::icon(image(n));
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
        if (model_->childCount(n) > 0)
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
    return model_->valid(n) ? model_->key(n) : QString();
}
QString DirectoryTree::text(Node n) const
{
    return model_->valid(n) ? model_->text(n) : QString();
}
int DirectoryTree::image(Node n) const
{
    return model_->valid(n) ? model_->image(n) : 0;
}
TreeNodes::Node DirectoryTree::parent(Node n) const
{
    return model_->valid(n) ? model_->parentOf(n) : 0;
}

TreeNodes::Node DirectoryTree::firstChild(Node n) const
{
    return model_->valid(n) ? model_->child(n, 0) : 0;
}

TreeNodes::Node DirectoryTree::nextSibling(Node n) const
{
    if (!model_->valid(n))
        return 0;
    return model_->child(model_->parentOf(n), model_->row(n) + 1);
}

int DirectoryTree::childCount(Node n) const
{
    return model_->valid(n) ? model_->childCount(n) : 0;
}

bool DirectoryTree::isExpanded(Node n) const
{
    model_->publish();
    if (!model_->valid(n))
        return false;
    // Only a tree expanded whole has nodes not shown yet; they come expanded.
    if (n > model_->shownCount())
        return model_->childCount(n) > 0;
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
        // End goes to the tree's last node, not to the last of the rows made so far.
        if (key == Qt::Key_End)
            showUpTo(model_->count());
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
