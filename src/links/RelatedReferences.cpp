/*
 * Drives the related-reference strip and the examples panel for the page being shown. showFor
 * defers to build through a zero-interval single-shot timer. build and showReferences look up the
 * page's technology and example keywords in linkstore, filter the rows by imported set, and lay
 * out one underlined label per linked title, in lines that grow the strip upward. Positions,
 * sizes, visibility and pictures all go through the ControlBoard, whose tags on the strip, fold
 * button and caption hold the heights and tops that fold and nudge restore. Clicking a label or an
 * examples row opens the matching record through c_.open.
 */
#include "links/RelatedReferences.h"

#include "common/AccessibleControls.h"
#include "common/ErrorLog.h"
#include "common/EventHook.h"
#include "common/Fonts.h"
#include "common/RowList.h"
#include "common/Twips.h"
#include "data/DataFiles.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "links/LinkStore.h"
#include "links/RelatedLinks.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

constexpr ctl::Control strip = ctl::referenceStrip;
constexpr ctl::Control bar = ctl::companionBar;
constexpr ctl::Control examples = ctl::examplesPanel;
constexpr ctl::Control title = ctl::referenceCaption;
constexpr ctl::Control foldButton = ctl::referenceFold;
constexpr ctl::ControlArray links = ctl::referenceLinks;
// Element 0 comes from the design and is hooked by the constructor; element() creates and hooks
// the labels with higher indices.
constexpr ctl::Control first = links[0];

constexpr int lineHeight = 435;  // the companion bar's height, a line of links
constexpr int titleRoom = 400;   // the title line above links of several lines
// A hovered link label turns this colour.
const QColor hoverColour(255, 0, 0);

// Labels not under the mouse go back to the palette's button text colour.
QColor buttonText()
{
    return QApplication::palette().color(QPalette::ButtonText);
}

QFont linkFont()
{
    QFont f = fonts::song(10.5);
    f.setUnderline(true);
    return f;
}

}  // namespace

RelatedReferences::RelatedReferences(Controls c) : c_(std::move(c))
{
    ControlBoard& b = c_.board;
    // Mouse tracking lets MouseMove reach the strip with no button held, which hoverStrip needs.
    c_.strip->setMouseTracking(true);
    // The orange frame drawn just inside the strip.
    auto* shape = new QFrame(c_.strip);
    shape->setObjectName(ctl::referenceBorder.name());
    shape->setStyleSheet(
        QStringLiteral("#%1 { border: 1px solid #FF8000; background: transparent; }").arg(ctl::referenceBorder.name()));
    // The frame lets clicks through to the strip and is lowered beneath the labels.
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame starts 8000 - 20 twips wide, inset 10 twips on each side; the resize hook then
    // replaces this with a one-pixel inset matching the strip's real size.
    shape->setGeometry(twips::rect(10, 10, 8000 - 20, lineHeight - 20));
    shape->lower();

    // Element 0 already exists from the design, so it gets the link font and its hooks here rather
    // than in element().
    if (auto* zero = c_.strip->findChild<QLabel*>(first.name())) {
        zero->setFont(linkFont());
        hookLink(zero, 0);
    }
    // A release on the caption or on the strip itself moves the strip through nudge.
    if (QWidget* t = c_.strip->findChild<QWidget*>(title.name()))
        new EventHook(
            t, QEvent::MouseButtonRelease, [this](QEvent*) { nudge(); }, EventHook::Consume);
    if (QWidget* f = c_.strip->findChild<QWidget*>(foldButton.name())) {
        f->setMouseTracking(true);
        new EventHook(
            f, QEvent::MouseButtonRelease, [this](QEvent*) { fold(); }, EventHook::Consume);
        // The fold button's picture follows whether the pointer lies inside the button's own rect.
        new EventHook(f, QEvent::MouseMove, [this, f](QEvent* e) {
            hoverFoldButton(f->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()));
        });
    }
    new EventHook(c_.strip, QEvent::MouseButtonRelease, [this](QEvent*) { nudge(); });
    new EventHook(c_.strip, QEvent::MouseMove, [this](QEvent*) { hoverStrip(); });
    new EventHook(c_.strip, QEvent::Resize, [this, shape](QEvent*) {
        // The frame follows the strip whatever its height.
        shape->setGeometry(1, 1, c_.strip->width() - 2, c_.strip->height() - 2);
        stripResized();
    });
    new EventHook(c_.examples, QEvent::MouseButtonRelease, [this](QEvent*) { toggleExamples(); });
    connect(c_.examplesList, &RowList::rowClicked, this, &RelatedReferences::followExample);
    connect(c_.referenceTimer, &QTimer::timeout, this, &RelatedReferences::removeLinks);
    // The strip's tag starts at "0". fold reads this tag back as the height to restore when it
    // unfolds.
    b.setTag(strip, QStringLiteral("0"));
    // Because the timer is single-shot with a zero interval, build runs once on a later pass of
    // the event loop, however many showFor calls came first, and it uses only the last keywords
    // given.
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, [this] { build(pendingTechnology_, pendingExample_); });
}

