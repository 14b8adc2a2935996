/*
 * Copies a report down to its saved lines and keeps the saved list at most maxSaved long, dropping
 * the oldest entry first.
 */
#include "search/ReportStore.h"

ReportData ReportData::saved() const
{
    ReportData out;
    out.keyword = keyword;
    out.hits = hits;
    out.cut = cut;
    // Copies savedLines + 1 lines (slots 0 to 3000) into the new report's 8001 slots. The rest
    // stay empty.
    std::copy(lines.begin(), lines.begin() + savedLines + 1, out.lines.begin());
    return out;
}

bool ReportStore::save(const ReportData& report)
{
    if (find(report.keyword) >= 0)
        return false;
    // When six are saved, the entry at index 0, the earliest saved, is dropped before the new one
    // is appended.
    if (count() >= maxSaved)
        saved_.erase(saved_.begin());
    saved_.push_back(report.saved());
    return true;
}

QStringList ReportStore::keywords() const
{
    QStringList out;
    for (const ReportData& r : saved_)
        out << r.keyword;
    return out;
}

int ReportStore::find(const QString& keyword) const
{
    for (int i = 0; i < count(); ++i)
        if (saved_[size_t(i)].keyword == keyword)
            return i;
    return -1;
}
