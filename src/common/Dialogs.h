#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class QWidget;

// Every message and input box of the program goes through this interface, so that
// tests and headless runs answer them without a window.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void inform(const QString& text, const QString& title = {}) = 0;
    virtual bool askOkCancel(const QString& text, const QString& title = {}) = 0;
    virtual bool askYesNo(const QString& text, const QString& title = {}) = 0;
    // An empty optional means the box was cancelled.
    virtual std::optional<QString> inputText(const QString& prompt, const QString& title,
                                             const QString& defaultText = {}) = 0;
};

// Real boxes on screen.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) { }
    void setParent(QWidget* parent) { parent_ = parent; }

    void inform(const QString& text, const QString& title = {}) override;
    bool askOkCancel(const QString& text, const QString& title = {}) override;
    bool askYesNo(const QString& text, const QString& title = {}) override;
    std::optional<QString> inputText(const QString& prompt, const QString& title,
                                     const QString& defaultText = {}) override;

private:
    QWidget* parent_;
};

// Answers from a queue; without a queued answer every box takes its default button
// (OK, Yes, or the input's default text). Every text shown is recorded and, when
// echo is on, printed on standard error.
class ScriptedDialogs : public Dialogs {
public:
    struct Answer {
        bool accept = true;
        QString text;  // for input boxes
    };

    explicit ScriptedDialogs(bool echoToStderr = false) : echo_(echoToStderr) { }

    void queue(Answer answer) { answers_.push_back(std::move(answer)); }
    void queueAccept() { queue({true, {}}); }
    void queueReject() { queue({false, {}}); }
    void queueInput(const QString& text) { queue({true, text}); }

    const QStringList& shown() const { return shown_; }
    QString lastShown() const { return shown_.isEmpty() ? QString() : shown_.last(); }
    void clearShown() { shown_.clear(); }

    void inform(const QString& text, const QString& title = {}) override;
    bool askOkCancel(const QString& text, const QString& title = {}) override;
    bool askYesNo(const QString& text, const QString& title = {}) override;
    std::optional<QString> inputText(const QString& prompt, const QString& title,
                                     const QString& defaultText = {}) override;

private:
    void record(const QString& text);
    std::optional<Answer> next();

    bool echo_;
    std::deque<Answer> answers_;
    QStringList shown_;
};
