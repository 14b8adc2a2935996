#pragma once

#include <QGroupBox>

class QLineEdit;

// The keyword maintenance panel `ctl::keywordPanel`: the record opened last (code
// `ctl::keywordNumber`, title `ctl::keywordFolderName`, its keywords
// `ctl::keywordTechnology`/`ctl::keywordExample`), a new link (display name
// `ctl::keywordDisplayName`, keyword `ctl::keywordLocked`, main keyword
// `ctl::keywordMainCheck`, save `ctl::keywordSave`), the keyword list `ctl::keywordList`
// with rename and delete, the import from `ctl::keywordImportBox` filtered by
// `ctl::keywordFilter`, and the titles linked to a keyword in `ctl::keywordTitles`. Its
// caption names the mode.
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
