// A set's page as the importer writes it for the document view, mechanism by mechanism.

#include "import/SetPage.h"
#include "library/PageWriter.h"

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

namespace {

// A container of the site's chrome that holds the page itself (Qt's header division is
// never closed: the parser puts the whole page inside it) keeps the page.
TEST(SetPage, ChromeThatHoldsThePageKeepsIt)
{
    const QString out = converted("<div class=\"header\" id=\"qtdocheader\"><div class=\"main\">"
                                  "<h1 class=\"title\">QWidget Class</h1><p>The QWidget class is the base class.</p>"
                                  "<h2 id=\"setLayout\">setLayout</h2><p>Sets the layout.</p>");
    EXPECT_TRUE(out.contains("The QWidget class is the base class.")) << out.toStdString();
    EXPECT_TRUE(out.contains("Sets the layout.")) << out.toStdString();
    // A header of its own is still left out.
    const QString nav = converted("<div class=\"header\"><a href=\"other.html\">Home</a> | Docs</div>"
                                  "<h1>Title</h1><p>Body text of the page, long enough to be the page.</p>");
    EXPECT_FALSE(nav.contains("Home")) << nav.toStdString();
}

}  // namespace

namespace {

// The page's own title heading, which the record's page already begins with, is not
// shown twice, also when it ends in Sphinx's pilcrow.
TEST(SetPage, TheTitleIsShownOnce)
{
    const QString out = setpage::convert(
                            "<html><head><title>Developer Interface</title></head><body><h1>Developer "
                            "Interface<a class=\"headerlink\" href=\"#x\">\u00b6</a></h1><p>x</p></body></html>",
                            "page.html", "Developer Interface", [](const QString&) { return QString(); }, "a")
                            .body;
    EXPECT_FALSE(out.contains("Developer Interface")) << out.toStdString();
}

}  // namespace

namespace {

// A listing keeps its links (libxml2's index of a module's functions at the top of its
// page) and its columns: tabs go to the next of every eighth column, as a browser shows them.
TEST(SetPage, ListingsKeepTheirLinksAndColumns)
{
    const QString out = converted("<pre>int\t<a href=\"other.html#f\">xmlFoo</a>\t(void);\n"
                                  "long\t<a href=\"#g\">xmlBarBaz</a>\t(int x);</pre>");
    const QString nb(QChar(0x00A0));
    EXPECT_TRUE(out.contains("int" + nb.repeated(5) + "<a href=\"orlune:101210310002#f\">xmlFoo</a>" + nb.repeated(2)
                             + "(void);"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("long" + nb.repeated(4) + "<a href=\"#g\">xmlBarBaz</a>" + nb.repeated(7) + "(int"))
        << out.toStdString();
}

}  // namespace

namespace {

// Glyphs a reader can read: an icon font's characters (a site's web font the page does
// not bring) go, an element of icons only says its title; English text is set in a
// Latin font first (its apostrophes not in a CJK font's full-width forms), Chinese text
// in a Chinese one.
TEST(SetPage, IconGlyphsGoAndEachScriptHasItsFont)
{
    const QString out = converted("<p>It doesn\u2019t<span>\uf17c</span> run.</p>"
                                  "<label title=\"Linux/macOS\">&#xf17c;/&#xf179;</label>");
    EXPECT_TRUE(out.contains("Linux/macOS")) << out.toStdString();
    EXPECT_FALSE(std::any_of(out.begin(), out.end(), [](QChar c) { return c.category() == QChar::Other_PrivateUse; }))
        << out.toStdString();
    using pagewriter::Script;
    EXPECT_EQ(pagewriter::scriptOf("It doesn\u2019t run on this machine: see the note on 中文 text."), Script::Latin);
    EXPECT_EQ(pagewriter::scriptOf("技术中心 explains std::vector"), Script::Chinese);
    const QString latin = pagewriter::wholePage("T", "<p>x</p>", "utf-8", {}, Script::Latin);
    EXPECT_TRUE(latin.contains("body { font-family: \"DejaVu Sans\"")) << latin.toStdString();
    EXPECT_TRUE(pagewriter::wholePage("T", "<p>x</p>").contains("body { font-family: SimSun"));
}

}  // namespace

namespace {

// The site's name atop every page (a heading that is only a link to its start) and the
// bars of links around it are the site's, not the page's: the page begins at its own
// heading. A short block of links before it is a bar too; prose with a link is not.
TEST(SetPage, TheSitesBannerAndBarsAreNotThePage)
{
    const QString out = converted(
        "<div id=\"hd\"><h1><a href=\"index.html\">Django 3.2 documentation</a></h1>"
        "<div id=\"global-nav\"><a href=\"index.html\">Home</a> | <a href=\"contents.html\">Table of contents</a> | "
        "<a href=\"genindex.html\">Index</a></div></div>"
        "<p>Read <a href=\"other.html\">the other page</a> first, it explains what this one assumes.</p>"
        "<div class=\"body\"><h1>How to install Django</h1><p>This document gets you running.</p></div>");
    EXPECT_FALSE(out.contains("Django 3.2 documentation")) << out.toStdString();
    EXPECT_FALSE(out.contains("Table of contents")) << out.toStdString();
    EXPECT_TRUE(out.contains("the other page")) << out.toStdString();
    EXPECT_TRUE(out.contains("This document gets you running.")) << out.toStdString();
}

// A page body classed as having a sidebar ("withsidebar", SQLAlchemy's) is the page, in
// its own font: only a declaration's own class ("sig", "funcsynopsis") sets code.
TEST(SetPage, ABodyBesideASidebarIsProseNotCode)
{
    const QString out =
        converted("<div class=\"docs-sidebar\"><ul><li><a href=\"#a\"><code>A.b()</code></a></li>"
                  "<li><a href=\"#c\"><code>C.d()</code></a></li><li><a href=\"#e\">E</a></li></ul></div>"
                  "<div id=\"docs-body\" class=\"withsidebar core-pooling\"><h1>T</h1>"
                  "<p>A connection pool is a standard technique.</p>"
                  "<dl><dt class=\"sig sig-object\">connect()</dt><dd>x</dd></dl></div>");
    EXPECT_FALSE(out.contains("<code>A.b()")) << out.toStdString();
    EXPECT_FALSE(out.contains("<code> <p>A connection")) << out.toStdString();
    EXPECT_EQ(out.count("<code>"), 1) << out.toStdString();  // the declaration's
}

}  // namespace
