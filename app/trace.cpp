/*
 * Writes trace lines to standard output and reads the steady clock in nanoseconds. Trace asks
 * TraceOn first and writes nothing when it is off.
 */
#include "app/trace.h"

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <cstdio>

namespace zv {

bool TraceOn() {
#ifdef ZODIVEX_TEST_HOOKS
    // Looked up once, at the first call; later changes to the environment have no effect.
    static const bool on = qEnvironmentVariableIsSet("ZODIVEX_TEST_TRACE");
    return on;
#else
    return false;  // a program built for users has no such switch
#endif
}

long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Trace(const char* what, const QString& detail) {
    if (!TraceOn()) return;
    QString escaped = detail;
    // Backslashes go first, or those put in for line breaks would be doubled.
    escaped.replace('\\', "\\\\").replace('\n', "\\n");
    const QByteArray line = QByteArray("trace ") + what +
                            (escaped.isEmpty() ? QByteArray() : " " + escaped.toUtf8()) + "\n";
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

}  // namespace zv
