#pragma once

#include <QString>

// Index entries as a reader would write the names they stand for: "g_list_append ()"
// is g_list_append, "format() (in module locale)" is locale.format, and an entry
// "(str method)" listed under "format()" is str.format.
namespace indexterms {

// The name of an index entry whose text is `text`; `parent` is the text of the entry
// it is listed under, if any. Empty when the entry names nothing.
QString clean(const QString& text, const QString& parent = QString());

// A Devhelp keyword's name: its type word and trailing "()" go ("struct GList" is GList),
// a qualifier places it ("chain() (in module itertools)" is itertools.chain), and a
// keyword that names only its place ("(in module re)") is named by its link's `anchor`.
QString devhelpName(const QString& name, const QString& anchor = {});

}  // namespace indexterms
