#include "viewer/DocumentView.h"

#include "viewer/PageLoader.h"
#include "viewer/TextRange.h"

#include <QDesktopServices>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QTextDocument>
#include <QTextBlock>
#include <utility>

DocumentView::DocumentView(const QString& name, QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(name);
    setAccessibleName(QStringLiteral("文档"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &DocumentView::followLink);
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

void DocumentView::showEvent(QShowEvent* event)
{
    ensureLoaded();
    QTextBrowser::showEvent(event);
}

void DocumentView::load(const QString& where)
{
    const LoadedPage page = pageloader::load(where, servedRoot_);
    base_ = QUrl::fromLocalFile(page.baseFile);
    elementCount_ = page.elementCount;
    loaded_ = false;
    document()->setBaseUrl(base_);
    setHtml(page.html);
    if (textScale_ != 1.0)
        scaleFonts(textScale_, textScale_);
    // Like a browser, the view reports completion after the request has returned.
    const quint64 serial = ++loadSerial_;
    QTimer::singleShot(0, this, [this, serial, where] {
        if (serial != loadSerial_)
            return;  // a later load replaced this one
        loaded_ = true;
        emit documentComplete(where);
    });
}

void DocumentView::setTextScale(double scale)
{
    if (scale <= 0 || qFuzzyCompare(scale, textScale_))
        return;
    scaleFonts(scale, scale / textScale_);
    textScale_ = scale;
}

void DocumentView::scaleFonts(double scale, double factor)
{
    // Text without a size of its own (headings included: theirs is relative) follows
    // the document's font, which a new page keeps: it is set from the view's own font.
    // Sizes a page sets are scaled where they stand. Only sizes change, so the marks
    // of a find keep their colours.
    QTextDocument* doc = document();
    QFont base = font();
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
    const QUrl resolved = base_.resolved(name);
    if (!resolved.isLocalFile() && !resolved.scheme().isEmpty())
        return type == QTextDocument::ImageResource ? QVariant(missingPicture()) : QVariant(QByteArray());
    const QByteArray bytes = pageloader::read(resolved.isLocalFile() ? resolved.toLocalFile() : resolved.path(),
                                              servedRoot_, pageloader::resourceLimit);
    if (type == QTextDocument::ImageResource) {
        const QImage img = QImage::fromData(bytes);
        return img.isNull() ? QVariant(missingPicture()) : QVariant(img);
    }
    return QVariant(bytes);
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
        if (!code.isEmpty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); }))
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
            scrollToAnchor(target.fragment());
    }
}

void DocumentView::showPlace(const QString& fragment)
{
    ensureLoaded();
    if (!fragment.isEmpty())
        scrollToAnchor(fragment);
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
