#include "viewer/DocumentView.h"

#include "common/FoldText.h"
#include "data/Catalogue.h"

#include "viewer/LayoutBudget.h"
#include "viewer/MarkWord.h"
#include "viewer/ReadingTools.h"
#include "viewer/PageLoader.h"
#include "viewer/PagePreparation.h"
#include "viewer/TextRange.h"

#include <QDesktopServices>
#include <algorithm>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTextDocument>
#include <QTextBlock>
#include <future>
#include <optional>
#include <utility>

DocumentView::DocumentView(const QString& name, QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(name);
    setAccessibleName(QStringLiteral("文档"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    // Lines break between words only, as in a browser: the toolkit's default also breaks
    // inside them, and a wide table's narrow columns then read letter by letter. A table
    // too wide for the view makes the page scroll sideways instead.
    setWordWrapMode(QTextOption::WordWrap);
    connect(this, &QTextBrowser::anchorClicked, this, &DocumentView::followLink);
    asidePoll_.setInterval(15);
    connect(&asidePoll_, &QTimer::timeout, this, &DocumentView::pollAside);
}

void DocumentView::hold(bool on)
{
    held_ = on;
    if (!on && !heldLocation_.isEmpty())
        navigate(std::exchange(heldLocation_, QString()));
}

void DocumentView::navigate(const QString& where)
{
    if (held_) {
        heldLocation_ = where;
        return;
    }
    const QUrl url(where);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
        return;
    }
    location_ = where;
    if (loadWhenShown_ && !isVisible()) {
        pending_ = where;
        loaded_ = false;
        return;
    }
    pending_.clear();
    load(where);
}

void DocumentView::ensureLoaded() const
{
    if (!pending_.isEmpty()) {
        const QString where = std::exchange(const_cast<DocumentView*>(this)->pending_, QString());
        const_cast<DocumentView*>(this)->load(where);
    }
}

void DocumentView::setCoveredBottom(int pixels)
{
    if (viewportMargins().bottom() != std::max(0, pixels))
        setViewportMargins(0, 0, 0, std::max(0, pixels));
}

void DocumentView::scrollPage(bool down)
{
    const int line = fontMetrics().lineSpacing();
    const int step = std::max(line, viewport()->height() - line);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + (down ? step : -step));
}

