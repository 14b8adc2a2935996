#pragma once

#include <QPixmap>
#include <QTextLayout>
#include <QWidget>

// The ticker line `ctl::ticker`: one line of text shown from its beginning. The ticker
// moves it one character at a time; a text that is the end of the one laid out
// last is shown by moving the picture of that line, so a tick costs no text work.
class TickerLine : public QWidget {
    Q_OBJECT
public:
    explicit TickerLine(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut(const QString& text);

    QString text_;
    QString laidOut_;  // the text of the layout; `text_` is its end
    QTextLayout layout_;
    QPixmap picture_;  // the laid-out line as drawn
    qreal shift_ = 0;  // how far the layout lies left of the line's start
};
