// A set's page as the importer writes it for the document view, mechanism by mechanism.

#include "import/SetPage.h"

#include <gtest/gtest.h>

namespace {

QString converted(const QString& body, const QString& head = {})
{
    const auto codeOf = [](const QString& page) { return page == "other.html" ? QString("101210310002") : QString(); };
    return setpage::convert("<html><head><title>T</title>" + head + "</head><body>" + body + "</body></html>",
                            "page.html", "T", codeOf, "a")
        .body;
}

// A place inside a link is written before the link: an anchor inside it would end the
// link there (the contents of CMake's, Django's and Node's pages did nothing when clicked).
TEST(SetPage, PlacesInsideLinksGoBeforeThem)
{
    const QString out = converted("<ul><li><a href=\"#usage\" id=\"toc-usage\">Usage</a></li>"
                                  "<li><a href=\"other.html#x\"><span id=\"inner\">Other</span> page</a></li></ul>"
                                  "<h2 id=\"usage\">Usage</h2>");
    EXPECT_TRUE(out.contains("<a name=\"toc-usage\"></a><a href=\"#usage\">Usage</a>")) << out.toStdString();
    EXPECT_TRUE(out.contains("<a name=\"inner\"></a><a href=\"orlune:101210310002#x\">Other page</a>"))
        << out.toStdString();
}

}  // namespace

namespace {

// Only the style sheets a browser applies: a sheet linked disabled, or as an alternate
// (a theme the reader did not choose), is not.
TEST(SetPage, OnlyTheStyleSheetsABrowserApplies)
{
    const auto styles = [](const QString& head) {
        return setpage::convert(
                   "<html><head><title>T</title>" + head + "</head><body><p>x</p></body></html>", "page.html", "T",
                   [](const QString&) { return QString(); }, "a")
            .styles;
    };
    EXPECT_EQ(styles("<link rel=\"stylesheet\" href=\"light.css\">"
                     "<link rel=\"alternate stylesheet\" href=\"dark.css\" title=\"dark\">"
                     "<link rel=\"stylesheet\" disabled href=\"ayu.css\">"
                     "<link rel=\"Stylesheet\" href=\"print.css\">"),
              (QStringList{"light.css", "print.css"}));
}

}  // namespace