// With the bar at top 9000 and height 435, the strip's top is 8565, right above the bar.
int RelatedReferences::restingTop() const
{
    // A line of links rests on the companion bar, not over it: the bar's commands
    // stay within reach on every page that has links.
    return c_.board.top(bar) - c_.board.height(bar);
}

// Counts labels by name from index 0 upward until one is missing. removeLinkLabels clears the
// names of the labels it deletes, so after it runs the count is 1.
int RelatedReferences::linkCount() const
{
    int n = 0;
    while (c_.strip->findChild<QLabel*>(links[n].name()))
        ++n;
    return n;
}

// Returns the label for index m, creating, naming, styling and hooking it on first use; later
// builds reuse it.
QLabel* RelatedReferences::element(int m)
{
    if (auto* l = c_.strip->findChild<QLabel*>(links[m].name()))
        return l;
    auto* l = new QLabel(c_.strip);
    l->setObjectName(links[m].name());
    l->setFont(linkFont());
    l->setAttribute(Qt::WA_TranslucentBackground);
    hookLink(l, m);
    return l;
}

void RelatedReferences::hookLink(QLabel* label, int m)
{
    label->setMouseTracking(true);
    label->setCursor(Qt::PointingHandCursor);
    // Each handler captures its label's index, so a reused label keeps following and hovering by
    // that same index.
    new EventHook(
        label, QEvent::MouseButtonRelease, [this, m](QEvent*) { followLink(m); }, EventHook::Consume);
    new EventHook(label, QEvent::MouseMove, [this, m](QEvent*) { hoverLink(m); });
    accessible::asButton(label, {}, QAccessible::Link);
}

void RelatedReferences::showFor(const QString& technologyKeyword, const QString& exampleKeyword)
{
    // Built once the event that opened the record is over: the tree's click handling
    // ends by closing the links (`documentOpen` cleared), and the links of this page must stay
    // usable.
    pendingTechnology_ = technologyKeyword;
    pendingExample_ = exampleKeyword;
    pending_.start();
}

void RelatedReferences::build(const QString& technologyKeyword, const QString& exampleKeyword)
{
    // Links of the previous page must not stay under a page that has none.
    if (technologyKeyword.isEmpty()) {
        removeLinks();
        // Both the strip and its caption are hidden.
        c_.board.setVisible({ctl::referenceStrip, ctl::referenceCaption}, false);
    }
    // Only the panel is hidden here; showReferences clears the examples list itself.
    if (exampleKeyword.isEmpty())
        c_.board.hide(examples);
    try {
        showReferences(technologyKeyword, exampleKeyword);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("参考导航"), e.message());  // the page stays; the panels keep what they showed
    }
}

