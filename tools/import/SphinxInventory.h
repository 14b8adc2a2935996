#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Sphinx: every build writes `objects.inv` beside its pages, the inventory of each object
// it documents (a function, a class, a C macro, a glossary term) with its page and
// anchor: the set's own list of names, which its index pages only partly show (a theme
// may give none). Four lines of header, then zlib-compressed lines
// "name domain:role priority uri display-name", where a uri ending in "$" ends in the
// name and a display name "-" is the name.
namespace sphinxinventory {

struct Object {
    QString name;    // as a reader writes it: "asyncio.gather", "std::vector::push_back"
    QString page;    // relative to the set's folder
    QString anchor;  // empty: the page's top
};

// The objects of an inventory's bytes worth a name of their own (not the labels of
// sections and documents, which are titles already, nor objects Sphinx hides); nothing
// for bytes that are no inventory.
std::vector<Object> objects(const QByteArray& inventory);

}  // namespace sphinxinventory
