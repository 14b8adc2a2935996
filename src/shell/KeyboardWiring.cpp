#include "shell/KeyboardWiring.h"

#include "common/Dialogs.h"
#include "common/WriteProblem.h"
#include "search/ProgressOverlay.h"
#include "state/ControlBoard.h"
#include "viewer/DocumentView.h"
#include "viewer/ReadingTools.h"
#include "viewer/TextSize.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

namespace {

// The toolbar's buttons, by place.
enum ToolbarButton { back = 0, forward = 1, find = 4, bookmark = 8 };

// Widgets that take the page keys (Home, End, PageUp, PageDown) for themselves.
bool takesPageKeys(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

void click(QWidget* window, ctl::Control control)
{
    if (auto* button = window->findChild<QAbstractButton*>(control.name()))
        button->click();
}

}  // namespace

const std::vector<KeyboardWiring::Shortcut>& KeyboardWiring::shortcuts()
{
    static const std::vector<Shortcut> list = {
        {QStringLiteral("Alt+Left / Alt+Right"), QStringLiteral("后退 / 前进")},
        {QStringLiteral("Ctrl+F"), QStringLiteral("在页面中查找（彩色标记）")},
        {QStringLiteral("Ctrl+L, F3"), QStringLiteral("转到搜索框并选中其中的文字")},
        {QStringLiteral("Enter"), QStringLiteral("在搜索框中：搜索；在列表中：打开选中的行")},
        {QStringLiteral("Down"), QStringLiteral("从搜索框进入建议或结果列表")},
        {QStringLiteral("方向键, Enter, Space"), QStringLiteral("在目录树中移动；打开节点，如同单击")},
        {QStringLiteral("Escape"), QStringLiteral("关闭打开的面板或菜单；取消正在生成的报告")},
        {QStringLiteral("Home / End, PageUp / PageDown"), QStringLiteral("滚动页面")},
        {QStringLiteral("Ctrl+D"), QStringLiteral("把显示的记录加入收藏")},
        {QStringLiteral("Ctrl+B"), QStringLiteral("书签")},
        {QStringLiteral("Ctrl++ / Ctrl+- / Ctrl+0"), QStringLiteral("放大 / 缩小 / 复原页面文字")},
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("在窗口的控件之间移动")},
        {QStringLiteral("Space, Enter"),
         QStringLiteral("按下选中的标签、按钮或链接；左右方向键在标志的三个区域间选择")},
        {QStringLiteral("F1"), QStringLiteral("本列表")},
    };
    return list;
}

QString KeyboardWiring::helpText()
{
    // A table: its columns line up in any font (tab stops did not).
    QString text = QStringLiteral("<p><b>键盘快捷键</b></p><table cellspacing=\"0\" cellpadding=\"3\">");
    for (const Shortcut& s : shortcuts())
        text += QStringLiteral("<tr><td style=\"white-space:nowrap\">%1</td><td>%2</td></tr>")
                    .arg(s.keys.toHtmlEscaped(), s.description.toHtmlEscaped());
    return text + QStringLiteral("</table>");
}

