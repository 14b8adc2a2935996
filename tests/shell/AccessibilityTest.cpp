// The main window as a screen reader meets it: every control shown has a role and a
// name in every view a reader reaches, the picture tabs and group areas are told by
// the captions they show, and pressing them, the toolbar's buttons and tree rows
// through their accessible actions does what a click does. (The smoke run checks the
// same over the real accessibility bus.)

#include "common/Dialogs.h"
#include "data/Program.h"
#include "search/ProgressOverlay.h"
#include "shell/MainWindow.h"
#include "shell/WidgetControlBoard.h"
#include "state/WindowState.h"
#include "support/ReaderFixture.h"
#include "support/UserInput.h"
#include "support/WindowDriver.h"
#include "tree/DirectoryTree.h"
#include "viewer/DocumentView.h"

#include <QAccessible>
#include <QComboBox>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Roles of the controls a reader works with.
bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Link:
    case QAccessible::ProgressBar:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ScrollBar:
        return true;
    default:
        return false;
    }
}

QString said(QAccessibleInterface* i)
{
    return i ? i->text(QAccessible::Name).trimmed() : QString();
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override { window = windowdriver::openOnTechnologyCenter(*fx.program, dialogs, launcher); }

    void settle() { windowdriver::settle(); }

    QWidget* child(ctl::Control c) const { return windowdriver::control(window.get(), c); }

    ControlBoard& board() { return window->board(); }

    // The controls shown that a reader works with but could not tell by name.
    QStringList unnamed() const
    {
        QStringList out;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || qobject_cast<QComboBox*>(w->parentWidget())
                || w->parentWidget()->objectName().startsWith(QLatin1String("qt_scrollarea_")))
                continue;  // a combo box's edit field and a view's scroll bars are told by their owner
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            if (!i || !needsName(i->role()))
                continue;
            const QString name =
                w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            if (said(i).isEmpty())
                out << name;
            if (i->role() == QAccessible::PageTabList)
                for (int c = 0; c < i->childCount(); ++c)
                    if (said(i->child(c)).isEmpty())
                        out << QStringLiteral("%1 area %2").arg(name).arg(c + 1);
        }
        return out;
    }

    // The control's own press action, as a screen reader runs it, and what follows.
    void press(QAccessibleInterface* i)
    {
        ASSERT_NE(i, nullptr);
        ASSERT_NE(i->actionInterface(), nullptr) << said(i).toStdString();
        const QStringList actions = i->actionInterface()->actionNames();
        const QString action = actions.contains(QAccessibleActionInterface::pressAction())
            ? QAccessibleActionInterface::pressAction()
            : QAccessibleActionInterface::toggleAction();
        ASSERT_TRUE(actions.contains(action)) << said(i).toStdString() << ": " << actions.join(',').toStdString();
        i->actionInterface()->doAction(action);
        settle();
    }

    QAccessibleInterface* of(ctl::Control name) { return QAccessible::queryAccessibleInterface(child(name)); }

    // The child of a control's accessible interface that says `text`.
    QAccessibleInterface* part(ctl::Control control, const QString& text)
    {
        QAccessibleInterface* whole = of(control);
        for (int c = 0; c < whole->childCount(); ++c)
            if (said(whole->child(c)) == text)
                return whole->child(c);
        ADD_FAILURE() << control << " has no part saying " << text.toStdString();
        return nullptr;
    }
    QAccessibleInterface* area(const QString& caption) { return part(ctl::groupAreas, caption); }

    TreeNodes::Node node(const QString& code)
    {
        const TreeNodes::Node n = windowdriver::recordNode(window->tree(), code);
        EXPECT_NE(n, 0) << "no node " << code.toStdString();
        return n;
    }

    QAccessibleInterface* treeRow(const QString& text) { return part(ctl::tree, text); }

    ReaderFixture fx;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Accessibility, EveryControlShownHasANameInEveryView)
{
    const struct {
        const char* view;
        std::function<void()> reach;
    } views[] = {
        {"the technology center", [] {}},
        {"a page with its related links",
         [&] {
             QSignalSpy loaded(window->documentView(), &DocumentView::documentComplete);
             ASSERT_TRUE(windowdriver::clickNode(window->tree(), "m101210100001"));
             if (loaded.isEmpty())
                 loaded.wait(1000);
         }},
        {"the favorites panel", [&] { userinput::click(child(ctl::toolbarButtons[3])); }},
        {"the notes panel", [&] { userinput::click(child(ctl::toolbarButtons[5])); }},
        {"the search list", [&] { userinput::click(child(ctl::listCommand)); }},
        {"the search history", [&] { userinput::click(child(ctl::historyCommand)); }},
        {"the tools group",
         [&] {
             userinput::click(child(ctl::groupAreas), {96, child(ctl::groupAreas)->height() - 3});
         }},
        {"the study group",
         [&] {
             userinput::click(child(ctl::groupAreas), {6, child(ctl::groupAreas)->height() - 3});
         }},
        {"the progress overlay", [&] { progress::show(board()); }},
    };
    for (const auto& v : views) {
        v.reach();
        settle();
        EXPECT_EQ(unnamed(), QStringList()) << v.view;
    }
}

