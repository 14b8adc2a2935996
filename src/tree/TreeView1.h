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
    Node add(QTreeWidgetItem* item, const QString& key, const QString& text, int image);

    std::vector<QTreeWidgetItem*> items_;  // by node index - 1
    QHash<QString, Node> byKey_;
    QHash<const QTreeWidgetItem*, Node> index_;
    bool pressedOnNode_ = false;
};
