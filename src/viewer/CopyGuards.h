#pragma once

#include <QString>
#include <functional>

class Dialogs;

// The page lets the reader copy single lines only: the selection guard (each tick of
// `ctl::selectionTimer`) undoes a selection of more than one line, and the clipboard guard (each
// tick of `ctl::tickerTimer`) removes multi-line text copied out of the page.
namespace copyguards {

const QString& selectionMessage();

// True when `text` has more than one line: a CR LF in it, or, as the platform's
// clipboard writes line ends, a line feed.
bool multiline(const QString& text);

// The selection guard: a selection of more than one line is told, emptied, and the
// clipboard cleared.
void selectionTick(const QString& selection, Dialogs& dialogs, const std::function<void()>& clearSelection,
                   const std::function<void()>& clearClipboard);

// The clipboard guard. Clears the clipboard when its text has more than one line and
// its first non-empty line (of all but the last) occurs in the page's text (ignoring
// case, also inside words). Text that "复制" put there from the source view
// (`spared`) stays. `page` is the page's plain text and `pageKey` changes with it.
class ClipboardGuard {
public:
    void tick(const QString& clipboard, const QString& page, quint64 pageKey, const QString& spared,
              const std::function<void()>& clearClipboard);

private:
    // The last search that found nothing: the same text in the same page is not
    // searched again at every tick.
    QString lastText_;
    quint64 lastPage_ = 0;
};

}  // namespace copyguards
