#pragma once

#include <QFrame>
#include <QPushButton>
#include <array>

// The companion bar `ctl::companionBar` under the document view: the six buttons
// `ctl::companionButtons`(0..5)`. A button's tag holds the record's companion value.
class CompanionBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int buttons = 6;

    explicit CompanionBar(QWidget* parent = nullptr);

    QPushButton* button(int index) const { return buttons_[size_t(index)]; }
    QString tag(int index) const;
    // Sets the tag; the button is enabled exactly when the tag is not empty.
    void setTag(int index, const QString& tag);
    void setCaptions(const QStringList& captions);  // `ctl::companionButtons`(0) .. `ctl::companionButtons`(n-1)

signals:
    void clicked(int index);

private:
    std::array<QPushButton*, buttons> buttons_{};
};
