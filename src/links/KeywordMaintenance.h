#pragma once

#include "links/LinkStore.h"
#include "state/Controls.h"

#include <QObject>
#include <QString>

class ControlBoard;
class Dialogs;
class KeywordPanel;
class QComboBox;
class RowList;
class SharedConnection;
class WriteFailures;
struct Center;
struct WindowState;

// What the keyword maintenance panel `ctl::keywordPanel` does: opened for technology
// keywords (`ctl::technologyKeywordsOpen`), example keywords (`ctl::exampleKeywordsOpen`)
// or the record title rename (`ctl::keywordFolderOpen`), it links the record opened last
// under a keyword, makes a keyword the record's own, imports an existing keyword, renames
// and deletes keywords, and removes single links. The record is looked up in the center
// the view shows.
class KeywordMaintenance : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WindowState& state;
        ControlBoard& board;
        Dialogs& dialogs;
        WriteFailures& writeFailures;
        SharedConnection& linkConnection;
        SharedConnection& mainConnection;
        KeywordPanel* panel;
    };

    explicit KeywordMaintenance(Controls c);

    void openFamily(LinkFamily family);
    void openTitleRename();
    void hidePanel();
    void fold();
    void save();
    void mainKeywordClicked();
    void titleChanged();
    void lockedKeywordChanged();
    void keywordChosen(const QString& text);
    void familyKeywordChanged(const QString& text);
    void filterChanged();
    void importKeyword();
    void removeLink();
    void renameKeyword();
    void deleteKeyword();

    // The store operations on the panel's controls.
    void listFamilyKeywords();
    void findLinkedRecords();
    void showLinksOf(const QString& keyword);
    bool addKeywordLink(LinkFamily family);

private:
    LinkFamily family() const;
    bool familyMode() const;
    const Center* viewCenter() const;
    QString text(ctl::Control control) const;
    void setRows(const std::vector<LinkRow>& rows);
    void placePanel();
    void leaveTitleRename();
    // Runs a command that writes; a failure is told as `notDone` with its reason.
    // Gives whether it ran through.
    template <typename F> bool written(const QString& notDone, F&& write);
    // Tells the reader when a keyword or name is longer than the store takes.
    bool tooLong(const QString& text, const QString& what);

    Controls c_;
    QComboBox* keywordList_;
    QComboBox* keywordImportBox_;
    RowList* keywordTitles_;
};
