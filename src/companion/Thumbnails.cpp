/*
 * Shows the selected tree node's children as a grid of thumbnail pictures, sixteen to a page, in
 * place of the document view. start works out the page count in WindowState and draws page 0;
 * previousPage and nextPage step through the pages. Each redraw removes every picture except the
 * first and recreates labels on demand through element. A double click opens a record and shows
 * the page over the grid, restore hides the page again, and leave clears the grid. Picture paths
 * pass through WindowState: findThumbnailPicture stores each path in lastThumbnailPath just before
 * the picture is loaded from it.
 */
#include "companion/Thumbnails.h"

#include "common/AccessibleControls.h"
#include "common/ErrorLog.h"
#include "common/EventHook.h"
#include "data/CenterRecords.h"
#include "data/Database.h"
#include "data/SharedConnection.h"
#include "data/Statement.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"
#include "state/TreeNodes.h"
#include "viewer/PageLoader.h"

#include <QLabel>
#include <QPixmap>

namespace {

constexpr ctl::Control view = ctl::pageView;
constexpr ctl::Control area = ctl::documentPane;
constexpr ctl::ControlArray pictures = ctl::thumbnailPictures;

}  // namespace

Thumbnails::Thumbnails(Controls c) : c_(std::move(c))
{
    // The first picture label is kept for reuse across pages and stays hidden until a page is
    // drawn.
    if (QLabel* first = element(0))
        first->hide();
}

QLabel* Thumbnails::element(int c)
{
    // A label is looked up by its control name and created only when it is absent, so element can
    // be called for any index on every redraw.
    auto* l = c_.area->findChild<QLabel*>(pictures[c].name());
    if (!l) {
        l = new QLabel(c_.area);
        l->setObjectName(pictures[c].name());
    }
    // The "hooked" property keeps a reused label from getting a second set of hooks.
    if (!l->property("hooked").toBool()) {
        l->setProperty("hooked", true);
        l->setScaledContents(true);
        l->setMouseTracking(true);
        new EventHook(
            l, QEvent::MouseButtonDblClick, [this, c](QEvent*) { openThumbnail(c); }, EventHook::Consume);
        new EventHook(l, QEvent::MouseMove, [this, c](QEvent*) { hover(c); });
        accessible::asButton(l, {}, QAccessible::Button, accessible::Press::DoubleClick);
    }
    return l;
}

void Thumbnails::removeElements()
{
    for (QLabel* l : c_.area->findChildren<QLabel*>()) {
        // Picture 0 survives because its geometry is the base for all the others. The other labels
        // lose their names first, so that a findChild before deleteLater takes effect does not
        // find them.
        if (ctl::thumbnailPictures.holds(l->objectName()) && l->objectName() != pictures[0].name()) {
            l->setObjectName(QString());
            l->hide();
            l->deleteLater();
        }
    }
}

int Thumbnails::shownCount() const
{
    int n = 0;
    // Counts consecutive visible pictures from index 0; the first missing or hidden picture ends
    // the count.
    while (QWidget* w = c_.area->findChild<QWidget*>(pictures[n].name())) {
        if (w->isHidden())
            break;
        ++n;
    }
    return n;
}

void Thumbnails::start()
{
    const TreeNodes::Node node = c_.tree.selected();
    const int children = node ? c_.tree.childCount(node) : 0;
    if (children == 0)
        return;  // no directory node with records
    c_.state.thumbnailPage = 0;
    // For example, 33 children give (33 - 1) / 16 = 2, so pages run from 0 to 2 and the last page
    // holds one picture.
    c_.state.lastThumbnailPage = (children - 1) / perPage;
    ControlBoard& b = c_.board;
    b.hide(ctl::sourceText);
    showThumbnailPage(0);
    b.hide(view);
    b.show(ctl::thumbnailsPrevious);
    b.show(ctl::thumbnailsNext);
    b.hide(ctl::thumbnailsRestore);
    b.disable(ctl::thumbnailsPrevious);
    // Next is enabled only when there is more than one page.
    b.setEnabled(ctl::thumbnailsNext, c_.state.lastThumbnailPage > 0);
}

void Thumbnails::findThumbnailPicture(const QString& thumbnailCode)
{
    if (thumbnailCode.isEmpty())
        return;
    try {
        const QueryResult r =
            c_.mainConnection.query(centerrecords::documentOf(c_.state.thumbnailTable, thumbnailCode));
        if (!r.rows.empty()) {
            const QVariantList& row = r.rows.front();
            c_.state.lastThumbnailPath = c_.state.contentFolder + QLatin1Char('/') + row.value(0).toString()
                + QLatin1Char('/') + row.value(1).toString() + QStringLiteral(".jpg");
            c_.board.hide(view);
        }
    } catch (const DatabaseError& e) {
        errorlog::report(QStringLiteral("缩略图 %1").arg(thumbnailCode), e.message());
    }
}

