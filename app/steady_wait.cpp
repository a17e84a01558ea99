/*
 * Runs the event loop until a steady-clock moment arrives or the caller's stop test says so. The
 * constructor makes a timerfd watched by a socket notifier, and Until arms it, or the QTimer when
 * there is none, only to wake the loop; the clock itself decides when the time is up.
 */
#include "app/steady_wait.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdint>

#include "app/trace.h"

namespace zv {

SteadyWait::SteadyWait() {
    // The steady clock of the C++ library is CLOCK_MONOTONIC on Linux.
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            // Reading empties the expiry count; left unread, the descriptor would stay readable
            // and the notifier would fire again on each pass.
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
        });
    }
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
}

SteadyWait::~SteadyWait() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void SteadyWait::Until(long long steadyNs, const std::function<bool()>& stop) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (fd_ >= 0) {
        itimerspec at{};
        at.it_value.tv_sec = static_cast<time_t>(steadyNs / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(steadyNs % 1'000'000'000);
        // An all-zero it_value would disarm the timer instead of firing it.
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0) at.it_value.tv_nsec = 1;
        ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
    }
    while (!stop()) {
        const long long left = steadyNs - SteadyNanoseconds();
        if (left <= 0) break;
        // Rounded up: 1 ns left gives 1 ms, not a 0 ms timer.
        if (fd_ < 0) fallback_.start(static_cast<int>((left + 999'999) / 1'000'000));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        fallback_.stop();
    }
    if (fd_ >= 0) {
        const itimerspec off{};
        ::timerfd_settime(fd_, 0, &off, nullptr);
    }
}

}  // namespace zv
