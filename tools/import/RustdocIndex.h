#pragma once

#include "import/DocumentationSet.h"

#include <QByteArray>
#include <vector>

// rustdoc: every crate's documentation holds "search-index<version>.js", the list of
// everything documented (a JSON text inside a script: per crate its items' kinds, names,
// module paths and owners), from which its search box builds each item's page and place
// ("alloc::vec::Vec::push" is alloc/vec/struct.Vec.html#method.push). Its names, as
// keywords; the forms rustdoc wrote from 1.5x on, as far as they say where an item lies.
namespace rustdocindex {

// Whether a file of the set's folder is a search index ("search-index1.63.0.js").
bool isIndexFile(const QString& fileName);

// The names of an index file's bytes; nothing for bytes that are no search index.
std::vector<SetKeyword> names(const QByteArray& script);

}  // namespace rustdocindex
