/*
 * Keeps the reader's single bookmark in a three-line GBK file: the tab group, the tab, and the
 * selected node's parent code followed by its own code. `command` reads the file first. A first
 * line of three or more characters leads straight to creating a bookmark; otherwise the reader
 * chooses between reading and writing it. Writing requires `bookmarkable` to pass and replaces the
 * whole file atomically. Reading restores the tab through a hook, finds the parent node by its
 * code, opens the saved record and selects the matching child.
 */
#include "viewer/Bookmark.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/TextCodec.h"
#include "common/WriteProblem.h"
#include "state/WindowState.h"

#include <QFile>

namespace {

const QString cannotCreate = QStringLiteral("无法建立书签，请选择指定内容");
const QString createFirst = QStringLiteral("请先建立书签,然后再读取书签!!!");

// The file's lines; none when it cannot be read.
QStringList lines(const QString& file)
{
    // An unreadable file gives no lines, which `command` treats as nothing to do.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = textcodec::fromGbk(f.readAll());
    // CRLF becomes LF, and the empty piece after a final newline is dropped; for example
    // "1\n2\nabc\n" gives three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList out = text.split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString codeOf(const QString& key)
{
    // The first character of a key is its letter, such as 'l' or 'm'; the code is everything after
    // it.
    return key.mid(1);
}

}  // namespace

Bookmark::Bookmark(QString file, WindowState& state, TreeNodes& tree, Dialogs& dialogs, WriteFailures& writeFailures,
                   Hooks hooks)
    : file_(std::move(file)), state_(state), tree_(tree), dialogs_(dialogs), writeFailures_(writeFailures),
      hooks_(std::move(hooks))
{
}

std::pair<QString, QString> Bookmark::split(const QString& line)
{
    // p = (length − 4) / 2, never below 0. A 20-character line gives p = 8: the first 8 characters
    // and the last 12. A 21-character line gives the same p, so its middle character belongs to
    // neither part. A line under 4 characters gives an empty parent code and the whole line as the
    // record code.
    const int p = std::max<int>(0, (int(line.size()) - 4) / 2);
    return {line.left(p), line.right(p + 4)};
}

void Bookmark::command()
{
    const QStringList content = lines(file_);
    if (content.isEmpty())
        return;  // missing or empty: nothing to go by
    // A saved bookmark starts with a one-character group number from 0 to 2, so a longer first
    // line can only be the unwritten state.
    if (content.first().size() >= 3) {
        // No bookmark yet.
        if (bookmarkable() && dialogs_.askOkCancel(QStringLiteral("您想创建书签，方便继续学习吗？")))
            write();
        return;
    }
    const QString question = QStringLiteral("读取标签，请选择“yes”按钮\u3000") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("创建标签，请选择“no”按钮");
    if (dialogs_.askYesNo(question)) {
        read();
        return;
    }
    // Answering "no" writes the bookmark; the confirmation appears only when the write succeeds.
    if (bookmarkable() && write())
        dialogs_.inform(QStringLiteral("书签已建立"));
}

bool Bookmark::bookmarkable()
{
    const TreeNodes::Node n = tree_.selected();
    // An empty selection and a top-level 'm' node both get the create-first message. This test
    // comes before the next one, so a top-level 'm' node never reaches the cannot-create message
    // that any non-'m' node gets.
    if (n == 0 || (tree_.key(n).startsWith(QLatin1Char('m')) && tree_.parent(n) == 0)) {
        dialogs_.inform(createFirst);
        return false;
    }
    if (!tree_.key(n).startsWith(QLatin1Char('m'))) {
        dialogs_.inform(cannotCreate);
        return false;
    }
    return true;
}

bool Bookmark::write()
{
    const TreeNodes::Node n = tree_.selected();
    // `bookmarkable` has already passed, so the node has a parent. A parent code of 8 characters
    // and a child code of 12 make a 20-character line, which `split` divides back into 8 and 12.
    const TreeNodes::Node parent = tree_.parent(n);
    const QStringList content = {QString::number(state_.tabGroup), QString::number(state_.currentTab),
                                 codeOf(tree_.key(parent)) + codeOf(tree_.key(n))};
    WriteProblem problem;
    // On failure the problem is reported and false is returned, so `command` does not confirm the
    // write.
    if (!atomicfile::write(file_, textcodec::gbkLines(content), 0644, &problem)) {
        writeFailures_.tell(QStringLiteral("书签未能保存"), problem);
        return false;
    }
    return true;
}

void Bookmark::read()
{
    const QStringList content = lines(file_);
    // The tab is restored only when the group is 0, 1 or 2, the tab is a number from 0 to 7, and
    // the hook is set. This happens even when the third line is missing.
    static const QStringList groups = {"0", "1", "2"};
    bool isTab = false;
    const int tab = content.value(1).toInt(&isTab);
    if (groups.contains(content.value(0)) && isTab && tab >= 0 && tab <= 7 && hooks_.showTab)
        hooks_.showTab(content.at(0).toInt(), tab);
    if (content.size() < 3)
        return;
    const auto [parentCode, recordCode] = split(content.at(2));
    TreeNodes::Node parent = 0;
    // The nodes are scanned in number order, and the first node whose code matches is taken as the
    // parent.
    for (TreeNodes::Node n = 1; n <= tree_.count() && parent == 0; ++n)
        if (codeOf(tree_.key(n)) == parentCode)
            parent = n;
    if (parent == 0)
        return;  // not in this tree: nothing happens
    const TreeNodes::Node first = tree_.firstChild(parent);
    // A parent with no children leaves nothing to select, so the reader is told to create a
    // bookmark first.
    if (first == 0) {
        dialogs_.inform(createFirst);
        return;
    }
    tree_.select(parent);
    tree_.select(first);
    // The saved record is opened whichever child ends up selected.
    hooks_.openRecord(recordCode);
    if (codeOf(tree_.key(first)) == recordCode)
        return;
    // When no sibling matches, the first child stays selected while the saved record is open.
    for (TreeNodes::Node c = tree_.nextSibling(first); c; c = tree_.nextSibling(c)) {
        if (codeOf(tree_.key(c)) == recordCode) {
            tree_.select(c);
            return;
        }
    }
}
