#pragma once

#include <QFrame>
#include <QPixmap>

// The reading toolbar `ctl::readingToolbar` across the top of the document pane: nine picture
// buttons (click areas `ctl::toolbarButtons`(0..8) with captions `ctl::toolbarCaptions`(i) and hover icons
// `ctl::toolbarHoverIcons`(i)), the marking options `ctl::markOptions`(0) "快速描红" and `ctl::markOptions`(1) "逐渐描红",
// and the auto-scroll box `ctl::autoScrollCheck` with its caption `ctl::autoScrollCaption`. It reports what the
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
    // The click areas `ctl::toolbarButtons`(i): pointer over, button down, button up, click.
    void areaHovered(int index);
    void areaPressed(int index);
    void areaReleased(int index);
    void buttonClicked(int index);
    // The pointer over a caption or the strip's background.
    void stripHovered();
    // The marking options `ctl::markOptions`(i) and their caption areas `ctl::markOptionAreas`(i).
    void markOptionClicked(int index);
    void markCaptionClicked(int index);
    // The auto-scroll box `ctl::autoScrollCheck` set or cleared, and a click on its caption.
    void autoScrollSwitched(bool on);
    void autoScrollCaptionClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* background_;
};
