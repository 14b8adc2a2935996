#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class Dialogs;
class ProgramLauncher;
class SharedConnection;
struct WindowState;

// Companion material outside the page: the record's source folder in the desktop's
// file manager, its study video program, and the companion items of the companion
// file (`fzcd`, `rescode`, `tools`): a program to start or a page to show.
class CompanionItems {
public:
    struct Controls {
        WindowState& state;
        Dialogs& dialogs;
        SharedConnection& mainConnection;
        ProgramLauncher& launcher;
        QString dataRoot;
        std::function<void(const QString& path)> loadDocument;
        std::function<bool(const QUrl& url)> openExternal;  // the desktop's file manager or browser
    };

    static const QString& productSite();

    explicit CompanionItems(Controls c) : c_(std::move(c)) { }

    void openSourceFolder(const QString& tag);
    void startStudyProgram(const QString& tag);
    void openForum();
    // `runCompanionItem`: "f" starts the item's program, "y" shows its page.
    void runCompanionItem(const QString& code, const QString& action);

private:
    // `below` + `relative`, when it stays below `below` (a tag or a path from the data
    // cannot lead elsewhere); empty otherwise.
    static QString inside(const QString& below, const QString& relative);

    Controls c_;
};