namespace {

// The branch of the imported set whose page `path` is (its pages lie in a folder
// "im<branch><nn>"), or nothing.
QString importedSetOf(const QString& path)
{
    // The pattern is eight digits of branch followed by two of page, so a folder named
    // im1234567801 gives 12345678. Any other folder name gives an empty string.
    static const QRegularExpression folder(QStringLiteral("^im(\\d{8})\\d\\d$"));
    const auto m = folder.match(QFileInfo(path).dir().dirName());
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

QSet<QString> RelatedReferences::importedSets() const
{
    QSet<QString> branches;
    try {
        // sqlite_master is checked first, so a content file without the orlune_imports table gives
        // an empty set instead of a query error.
        const QueryResult known = c_.linkConnection.query(
            Statement(QStringLiteral("select name from sqlite_master where name = 'orlune_imports'"))
                .on(datafiles::content()));
        if (!known.rows.empty())
            for (const QVariantList& r :
                 c_.linkConnection
                     .query(Statement(QStringLiteral("select branch from orlune_imports")).on(datafiles::content()))
                     .rows)
                branches.insert(r.value(0).toString());
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("参考导航"), e.message());
    }
    return branches;
}

void RelatedReferences::showReferences(const QString& technologyKeyword, const QString& exampleKeyword)
{
    ControlBoard& b = c_.board;
    if (!technologyKeyword.isEmpty()) {
        std::vector<LinkRow> rows = linkstore::rows(c_.linkConnection, LinkFamily::Technology, technologyKeyword);
        // An imported page offers pages of its own set only (a word two sets share
        // leads to neither's pages in the other), and no more than two lines of them:
        // a set's keyword links would otherwise cover half its pages.
        const QString set = importedSetOf(c_.state.shownDocumentPath);
        if (!set.isEmpty()) {
            // Only codes that start with the page's branch are kept.
            rows.erase(
                std::remove_if(rows.begin(), rows.end(), [&](const LinkRow& r) { return !r.code.startsWith(set); }),
                rows.end());
        } else {
            // The library's own pages: none of an imported set's.
            const QSet<QString> imported = importedSets();
            // Codes whose first eight characters are a known imported branch are dropped.
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&](const LinkRow& r) { return imported.contains(r.code.left(8)); }),
                       rows.end());
        }
        // Not the page itself, nor its set's start page: the reader has both at hand.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const LinkRow& r) {
                                      return r.code == c_.state.shownRecordCode || (!set.isEmpty() && r.code == set);
                                  }),
                   rows.end());
        // Pages of a set get at most two lines of links; other pages have no limit.
        const int mostLines = set.isEmpty() ? std::numeric_limits<int>::max() : 2;
        // With no links, the caption and strip hide and the reference timer starts; its timeout
        // runs removeLinks.
        if (rows.empty()) {
            b.hide(title);
            c_.referenceTimer->start();
            b.hide(strip);
        } else {
            const int width = b.width(strip);
            // The usable width leaves 1100 twips after the first label's left, and a strip of 1500
            // twips or less lays out no labels at all. A strip 8000 wide with the first label at
            // 100 gives 6800.
            const int usable = width > 1500 ? width - b.left(first) - 1100 : 0;
            b.hide(strip);
            // The strip first collapses to a single line resting on the bar; each line break below
            // grows it again.
            b.setTop(strip, restingTop());
            b.setHeight(strip, b.height(bar));
            b.hide(foldButton);
            b.hide(title);
            if (usable > 0) {
                int m = 0;
                int k = 0;
                int gap = 0;
                for (const LinkRow& row : rows) {
                    // Rows without a display name take neither a label nor an index.
                    if (row.name.isEmpty())
                        continue;
                    QLabel* l = element(m);
                    l->setText(QStringLiteral("■") + row.name);
                    l->adjustSize();
                    if (m == 0) {
                        // The first label is set at top 100 and keeps the left the design gave it.
                        b.setTop(first, 100);
                    } else {
                        const ctl::Control previous = links[m - 1];
                        const int right = b.left(previous) + b.width(previous);
                        // A line breaks behind a link that ends beyond the usable width,
                        // and also before a link that would be cut off by the strip's edge.
                        const bool cut = m >= 2 && right + 200 + b.width(links[m]) > width - 100;
                        // On a break to line k, the strip becomes k * 435 + 835 twips high. For k
                        // = 1 that is 1270, with its top moved 435 - 30 + 900 = 1305 twips above
                        // the bar's top.
                        if (right > usable || cut) {
                            // When a new line would exceed mostLines, the remaining rows are
                            // dropped.
                            if (k + 1 >= mostLines)
                                break;
                            ++k;
                            b.setHeight(strip, k * lineHeight + 835);
                            b.setTop(strip, b.top(bar) - k * lineHeight + k * 30 - 900);
                            gap = 0;
                        }
                        // Labels are spaced 200 twips apart. gap is 0 at index 1 and right after a
                        // break: index 1 still sits 200 past the previous label, while a later
                        // label after a break starts at the first label's left.
                        const int left = gap != 0 ? right + gap : m == 1 ? right + 200 : b.left(first);
                        b.setLeft(links[m], left);
                        // Each line sits lineHeight lower than the first.
                        b.setTop(links[m], k * lineHeight + b.top(first));
                        b.setForeColor(links[m], buttonText());
                        gap = 200;
                    }
                    b.show(links[m]);
                    ++m;
                }
                const int count = linkCount();
                // A single line shows neither the fold button nor the caption. With several lines
                // both show, and every label moves down by titleRoom to clear the caption.
                if (k == 0) {
                    b.hide(foldButton);
                    b.hide(title);
                } else {
                    b.show(foldButton);
                    b.show(title);
                    for (int i = 0; i < count; ++i)
                        b.setTop(links[i], b.top(links[i]) + titleRoom);
                }
                for (int i = m; i < count; ++i)
                    b.hide(links[i]);  // links of an earlier, longer strip
                b.show(strip);
                c_.strip->raise();
                // followLink ignores clicks while documentOpen is false.
                c_.state.documentOpen = true;
            }
        }
    }

    // The keywords are stored even when no link was laid out, because followLink and followExample
    // look up rows by them.
    b.setCaption(ctl::keywordFolderName, c_.state.selectedRecordTitle);
    c_.state.referencesKeyword = technologyKeyword;
    c_.state.referencesExampleKeyword = exampleKeyword;

    if (exampleKeyword.isEmpty()) {
        c_.examplesList->clear();
        return;
    }
    const std::vector<LinkRow> rows = linkstore::rows(c_.linkConnection, LinkFamily::Example, exampleKeyword);
    if (rows.empty()) {
        b.hide(examples);
        // An empty result hides the panel at 400 twips, the height toggleExamples treats as
        // folded.
        b.setHeight(examples, 400);
        return;
    }
    QStringList names;
    for (const LinkRow& row : rows)
        if (!row.name.isEmpty())
            names << row.name;
    c_.examplesList->setRows(names);
    const int n = int(rows.size());
    // The list's height is the row count times exampleRow, plus both frame edges converted to
    // twips.
    b.setHeight(ctl::examplesList, n * exampleRow() + twips::fromPx(2 * c_.examplesList->frameWidth()));
    b.setHeight(examples, unfoldedExamples());
    b.show(examples);
    c_.examples->raise();
}

