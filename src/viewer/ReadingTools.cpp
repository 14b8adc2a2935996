/*
 * Runs the reading toolbar: each click hides the favorites and notes panels, then runs that area's
 * command through the Hooks callbacks or directly on ControlBoard, Dialogs and WindowState. The
 * hover methods move one hover box between areas and recolour the captions; pressArea and
 * releaseArea only darken and restore that box, so they expect hoverArea to have shown it.
 * WindowState holds the state shared with the rest of the window: the find colour step, the copied
 * source and the hover flags.
 */
#include "viewer/ReadingTools.h"

#include "common/Controls.h"
#include "common/Dialogs.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "viewer/MarkWord.h"

#include <QColor>

namespace {

constexpr ctl::ControlArray area = ctl::toolbarButtons;
constexpr ctl::ControlArray caption = ctl::toolbarCaptions;
constexpr ctl::ControlArray hoverIcon = ctl::toolbarHoverIcons;
constexpr ctl::Control box = ctl::toolbarHoverBox;
// The loops in hoverArea and leaveAreas walk this many entries of area, caption and hoverIcon, so
// each array needs at least nine.
constexpr int areas = 9;

}  // namespace

ReadingTools::ReadingTools(WindowState& state, ControlBoard& board, Dialogs& dialogs, Hooks hooks)
    : state_(state), board_(board), dialogs_(dialogs), hooks_(std::move(hooks))
{
}

QString ReadingTools::findColour(int step)
{
    static const char* colours[] = {"green",        "blue",  "Yellow", "Magenta", "Cyan",
                                    "lightskyblue", "coral", "plum",   "peru",    "Gray"};
    // Steps outside 1..10 fall back to lime; step 3 gives "<span style='background:Yellow'>". Only
    // the opening tag is returned.
    const QString colour = step >= 1 && step <= 10 ? QString::fromLatin1(colours[step - 1]) : QStringLiteral("lime");
    return QStringLiteral("<span style='background:%1'>").arg(colour);
}

const QString& ReadingTools::copyMessage()
{
    static const QString text = QStringLiteral("请单击“显示源程序”，然后选择复制内容,进行复制!!!");
    return text;
}

void ReadingTools::prelude()
{
    board_.hide(ctl::favoritesPanel);  // favorites
    board_.hide(ctl::notesPanel);      // notes
}

void ReadingTools::click(int index)
{
    // Both panels are hidden before every command, so opening one closes the other, and a second
    // click on a panel's button hides that panel and shows it again in place. Indexes outside 0..8
    // only hide the panels.
    prelude();
    switch (index) {
    case 0:
        hooks_.back();
        break;
    case 1:
        hooks_.forward();
        break;
    case 2:
        copy();
        break;
    case 3:
        // The favorites panel goes under its button, as the notes panel does.
        if (hooks_.fillFavorites)
            hooks_.fillFavorites();
        placeUnder(ctl::favoritesPanel, 3);
        break;
    case 4:
        find();
        break;
    case 5:
        if (hooks_.fillNotesIfEmpty)
            hooks_.fillNotesIfEmpty();
        placeUnder(ctl::notesPanel, 5);
        break;
    case 6:
        hooks_.scrollDocument(0, -20000);
        break;
    case 7:
        switchPanes();
        break;
    case 8:
        hooks_.bookmark();
        break;
    default:
        break;
    }
}

void ReadingTools::copy()
{
    // Copying reads the selection of the source text control, so it is refused with a message
    // unless that control is showing.
    if (!board_.isVisible(ctl::sourceText)) {
        dialogs_.inform(copyMessage());
        return;
    }
    state_.copiedSource = hooks_.sourceSelection();
    hooks_.setClipboardText(state_.copiedSource);
}

void ReadingTools::find()
{
    const auto word = dialogs_.inputText(QStringLiteral("请输入要查询的内容"), QStringLiteral("OrluneKodrith"));
    if (!word || word->isEmpty())
        return;
    // The colour step cycles through 1..15, so each find marks in a new colour: after step 15 the
    // next find uses step 1, green.
    if (++state_.findColourIndex > 15)
        state_.findColourIndex = 1;
    // A count of viewer::maxMarks or more means marking stopped at that limit, and the reader is
    // told so.
    if (viewer::markOccurrences(hooks_.currentDocument(), *word, findColour(state_.findColourIndex))
        >= viewer::maxMarks)
        dialogs_.inform(QStringLiteral("“%1”在此页出现太多次，只标记了前 %2 处。").arg(*word).arg(viewer::maxMarks));
    if (board_.isChecked(ctl::markOptions[0])) {
        // With the first mark option checked, the page is scrolled down and back up by the same
        // large amount.
        hooks_.scrollDocument(0, 2000000);
        hooks_.scrollDocument(0, -2000000);
    }
}

void ReadingTools::switchPanes()
{
    ControlBoard& b = board_;
    constexpr ctl::Control pane = ctl::documentPane, splitter = ctl::splitter, left = ctl::leftPane;
    // A pane starting more than 500 pixels from the left is treated as sharing the window with the
    // left pane, and it then takes the whole work area. Otherwise it goes back beside the
    // splitter: a splitter at left 200 and width 5 puts the pane at 235, and a window 1200 wide
    // gives it a width of 1200 - 175 - 235 - 30 = 760.
    if (b.left(pane) > 500) {
        b.setWidth(pane, b.width(ctl::workArea));
        b.setLeft(pane, 0);
        b.hide(splitter);
        b.hide(left);
    } else {
        b.setLeft(pane, b.left(splitter) + b.width(splitter) + 30);
        b.setWidth(pane, b.width(ctl::mainWindow) - 175 - b.left(pane) - 30);
        b.show(splitter);
        b.show(left);
    }
}

void ReadingTools::placeUnder(ctl::Control panel, int index)
{
    ControlBoard& b = board_;
    const ctl::Control a = area[index];
    // The panel's top is the area's bottom edge, offset by the work area's top.
    b.setTop(panel, b.top(ctl::workArea) + b.top(a) + b.height(a));
    b.setLeft(panel, b.left(ctl::workArea) + b.left(ctl::documentPane) + b.left(a) - b.width(panel) / 2 + 400);
    b.show(panel);
}

void ReadingTools::hoverArea(int index)
{
    // The redraw happens only when the pointer reaches a different area from state_.lastHoveredTab
    // or a redraw is already pending. Every caption and icon is reset before the hovered one is
    // highlighted.
    if (index != state_.lastHoveredTab)
        state_.hoverRedraw = true;
    if (!state_.hoverRedraw)
        return;
    for (int i = 0; i < areas; ++i) {
        board_.setForeColor(caption[i], Qt::white);
        board_.hide(hoverIcon[i]);
    }
    board_.setLeft(box, board_.left(area[index]));
    board_.setBackColor(box, controls::buttonFace());
    board_.show(box);
    board_.setForeColor(caption[index], QColor(0x1A, 0x10, 0x4E));
    board_.show(hoverIcon[index]);
}

void ReadingTools::pressArea()
{
    board_.setBackColor(box, QColor(0x40, 0x40, 0x40));
}

void ReadingTools::releaseArea()
{
    board_.setBackColor(box, controls::buttonFace());
}

void ReadingTools::leaveAreas()
{
    for (int i = 0; i < areas; ++i) {
        board_.setForeColor(caption[i], Qt::white);
        board_.hide(hoverIcon[i]);
    }
    board_.hide(box);
    // The box has just been hidden, so the next hoverArea must redraw even over the same area.
    state_.hoverRedraw = true;
}
