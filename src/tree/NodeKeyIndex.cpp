/*
 * Maps key hashes to node numbers in an open-addressed table probed linearly. The slot count is a
 * power of two, so a mask wraps each probe. Node 0 marks an empty slot.
 */
#include "tree/NodeKeyIndex.h"

#include <QHash>

void NodeKeyIndex::clear()
{
    slots_.clear();
    used_ = 0;
}

size_t NodeKeyIndex::slotOf(quint32 hash, const QString& key) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        // The key's text is fetched only when the hashes match.
        if (s.node == 0 || (s.hash == hash && keyOf_(s.node) == key))
            return i;
    }
}

int NodeKeyIndex::find(const QString& key) const
{
    // Before the first insert there are no slots to probe.
    if (slots_.empty())
        return 0;
    return slots_[slotOf(quint32(qHash(key)), key)].node;
}

bool NodeKeyIndex::insert(const QString& key, int node)
{
    // At most four fifths full: the slots a search walks lie side by side, and it
    // compares their hashes only.
    if ((used_ + 1) * 5 > slots_.size() * 4)
        grow();
    const auto hash = quint32(qHash(key));
    Slot& s = slots_[slotOf(hash, key)];
    if (s.node != 0)
        return false;
    s = {hash, node};
    ++used_;
    return true;
}

void NodeKeyIndex::grow()
{
    std::vector<Slot> old(slots_.empty() ? 1024 : slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.node == 0)
            continue;
        size_t i = s.hash & mask;
        // Keys are unique, so each one goes to the first empty slot.
        while (slots_[i].node != 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}
