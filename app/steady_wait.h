#pragma once
// Handling events until a moment of the steady clock, to well under a millisecond: what paces
// a held button. Qt's timers count whole milliseconds, which would leave each step of a held
// button up to a millisecond late, and a rate of one step a refresh a few per cent slow; a
// timer of the system (timerfd on the steady clock) wakes the event loop at the moment itself.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zv {

class SteadyWait : public QObject {
  public:
    SteadyWait();
    ~SteadyWait() override;

    // Handles every pending event, then goes on handling events as they come until the steady
    // clock (SteadyNanoseconds) reaches `steadyNs` or `stop` says so; returns at once after the
    // first pass when the moment has passed already.
    void Until(long long steadyNs, const std::function<bool()>& stop);

  private:
    int fd_ = -1;  // the system's timer; -1: none, Qt's millisecond timer instead
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer fallback_;
};

}  // namespace zv