void DocumentView::keyPressEvent(QKeyEvent* event)
{
    const bool down = event->matches(QKeySequence::MoveToNextPage);
    if (down || event->matches(QKeySequence::MoveToPreviousPage)) {
        scrollPage(down);
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void DocumentView::showEvent(QShowEvent* event)
{
    ensureLoaded();
    QTextBrowser::showEvent(event);
}

// A page measured aside: the helper lays it out (and prepares it, when the view has not)
// while the window goes on; when it does not fit, its simpler form is made aside too.
struct DocumentView::Aside {
    QString where;
    LoadedPage prepared;  // by the view, for a page small enough to prepare at once
    std::shared_future<LayoutBudget::Result> measured;
    std::shared_future<LoadedPage> simpler;
    // Or, for a page ready to show, its document being read on the pool.
    struct Built {
        QTextDocument* doc = nullptr;  // until the view takes it
        ~Built()
        {
            if (doc)
                doc->deleteLater();  // in its own thread, wherever the last holder lets go
        }
    };
    std::shared_future<std::shared_ptr<Built>> built;
    QElapsedTimer since;
    bool noteShown = false;
};

namespace {

// The bytes of a file a page names, read through the loader's checks; none for a name
// that leads elsewhere (another scheme).
std::optional<QByteArray> resourceBytes(const QUrl& base, const QString& root, const QUrl& name)
{
    const QUrl resolved = base.resolved(name);
    if (!resolved.isLocalFile() && !resolved.scheme().isEmpty())
        return std::nullopt;
    return pageloader::read(resolved.isLocalFile() ? resolved.toLocalFile() : resolved.path(), root,
                            pageloader::resourceLimit);
}

// A linked style sheet is held to what the page's own may hold: a sheet of megabytes is
// no style a page needs, and its rules are matched against every element.
QVariant boundedSheet(const QByteArray& bytes)
{
    return QVariant(pageprep::boundedLengths(QString::fromUtf8(bytes).left(pageprep::Bounds{}.styleLength)));
}

// A page's document, whose linked style sheets (and, once shown, pictures) come through
// the view's checks: the toolkit would read any file itself.
class PageDocument : public QTextDocument {
public:
    using Loader = std::function<QVariant(int type, const QUrl& name)>;
    void setLoader(Loader loader) { loader_ = std::move(loader); }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        return loader_ ? loader_(type, name) : QVariant(QByteArray());
    }

private:
    Loader loader_;
};

}  // namespace

void DocumentView::setLayoutBudget(LayoutBudget* budget)
{
    if (budget == budget_)
        return;
    // A page measured by the budget that goes is not waited for.
    aside_.reset();
    asidePoll_.stop();
    budget_ = budget;
}

void DocumentView::load(const QString& where)
{
    aside_.reset();
    asidePoll_.stop();
    pendingPlace_.clear();  // a place asked for on the page before is not this page's
    pendingWords_.clear();
    LayoutBudget* budget = budget_ && budget_->measures() ? budget_ : nullptr;
    const bool picture = pageloader::isPicture(where);
    // The helper starts with the first page read: it is then ready, or nearly, by the
    // first page that needs it; a window that shows only pictures does without it.
    if (budget && !picture)
        budget->startHelper();
    if (budget && !picture && QFileInfo(where).size() >= asideFrom
        && pageloader::access(where, servedRoot_, pageloader::pageLimit) == pageloader::Access::Served) {
        if (budget->known(where) == LayoutBudget::Verdict::TooCostly)
            simplifyAside(where);  // reading a large page into its simpler form takes a while too
        else
            measureAside(where, LoadedPage());  // too large to prepare here: the helper does
        return;
    }
    LoadedPage page = pageloader::load(where, servedRoot_);
    const LayoutBudget::Verdict known = budget ? budget->known(where) : LayoutBudget::Verdict::Fits;
    if (!budget || !page.found || page.cheap || known == LayoutBudget::Verdict::Fits) {
        present(where, page);
        return;
    }
    if (known == LayoutBudget::Verdict::TooCostly) {
        present(where, pageloader::loadSimplified(where, servedRoot_));
        return;
    }
    measureAside(where, std::move(page));
}

void DocumentView::present(const QString& where, const LoadedPage& page)
{
    if (readsAside_ && page.html.size() >= buildAsideFrom) {
        buildAside(where, page);
        return;
    }
    takeOver(page);
    document()->setBaseUrl(base_);
    setHtml(page.html);
    headingsFromText(document());
    if (textScale_ != 1.0)
        scaleFonts(textScale_, textScale_);
    completeLoad(where);
}

void DocumentView::buildAside(const QString& where, const LoadedPage& page)
{
    ++loadSerial_;  // what is shown meanwhile completes nothing
    auto aside = std::make_shared<Aside>();
    aside->where = where;
    aside->prepared = page;
    aside->prepared.html.clear();  // read into the document, not kept twice
    auto promise = std::make_shared<std::promise<std::shared_ptr<Aside::Built>>>();
    aside->built = promise->get_future().share();
    const QUrl base = QUrl::fromLocalFile(page.baseFile);
    const QString root = servedRoot_;
    const QTextDocument* shown = document();
    const QFont font = shown->defaultFont(), viewFont = this->font();
    const QTextOption option = shown->defaultTextOption();
    const qreal margin = shown->documentMargin();
    const QString sheet = shown->defaultStyleSheet();
    const double scale = textScale_;
    QThread* home = thread();
    QThreadPool::globalInstance()->start(
        [promise, html = page.html, base, root, font, viewFont, option, margin, sheet, scale, home] {
            auto built = std::make_shared<Aside::Built>();
            auto* doc = new PageDocument;
            built->doc = doc;
            // Only style sheets are read while the markup is: the same bounds as the view's.
            doc->setLoader([base, root](int type, const QUrl& name) -> QVariant {
                const std::optional<QByteArray> bytes =
                    type == QTextDocument::StyleSheetResource ? resourceBytes(base, root, name) : std::nullopt;
                return bytes ? boundedSheet(*bytes) : QVariant(QByteArray());
            });
            doc->setDefaultFont(font);
            doc->setDefaultTextOption(option);
            doc->setDocumentMargin(margin);
            doc->setDefaultStyleSheet(sheet);
            doc->setBaseUrl(base);
            doc->setHtml(html);
            headingsFromText(doc);
            if (scale != 1.0)
                scaleFonts(doc, viewFont, scale, scale);
            doc->setLoader({});
            doc->moveToThread(home);
            promise->set_value(built);
        });
    aside->since.start();
    aside_ = aside;
    asidePoll_.start();
}

void DocumentView::takeOver(const LoadedPage& page)
{
    base_ = QUrl::fromLocalFile(page.baseFile);
    elementCount_ = page.elementCount;
    loaded_ = false;
    simplified_ = page.simplified;
    pictureBytes_ = 0;
}

void DocumentView::install(const QString& where, const LoadedPage& page, QTextDocument* doc)
{
    takeOver(page);
    static_cast<PageDocument*>(doc)->setLoader([this](int type, const QUrl& name) { return loadResource(type, name); });
    // The view's own first document belongs to the editor, which deletes it here; later
    // ones belong to the view.
    const QPointer<QTextDocument> before = document();
    doc->setParent(this);
    setDocument(doc);
    if (before && before->parent() == this)
        before->deleteLater();
    completeLoad(where);
}

void DocumentView::completeLoad(const QString& where)
{
    // Like a browser, the view reports completion after the request has returned.
    const quint64 serial = ++loadSerial_;
    QTimer::singleShot(0, this, [this, serial, where] {
        if (serial != loadSerial_)
            return;  // a later load replaced this one
        loaded_ = true;
        if (!pendingPlace_.isEmpty())
            scrollToAnchor(std::exchange(pendingPlace_, QString()));
        if (!pendingWords_.isEmpty())
            markWords(std::exchange(pendingWords_, QStringList()), pendingOccurrence_);
        emit documentComplete(where);
    });
}

void DocumentView::measureAside(const QString& where, LoadedPage prepared)
{
    const bool wantPage = !prepared.found;
    waitAside(where, std::move(prepared)).measured =
        budget_->measure(where, servedRoot_, std::max(width(), 400), textScale_, wantPage);
}

void DocumentView::simplifyAside(const QString& where)
{
    std::promise<LayoutBudget::Result> known;
    known.set_value({LayoutBudget::Verdict::TooCostly, QString()});
    waitAside(where, LoadedPage()).measured = known.get_future().share();
}

DocumentView::Aside& DocumentView::waitAside(const QString& where, LoadedPage prepared)
{
    ++loadSerial_;  // what is shown meanwhile completes nothing
    auto aside = std::make_shared<Aside>();
    aside->where = where;
    aside->prepared = std::move(prepared);
    aside->since.start();
    aside_ = aside;
    asidePoll_.start();
    return *aside;
}

void DocumentView::showNoteAfterAWhile(Aside& aside)
{
    // The page shown so far stays a moment; a longer wait is told.
    if (aside.noteShown || aside.since.elapsed() < 250)
        return;
    aside.noteShown = true;
    LoadedPage note;
    note.baseFile = aside.where;
    note.found = true;
    note.html = QStringLiteral("<html><body><p>正在打开此页……</p></body></html>");
    note.elementCount = 3;
    const std::shared_ptr<Aside> keep = aside_;  // showing the note must not end the wait
    present(aside.where, note);
    aside_ = keep;
    ++loadSerial_;  // the note completes nothing
}

void DocumentView::pollAside()
{
    const std::shared_ptr<Aside> aside = aside_;
    if (!aside)
        return;
    const auto ready = [](const auto& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    if (aside->built.valid()) {
        if (!ready(aside->built)) {
            showNoteAfterAWhile(*aside);
            return;
        }
        asidePoll_.stop();
        aside_.reset();
        const std::shared_ptr<Aside::Built> built = aside->built.get();
        install(aside->where, aside->prepared, std::exchange(built->doc, nullptr));
        return;
    }
    if (ready(aside->measured) && aside->measured.get().verdict == LayoutBudget::Verdict::TooCostly
        && !aside->simpler.valid()) {
        // Its simpler form, made on the application's pool, which the program waits for
        // when it ends; nobody waits for it before then (a page left meanwhile is simply
        // not shown).
        auto simpler = std::make_shared<std::promise<LoadedPage>>();
        aside->simpler = simpler->get_future().share();
        QThreadPool::globalInstance()->start([simpler, where = aside->where, root = servedRoot_] {
            simpler->set_value(pageloader::loadSimplified(where, root));
        });
    }
    if (!ready(aside->measured)
        || (aside->measured.get().verdict == LayoutBudget::Verdict::TooCostly && !ready(aside->simpler))) {
        showNoteAfterAWhile(*aside);
        return;
    }
    asidePoll_.stop();
    aside_.reset();
    const LayoutBudget::Result result = aside->measured.get();
    if (budget_)
        budget_->remember(aside->where, result.verdict);
    if (result.verdict == LayoutBudget::Verdict::TooCostly) {
        present(aside->where, aside->simpler.get());
        return;
    }
    LoadedPage page = std::move(aside->prepared);
    if (!page.found) {
        // Prepared by the helper (or, without one, here after all).
        if (result.verdict == LayoutBudget::Verdict::Fits) {
            page.baseFile = aside->where;
            page.found = true;
            page.html = result.html;
            page.elementCount = int(std::min<qsizetype>(result.html.count(QLatin1Char('<')), 1 << 30));
        } else {
            page = pageloader::load(aside->where, servedRoot_);
        }
    }
    present(aside->where, page);
}

void DocumentView::setTextScale(double scale)
{
    if (scale <= 0 || qFuzzyCompare(scale, textScale_))
        return;
    scaleFonts(scale, scale / textScale_);
    textScale_ = scale;
}

void DocumentView::headingsFromText(QTextDocument* doc)
{
    // The toolkit sizes a heading from the document's default font, whatever size the
    // page gives its text: a page of 11 pt text got 9.0 and 10.8 pt headings. As a
    // browser does, a heading that takes the text's size is sized from it (h1 twice it,
    // h4 as it); one the page sizes itself keeps that size.
    static const double factors[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};  // adjustments -2 to 4
    double text = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && text <= 0; block = block.next())
        if (block.blockFormat().headingLevel() == 0 && block.begin() != block.end())
            text = block.begin().fragment().charFormat().fontPointSize();
    QTextCursor cursor(doc);
    bool editing = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontSizeAdjustment) || format.fontPointSize() <= 0)
                continue;
            const int adjustment = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment), -2, 4);
            const double own = format.fontPointSize();
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setFontPointSize(qFuzzyCompare(own, text) ? own * factors[adjustment + 2] : own);
            if (!editing) {
                cursor.beginEditBlock();
                editing = true;
            }
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    if (editing)
        cursor.endEditBlock();
}

