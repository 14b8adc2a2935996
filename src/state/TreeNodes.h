#pragma once

#include <QString>
#include <stdexcept>

// The operations the tree code needs of the directory tree control: nodes with a
// key, a text and a picture index, reached by 1-based index (in the order they were
// added) or by key. Node 0 means "no node".
class TreeNodes {
public:
    using Node = int;

    virtual ~TreeNodes() = default;

    virtual void clear() = 0;
    // Adds a node; throws TreeError when the key is already used or the parent does
    // not exist.
    virtual Node addRoot(const QString& key, const QString& text, int image) = 0;
    virtual Node addChild(Node parent, const QString& key, const QString& text, int image) = 0;

    virtual int count() const = 0;
    virtual Node byKey(const QString& key) const = 0;
    virtual QString key(Node n) const = 0;
    virtual QString text(Node n) const = 0;
    virtual int image(Node n) const = 0;
    virtual Node parent(Node n) const = 0;
    virtual Node firstChild(Node n) const = 0;
    virtual Node nextSibling(Node n) const = 0;
    virtual int childCount(Node n) const = 0;
    virtual bool isExpanded(Node n) const = 0;
    virtual void setExpanded(Node n, bool expanded) = 0;
    // Every node expanded, as expanding node 1 to the last one by one would leave them.
    virtual void expandEverything() = 0;
    virtual Node selected() const = 0;
    virtual void select(Node n) = 0;
};

class TreeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