// Lays out a single line of labels with no mark, line breaks or set filtering. The keyword kept
// for followLink is lower-cased.
void RelatedReferences::showTechnologyReferences(const QString& keyword)
{
    ControlBoard& b = c_.board;
    c_.state.referencesKeyword = keyword.toLower();
    const std::vector<LinkRow> rows = linkstore::rows(c_.linkConnection, LinkFamily::Technology, keyword);
    if (rows.empty()) {
        c_.referenceTimer->start();
        return;
    }
    int m = 0;
    for (const LinkRow& row : rows) {
        if (row.name.isEmpty())
            continue;
        b.show(title);
        QLabel* l = element(m);
        l->setText(row.name);
        l->adjustSize();
        if (m > 0) {
            b.setLeft(links[m], b.left(links[m - 1]) + b.width(links[m - 1]) + 200);
            b.setTop(links[m], b.top(first));
        }
        b.show(links[m]);
        ++m;
    }
    c_.state.documentOpen = true;
}

void RelatedReferences::followLink(int m)
{
    // mid(1) drops the mark that build puts before each name.
    const QString display = c_.board.caption(links[m]).mid(1);
    if (!c_.state.documentOpen)
        return;
    try {
        const std::vector<LinkRow> rows =
            linkstore::rowsNamed(c_.linkConnection, LinkFamily::Technology, c_.state.referencesKeyword, display);
        // Two sets may name pages alike: a page's link leads into its own set (the
        // library's own pages being one).
        const QString set = importedSetOf(c_.state.shownDocumentPath);
        // Imported sets are read only when the shown page is not itself in a set.
        const QSet<QString> imported = set.isEmpty() ? importedSets() : QSet<QString>();
        // The first row belonging to the page's own set wins; if there is none, nothing opens.
        const auto own = std::find_if(rows.begin(), rows.end(), [&](const LinkRow& r) {
            return set.isEmpty() ? !imported.contains(r.code.left(8)) : r.code.startsWith(set);
        });
        if (own != rows.end())
            c_.open(own->code);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("参考导航"), e.message());
    }
}

void RelatedReferences::followExample(int row)
{
    // Row indices outside the list are ignored.
    if (row < 0 || row >= c_.examplesList->count())
        return;
    try {
        const std::vector<LinkRow> rows = linkstore::rowsNamed(
            c_.linkConnection, LinkFamily::Example, c_.state.referencesExampleKeyword, c_.examplesList->text(row));
        // The first row with that display name is the one opened.
        if (!rows.empty())
            c_.open(rows.front().code);
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("实例导航"), e.message());
    }
}

