#pragma once

#include "tree/TreeNodes.h"

#include <QHash>
#include <QTreeWidget>
#include <vector>

// The directory tree control `TreeView1`: a QTreeWidget with the node operations
// the tree code uses, pictures from `ImageList1`.
class TreeView1 : public QTreeWidget, public TreeNodes {
    Q_OBJECT
public:
    explicit TreeView1(QWidget* parent = nullptr);

    void clear() override;
    Node addRoot(const QString& key, const QString& text, int image) override;
    Node addChild(Node parent, const QString& key, const QString& text, int image) override;

    int count() const override { return int(items_.size()); }
    Node byKey(const QString& key) const override { return byKey_.value(key, 0); }
    QString key(Node n) const override;
    QString text(Node n) const override;
    int image(Node n) const override;
    Node parent(Node n) const override;
    Node firstChild(Node n) const override;
    Node nextSibling(Node n) const override;
    int childCount(Node n) const override;
    bool isExpanded(Node n) const override;
    void setExpanded(Node n, bool expanded) override;
    Node selected() const override;
    void select(Node n) override;

    Node nodeOf(const QTreeWidgetItem* item) const;

signals:
    // One click on a node: mouse-down, node-click, click, in this order.
    void treeMouseDown();
    void nodeClick(TreeNodes::Node node);
    void treeClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* item(Node n) const;
    // Roots added since the last question to the view wait outside it, so that a fill
    // of many nodes does not update the view node by node.
    void attachPending() const;
    Node add(QTreeWidgetItem* item, const QString& key, const QString& text, int image);

    // By node index - 1: the item, its key and its picture.
    std::vector<QTreeWidgetItem*> items_;
    std::vector<QString> keys_;
    std::vector<int> images_;
    mutable QList<QTreeWidgetItem*> pendingRoots_;
    QHash<QString, Node> byKey_;
    bool pressedOnNode_ = false;
};
