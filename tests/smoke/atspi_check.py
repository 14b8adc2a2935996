#!/usr/bin/python3
"""The running window as a screen reader meets it, over the accessibility bus (AT-SPI).

Finds the Orlune application on the bus, checks that every control shown has a role
and a name a screen reader can say, prints what it would say for the main controls,
and then works the window through the bus alone: a group area and a tab are pressed,
nodes of the directory tree are activated until a page opens (its text is read back
from the document view), and a toolbar button opens its panel.

    atspi_check.py        (DBUS_SESSION_BUS_ADDRESS names the bus of the session)
"""
import sys
import time

import pyatspi

WAIT = 15  # seconds for any one effect to show

# Roles of controls a reader works with: each needs a name of its own. Scroll bars
# belong to the view they scroll, and the edit field inside a combo box is told by the
# combo box.
NAMED_ROLES = {
    "push button", "toggle button", "page tab", "page tab list", "check box", "radio button",
    "combo box", "list", "tree", "tree table", "table", "table cell", "tree item", "list item",
    "link", "progress bar", "slider", "spin button", "entry", "text", "menu item",
}
# Roles left out of the printed summary: the window's frames and pictures.
QUIET_ROLES = {"filler", "panel", "frame", "image", "scroll bar", "table column header"}


def fail(message):
    print(f"atspi: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def step(message):
    print(f"atspi: {message}", flush=True)


def wait_for(what, probe, timeout=WAIT):
    """Probes until it gives something; objects may go stale while the window changes."""
    end = time.monotonic() + timeout
    while True:
        try:
            got = probe()
        except Exception:  # noqa: BLE001 - a stale object reads as "not yet"
            got = None
        if got:
            return got
        if time.monotonic() > end:
            fail(what)
        time.sleep(0.2)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "orlune":
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def shown_controls(app):
    """Every object shown below the application, in order; hidden panels are skipped whole."""
    out = []

    def walk(node, parent_role):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None or not showing(child):
                continue
            role = child.getRoleName()
            out.append((child, role, parent_role))
            walk(child, role)

    walk(app, "application")
    return out


def find(app, role, name):
    for node, r, _ in shown_controls(app):
        if r == role and node.name == name:
            return node
    return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node, what):
    """The control's own action, as a screen reader runs it."""
    try:
        action = node.queryAction()
    except NotImplementedError:
        fail(f"{what} offers no action")
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            step(f"{wanted.lower()} {what}")
            action.doAction(names.index(wanted))
            return
    fail(f"{what} offers neither press nor toggle, only {names}")


def states(node):
    s = node.getState()
    return {n for n, st in (("expandable", pyatspi.STATE_EXPANDABLE), ("expanded", pyatspi.STATE_EXPANDED),
                            ("selected", pyatspi.STATE_SELECTED)) if s.contains(st)}


def tree_rows(tree):
    rows = []
    for i in range(tree.childCount):
        row = tree.getChildAtIndex(i)
        if row is not None and row.getRoleName() != "table column header":
            rows.append(row)
    return rows


def document_text(app):
    view = find(app, "label", "文档") or find(app, "text", "文档")
    if view is None:
        return None
    text = view.queryText()
    return text.getText(0, text.characterCount)


def check_names(app):
    unnamed = []
    for node, role, parent_role in shown_controls(app):
        if role in NAMED_ROLES and not node.name.strip() and parent_role != "combo box":
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            unnamed.append(f"{role} at {box.x},{box.y} {box.width}x{box.height} {actions(node)}")
    if unnamed:
        fail("controls without a name:\n  " + "\n  ".join(unnamed))


def summary(app):
    """What a screen reader says for the controls shown: role and name (tree rows: the first few)."""
    lines, rows = [], 0
    for node, role, parent_role in shown_controls(app):
        if role in QUIET_ROLES or (role == "label" and not node.name.strip()):
            continue
        if parent_role in ("tree", "combo box"):
            rows += 1
            if rows > 4:
                continue
        extra = sorted(states(node)) if parent_role == "tree" else []
        acts = [a for a in actions(node) if a != "SetFocus"]
        lines.append(f"  {role:<14} {node.name}" + (f"  {extra}" if extra else "") + (f"  ({', '.join(acts)})" if acts else ""))
    return "\n".join(lines)