void DocumentView::scaleFonts(double scale, double factor)
{
    scaleFonts(document(), font(), scale, factor);
}

void DocumentView::scaleFonts(QTextDocument* doc, QFont base, double scale, double factor)
{
    // Text without a size of its own (headings included: theirs is relative) follows
    // the document's font, which a new page keeps: it is set from the view's own font.
    // Sizes a page sets are scaled where they stand. Only sizes change, so the marks
    // of a find keep their colours.
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * scale);
    else if (base.pixelSize() > 0)
        base.setPixelSize(qMax(1, qRound(base.pixelSize() * scale)));
    doc->setDefaultFont(base);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QTextCharFormat sized;
            if (format.hasProperty(QTextFormat::FontPointSize))
                sized.setFontPointSize(format.fontPointSize() * factor);
            else if (format.hasProperty(QTextFormat::FontPixelSize))
                sized.setProperty(QTextFormat::FontPixelSize,
                                  qMax(1, qRound(format.intProperty(QTextFormat::FontPixelSize) * factor)));
            else
                continue;
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(sized);
        }
    }
    cursor.endEditBlock();
}

QVariant DocumentView::loadResource(int type, const QUrl& name)
{
    // Every answer is a value, never an empty variant: given none, the document would
    // read the file itself, past every check of the loader (a style sheet named
    // /dev/zero would be read without end).
    const std::optional<QByteArray> bytes = resourceBytes(base_, servedRoot_, name);
    if (!bytes)
        return type == QTextDocument::ImageResource ? QVariant(missingPicture()) : QVariant(QByteArray());
    if (type == QTextDocument::ImageResource) {
        const QImage img = picture(*bytes);
        return img.isNull() ? QVariant(missingPicture()) : QVariant(img);
    }
    if (type == QTextDocument::StyleSheetResource)
        return boundedSheet(*bytes);
    return QVariant(*bytes);
}

