#include "import/IndexTerms.h"

#include <QRegularExpression>

namespace indexterms {

namespace {

constexpr int longestTerm = 100;

struct Split {
    QString base;
    QString qualifier;  // inside the trailing brackets, if any
};

// "format() (in module locale)": the name, and what the brackets at its end say.
Split split(const QString& text)
{
    Split s{text, QString()};
    if (!text.endsWith(QLatin1Char(')')))
        return s;
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) == QLatin1Char(')'))
            ++depth;
        else if (text.at(i) == QLatin1Char('(') && --depth == 0) {
            // A call's own brackets ("format()", "f(x)") are part of the name.
            if (i > 0 && text.at(i - 1) != QLatin1Char(' '))
                return s;
            s.base = text.left(i).trimmed();
            s.qualifier = text.mid(i + 1, text.size() - i - 2).trimmed();
            return s;
        }
    }
    return s;
}

QString bare(QString name)
{
    name = name.simplified();
    static const QRegularExpression call(QStringLiteral("\\s*\\(\\s*\\)$"));
    name.remove(call);
    return name.trimmed();
}

// The name `base` as its qualifier places it: "in module asyncio" and "class in asyncio"
// put it in asyncio, "str method" in str; kinds alone ("built-in function", "C macro")
// leave it as it is.
QString qualified(const QString& base, const QString& qualifier)
{
    // Names of any script: \\w takes every letter.
    static const QRegularExpression inModule(QStringLiteral("^(?:[a-z][a-z ]*\\s)?in (?:module )?([^\\W\\d][\\w.]*)$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression ofType(
        QStringLiteral(
            "^([^\\W\\d][\\w.]*) (?:method|attribute|class method|static method|abstract method|property|member|data|"
            "exception|function)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (const auto m = inModule.match(qualifier); m.hasMatch())
        return m.captured(1) + QLatin1Char('.') + base;
    if (const auto m = ofType.match(qualifier); m.hasMatch()) {
        const QString owner = m.captured(1);
        if (owner != QLatin1String("C") && owner != QLatin1String("built")
            && !base.startsWith(owner + QLatin1Char('.')))
            return owner + QLatin1Char('.') + base;
    }
    return base;
}

bool namesSomething(const QString& term)
{
    static const QRegularExpression noWord(QStringLiteral("^[\\d\\W_]*$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return !term.isEmpty() && term.size() <= longestTerm && !noWord.match(term).hasMatch();
}

}  // namespace

QString clean(const QString& text, const QString& parent)
{
    const QString t = text.simplified();
    QString out;
    if (!parent.isEmpty() && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        // "(asyncio.Task method)" under "cancel()": the entry above, placed.
        out = qualified(bare(split(parent.simplified()).base), t.mid(1, t.size() - 2).trimmed());
    } else if (!parent.isEmpty() && QRegularExpression(QStringLiteral("^[a-z][a-z -]*$")).match(t).hasMatch()) {
        // "module" under "gc": a kind of the entry above, which it names.
        const Split p = split(parent.simplified());
        out = qualified(bare(p.base), p.qualifier);
    } else {
        const Split s = split(t);
        out = qualified(bare(s.base), s.qualifier);
    }
    return namesSomething(out) ? out : QString();
}

QString devhelpName(const QString& name, const QString& anchor)
{
    QString keyword = name.simplified();
    for (const char* kind : {"struct ", "union ", "enum ", "macro ", "function ", "property ", "signal ", "typedef ",
                             "constant ", "variable ", "member "})
        if (keyword.startsWith(QLatin1String(kind)))
            keyword = keyword.mid(qsizetype(strlen(kind)));
    // A keyword that says only where its name lies ("(in module re)", "(str method)")
    // is named by its anchor, which Sphinx writes as the qualified name ("re.sub").
    if (keyword.isEmpty() || (keyword.startsWith(QLatin1Char('(')) && split(keyword).base.isEmpty())) {
        static const QRegularExpression identifier(QStringLiteral("^[^\\W\\d][\\w.:-]*$"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression generated(QStringLiteral("^(?:index|id)-?\\d+$"));
        const QString a = anchor.trimmed();
        return identifier.match(a).hasMatch() && !generated.match(a).hasMatch() && namesSomething(a) ? a : QString();
    }
    // "chain() (in module itertools)" is itertools.chain, as the index pages give it.
    const Split s = split(keyword);
    keyword = qualified(bare(s.base), s.qualifier);
    return namesSomething(keyword) ? keyword : QString();
}

}  // namespace indexterms
