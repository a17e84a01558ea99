#pragma once
// Test-only reporting, built only into programs made for testing (ZODIVEX_TEST_HOOKS). There,
// with ZODIVEX_TEST_TRACE set in the environment, the program prints one line per event of
// interest to standard output ("trace <what> <detail>") and answers every message box at
// once with OK after printing its text, so that a test can run the real program without
// anyone to close its boxes. In a program built for users TraceOn is always false.

#include <QString>

namespace zv {

bool TraceOn();

// Nanoseconds of the steady clock that both this program and a test driver can read.
long long SteadyNanoseconds();

// "trace <what> <detail>"; line breaks in detail are written as "\n".
void Trace(const char* what, const QString& detail = QString());

}  // namespace zv