KeyboardWiring::KeyboardWiring(Controls c) : QObject(c.window), c_(std::move(c))
{
    textStep_ = textsize::load(c_.textSizePath);
    c_.page->setTextScale(textsize::scaleOf(textStep_));

    add({QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { c_.tools.click(back); });
    add({QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { c_.tools.click(forward); });
    add({QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { c_.tools.click(find); });
    add({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F3)}, [this] { focusSearchBox(); });
    add({QKeySequence(Qt::Key_Escape)}, [this] { escape(); });
    add({QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { c_.addFavorite(); });
    add({QKeySequence(Qt::CTRL | Qt::Key_B)}, [this] { c_.tools.click(bookmark); });
    // Plus is Shift and "=" on most keyboards; the window system reports it either way.
    add({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
         QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)},
        [this] { changeTextSize(textStep_ + 1); });
    add({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { changeTextSize(textStep_ - 1); });
    add({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { changeTextSize(0); });
    add({QKeySequence(Qt::Key_F1)}, [this] { c_.dialogs.inform(helpText()); });
    qApp->installEventFilter(this);
}

void KeyboardWiring::add(const QList<QKeySequence>& keys, std::function<void()> action)
{
    for (const QKeySequence& k : keys) {
        auto* shortcut = new QShortcut(k, c_.window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
        // Keys the window system reports in two forms (Ctrl, Shift and "=" is also
        // Ctrl and "+") match two of them: each press still reaches one, as ambiguous.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, action);
    }
}

void KeyboardWiring::focusSearchBox()
{
    auto* box = c_.window->findChild<QComboBox*>(ctl::searchBox.name());
    if (!box)
        return;
    // The box shows in the search view: "查询" brings it, as a click on it does. Views
    // without one (the study tracks) give way to the technology center's.
    auto* list = c_.window->findChild<QAbstractButton*>(ctl::listCommand.name());
    if (!box->isVisible() && (!list || !list->isVisible() || !list->isEnabled()))
        c_.showSearchCenter();
    if (!box->isVisible())
        click(c_.window, ctl::listCommand);
    if (!box->isVisible())
        return;
    box->setFocus(Qt::ShortcutFocusReason);
    if (QLineEdit* edit = box->lineEdit())
        edit->selectAll();
}

bool KeyboardWiring::escape()
{
    ControlBoard& b = c_.board;
    if (b.isVisible(ctl::progressOverlay)) {
        emit c_.overlay->cancelRequested();
        return true;
    }
    if (b.isVisible(ctl::suggestionList)) {
        b.hide(ctl::suggestionList);
        return true;
    }
    // Panels over the window first, then menus and panels in the left pane.
    static constexpr std::pair<ctl::Control, ctl::Control> closers[] = {
        {ctl::favoritesPanel, ctl::favoritesClose},            // favorites: 关闭
        {ctl::notesPanel, ctl::notesClose},                    // notes: 关闭
        {ctl::keywordPanel, ctl::keywordHide},                 // keyword panel: 隐藏 (its 关闭 only folds it)
        {ctl::advancedMenuFrames[0], ctl::advancedMenuClose},  // advanced menu: 关闭
        {ctl::batchPanel, ctl::batchBack},                     // batch search: 返回查询中心
        {ctl::keywordReportPanel, ctl::keywordReportBack},     // keyword report: 返回查询中心
        {ctl::reportPanel, ctl::reportBack},                   // search report: 返回查询中心
        {ctl::auxiliaryBar, ctl::auxiliaryBarToggle},          // auxiliary dictionaries bar
    };
    for (const auto& [panel, closer] : closers) {
        if (b.isVisible(panel)) {
            click(c_.window, closer);
            return true;
        }
    }
    return false;
}

void KeyboardWiring::changeTextSize(int step)
{
    step = textsize::clamp(step);
    if (step == textStep_)
        return;
    textStep_ = step;
    c_.page->setTextScale(textsize::scaleOf(step));
    WriteProblem problem;
    if (!textsize::store(c_.textSizePath, step, &problem))
        c_.writeFailures.tellOnce(QStringLiteral("页面文字大小未能保存"), problem);
}

QWidget* KeyboardWiring::shownPage() const
{
    if (c_.page->isVisible())
        return c_.page;
    if (c_.source->isVisible())
        return c_.source;
    return nullptr;
}

bool KeyboardWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != c_.window || !c_.window->isActiveWindow())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QScrollBar::SliderAction action = QScrollBar::SliderNoAction;
    switch (key->key()) {
    case Qt::Key_Home:
        action = QScrollBar::SliderToMinimum;
        break;
    case Qt::Key_End:
        action = QScrollBar::SliderToMaximum;
        break;
    case Qt::Key_PageUp:
        action = QScrollBar::SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = QScrollBar::SliderPageStepAdd;
        break;
    default:
        return false;
    }
    // The page and the boxes and lists that move in their own rows take the keys.
    QWidget* page = shownPage();
    if (!page || takesPageKeys(target) || (key->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)))
        return false;
    if (auto* view = qobject_cast<DocumentView*>(page);
        view && (action == QScrollBar::SliderPageStepAdd || action == QScrollBar::SliderPageStepSub))
        view->scrollPage(action == QScrollBar::SliderPageStepAdd);
    else if (auto* area = qobject_cast<QAbstractScrollArea*>(page))
        area->verticalScrollBar()->triggerAction(action);
    return true;
}

std::vector<QWidget*> KeyboardWiring::focusChain() const
{
    QWidget* window = c_.window;
    const auto region = [this, window](QWidget* w) {
        if (c_.leftPane->isAncestorOf(w))
            return 1;
        if (c_.documentPane->isAncestorOf(w))
            return 2;
        // Above the work area: the top band; the rest after the panes.
        return w->mapTo(window, QPoint()).y() < c_.leftPane->mapTo(window, QPoint()).y() ? 0 : 3;
    };
    std::vector<QWidget*> chain;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        // The line edit of a box, the viewport of a list: the outer control stands for them.
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractScrollArea*>(p)
                || qobject_cast<QAbstractSpinBox*>(p);
        // A control under another one (the search view's under the directory) is no stop.
        const QPoint middle = w->mapTo(window, w->rect().center());
        QWidget* seen = window->childAt(middle);
        if (!inner && seen && (seen == w || w->isAncestorOf(seen)))
            chain.push_back(w);
    }
    std::stable_sort(chain.begin(), chain.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(window, QPoint()), pb = b->mapTo(window, QPoint());
        return std::tuple(region(a), pa.y(), pa.x()) < std::tuple(region(b), pb.y(), pb.x());
    });
    return chain;
}

bool KeyboardWiring::moveFocus(bool forward)
{
    const std::vector<QWidget*> chain = focusChain();
    if (chain.empty())
        return false;
    QWidget* focus = QApplication::focusWidget();
    auto at =
        std::find_if(chain.begin(), chain.end(), [focus](QWidget* w) { return w == focus || w->isAncestorOf(focus); });
    const int n = int(chain.size());
    int i = at == chain.end() ? (forward ? -1 : 0) : int(at - chain.begin());
    i = (i + (forward ? 1 : -1) + n) % n;
    chain[size_t(i)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
