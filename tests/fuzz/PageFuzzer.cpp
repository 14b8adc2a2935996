// Fuzz target of the page preparation (libFuzzer): any bytes, read as a page is
// read, must come out within the bounds and with every character of their text
// shown. Small bounds, so that short inputs reach them.

#include "support/PageChecks.h"
#include "viewer/PageLoader.h"
#include "viewer/PagePreparation.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
const pageprep::Bounds small = [] {
    pageprep::Bounds b;
    b.tableDepth = 2;
    b.depth = 8;
    b.listItems = 4;
    b.tableRows = 4;
    b.elements = 60;
    b.textRun = 16;
    b.styleLength = 256;
    b.blockChars = 64;
    b.flatLines = 4;
    b.marks = 3;
    return b;
}();
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);  // the view's text layout needs fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString page = pageloader::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const qsizetype nul = page.indexOf(QChar(0));
    if (nul >= 0)
        page.truncate(nul);
    const pageprep::Prepared prepared = pageprep::prepare(page, small);
    const QString wrong = pagechecks::check(page, prepared, small);
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "page preparation: %s\n--- prepared:\n%s\n", qPrintable(wrong), qPrintable(prepared.html));
        std::abort();
    }
    return 0;
}
