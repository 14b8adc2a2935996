#pragma once

#include "tree/NodeKeyIndex.h"
#include "state/TreeNodes.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QTreeView>
#include <algorithm>
#include <limits>
#include <vector>

// The nodes of the directory tree, kept in insertion order (node n is the n-th node
// added). A fill adds its nodes quietly; the view learns of them in one step.
// Keys and texts lie side by side in one byte store, each as UTF-8 or, where that is
// longer (Chinese), UTF-16; a key that goes on from its parent's (a code one level
// deeper) keeps only its first character and what follows the parent's. The children
// of every node lie side by side in one list. A directory of 100 000 nodes takes about
// 70 bytes a node, without a memory block of its own for any.
// A fill in tree order (each node added under the last node or one of its ancestors)
// may show the view only its first nodes: the view then holds the rows of those,
// not one for each of 100 000 expanded nodes, and asks for more as it scrolls.
class DirectoryModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit DirectoryModel(QObject* parent = nullptr);

    void clear();
    int add(int parent, const QString& key, const QString& text, int image);
    // Tells the view about the nodes added since `clear`.
    void publish();

    int count() const { return int(nodes_.size()) - 1; }
    bool valid(int n) const { return n >= 1 && n < int(nodes_.size()); }
    // Of a valid node:
    QString key(int n) const;
    QString text(int n) const;
    int image(int n) const { return nodes_[size_t(n)].image; }
    int parentOf(int n) const { return nodes_[size_t(n)].parent; }
    int childCount(int n) const { return nodes_[size_t(n)].childCount; }
    // Its place among its parent's children.
    int row(int n) const;

    // Nodes 1 to `shownCount()` are the view's rows; the rest come with `showUpTo`.
    int shownCount() const { return std::min(shownUpTo_, count()); }
    // While a fill in tree order is under way: the view will first see nodes up to `last`.
    void limitShown(int last);
    // The view gets the nodes up to `last` as rows.
    void showUpTo(int last);

    int byKey(const QString& key) const { return byKey_.find(key); }
    QModelIndex indexOf(int n) const;
    // The node's child in that row; 0 when there is none.
    int child(int n, int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        quint32 at = 0;  // its key's first byte in the store; its text follows the key
        int parent = 0;  // 0: a root
        int childCount = 0;
        quint16 keyBytes = 0;
        quint8 image = 0;
        quint8 form = 0;  // Form bits
    };
    enum Form : quint8 { KeyInUtf16 = 1, TextInUtf16 = 2, KeyGoesOnFromParent = 4 };

    // Appends the text, and `more` after it, to the store; true when they went in as UTF-16.
    bool store(QStringView text, QStringView more);
    QString stored(size_t from, size_t bytes, bool utf16) const;
    size_t endOf(int n) const { return size_t(n) + 1 < nodes_.size() ? nodes_[size_t(n) + 1].at : bytes_.size(); }
    // The key of the node a fill adds children to, again and again.
    const QString& parentKey(int parent);

    // Lays out the child list again after nodes were added.
    void placeChildren() const;
    // Begins a reset of the view's rows, if none is under way; the view gets every node.
    void beginFill();
    // Of the node's children, how many are shown.
    int shownChildren(int n) const;

    std::vector<Node> nodes_;  // [0] stands for the invisible root
    std::vector<char> bytes_;
    // Each node's children in row order, node after node, and where each node's begin.
    mutable std::vector<int> childList_;
    mutable std::vector<int> childrenAt_;
    mutable bool childListStale_ = false;
    bool inTreeOrder_ = true;  // every node added under the one before or an ancestor of it
    int shownUpTo_ = std::numeric_limits<int>::max();
    int parentKeyOf_ = 0;  // the node whose key `parentKey_` is
    QString parentKey_;
    NodeKeyIndex byKey_{[this](int n) { return key(n); }};
    bool resetting_ = false;
};

// The directory tree (the design's TreeView1, still its object name): the node
// operations the tree code uses, pictures from the tree's image list (TreeImages.h).
class DirectoryTree : public QTreeView, public TreeNodes {
    Q_OBJECT
public:
    explicit DirectoryTree(QWidget* parent = nullptr);

    void clear() override;
    Node addRoot(const QString& key, const QString& text, int image) override;
    Node addChild(Node parent, const QString& key, const QString& text, int image) override;

    int count() const override { return model_->count(); }
    Node byKey(const QString& key) const override { return model_->byKey(key); }
    QString key(Node n) const override;
    QString text(Node n) const override;
    int image(Node n) const override;
    Node parent(Node n) const override;
    Node firstChild(Node n) const override;
    Node nextSibling(Node n) const override;
    int childCount(Node n) const override;
    bool isExpanded(Node n) const override;
    void setExpanded(Node n, bool expanded) override;
    void expandEverything() override;
    Node selected() const override;
    void select(Node n) override;

    Node nodeAt(const QPoint& viewportPos) const;
    // The nodes whose rows lie in the visible part of the tree, top to bottom.
    QList<Node> nodesInSight() const;
    QRect nodeRect(Node n) const;

    // Also sideways: a node many levels deep begins near the pane's right edge.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // One click on a node: mouse-down, node-click, click, in this order.
    void treeMouseDown();
    void nodeClick(TreeNodes::Node node);
    void treeClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Enter or Space opens the current node as a click on it does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clickFromOutside(const QPersistentModelIndex& row);
    // Rows of a tree expanded whole are made as the reader scrolls towards its end.
    void showMoreNearTheEnd();
    void showUpTo(Node last);
    void ensureShown(Node n);

    DirectoryModel* model_;
    bool showingMore_ = false;
};
