#pragma once

#include "import/DocumentationSet.h"

#include <QString>
#include <vector>

// Javadoc: its index is "index-all.html" or, split by letter, "index-files/index-N.html";
// each entry a <dt> whose first link is what it names ("valueOf(int)") and whose text
// says where it lies ("Static method in class java.lang.<a>String</a>").
namespace javadocset {

// Whether a page is one of the set's index pages.
bool isIndexPage(const QString& pagePath);

// The names an index page gives: a member by its owner ("String.valueOf(int)"), a type
// and a package by their full names ("java.lang.String", "java.lang").
std::vector<SetKeyword> names(const QString& text, const QString& pagePath);

}  // namespace javadocset
