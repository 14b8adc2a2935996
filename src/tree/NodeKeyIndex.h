#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// Finds a node by its key. Each slot holds a key's hash and its node; the keys
// themselves stay with the nodes, so that growing the index or missing a key never
// reads a key's text (a directory of 100 000 nodes keeps its texts all over memory).
class NodeKeyIndex {
public:
    // `keyOf(n)` gives the key of node n.
    explicit NodeKeyIndex(std::function<QString(int)> keyOf) : keyOf_(std::move(keyOf)) { }

    void clear();
    // The node with the key; 0 when there is none.
    int find(const QString& key) const;
    // False when the key is already taken.
    bool insert(const QString& key, int node);

private:
    struct Slot {
        quint32 hash = 0;
        int node = 0;  // 0: empty
    };
    size_t slotOf(quint32 hash, const QString& key) const;  // the key's slot, or the empty one it would take
    void grow();

    std::function<QString(int)> keyOf_;
    std::vector<Slot> slots_;
    size_t used_ = 0;
};
