// The table of the window's controls against the real window: every line names a
// control the window has, and every named control of the window has its line.

#include "links/RelatedReferences.h"
#include "shell/MainWindow.h"
#include "shell/TabActions.h"
#include "shell/WidgetControlBoard.h"
#include "state/Controls.h"
#include "support/PrivateLibraryWindow.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Named objects under the window that are not controls of the design: the parts Qt
// names inside every scroll area.
bool madeByQt(const QString& name)
{
    return name.startsWith(QLatin1String("qt_scrollarea_"));
}

class ControlTable : public PrivateLibraryWindow {
protected:
    // The names of the window's widgets and timers now, added to what was seen before.
    void collect()
    {
        windowdriver::settle();
        for (QObject* o : window->findChildren<QObject*>())
            if (!o->objectName().isEmpty() && (o->isWidgetType() || qobject_cast<QTimer*>(o)))
                seen.insert(o->objectName());
    }

    // Goes through the views that make controls as they need them (reference links,
    // batch options, thumbnails) and the panels a reader opens.
    void walkViews()
    {
        collect();
        open("1012101000010001");  // a page without keywords: its strip offers all eleven of "select"
        window->related().showReferences("select", "");
        collect();
        click(ctl::advancedCommand);  // the advanced menu
        collect();
        click(ctl::advancedMenuClose);
        for (const ctl::Control tool : {ctl::toolbarButtons[3], ctl::toolbarButtons[5]}) {  // favorites, notes
            click(tool);
            collect();
        }
        for (const int group : {0, 1, 2}) {
            window->tabs().selectGroup(group);
            for (int tab = 0; tab < 8; ++tab) {
                click(ctl::tabs[tab]);
                collect();
            }
        }
        window->tabs().selectGroup(2);
        click(ctl::tabs[1]);       // the query center
        click(ctl::batchCommand);  // the batch search, with two keywords
        auto* keywords = child<QLineEdit>(ctl::batchKeywords);
        userinput::typeInto(keywords, "select，ORDER");
        userinput::key(window.get(), Qt::Key_Return);
        collect();
        window->tabs().selectGroup(0);
        click(ctl::tabs[6]);  // the interface center: a node of pictures as thumbnails
        ASSERT_TRUE(windowdriver::clickRecord(window->tree(), "220121110001"));
        click(ctl::thumbnailsCommand);
        collect();
    }

    QSet<QString> seen;
};

TEST_F(ControlTable, EveryLineIsAControlOfTheWindowAndEveryNamedControlHasALine)
{
    walkViews();
    // Elements the walk must have met: it would pass vacuously had the views not run.
    for (const ctl::Control c : {ctl::referenceLinks[10], ctl::batchKeywordOptions[1], ctl::thumbnailPictures[15]})
        EXPECT_TRUE(seen.contains(c.name())) << c.name().toStdString();

    QSet<QString> singles, arrays;
    for (const ctl::Entry& e : ctl::table)
        (e.array ? arrays : singles).insert(QString::fromLatin1(e.designName));

    for (const ctl::Entry& e : ctl::table) {
        const QString design = QString::fromLatin1(e.designName);
        if (e.kind == ctl::Kind::Window) {
            EXPECT_EQ(window->objectName(), design);
        } else if (e.array) {
            const QRegularExpression element(
                QRegularExpression::anchoredPattern(QRegularExpression::escape(design) + QStringLiteral("\\(\\d+\\)")));
            bool found = false;
            for (const QString& name : seen)
                found = found || element.match(name).hasMatch();
            EXPECT_TRUE(found) << e.cppName << ": no element of " << design.toStdString();
        } else {
            EXPECT_TRUE(seen.contains(design)) << e.cppName << ": the window has no " << design.toStdString();
        }
    }

    const QRegularExpression element(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    for (const QString& name : seen) {
        if (madeByQt(name))
            continue;
        const auto m = element.match(name);
        const bool listed = singles.contains(name) || (m.hasMatch() && arrays.contains(m.captured(1)));
        EXPECT_TRUE(listed) << name.toStdString() << " is not in state/ControlTable.h";
    }
}

TEST(ControlTableLines, EachDesignNameHasOneLineOfEachForm)
{
    // ctl::scopeFrame is both a frame and a control array of two frames inside it: one line of each.
    QSet<QString> singles, arrays, cppNames;
    for (const ctl::Entry& e : ctl::table) {
        QSet<QString>& names = e.array ? arrays : singles;
        const QString design = QString::fromLatin1(e.designName);
        EXPECT_FALSE(names.contains(design)) << design.toStdString() << " has two lines";
        names.insert(design);
        EXPECT_FALSE(design.contains(QLatin1Char('('))) << e.cppName;
        EXPECT_FALSE(QString::fromLatin1(e.purpose).isEmpty()) << e.cppName;
    }
}

}  // namespace
