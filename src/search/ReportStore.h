#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One intelligent search report: its keyword, its lines (slot 0 unused, lines from 1,
// at most 8000) and the number of passages.
struct ReportData {
    static constexpr int maxLines = 8000;
    static constexpr int savedLines = 3000;  // a saved report keeps lines 0 to 3000

    QString keyword;
    std::vector<QString> lines = std::vector<QString>(maxLines + 1);
    int hits = 0;
    bool cut = false;  // the run found more lines than the slots hold

    // The report as it is saved: lines 0 to 3000.
    ReportData saved() const;
};

// The saved reports of the report panel: at most six, listed by keyword in `ctl::reportHistoryList`,
// and the current report (the last finished run). Each entry keeps its own report:
// when the oldest is dropped the others move with their entries, and the current
// report is held apart from them.
class ReportStore {
public:
    static constexpr int maxSaved = 6;

    // Saves the report under its keyword; false when that keyword is saved already.
    bool save(const ReportData& report);
    int count() const { return int(saved_.size()); }
    const ReportData& at(int index) const { return saved_.at(size_t(index)); }
    QStringList keywords() const;
    // The first entry whose keyword equals `keyword`, or -1.
    int find(const QString& keyword) const;

    ReportData current;

private:
    std::vector<ReportData> saved_;
};
