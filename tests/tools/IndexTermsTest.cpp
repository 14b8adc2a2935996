#include "import/IndexTerms.h"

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
}
