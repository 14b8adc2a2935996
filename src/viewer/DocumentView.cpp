#include "viewer/DocumentView.h"

#include "viewer/PageLoader.h"
#include "viewer/TextRange.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <utility>

DocumentView::DocumentView(const QString& name, QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(name);
    setContextMenuPolicy(Qt::NoContextMenu);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &DocumentView::followLink);
}

void DocumentView::navigate(const QString& where)
{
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
    const LoadedPage page = pageloader::load(where);
    base_ = QUrl::fromLocalFile(page.baseFile);
    elementCount_ = page.elementCount;
    loaded_ = false;
    document()->setBaseUrl(base_);
    setHtml(page.html);
    // Like a browser, the view reports completion after the request has returned.
    const quint64 serial = ++loadSerial_;
    QTimer::singleShot(0, this, [this, serial, where] {
        if (serial != loadSerial_)
            return;  // a later load replaced this one
        loaded_ = true;
        emit documentComplete(where);
    });
}

QVariant DocumentView::loadResource(int type, const QUrl& name)
{
    const QUrl resolved = base_.resolved(name);
    if (resolved.isLocalFile()) {
        const QString file = resolved.toLocalFile();
        if (type == QTextDocument::ImageResource) {
            QImage img(file);
            return img.isNull() ? QVariant() : QVariant(img);
        }
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        return QVariant();
    }
    return QTextBrowser::loadResource(type, name);
}

void DocumentView::followLink(const QUrl& url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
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

QString DocumentView::bodyText() const
{
    ensureLoaded();
    QString text = document()->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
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
