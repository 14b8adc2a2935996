#pragma once

#include "common/WriteProblem.h"

#include <QString>

// The reader's text size for pages: a step from the pages' own size, kept in
// "textsize.ini" beside the result-list settings (one line, the step).
namespace textsize {

constexpr int smallest = -4;
constexpr int largest = 8;

// Each step enlarges by a tenth: 8 steps make text a little over twice as large.
double scaleOf(int step);
int clamp(int step);

// $XDG_CONFIG_HOME/orlune/textsize.ini.
QString defaultPath();
// The stored step; 0 when the file is missing or holds no step.
int load(const QString& path);
bool store(const QString& path, int step, WriteProblem* problem = nullptr);

}  // namespace textsize
