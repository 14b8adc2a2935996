#include "shell/WindowLayout.h"

#include <algorithm>

#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QStringList>

namespace windowlayout {

namespace {
const QString frmmain = QStringLiteral("frmmain");
const QString usekz = QStringLiteral("usekz");
const QString picture1 = QStringLiteral("Picture1");
const QString picture2 = QStringLiteral("Picture2");
const QString splitter = QStringLiteral("image1");
const QString tree = QStringLiteral("TreeView1");
const QString datalist2 = QStringLiteral("datalist2");
const QString hscroll1 = QStringLiteral("HScroll1");
}  // namespace

void startform(ControlBoard& b, const WindowState& state)
{
    b.setHeight(usekz, b.height(frmmain) - b.top(usekz) - 850);
    b.setLeft(usekz, state.leftbarwidth + 10);
    b.setHeight(picture1, b.height(usekz));
    b.setHeight(picture2, b.height(usekz));
}

void placeDocumentPane(ControlBoard& b, const WindowState& state)
{
    b.setLeft(picture1, b.left(splitter) + b.width(splitter) + 30);
    b.setWidth(picture1, b.width(frmmain) - 175 - state.leftbarwidth - b.left(picture1) - 30);
}

void startform11(ControlBoard& b, const WindowState& state)
{
    b.show(splitter);
    b.setWidth(usekz, b.width(frmmain) - 175 - state.leftbarwidth);
    startform(b, state);
    b.setWidth(picture2, b.left(splitter) - 50);
    b.setLeft(picture2, 10);
    b.setLeft(splitter, b.width(picture2) + 50);
    b.setHeight(picture2, b.height(usekz));
    placeDocumentPane(b, state);
}

void windowResized(ControlBoard& b, int leftBar)
{
    int w = b.width(frmmain);
    int h = b.height(frmmain);
    if (w > b.width(QStringLiteral("Imagebar"))) {
        b.setWidth(QStringLiteral("Imagebar1"), w - b.width(QStringLiteral("Imagebar")));
        b.setLeft(QStringLiteral("Imagebar1"), b.left(QStringLiteral("Imagebar")) + b.width(QStringLiteral("Imagebar")));
    }
    if (h <= 3000) {
        h = 3200;
        b.setHeight(frmmain, h);
    }
    b.setHeight(usekz, h - b.top(usekz) - 850);
    // The auxiliary bar, while shown, keeps its room at the left edge.
    b.setLeft(usekz, leftBar + 10);
    b.setTop(QStringLiteral("Frame1"), b.top(usekz));
    b.setHeight(QStringLiteral("Frame1"), b.height(usekz));
    for (const QString& pane : {picture1, picture2, splitter})
        b.setHeight(pane, b.height(usekz));
    if (w <= 5000) {
        w = 5200;
        b.setWidth(frmmain, w);
    }
    b.setWidth(usekz, w - 140 - leftBar);
    b.setWidth(picture1, b.width(usekz) - b.left(picture1) - 30);
    b.setTop(QStringLiteral("Text2"), h - 800);
    b.setWidth(QStringLiteral("Text2"), w + 50);
    b.setLeft(QStringLiteral("Text2"), -20);
}

void documentPaneResized(ControlBoard& b)
{
    const int pw = b.width(picture1);
    const int ph = b.height(picture1);
    const QString view = QStringLiteral("WebBrowser1");
    b.setWidth(QStringLiteral("Frame4"), pw);
    b.setTop(view, 590);
    b.setLeft(view, 0);
    b.setWidth(view, pw - 20);
    b.setHeight(view, ph - 950);
    b.setHeight(splitter, ph + 1000);
    const QString c49 = QStringLiteral("Command49"), c50 = QStringLiteral("Command50"), c51 = QStringLiteral("Command51");
    b.setLeft(c49, b.width(view) / 2);
    b.setTop(c49, b.top(view) + b.height(view) - b.height(c49));
    b.setLeft(c50, b.left(c49) + b.width(c49) + 30);
    b.setTop(c50, b.top(c49));
    b.setLeft(c51, b.left(c50) + b.width(c50) + 30);
    b.setTop(c51, ph - b.height(c49));
    for (const QString& c : {c49, c50, c51})
        b.hide(c);
    b.setLeft(QStringLiteral("Picture12"), b.width(view) - b.width(QStringLiteral("Picture12")) - 300);
    b.setTop(QStringLiteral("Picture12"), 500);
    b.setLeft(QStringLiteral("Check6"), b.left(QStringLiteral("Label25(1)")) + b.width(QStringLiteral("Label25(1)")));
    b.setTop(QStringLiteral("Check6"), b.top(QStringLiteral("check1(0)")));
    b.setTop(QStringLiteral("check6label"), b.top(QStringLiteral("Check6")));
    b.setLeft(QStringLiteral("check6label"), b.left(QStringLiteral("Check6")) + 300);
    b.setTop(QStringLiteral("Picture11"), b.top(view) + b.height(view));
    b.setWidth(QStringLiteral("Picture11"), pw + 40);
    b.setWidth(QStringLiteral("Picture14"), b.width(QStringLiteral("Picture11")) - b.left(QStringLiteral("Picture14")) - 300);
}

void leftPaneResized(ControlBoard& b)
{
    const int lw = b.width(picture2);
    const int lh = b.height(picture2);
    if (lw > 1600) {
        b.setWidth(QStringLiteral("Frame5"), lw);
        b.setLeft(QStringLiteral("Frame5"), 0);
        b.setLeft(QStringLiteral("Command29"), lw - b.width(QStringLiteral("Command29")) - 50);
        b.setWidth(tree, lw - 5);
        b.setWidth(hscroll1, lw);
        b.setWidth(datalist2, b.width(tree));
        const QString combo = QStringLiteral("Combo2"), search = QStringLiteral("Command3"), advanced = QStringLiteral("Command11");
        b.setWidth(combo, lw - b.width(search) - b.width(advanced) - 100);
        b.setWidth(QStringLiteral("List5"), b.width(combo));
        b.setLeft(advanced, lw - b.width(advanced));
        b.setLeft(search, b.left(advanced) - b.width(search));
        // (Command16 lies on the window's top edge, not in the pane.)
        for (const char* c : {"Command14", "Command15", "Command27"})
            b.setWidth(QString::fromLatin1(c), lw - 70);
        const int c20 = b.width(QStringLiteral("Command20"));
        b.setLeft(QStringLiteral("Command20"), lw - c20 + 70);
        b.setLeft(QStringLiteral("Command21"), lw - c20 + 70);
        for (const char* t : {"Text1", "Text3", "Text4"})
            b.setWidth(QString::fromLatin1(t), lw - c20 - 260);
        b.setHeight(QStringLiteral("Frame5"), lh + 300);
        b.setLeft(QStringLiteral("Command48"), b.left(tree) + b.width(tree) - b.width(QStringLiteral("Command48")) - 170);
        const QString bar = QStringLiteral("Frame99");
        b.setWidth(bar, lw - 20);
        if (b.width(bar) > 3000) {
            b.setLeft(QStringLiteral("Option99(1)"), lw - 120 - b.width(QStringLiteral("Option99(0)")));
            b.setLeft(QStringLiteral("Option99(0)"),
                      b.left(QStringLiteral("Option99(1)")) - 100 - b.width(QStringLiteral("Option99(1)")));
            b.setWidth(QStringLiteral("Combo99"), b.left(QStringLiteral("Option99(0)")) - 100);
        }
    }
    b.setWidth(QStringLiteral("dataList6"), b.width(tree));
    b.setWidth(QStringLiteral("Frame8(0)"), lw);
    for (const char* f : {"Frame8(1)", "Frame8(2)", "Frame8(3)"})
        b.setWidth(QString::fromLatin1(f), b.width(QStringLiteral("Frame8(0)")) - 30);
    b.setHeight(tree, lh - 950);
    b.setHeight(datalist2, lh - 1270);
    b.setHeight(QStringLiteral("dataList6"), b.height(tree) - 300);
    b.setTop(QStringLiteral("dataList6"), b.top(datalist2));
    b.setLeft(QStringLiteral("Command48"), b.left(tree) + b.width(tree) - b.width(QStringLiteral("Command48")) - 170);
    for (const char* f : {"Frame20", "Frame19", "Frame18"})
        b.setWidth(QString::fromLatin1(f), lw);
    for (const char* f : {"Frame9", "Frame10", "Frame15"})
        b.setWidth(QString::fromLatin1(f), lw + 200);
    if (lw > 1600)
        b.setLeft(QStringLiteral("Command91"), lw - b.width(QStringLiteral("Command91")) - 30);
    const int checks = b.top(tree) + b.height(tree) + 30;
    for (const char* c : {"Check2(0)", "Check3(0)", "Check2(1)", "Check3(1)", "Command91"})
        b.setTop(QString::fromLatin1(c), checks);
    b.setTop(hscroll1, b.top(datalist2) + b.height(datalist2) - 10);
    b.setVisible(hscroll1, b.isVisible(datalist2));
}

void relayout(ControlBoard& b, int leftBar)
{
    windowResized(b, leftBar);
    documentPaneResized(b);
    leftPaneResized(b);
}

void prepareScroller(ControlBoard& b)
{
    const int w = b.width(datalist2);
    b.setValue(hscroll1, 0);
    b.setRange(hscroll1, w / 3, w / 20, w / 10);
}

void scrollerMoved(ControlBoard& b, int value)
{
    b.setWidth(datalist2, b.width(hscroll1) + value + 30);
    b.setLeft(datalist2, -value);
}

void splitterPressed(WindowState& state, int cursorX)
{
    state.lastcursorx = cursorX;
    state.splitdrag = 1;
}

void splitterReleased(WindowState& state)
{
    state.splitdrag = 0;
}

void splitterStep(WindowState& state, ControlBoard& b, int cursorX)
{
    if (state.splitdrag != 1)
        return;
    const int prev = state.lastcursorx;
    const int cur = cursorX;
    state.lastcursorx = cur;
    // The cursor must lie inside the work area, 2000 twips short of its right edge.
    if (!(prev < b.width(usekz) - 2000 && cur > 120))
        return;
    const bool right = cur > prev && b.left(splitter) < b.width(usekz) - 2000;
    const bool left = prev > cur && b.left(splitter) > 2000;
    if (!right && !left)
        return;
    // One step may be long (a fast drag): the splitter stops at 2000 twips from either
    // edge of the work area instead of jumping past it.
    const int to = std::clamp(b.left(splitter) + cur - prev, 2000, std::max(2000, b.width(usekz) - 2000));
    const int d = to - b.left(splitter);
    if (d == 0)
        return;
    b.setLeft(splitter, to);
    b.setWidth(picture2, b.left(splitter) - 50);
    b.setWidth(picture1, b.width(picture1) - d);
    b.setLeft(picture1, b.left(splitter) + b.width(splitter) + 30);
}

}  // namespace windowlayout
