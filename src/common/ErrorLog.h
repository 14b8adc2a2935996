#pragma once

#include <QString>

// Steps that a handler skips when they fail, and other troubles the program works
// around, are told on standard error as "orlune: <where>: <what>", so that nothing
// fails silently. The texts name files and statements' errors, never a key.
namespace errorlog {

void report(const QString& where, const QString& what);

}  // namespace errorlog