QImage DocumentView::picture(const QByteArray& bytes)
{
    // A picture is kept no larger than a page shows it; the pictures of one page together
    // are held to a budget, past which further ones are kept as small previews.
    constexpr int largest = 2048;
    constexpr int preview = 256;
    constexpr qint64 pictureBudget = 160LL * 1024 * 1024;
    // A drawing is drawn point by point when read: one of megabytes (a million points)
    // would hold the window for seconds, and no diagram a page needs is that large.
    constexpr qsizetype largestDrawing = 1024 * 1024;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if ((format == "svg" && bytes.size() > largestDrawing) || (format == "svgz" && bytes.size() > largestDrawing / 8))
        return {};
    const QSize size = reader.size();
    if (size.isValid()) {
        const int most = pictureBytes_ + qint64(std::min(size.width(), largest)) * std::min(size.height(), largest) * 4
                > pictureBudget
            ? preview
            : largest;
        if (size.width() > most || size.height() > most)
            reader.setScaledSize(size.scaled(most, most, Qt::KeepAspectRatio));
    }
    const QImage img = reader.read();
    pictureBytes_ += img.sizeInBytes();
    return img;
}

QImage DocumentView::missingPicture()
{
    // A framed box with a cross, as browsers show a picture they cannot load.
    static const QImage picture = [] {
        QImage img(24, 24, QImage::Format_ARGB32);
        img.fill(QColor(0xf4, 0xf4, 0xf4));
        QPainter p(&img);
        p.setPen(QColor(0x99, 0x99, 0x99));
        p.drawRect(0, 0, 23, 23);
        p.setPen(QPen(QColor(0xcc, 0x33, 0x33), 2));
        p.drawLine(7, 7, 16, 16);
        p.drawLine(16, 7, 7, 16);
        return img;
    }();
    return picture;
}

