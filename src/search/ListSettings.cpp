/*
 * Keeps the result-list settings file in step with the advanced menu's option buttons and the
 * choice strings in WindowState. `load` reads the file once into both. `store` rewrites a single
 * line, laying the file's existing lines over the choices read from the buttons. The option and
 * toggle handlers update the state and the dependent search checks, then call `store`. They do
 * this only once `listSettingsLoaded` is set; before that, the option handler changes nothing at
 * all.
 */
#include "search/ListSettings.h"

#include "common/UserFolders.h"

#include "common/AtomicFile.h"
#include "state/ControlBoard.h"
#include "state/WindowState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The current choice of each line, read from the option buttons.
QStringList currentLines(const ControlBoard& b)
{
    return {b.isChecked(ctl::scopeTechnologyOption) ? QStringLiteral("0") : QStringLiteral("1"),
            b.isChecked(ctl::showLocationOption) ? QStringLiteral("0") : QStringLiteral("1"),
            b.isChecked(ctl::searchFieldOptions[0]) ? QStringLiteral("0") : QStringLiteral("1"),
            b.isChecked(ctl::suggestCheck) ? QStringLiteral("1") : QStringLiteral("0"),
            b.isChecked(ctl::relevanceCheck) ? QStringLiteral("1") : QStringLiteral("0")};
}

}  // namespace

QString ListSettings::defaultPath()
{
    return userfolders::config() + QStringLiteral("/rcontrolmt.ini");
}

void ListSettings::load(WindowState& s, ControlBoard& b) const
{
    // Without a file (or a line of it) the choices are those the menu shows.
    s.scopeSetting = b.isChecked(ctl::scopeAllOption) ? QStringLiteral("a") : QStringLiteral("s");
    s.locationSetting = b.isChecked(ctl::showLocationOption) ? QStringLiteral("v") : QStringLiteral("n");
    s.fieldSetting = b.isChecked(ctl::searchFieldOptions[1]) ? QStringLiteral("a") : QStringLiteral("m");
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Splitting on '\n' leaves each '\r' at the end of its line, and trimmed() removes it. A file
    // that ends with a line ending gives a final empty element.
    const QList<QByteArray> lines = file.readAll().split('\n');
    int count = 0;
    for (QByteArray line : lines) {
        // Only that final empty element is skipped. An empty line anywhere else still counts as a
        // line and takes that line's second choice.
        if (count == lines.size() - 1 && line.isEmpty())
            break;  // the end behind the last line ending
        line = line.trimmed();
        switch (count) {
        case 0:
            // Only "1" selects all centers. Any other text, including an empty line, selects the
            // technology scope.
            if (line == "1") {
                s.scopeSetting = QStringLiteral("a");
                b.setChecked(ctl::scopeAllOption, true);
            } else {
                s.scopeSetting = QStringLiteral("s");
                b.setChecked(ctl::scopeTechnologyOption, true);
            }
            break;
        case 1:
            if (line == "0") {
                s.locationSetting = QStringLiteral("v");
                b.setChecked(ctl::showLocationOption, true);
                // The location line also sets the second right search check, and the field line
                // sets the second left one, so those checks follow the options.
                b.setChecked(ctl::rightSearchChecks[1], true);
            } else {
                s.locationSetting = QStringLiteral("n");
                b.setChecked(ctl::hideLocationOption, true);
                b.setChecked(ctl::rightSearchChecks[1], false);
            }
            break;
        case 2:
            if (line == "0") {
                s.fieldSetting = QStringLiteral("m");
                b.setChecked(ctl::searchFieldOptions[0], true);
                b.setChecked(ctl::leftSearchChecks[1], true);
            } else {
                s.fieldSetting = QStringLiteral("a");
                b.setChecked(ctl::searchFieldOptions[1], true);
                b.setChecked(ctl::leftSearchChecks[1], false);
            }
            break;
        case 3:
            b.setChecked(ctl::suggestCheck, line == "1");
            s.titleIndexSuggestions = line == "1";
            break;
        case 4:
            b.setChecked(ctl::relevanceCheck, line == "1");
            s.relevanceOrder = line == "1";
            break;
        default:
            break;  // further lines are read and ignored
        }
        ++count;
    }
}

std::optional<WriteProblem> ListSettings::store(int index, int value, const ControlBoard& b) const
{
    // Lines the file does not have (no file, or one that ends early) take the current
    // choices: an empty line would read as the other choice at the next start.
    QStringList lines = currentLines(b);
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
        QList<QByteArray> read = file.readAll().split('\n');
        // split always returns at least one element, so last() has something to read even for an
        // empty file.
        if (read.last().isEmpty())
            read.removeLast();  // behind the last line ending
        for (int i = 0; i < lines.size() && i < read.size(); ++i)
            lines[i] = QString::fromLatin1(read.at(i).trimmed());
        file.close();
    }
    // index must be from 0 to 4, the five entries of lines.
    lines[index] = QString::number(value);
    while (lines.size() > 3 && lines.last().isEmpty())
        lines.removeLast();
    // The relevance line is written only while it is chosen: otherwise the file stays as
    // the four lines it always had.
    if (lines.size() > 4 && lines.at(4) != QLatin1String("1"))
        lines.resize(4);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    WriteProblem problem;
    // The lines are joined with CR LF, ended with a final CR LF and written as Latin-1 with mode
    // 0644, replacing the file in one step. On failure, the reason is returned.
    if (!atomicfile::write(path_, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), 0644,
                           &problem))
        return problem;
    return std::nullopt;
}

std::optional<WriteProblem> ListSettings::optionChosen(const QString& option, WindowState& s, ControlBoard& b) const
{
    if (!s.listSettingsLoaded)
        return std::nullopt;
    // The option is matched by its control name; an unknown name changes nothing and gives
    // nullopt.
    if (option == ctl::scopeTechnologyOption.name()) {
        s.scopeSetting = QStringLiteral("s");
        return store(0, 0, b);
    }
    if (option == ctl::scopeAllOption.name()) {
        s.scopeSetting = QStringLiteral("a");
        return store(0, 1, b);
    }
    if (option == ctl::showLocationOption.name()) {
        s.locationSetting = QStringLiteral("v");
        b.setChecked(ctl::rightSearchChecks[1], true);
        return store(1, 0, b);
    }
    if (option == ctl::hideLocationOption.name()) {
        s.locationSetting = QStringLiteral("n");
        b.setChecked(ctl::rightSearchChecks[1], false);
        return store(1, 1, b);
    }
    if (option == ctl::searchFieldOptions[0].name()) {
        s.fieldSetting = QStringLiteral("m");
        b.setChecked(ctl::leftSearchChecks[1], true);
        return store(2, 0, b);
    }
    if (option == ctl::searchFieldOptions[1].name()) {
        s.fieldSetting = QStringLiteral("a");
        b.setChecked(ctl::leftSearchChecks[1], false);
        return store(2, 1, b);
    }
    return std::nullopt;
}

std::optional<WriteProblem> ListSettings::relevanceToggled(bool on, WindowState& s, ControlBoard& b) const
{
    // The state follows the toggle even before loading; only the file write waits for
    // listSettingsLoaded. suggestionsToggled works the same way.
    s.relevanceOrder = on;
    if (s.listSettingsLoaded)
        return store(4, on ? 1 : 0, b);
    return std::nullopt;
}

std::optional<WriteProblem> ListSettings::suggestionsToggled(bool on, WindowState& s, ControlBoard& b) const
{
    s.titleIndexSuggestions = on;
    if (s.listSettingsLoaded)
        return store(3, on ? 1 : 0, b);
    return std::nullopt;
}
