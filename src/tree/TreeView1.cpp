/*
 * Puts the TreeNodes operations on a QTreeWidget. A node is a 1-based number that indexes the
 * parallel vectors of items, keys and pictures. The same number is stored in each item under
 * `nodeRole`, so an item leads back to its node, and `byKey_` leads from a key to its node. New
 * roots wait in `pendingRoots_` and join the view in one batch: either on the next event-loop
 * turn, or earlier when a query that needs the view's structure calls `attachPending`. Children
 * hang directly on their parent item and reach the view with it. Node 0 always stands for none.
 */
#include "tree/TreeView1.h"

#include "tree/TreeImages.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

namespace {
// Every item carries its node number under this role; `nodeOf` reads it back.
constexpr int nodeRole = Qt::UserRole;
}

TreeView1::TreeView1(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);  // expand, collapse and double click do nothing of their own
    setItemsExpandable(true);
    setIconSize(QSize(16, 16));
}

void TreeView1::clear()
{
    // Roots still pending were never handed to the view, so nothing else owns them and they are
    // deleted at once.
    qDeleteAll(pendingRoots_);
    pendingRoots_.clear();
    // The old nodes leave the view at once and are deleted a moment later, after the
    // new directory has been painted, so that it does not wait for the old one to go.
    const QList<QTreeWidgetItem*> old = invisibleRootItem()->takeChildren();
    if (!old.isEmpty())
        QTimer::singleShot(100, [old] { qDeleteAll(old); });
    // Numbering starts again at 1 after a clear, so a node number kept from before the clear names
    // a different node or none.
    items_.clear();
    keys_.clear();
    images_.clear();
    byKey_.clear();
}

TreeNodes::Node TreeView1::add(QTreeWidgetItem* it, const QString& key, const QString& text, int image)
{
    it->setText(0, text);
    it->setIcon(0, treeimages::icon(image));
    items_.push_back(it);
    keys_.push_back(key);
    images_.push_back(image);
    // The node number is the new vector size, so the first node is 1; for example, the third node
    // added is 3 and sits at index 2 of each vector.
    const Node n = Node(items_.size());
    // Both callers reject a repeated key before this point, so this insert never replaces an
    // existing entry.
    byKey_.insert(key, n);
    it->setData(0, nodeRole, n);
    return n;
}

TreeNodes::Node TreeView1::addRoot(const QString& key, const QString& text, int image)
{
    // The key is checked before the item is created, so a repeated key throws without leaving a
    // stray item.
    if (byKey_.contains(key))
        throw TreeError("repeated key " + key.toStdString());
    auto* it = new QTreeWidgetItem();
    // Only the first pending root schedules the batch; later roots join it. With `this` as the
    // context, the queued call is dropped if the view is destroyed first.
    if (pendingRoots_.isEmpty())
        QTimer::singleShot(0, this, [this] { attachPending(); });
    pendingRoots_.append(it);
    return add(it, key, text, image);
}

TreeNodes::Node TreeView1::addChild(Node parentNode, const QString& key, const QString& text, int image)
{
    // The parent may still be a pending root; the child is attached to that item and reaches the
    // view when the root does.
    QTreeWidgetItem* p = item(parentNode);
    if (!p)
        throw TreeError("no parent node for " + key.toStdString());
    if (byKey_.contains(key))
        throw TreeError("repeated key " + key.toStdString());
    auto* it = new QTreeWidgetItem(p);
    return add(it, key, text, image);
}

void TreeView1::attachPending() const
{
    if (pendingRoots_.isEmpty())
        return;
    // The pending list is emptied first, so a later call finds it empty. The const_cast lets const
    // queries attach the roots; `pendingRoots_` is mutable for the same reason.
    const QList<QTreeWidgetItem*> roots = std::exchange(pendingRoots_, {});
    const_cast<TreeView1*>(this)->addTopLevelItems(roots);
}

