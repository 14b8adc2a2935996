#include "import/IndexTerms.h"
#include "import/SetPage.h"

#include <gtest/gtest.h>

TEST(IndexTerms, EntriesBecomeTheNamesAReaderWrites)
{
    struct Case {
        const char* text;
        const char* parent;
        const char* name;
    };
    const Case cases[] = {
        {"g_list_append ()", "", "g_list_append"},
        {"str.format() (method)", "", "str.format"},
        {"format() (in module locale)", "", "locale.format"},
        {"Task (class in asyncio)", "", "asyncio.Task"},
        {"fromkeys() (dict class method)", "", "dict.fromkeys"},
        {"printf() (C function)", "", "printf"},
        {"len() (built-in function)", "", "len"},
        {"std::vector::push_back", "", "std::vector::push_back"},
        {"operator->()", "", "operator->"},
        {"  sqlite3_prepare_v2  ", "", "sqlite3_prepare_v2"},
        {"größe() (in module straße)", "", "straße.größe"},
        {"f(x) (in module m)", "", "m.f(x)"},
        // Entries listed under another qualify it.
        {"(asyncio.Task method)", "cancel()", "asyncio.Task.cancel"},
        {"(in module asyncio)", "gather() (curses.textpad.Textbox method)", "asyncio.gather"},
        {"(str method)", "format() (built-in function)", "str.format"},
        {"module", "gc", "gc"},
        {"built-in function", "format() (in module locale)", "locale.format"},
        {"__str__() (object method)", "format() (built-in function)", "object.__str__"},
        // What names nothing.
        {"[1]", "format()", ""},
        {"()", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexterms::clean(QString::fromUtf8(c.text), QString::fromUtf8(c.parent)), QString::fromUtf8(c.name))
            << c.text;

    EXPECT_EQ(indexterms::devhelpName("struct GList"), "GList");
    EXPECT_EQ(indexterms::devhelpName("g_hash_table_new ()"), "g_hash_table_new");
    EXPECT_EQ(indexterms::devhelpName("enum GIOCondition"), "GIOCondition");
    EXPECT_EQ(indexterms::devhelpName("  "), "");
    // Python's book: keywords that name only their place take their anchor's name; a
    // qualifier places the name as the index pages do.
    EXPECT_EQ(indexterms::devhelpName("(in module re)", "re.sub"), "re.sub");
    EXPECT_EQ(indexterms::devhelpName("(str method)", "str.format"), "str.format");
    EXPECT_EQ(indexterms::devhelpName("", "asyncio.gather"), "asyncio.gather");
    EXPECT_EQ(indexterms::devhelpName("(in module re)", "index-12"), "");
    EXPECT_EQ(indexterms::devhelpName("chain() (in module itertools)", "itertools.chain"), "itertools.chain");
}

// Index pages in their generators' shapes: an entry that is its own link (Sphinx), and
// one that names itself before links to the sections that treat it (DocBook's
// bookindex): there the entry's text is the name and each link a place of it.
TEST(IndexTerms, AnEntrysOwnTextNamesItAndItsLinksArePlaces)
{
    const QString page =
        "<html><body><div class=\"index\"><dl>"
        "<dt><code class=\"function\">jsonb_set</code>, <a class=\"indexterm\" "
        "href=\"functions-json.html#FUNCTIONS-JSON-PROCESSING\">Processing and Creating JSON Data</a></dt>"
        "<dt>json_each, <a href=\"functions-json.html#a\">Processing</a>, <a href=\"rowtypes.html\">Row Types</a></dt>"
        "<dt><a href=\"library/asyncio.html#asyncio.gather\">gather() (in module asyncio)</a></dt>"
        "<dt>chain()</dt><dd><dl><dt><a href=\"library/itertools.html#itertools.chain\">(in module itertools)</a>"
        "</dt></dl></dd>"
        "</dl></div></body></html>";
    QStringList found;
    for (const setpage::IndexTerm& t : setpage::indexTerms(page, "bookindex.html"))
        found << t.term + " @ " + t.target.path + (t.target.fragment.isEmpty() ? "" : "#" + t.target.fragment);
    EXPECT_EQ(
        found,
        (QStringList{"jsonb_set @ functions-json.html#FUNCTIONS-JSON-PROCESSING", "json_each @ functions-json.html#a",
                     "json_each @ rowtypes.html", "asyncio.gather @ library/asyncio.html#asyncio.gather",
                     "itertools.chain @ library/itertools.html#itertools.chain"}));
}