void DocumentView::followLink(const QUrl& url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (url.scheme() == QLatin1String("orlune")) {
        const QString code = url.path();
        // Record codes are digits; anything else names no record.
        if (!code.isEmpty() && code.size() <= catalogue::longestCode
            && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); }))
            emit recordLinkFollowed(code, url.fragment());
        return;
    }
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        scrollToAnchor(url.fragment());
        return;
    }
    const QUrl target = base_.resolved(url);
    if (target.isLocalFile()) {
        navigate(target.toLocalFile());
        if (target.hasFragment())
            showPlace(target.fragment());
    }
}

void DocumentView::showPlace(const QString& fragment)
{
    ensureLoaded();
    if (fragment.isEmpty())
        return;
    if (aside_)
        pendingPlace_ = fragment;  // the page is still being read
    else
        scrollToAnchor(fragment);
}

void DocumentView::showWords(const QStringList& words, int occurrence)
{
    ensureLoaded();
    if (words.isEmpty())
        return;
    if (aside_ || !loaded_) {
        pendingWords_ = words;  // the page is still being read
        pendingOccurrence_ = occurrence;
    } else {
        markWords(words, occurrence);
    }
}

void DocumentView::markWords(const QStringList& words, int occurrence)
{
    // Marked once a page: a second request (the click that opened it, then the open
    // that follows) only scrolls.
    if (words != markedWords_ || markedSerial_ != loadSerial_) {
        int colour = 0;
        for (const QString& w : words)
            viewer::markOccurrences(document(), w, ReadingTools::findColour(++colour));
        markedWords_ = words;
        markedSerial_ = loadSerial_;
    }
    // The place asked for of the first word (found as it was marked), a third down the view.
    const QString first = foldtext::fold(words.first());
    const foldtext::FoldedText text(plainText());
    std::optional<qsizetype> start;
    for (auto m = text.find(first); m.found(); m = text.find(first, m.end)) {
        start = m.start;
        if (occurrence-- <= 0)
            break;
    }
    if (!start)
        return;
    QTextCursor at(document());
    at.setPosition(int(*start));
    const QRect place = cursorRect(at);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + place.top() - viewport()->height() / 3);
}

QString DocumentView::bodyText() const
{
    ensureLoaded();
    QString text = document()->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

const QString& DocumentView::plainText() const
{
    ensureLoaded();
    // Marks change the page's formats, not its text; an edit of the text changes its length.
    if (plainTextSerial_ != loadSerial_ || plainTextLength_ != document()->characterCount()) {
        plainText_ = document()->toPlainText();
        plainTextSerial_ = loadSerial_;
        plainTextLength_ = document()->characterCount();
    }
    return plainText_;
}

void DocumentView::selectRange(const TextRange& range)
{
    ensureLoaded();
    QTextCursor c(document());
    c.setPosition(range.start());
    c.setPosition(range.end(), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString DocumentView::selectionText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    s.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return s;
}

void DocumentView::clearSelection()
{
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
}

void DocumentView::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}
