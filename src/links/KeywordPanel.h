#pragma once

#include <QGroupBox>

class QLineEdit;

// The keyword maintenance panel `Frame11`: the record opened last (code `Text16`,
// title `Text17`, its keywords `Text20`/`Text21`), a new link (display name `Text22`,
// keyword `Text19`, main keyword `Check5`, save `Command17`), the keyword list
// `Combo8` with rename and delete, the import from `Combo10` filtered by `Text18`,
// and the titles linked to a keyword in `List7`. Its caption names the mode.
class KeywordPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit KeywordPanel(QWidget* parent = nullptr);

    QLineEdit* keywordNumber() const { return keywordNumber_; }
    QLineEdit* keywordFolderName() const { return keywordFolderName_; }
    QLineEdit* keywordExample() const { return keywordExample_; }

    static constexpr int unfoldedHeight = 6585;
    static constexpr int foldedHeight = 2760;

private:
    QLineEdit* keywordNumber_;
    QLineEdit* keywordFolderName_;
    QLineEdit* keywordExample_;
};