QTreeWidgetItem* TreeView1::item(Node n) const
{
    // Only numbers from 1 to count are valid; 0 or a number out of range gives nullptr, and each
    // accessor then returns its empty value.
    if (n < 1 || n > int(items_.size()))
        return nullptr;
    return items_[size_t(n - 1)];
}

TreeNodes::Node TreeView1::nodeOf(const QTreeWidgetItem* it) const
{
    // A top-level item has no parent item, so the parent of a root comes out as 0.
    return it ? it->data(0, nodeRole).toInt() : 0;
}

QString TreeView1::key(Node n) const
{
    // Key and picture come from the vectors rather than from the item.
    return item(n) ? keys_[size_t(n - 1)] : QString();
}

QString TreeView1::text(Node n) const
{
    const QTreeWidgetItem* it = item(n);
    return it ? it->text(0) : QString();
}

int TreeView1::image(Node n) const
{
    return item(n) ? images_[size_t(n - 1)] : 0;
}

TreeNodes::Node TreeView1::parent(Node n) const
{
    const QTreeWidgetItem* it = item(n);
    return it ? nodeOf(it->parent()) : 0;
}

// No attach is needed here: children hang on their parent item whether or not that item is in the
// view yet.
TreeNodes::Node TreeView1::firstChild(Node n) const
{
    const QTreeWidgetItem* it = item(n);
    return it && it->childCount() > 0 ? nodeOf(it->child(0)) : 0;
}

TreeNodes::Node TreeView1::nextSibling(Node n) const
{
    // A pending root is not yet a top-level item. Without attaching first, its index would be -1,
    // and the method would return the first top-level item.
    attachPending();
    const QTreeWidgetItem* it = item(n);
    if (!it)
        return 0;
    if (const QTreeWidgetItem* p = it->parent()) {
        const int i = p->indexOfChild(const_cast<QTreeWidgetItem*>(it));
        return i + 1 < p->childCount() ? nodeOf(p->child(i + 1)) : 0;
    }
    const int i = indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(it));
    return i + 1 < topLevelItemCount() ? nodeOf(topLevelItem(i + 1)) : 0;
}

int TreeView1::childCount(Node n) const
{
    const QTreeWidgetItem* it = item(n);
    return it ? it->childCount() : 0;
}

bool TreeView1::isExpanded(Node n) const
{
    // The view holds the expanded state, so the item has to be in the view before it is read or
    // set.
    attachPending();
    const QTreeWidgetItem* it = item(n);
    return it && it->isExpanded();
}

void TreeView1::setExpanded(Node n, bool expanded)
{
    attachPending();
    if (QTreeWidgetItem* it = item(n))
        it->setExpanded(expanded);
}

TreeNodes::Node TreeView1::selected() const
{
    attachPending();
    // With no current item this gives 0.
    return nodeOf(currentItem());
}

void TreeView1::select(Node n)
{
    attachPending();
    if (QTreeWidgetItem* it = item(n)) {
        // The selection is also scrolled into view.
        setCurrentItem(it);
        scrollToItem(it);
    }
}

void TreeView1::mousePressEvent(QMouseEvent* event)
{
    emit treeMouseDown();
    QTreeWidget::mousePressEvent(event);
    // The base class handles the press first (selection and branch folding), and only then is the
    // item under the pointer examined.
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* it = itemAt(at);
    // A press on the branch sign only folds or unfolds (the view does that itself).
    const bool onBranchSign = it && at.x() < visualItemRect(it).left();
    // Only a left press on a node's body counts as a node click; any other press still emits
    // `treeMouseDown`.
    pressedOnNode_ = it != nullptr && !onBranchSign && event->button() == Qt::LeftButton;
    if (pressedOnNode_) {
        // The node is made current before the signal, so handlers that ask `selected()` get the
        // node that was clicked.
        setCurrentItem(it);
        emit nodeClick(nodeOf(it));
    }
}

void TreeView1::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // Every left release emits `treeClick`, even when the press was not on a node.
    if (event->button() == Qt::LeftButton)
        emit treeClick();
    pressedOnNode_ = false;
}
