#pragma once

#include "common/WriteProblem.h"

#include <QString>
#include <optional>

class ControlBoard;
struct WindowState;

// The result-list settings: scope, location and field choices of the advanced menu's
// option groups (and, on a fourth line, whether title-index suggestions are on; on a
// fifth, whether content searches list by relevance), kept in "rcontrolmt.ini": one
// line each, "0" or "1", CR LF.
class ListSettings {
public:
    explicit ListSettings(QString path) : path_(std::move(path)) { }

    // $XDG_CONFIG_HOME/orlune/rcontrolmt.ini (~/.config/orlune/...).
    static QString defaultPath();
    const QString& path() const { return path_; }

    // The file into the option buttons and the choice variables.
    // A missing file leaves everything as designed.
    void load(WindowState& state, ControlBoard& board) const;
    // Line `index` (0 scope, 1 location, 2 field, 3 suggestions, 4 relevance)
    // becomes `value`; a missing file is written whole from the current choices.
    // Gives why the file could not be written, if it could not.
    std::optional<WriteProblem> store(int index, int value, const ControlBoard& board) const;

    // The option handlers (they act once `listSettingsLoaded` is set); they give what `store` gives.
    std::optional<WriteProblem> optionChosen(const QString& option, WindowState& state, ControlBoard& board) const;
    std::optional<WriteProblem> suggestionsToggled(bool on, WindowState& state, ControlBoard& board) const;
    std::optional<WriteProblem> relevanceToggled(bool on, WindowState& state, ControlBoard& board) const;

private:
    QString path_;
};
