#pragma once

#include <QFrame>

class CompanionItems;
class ControlBoard;

// The auxiliary dictionaries bar `ctl::auxiliaryBar` at the window's left edge: the picture strip
// `ctl::auxiliaryBarHeading` and twelve captions `ctl::auxiliaryEntries`(i) (the last never shown) that light up red
// under the pointer, the others white. A click opens the entry's companion item.
class AuxiliaryBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int entries = 12;
    static constexpr int width = 1455;  // twips

    AuxiliaryBar(QWidget* parent, ControlBoard& board, CompanionItems& items);

    void hover(int element);
    void open(int element);
    // The companion item an entry opens, and how ("f" its program, "y" its page).
    static QString itemCode(int element);
    static QString itemKey(int element);

private:
    ControlBoard& board_;
    CompanionItems& items_;
};