def open_a_page(app):
    """Activates tree nodes, headings first, until a page opens in the document view."""
    tree = wait_for("no directory tree named 目录", lambda: find(app, "tree", "目录"))
    before = {r.name for r in tree_rows(tree)}
    # A heading that is not the selected one: the bus selects it, and the window opens it.
    heading = next((r for r in tree_rows(tree) if {"expandable"} <= states(r) and not states(r) & {"expanded", "selected"}),
                   None)
    for _ in range(4):
        if heading is None:
            fail("the tree shows no heading to unfold")
        name = heading.name
        press(heading, f"tree node {name}")
        wait_for(f"the node {name} did not unfold",
                 lambda: any(r.name == name and "expanded" in states(r) for r in tree_rows(find(app, "tree", "目录"))))
        rows = tree_rows(find(app, "tree", "目录"))
        new = [r for r in rows if r.name not in before]
        before = {r.name for r in rows}
        leaf = next((r for r in new if "expandable" not in states(r)), None)
        if leaf is not None:
            title = leaf.name
            press(leaf, f"tree node {title}")
            text = wait_for(f"the document view does not show the page {title}",
                            lambda: (t := document_text(app)) and title in t and t)
            step(f"the document view reads: {text[:60]!r}")
            return
        heading = next((r for r in new if "expandable" in states(r)), None)
    fail("no page within four levels of the tree")


def main():
    app = wait_for("the program is not on the accessibility bus", application, timeout=30)
    wait_for("the main window is not shown over the bus", lambda: find(app, "frame", "Orlune C++ 编程学习参考系统"))
    step("every control shown has a name")
    check_names(app)

    step("the logo's group areas and the tabs")
    areas = wait_for("no page tab list 标签组", lambda: find(app, "page tab list", "标签组"))
    got = [areas.getChildAtIndex(i).name for i in range(areas.childCount)]
    if got != ["课堂", "中心", "工具"]:
        fail(f"the group areas read {got}")
    press(find(app, "page tab", "工具"), "the group area 工具")
    tab = wait_for("the tools group shows no tab 源码管理", lambda: find(app, "page tab", "源码管理"))
    press(tab, "the tab 源码管理")
    wait_for("the tab 源码管理 did not open (the panel title is not 源码管理)",
             lambda: find(app, "push button", "源码管理"))

    step("the centers and the directory tree")
    press(find(app, "page tab", "中心"), "the group area 中心")
    tab = wait_for("the centers group shows no tab 技术中心", lambda: find(app, "page tab", "技术中心"))
    press(tab, "the tab 技术中心")
    wait_for("the tab 技术中心 did not open", lambda: find(app, "push button", "技术中心"))
    open_a_page(app)

    step("a toolbar button")
    for caption in ("后退", "前进", "复制", "收藏", "搜索", "心得", "页首", "切换", "书签"):
        if find(app, "push button", caption) is None:
            fail(f"the reading toolbar has no button {caption}")
    press(find(app, "push button", "收藏"), "the toolbar button 收藏")
    wait_for("收藏 did not open the favorites panel", lambda: find(app, "push button", "添加新收藏"))
    panel_close = find(app, "push button", "添加新收藏").parent
    close = next((panel_close.getChildAtIndex(i) for i in range(panel_close.childCount)
                  if panel_close.getChildAtIndex(i).name == "关闭"), None)
    if close is None:
        fail("the favorites panel has no button 关闭")
    press(close, "关闭 on the favorites panel")
    wait_for("关闭 did not close the favorites panel", lambda: find(app, "push button", "添加新收藏") is None)

    check_names(app)
    step("what a screen reader says for the controls shown:\n" + summary(app))


if __name__ == "__main__":
    main()