void Thumbnails::showThumbnailPage(int many)
{
    ControlBoard& b = c_.board;
    const TreeNodes::Node node = c_.tree.selected();
    const TreeNodes::Node first = node ? c_.tree.firstChild(node) : 0;
    if (first == 0)
        return;
    removeElements();
    // The node's records, in order; the page's sixteen of them.
    std::vector<TreeNodes::Node> children;
    for (TreeNodes::Node n = first; n; n = c_.tree.nextSibling(n))
        children.push_back(n);
    const int from = many * perPage;
    const int to = std::min<int>(int(children.size()), from + perPage) - 1;
    // Each picture takes a quarter of the area less 100 in width and a quarter less 500 in height,
    // in the units the board uses for the area.
    const int width = b.width(area) / 4 - 100;
    const int height = b.height(area) / 4 - 500;
    for (int i = from, c = 0; i <= to; ++i, ++c) {
        // The key's first character is dropped; the rest is the record code.
        const QString code = c_.tree.key(children[size_t(i)]).mid(1);
        findThumbnailPicture(code);
        QLabel* l = element(c);
        l->setAccessibleName(c_.tree.text(children[size_t(i)]));
        if (c == 0) {
            b.setLeft(pictures[0], 100);
            b.setTop(pictures[0], 700);
            b.setWidth(pictures[0], width);
            b.setHeight(pictures[0], height);
        } else {
            // The column is c % 4 and the row is (c + 4) / 4 - 1, which equals c / 4. For example,
            // picture 6 sits in column 2, row 1, spaced 50 across and 200 down from picture 0's
            // place.
            b.setLeft(pictures[c], (b.width(pictures[0]) + 50) * (c % 4) + b.left(pictures[0]));
            b.setTop(pictures[c], ((c + 4) / 4 - 1) * (b.height(pictures[0]) + 200) + b.top(pictures[0]));
            b.setWidth(pictures[c], b.width(pictures[0]));
            b.setHeight(pictures[c], b.height(pictures[0]));
        }
        // A picture that cannot be read leaves an empty frame.
        QPixmap picture;
        picture.loadFromData(pageloader::read(c_.state.lastThumbnailPath, c_.dataRoot, pageloader::resourceLimit));
        l->setPixmap(picture);
        l->setStyleSheet(picture.isNull() ? QStringLiteral("border: 1px dashed #a0a0a0;") : QString());
        b.setTag(pictures[c], code);
        l->show();
        l->lower();  // behind the document view: shown again, it covers them
    }
}

void Thumbnails::previousPage()
{
    ControlBoard& b = c_.board;
    // Stepping back from page 1 lands on page 0 and disables Previous; from page 2 or later it
    // steps back one page and leaves Previous enabled.
    if (c_.state.thumbnailPage >= 2) {
        --c_.state.thumbnailPage;
        b.enable(ctl::thumbnailsPrevious);
    } else {
        c_.state.thumbnailPage = 0;
        b.disable(ctl::thumbnailsPrevious);
    }
    // Any step back leaves at least one later page, so Next is enabled again.
    b.enable(ctl::thumbnailsNext);
    showThumbnailPage(c_.state.thumbnailPage);
}

void Thumbnails::nextPage()
{
    ControlBoard& b = c_.board;
    ++c_.state.thumbnailPage;
    // Next stays enabled while a later page remains. nextPage does not check the bound itself, so
    // the disabled Next button is what keeps the page in range.
    b.setEnabled(ctl::thumbnailsNext, c_.state.thumbnailPage < c_.state.lastThumbnailPage);
    showThumbnailPage(c_.state.thumbnailPage);
    b.enable(ctl::thumbnailsPrevious);
}

void Thumbnails::restore()
{
    c_.board.hide(view);
    c_.board.hide(ctl::thumbnailsRestore);
}

void Thumbnails::openThumbnail(int element)
{
    // The picture's tag holds the record code that was set when the page was drawn.
    const QString code = c_.board.tag(pictures[element]);
    c_.open(code);
    showPageOverThumbnails();
}

void Thumbnails::showPageOverThumbnails()
{
    // With no grid on screen there is nothing to cover, so the view is left as it is.
    if (shownCount() == 0)
        return;
    c_.board.show(view);
    c_.board.show(ctl::thumbnailsRestore);
    // The restore control is raised so it stays above the view it sits on.
    if (QWidget* w = c_.area->findChild<QWidget*>(ctl::thumbnailsRestore.name()))
        w->raise();
}

void Thumbnails::hover(int element)
{
    // Walks the pictures from 0 until the first missing name, drawing a box only around the one
    // under the pointer.
    for (int c = 0; QLabel* l = c_.area->findChild<QLabel*>(pictures[c].name()); ++c) {
        if (l->pixmap().isNull())
            continue;  // an empty frame keeps its dashed border
        l->setFrameShape(c == element ? QFrame::Box : QFrame::NoFrame);
    }
}

void Thumbnails::leave()
{
    if (shownCount() == 0)
        return;
    // Picture 0 is only hidden, not removed, so element finds it again the next time a grid is
    // drawn.
    removeElements();
    c_.board.hide(pictures[0]);
    c_.board.show(view);
}