void RelatedReferences::fold()
{
    ControlBoard& b = c_.board;
    const int count = linkCount();
    // A strip no more than 300 twips taller than the bar counts as folded. Unfolding restores the
    // height and top saved in the tags of the strip and the fold button, and moves the labels down
    // by titleRoom. Folding saves those two values before collapsing the strip onto the bar.
    if (b.height(strip) <= b.height(bar) + 300) {
        for (int i = 0; i < count; ++i)
            b.setTop(links[i], b.top(links[i]) + titleRoom);
        b.setPicture(foldButton, 1011);
        b.show(title);
        b.setHeight(strip, b.tag(strip).toInt());
        b.setTop(strip, b.tag(foldButton).toInt());
    } else {
        for (int i = 0; i < count; ++i)
            b.setTop(links[i], b.top(links[i]) - titleRoom);
        b.setTag(strip, QString::number(b.height(strip)));
        b.setTag(foldButton, QString::number(b.top(strip)));
        b.setPicture(foldButton, 1012);
        b.setTop(strip, restingTop());
        b.setHeight(strip, b.height(bar));
        b.hide(title);
    }
}

// Moves the strip to 100 twips above the bar's top; if it is already there, moves it to the top
// saved in the caption's tag. That tag is refreshed with the strip's top minus 100 whenever the
// strip sits above the bar's top.
void RelatedReferences::nudge()
{
    ControlBoard& b = c_.board;
    if (b.top(strip) < b.top(bar))
        b.setTag(title, QString::number(b.top(strip) - 100));
    if (b.top(strip) != b.top(bar) - 100)
        b.setTop(strip, b.top(bar) - 100);
    else
        b.setTop(strip, b.tag(title).toInt());
}

void RelatedReferences::toggleExamples()
{
    ControlBoard& b = c_.board;
    // 400 twips is the folded height; any other height folds back to it.
    b.setHeight(examples, b.height(examples) == 400 ? unfoldedExamples() : 400);
}

// Three rows give 3 * 250 + 280 = 1030 twips, unless the list itself ends lower.
int RelatedReferences::unfoldedExamples() const
{
    // The panel holds its heading and the whole list below it.
    return std::max(c_.examplesList->count() * 250 + 280,
                    c_.board.top(ctl::examplesList) + c_.board.height(ctl::examplesList));
}

int RelatedReferences::exampleRow() const
{
    // 250 twips a row, or the font's row where it is taller: the last row must show whole.
    return std::max(250, twips::fromPx(c_.examplesList->sizeHintForRow(0)));
}

void RelatedReferences::stripResized()
{
    ControlBoard& b = c_.board;
    const int height = b.height(strip);
    // A one-line strip (500 twips or less) leaves the fold button and frame where they are.
    if (height <= 500)
        return;
    const int width = b.width(strip);
    b.setPicture(foldButton, 1011);
    b.setTop(foldButton, 30);
    // The fold button goes 300 twips from the right edge, and the frame is inset 10 twips on each
    // side.
    b.setLeft(foldButton, width - 300);
    b.setLeft(ctl::referenceBorder, 10);
    b.setTop(ctl::referenceBorder, 10);
    b.setWidth(ctl::referenceBorder, width - 20);
    b.setHeight(ctl::referenceBorder, height - 20);
}

void RelatedReferences::hoverLink(int m)
{
    // Only the hovered label turns red; every other label goes back to button text.
    const int count = linkCount();
    for (int i = 0; i < count; ++i)
        c_.board.setForeColor(links[i], i == m ? hoverColour : buttonText());
}

void RelatedReferences::hoverFoldButton(bool inside)
{
    // Only a move inside the button changes its picture; hoverStrip sets it back when the pointer
    // moves over the strip.
    if (inside)
        c_.board.setPicture(foldButton, c_.board.height(strip) > c_.board.height(bar) ? 1016 : 1017);
}

void RelatedReferences::hoverStrip()
{
    if (c_.board.isVisible(foldButton))
        c_.board.setPicture(foldButton, c_.board.height(strip) > c_.board.height(bar) ? 1011 : 1012);
}

void RelatedReferences::leavePage()
{
    // Stopping pending_ keeps a build queued by showFor from laying out links again after the page
    // is left.
    pending_.stop();
    removeLinks();
    c_.board.setVisible({ctl::referenceStrip, ctl::referenceCaption, ctl::examplesPanel}, false);
    c_.examplesList->clear();
    c_.state.referencesKeyword.clear();
    c_.state.referencesExampleKeyword.clear();
}

void RelatedReferences::removeLinks()
{
    // The reference timer is stopped too, so a removal it was counting toward does not run again
    // later.
    relatedlinks::removeLinkLabels(c_.strip);
    c_.referenceTimer->stop();
}