TEST_F(Accessibility, TabsAreToldByTheCaptionsOfTheirGroup)
{
    EXPECT_EQ(said(of(ctl::tabs[1])), "技术中心");
    EXPECT_EQ(of(ctl::tabs[1])->role(), QAccessible::PageTab);
    QAccessibleInterface* areas = of(ctl::groupAreas);
    ASSERT_EQ(areas->childCount(), 3);
    EXPECT_EQ(said(areas->child(0)), "课堂");
    EXPECT_EQ(said(areas->child(2)), "工具");
    EXPECT_EQ(areas->child(2)->role(), QAccessible::PageTab);
    EXPECT_EQ(areas->indexOfChild(areas->child(2)), 2);
    // Each area's place on the screen lies within the picture that shows it.
    EXPECT_TRUE(QRect(child(ctl::groupAreas)->mapToGlobal(QPoint(0, 0)), child(ctl::groupAreas)->size())
                    .contains(areas->child(1)->rect()));

    userinput::click(child(ctl::groupAreas), {96, child(ctl::groupAreas)->height() - 3});  // the tools group
    settle();
    EXPECT_EQ(said(of(ctl::tabs[3])), "源码管理");
    EXPECT_EQ(said(of(ctl::tabs[7])), "百宝箱");
}

TEST_F(Accessibility, PressingAGroupAreaATabAToolbarButtonAndTreeRowsDoesWhatAClickDoes)
{
    press(area("工具"));
    EXPECT_EQ(window->state().tabGroup, 2);
    press(of(ctl::tabs[3]));  // 源码管理
    EXPECT_EQ(window->state().currentTab, 3);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "源码管理");

    press(area("中心"));
    EXPECT_EQ(window->state().tabGroup, 0);
    EXPECT_EQ(board().caption(ctl::searchPanelTitle), "技术中心");

    // A heading unfolds, and a page row opens its page, as clicks on them do (the
    // heading shown first is selected already: pressing it would leave it selected).
    DirectoryTree* tree = window->tree();
    const TreeNodes::Node heading = node("10121015");
    ASSERT_NE(heading, tree->selected());
    press(treeRow("进阶"));
    EXPECT_TRUE(tree->isExpanded(heading));
    QSignalSpy loaded(window->documentView(), &DocumentView::documentComplete);
    press(treeRow("短目录名"));
    if (loaded.isEmpty())
        loaded.wait(1000);
    EXPECT_EQ(tree->selected(), node("101210150001"));
    EXPECT_TRUE(window->documentView()->location().endsWith("cpp101/101210150001.htm"));
    QAccessibleInterface* text = of(ctl::pageView);
    EXPECT_EQ(said(text), "文档");
    ASSERT_NE(text->textInterface(), nullptr);
    EXPECT_TRUE(text->textInterface()->text(0, text->textInterface()->characterCount()).contains("int y;"));

    EXPECT_EQ(said(of(ctl::toolbarButtons[3])), "收藏");
    press(of(ctl::toolbarButtons[3]));
    EXPECT_TRUE(board().isVisible(ctl::favoritesPanel));

    // A control the window has locked takes no press.
    board().disable(ctl::tabs[2]);
    EXPECT_TRUE(of(ctl::tabs[2])->actionInterface()->actionNames().isEmpty());
    EXPECT_TRUE(of(ctl::tabs[2])->state().disabled);
}

TEST_F(Accessibility, TheProgressBarTellsItsProgress)
{
    progress::show(board());
    settle();
    QAccessibleInterface* bar = of(ctl::progressBar);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    ASSERT_NE(bar->valueInterface(), nullptr);
    const int start = bar->valueInterface()->currentValue().toInt();
    for (int i = 0; i < 20; ++i)
        progress::advance(board(), 200, [] {});
    const int later = bar->valueInterface()->currentValue().toInt();
    EXPECT_GT(later, start);
    EXPECT_LE(later, 100);
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 100);
}

}  // namespace
