/*
 * Keeps multi-line text from leaving the page. selectionTick empties a multi-line selection,
 * clears the clipboard and shows a message. ClipboardGuard::tick clears a multi-line clipboard
 * whose first line appears in the page's text. Both run on timer ticks and get their clearing
 * actions as callbacks.
 */
#include "viewer/CopyGuards.h"

#include "common/Dialogs.h"
#include <QRegularExpression>

namespace copyguards {

const QString& selectionMessage()
{
    static const QString text = QStringLiteral("要使用文档中的源代码,请选择") + QLatin1Char('"')
        + QStringLiteral("显示源代码") + QLatin1Char('"') + QStringLiteral("按钮,打开源代码窗口,进行复制!!!");
    return text;
}

bool multiline(const QString& text)
{
    return text.contains(QLatin1Char('\n'));
}

void selectionTick(const QString& selection, Dialogs& dialogs, const std::function<void()>& clearSelection,
                   const std::function<void()>& clearClipboard)
{
    if (selection.isEmpty() || !multiline(selection))
        return;
    // The selection goes first: the message box lets the timers run on.
    clearSelection();
    clearClipboard();
    dialogs.inform(selectionMessage());
}

void ClipboardGuard::tick(const QString& clipboard, const QString& page, quint64 pageKey, const QString& spared,
                          const std::function<void()>& clearClipboard)
{
    if (clipboard.isEmpty() || !multiline(clipboard))
        return;
    if (!spared.isEmpty() && clipboard == spared)
        return;
    if (clipboard == lastText_ && pageKey == lastPage_)
        return;
    static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n"));
    const QStringList lines = clipboard.split(lineEnd);
    QString first;
    // Takes the first non-empty line other than the last. For "a\r\n\r\nb" the lines are a, "" and
    // b, so first is "a". For "\nx" only the empty first line is tried, so nothing is searched.
    for (qsizetype i = 0; i + 1 < lines.size() && first.isEmpty(); ++i)
        first = lines.at(i);
    if (!first.isEmpty() && page.contains(first, Qt::CaseInsensitive)) {
        clearClipboard();
        lastText_.clear();
        return;
    }
    lastText_ = clipboard;
    lastPage_ = pageKey;
}

}  // namespace copyguards
