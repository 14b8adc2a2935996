#include "viewer/SourcePage.h"

#include "common/AtomicFile.h"
#include "common/ErrorLog.h"
#include "state/WindowState.h"
#include "viewer/PageLoader.h"
#include "viewer/ReaderSurface.h"

#include <QFileInfo>

namespace sourceview {

namespace {
bool startsParagraph(const QByteArray& line)
{
    return line.startsWith("<p class=a2") || line.startsWith("<p class=a3");
}
}  // namespace

Collected collect(const QByteArray& page)
{
    Collected out;
    bool inParagraph = false;
    // Listings with the page's text between them are apart in the source page too: a
    // rule between them, or two programs would read as one.
    bool textBetween = false;
    const char* data = page.constData();
    const qsizetype size = page.size();
    qsizetype pos = 0;
    while (pos < size) {
        // A line ends at CR LF, CR or LF.
        qsizetype end = pos;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QByteArray line = QByteArray::fromRawData(data + pos, end - pos);
        if (inParagraph) {
            out.text += "\r\n";
            out.text += line;
            if (line.endsWith("/p>"))
                inParagraph = false;
        } else if (!startsParagraph(line) && !line.trimmed().isEmpty()) {
            textBetween = out.hasSource;
        }
        if (startsParagraph(line)) {
            if (textBetween)
                out.text += "\r\n<hr>";
            textBetween = false;
            out.text += "\r\n";
            out.text += line;
            out.hasSource = true;
            inParagraph = !line.endsWith("/p>");
        }
        pos = end;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (pos < size && data[pos] == '\n')
            ++pos;
    }
    return out;
}

void prepareSourcePage(WindowState& state, ReaderSurface& surface, const QString& dataRoot)
{
    if (state.companionCaptions == 1)
        surface.setShowSourceEnabled(false);
    state.pageHasSource = false;
    surface.hideSourceText();
    if (!state.shownDocumentPath.endsWith(QLatin1String("htm")))
        return;  // pictures and programs have no source page

    pageloader::Access access = pageloader::Access::Missing;
    const QByteArray page = QFileInfo(state.shownDocumentPath).isFile()
        ? pageloader::read(state.shownDocumentPath, dataRoot, pageloader::pageLimit, &access)
        : QByteArray();
    if (access == pageloader::Access::Missing) {
        surface.loadDocument(dataRoot + fallbackPicture());
        return;
    }
    // A page the view refuses (outside the library, too large) gives no code either.
    if (access != pageloader::Access::Served)
        return;
    const Collected collected = collect(page);
    if (!collected.hasSource)
        return;
    state.pageHasSource = true;
    // The lines keep the page's bytes; a page in UTF-8 (imported documentation) gives
    // the source page its declaration, which is otherwise read as GBK.
    QByteArray bytes = collected.text + "\r\n";
    if (page.left(2048).toLower().contains("charset=utf-8"))
        bytes.prepend("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    // Failures to write or show the source page are not the reader's concern.
    const QString target = dataRoot + path();
    if (atomicfile::write(target, bytes))
        surface.loadSourceView(target);
    else
        errorlog::report(QStringLiteral("源代码页"), QStringLiteral("cannot write %1").arg(target));
    if (state.companionCaptions == 1)
        surface.setShowSourceEnabled(true);
}

}  // namespace sourceview
