#pragma once

#include "import/DocumentationSet.h"

#include <QByteArray>
#include <vector>

// Qt's manuals: each module's folder holds "<module>.index", QDoc's list of everything it
// documents (classes, functions, enums, properties, macros) by qualified name and page
// and place ("QWidget::setLayout" at qwidget.html#setLayout); a manual's sections that
// document names (qmake's variables and functions) are listed as its pages' contents.
// Its names, as keywords.
namespace qtindex {

// The names of an index's bytes: what is documented and public; nothing for bytes that
// are no QDoc index.
std::vector<SetKeyword> names(const QByteArray& index);

}  // namespace qtindex
