/*
 * QtDialogs shows modal Qt message and input boxes over `parent_`, with the program's name as the
 * title when none is given. ScriptedDialogs records each text and then takes the next queued
 * answer, so answers are used up in the order the boxes come, informs included.
 */
#include "common/Dialogs.h"

#include <QInputDialog>
#include <QMessageBox>
#include <cstdio>

namespace {
QString titleOr(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Orlune") : title;
}
}  // namespace

void QtDialogs::inform(const QString& text, const QString& title)
{
    QMessageBox::information(parent_, titleOr(title), text, QMessageBox::Ok);
}

bool QtDialogs::askOkCancel(const QString& text, const QString& title)
{
    // Any result but OK, including a box closed without a choice, gives false.
    return QMessageBox::question(parent_, titleOr(title), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool QtDialogs::askYesNo(const QString& text, const QString& title)
{
    return QMessageBox::question(parent_, titleOr(title), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputText(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    QString text = QInputDialog::getText(parent_, titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // A cancelled box gives no value, while an accepted empty text gives an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

void ScriptedDialogs::record(const QString& text)
{
    shown_.append(text);
    if (echo_) {
        std::fputs(text.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::next()
{
    if (answers_.empty())
        return std::nullopt;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedDialogs::inform(const QString& text, const QString&)
{
    record(text);
    // The answer is taken and dropped, so a queue written for a run of boxes stays in step.
    next();
}

bool ScriptedDialogs::askOkCancel(const QString& text, const QString&)
{
    record(text);
    auto a = next();
    return a ? a->accept : true;
}

bool ScriptedDialogs::askYesNo(const QString& text, const QString&)
{
    record(text);
    auto a = next();
    return a ? a->accept : true;
}

std::optional<QString> ScriptedDialogs::inputText(const QString& prompt, const QString&, const QString& defaultText)
{
    record(prompt);
    auto a = next();
    if (!a)
        return defaultText;
    // An accepted answer gives its text even when that text is empty; the default text is used
    // only when the queue is empty.
    if (!a->accept)
        return std::nullopt;
    return a->text;
}
