/*
 * Extracts keywords from a rustdoc search-index script. names() pulls the text out of the script's
 * JSON.parse('…') literal with literal() and parses it as JSON. That JSON is either an object
 * keyed by crate or an array of [crate, data] pairs; each crate's data goes to crate(). crate()
 * walks the parallel arrays t (kinds, via kindsOf), n (names), q (module paths, via pathsOf), i
 * and p (owners). It rebuilds each item's qualified name and its page and anchor the way rustdoc
 * lays out its pages. A path read for one item carries forward to the items after it.
 */
#include "import/RustdocIndex.h"

#include "import/SetPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace rustdocindex {

namespace {

// rustdoc's item kinds, by the number its index gives them.
const char* const kinds[] = {"mod",
                             "externcrate",
                             "import",
                             "struct",
                             "enum",
                             "fn",
                             "type",
                             "static",
                             "trait",
                             "impl",
                             "tymethod",
                             "method",
                             "structfield",
                             "variant",
                             "macro",
                             "primitive",
                             "associatedtype",
                             "constant",
                             "associatedconstant",
                             "union",
                             "foreigntype",
                             "keyword",
                             "existential",
                             "attr",
                             "derive",
                             "traitalias"};
// 26 kinds; a kind number outside 0..kindCount-1 is skipped wherever it is used as an index into
// kinds.
constexpr int kindCount = int(sizeof kinds / sizeof *kinds);
// Each value is the position of its kind in kinds; only the kinds that crate() treats specially
// are named.
enum Kind {
    Mod = 0,
    ExternCrate = 1,
    Import = 2,
    Enum = 4,
    Impl = 9,
    TyMethod = 10,
    Method = 11,
    StructField = 12,
    Variant = 13,
    Primitive = 15,
    AssociatedType = 16,
    AssociatedConstant = 18,
    Keyword = 21
};

// The text of the script's JavaScript string literal: JSON.parse('…').
std::optional<QString> literal(const QString& script)
{
    const qsizetype open = script.indexOf(QLatin1String("JSON.parse('"));
    if (open < 0)
        return std::nullopt;
    QString out;
    out.reserve(script.size() - open);
    // 12 is the length of "JSON.parse('", so reading starts at the literal's first character; the
    // first unescaped quote ends it.
    for (qsizetype i = open + 12; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\''))
            return out;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash as the script's last character leaves the literal unterminated, which gives
        // nullopt.
        if (++i >= script.size())
            break;
        const QChar e = script.at(i);
        if (e == QLatin1Char('\n'))
            continue;  // a line continued
        if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if ((e == QLatin1Char('u') && i + 4 < script.size()) || (e == QLatin1Char('x') && i + 2 < script.size())) {
            const int digits = e == QLatin1Char('u') ? 4 : 2;
            bool ok = false;
            const uint code = script.mid(i + 1, digits).toUInt(&ok, 16);
            if (ok)
                out += QChar(char16_t(code));
            i += digits;
        } else {
            out += e;  // \\ \' \" and the rest stand for themselves
        }
    }
    // No closing quote was found: the script is treated as no index.
    return std::nullopt;
}

// A crate's item kinds: numbers, or (later versions) a letter each from 'A'.
std::vector<int> kindsOf(const QJsonValue& t)
{
    std::vector<int> out;
    if (t.isArray())
        for (const QJsonValue& v : t.toArray())
            out.push_back(v.toInt(-1));
    else
        for (const QChar c : t.toString())
            out.push_back(c.unicode() - 'A');
    return out;
}

// A crate's item paths: a path per item, empty for "as the item before"; or (later
// versions) pairs [item, path] for the items whose path changes.
std::vector<QString> pathsOf(const QJsonValue& q, size_t items)
{
    std::vector<QString> out(items);
    const QJsonArray a = q.toArray();
    // In the pair form, [[3, "core::fmt"]] with 5 items sets only out[3]; the other entries stay
    // empty, which crate() reads as "same path as before". Indices outside the items are dropped.
    if (!a.isEmpty() && a.first().isArray()) {
        for (const QJsonValue& pair : a) {
            const QJsonArray p = pair.toArray();
            const qsizetype at = p.at(0).toInteger(-1);
            if (at >= 0 && size_t(at) < items)
                out[size_t(at)] = p.at(1).toString();
        }
    } else {
        for (qsizetype i = 0; i < a.size() && size_t(i) < items; ++i)
            out[size_t(i)] = a.at(i).toString();
    }
    return out;
}

