#pragma once

#include <QFrame>
#include <QPixmap>

// The reading toolbar `Frame4` across the top of the document pane: nine picture
// buttons (click areas `Label2`(0..8) with captions `Label30`(i) and hover icons
// `Image6`(i)), the marking options `check1`(0) "快速描红" and `check1`(1) "逐渐描红",
// and the auto-scroll box `Check6` with its caption `check6label`. It reports what the
// pointer does over them; the reading tools decide what follows.
class ReadingToolbar : public QFrame {
    Q_OBJECT
public:
    static constexpr int buttons = 9;
    explicit ReadingToolbar(QWidget* parent = nullptr);

    static const QStringList& captions();
    static int buttonLeft(int index);
    // The icon of a button, plain or lit (under the pointer).
    static QPixmap icon(int index, bool lit);

signals:
    // The click areas `Label2`(i): pointer over, button down, button up, click.
    void areaHovered(int index);
    void areaPressed(int index);
    void areaReleased(int index);
    void buttonClicked(int index);
    // The pointer over a caption or the strip's background.
    void stripHovered();
    // The marking options `check1`(i) and their caption areas `Label25`(i).
    void markOptionClicked(int index);
    void markCaptionClicked(int index);
    // The auto-scroll box `Check6` set or cleared, and a click on its caption.
    void autoScrollSwitched(bool on);
    void autoScrollCaptionClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* background_;
};