void crate(const QString& crateName, const QJsonObject& corpus, std::vector<SetKeyword>& out)
{
    const std::vector<int> types = kindsOf(corpus.value(QLatin1String("t")));
    const QJsonArray names = corpus.value(QLatin1String("n")).toArray();
    // Only as many items as both the kinds and the names arrays hold are read, so a shorter array
    // never gets read past its end.
    const size_t items = std::min(types.size(), size_t(names.size()));
    const std::vector<QString> paths = pathsOf(corpus.value(QLatin1String("q")), items);
    const QJsonArray parentOf = corpus.value(QLatin1String("i")).toArray();  // 1-based into p; 0 none
    const QJsonArray parents = corpus.value(QLatin1String("p")).toArray();
    const auto page = [](const QString& path, const QString& file) {
        return setpage::resolve(QStringLiteral("index.html"),
                                QString(path).replace(QLatin1String("::"), QLatin1String("/")) + QLatin1Char('/')
                                    + file);
    };
    // The crate itself becomes a keyword for its own index page.
    out.push_back({crateName, crateName + QStringLiteral("/index.html"), QString()});
    // Carries the last non-empty path, because empty path entries mean "as the item before".
    QString path;
    for (size_t i = 0; i < items; ++i) {
        if (!paths[i].isEmpty())
            path = paths[i];
        const int type = types[i];
        const QString name = names.at(qsizetype(i)).toString();
        // Impls, imports and extern crates are not added as names of their own.
        if (type < 0 || type >= kindCount || name.isEmpty() || type == Impl || type == Import || type == ExternCrate)
            continue;
        const QString kind = QLatin1String(kinds[type]);
        setpage::Target t;
        QString full;
        // An item beyond the end of the i array counts as having no owner (0).
        const qsizetype parentIndex = qsizetype(i) < parentOf.size() ? parentOf.at(qsizetype(i)).toInt() : 0;
        // A module's page is its own folder's index: path "alloc" and name "vec" give
        // "alloc/vec/index.html" and "alloc::vec".
        if (type == Mod) {
            t = page(path + QStringLiteral("::") + name, QStringLiteral("index.html"));
            full = path + QStringLiteral("::") + name;
        } else if (type == Primitive || type == Keyword) {
            // The qualified name is the bare name: "u8" of kind primitive in path "core" gives
            // "core/primitive.u8.html" and "u8".
            t = page(path, kind + QLatin1Char('.') + name + QStringLiteral(".html"));
            full = name;
        } else if (parentIndex > 0 && parentIndex <= parents.size()) {
            // Entries in p are [kind, name]: with path "alloc::vec", owner [3, "Vec"] and a method
            // named push, this gives "alloc/vec/struct.Vec.html#method.push" and
            // "alloc::vec::Vec::push".
            const QJsonArray parent = parents.at(parentIndex - 1).toArray();
            const int parentType = parent.at(0).toInt(-1);
            const QString parentName = parent.at(1).toString();
            if (parentType < 0 || parentType >= kindCount || parentName.isEmpty())
                continue;
            QString owner = path, pageKind = QLatin1String(kinds[parentType]), pageName = parentName;
            QString anchor = kind + QLatin1Char('.') + name;
            // Here the path ends in the enum's name: path "m::E", variant "V" and field "x" give
            // "m/enum.E.html#variant.V.field.x" and "m::E::V::x".
            if (type == StructField && parentType == Variant) {
                // A field of an enum's variant lies in the enum's page.
                const qsizetype cut = path.lastIndexOf(QLatin1String("::"));
                owner = path.left(cut);
                pageKind = QLatin1String(kinds[Enum]);
                pageName = path.mid(cut + 2);
                anchor = QStringLiteral("variant.") + parentName + QStringLiteral(".field.") + name;
                full = path + QStringLiteral("::") + parentName + QStringLiteral("::") + name;
            } else {
                // Members of a primitive are named after the primitive alone, as in "u8::pow", not
                // after the module path.
                full = (parentType == Primitive ? parentName : path + QStringLiteral("::") + parentName)
                    + QStringLiteral("::") + name;
            }
            t = page(owner, pageKind + QLatin1Char('.') + pageName + QStringLiteral(".html"));
            t.fragment = anchor;
        } else if (type == TyMethod || type == Method || type == StructField || type == Variant
                   || type == AssociatedType || type == AssociatedConstant) {
            continue;  // a member whose owner the index does not say (a form not read here)
        } else {
            // Any other item has a page of its own in its module's folder: fn "from_fn" in
            // "core::array" gives "core/array/fn.from_fn.html".
            t = page(path, kind + QLatin1Char('.') + name + QStringLiteral(".html"));
            full = path + QStringLiteral("::") + name;
        }
        // Only targets that setpage::resolve reports as a page are kept.
        if (t.kind == setpage::Target::Kind::Page)
            out.push_back({full, t.path, t.fragment});
    }
}

}  // namespace

bool isIndexFile(const QString& fileName)
{
    // The whole file name must match, and the version part may be empty, so both "search-index.js"
    // and "search-index1.63.0.js" pass.
    static const QRegularExpression name(QStringLiteral("^search-index[\\w.-]*\\.js$"));
    return name.match(fileName).hasMatch();
}

std::vector<SetKeyword> names(const QByteArray& script)
{
    // The script is decoded as UTF-8, and the literal's text is encoded back to UTF-8 for the JSON
    // parser.
    const std::optional<QString> text = literal(QString::fromUtf8(script));
    if (!text)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    std::vector<SetKeyword> out;
    // The object form is keyed by crate name. Text that is not JSON gives neither an object nor an
    // array, so it yields no names.
    if (doc.isObject()) {
        const QJsonObject crates = doc.object();
        for (auto it = crates.begin(); it != crates.end(); ++it)
            crate(it.key(), it.value().toObject(), out);
    } else {
        // Later versions: [["alloc", {…}], …].
        for (const QJsonValue& pair : doc.array())
            crate(pair.toArray().at(0).toString(), pair.toArray().at(1).toObject(), out);
    }
    return out;
}

}  // namespace rustdocindex
