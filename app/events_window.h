#pragma once
// The Events window: the events around the chart's moment, in the chart's zone, for the
// kinds ticked; it follows the moment as the chart moves (a held step button too), and a
// click or Enter on a row takes the chart there. Non-modal, beside the main window.
//
// The events are searched on a thread of their own, so that a held button never waits for
// the list: the list shows the latest search done, and the moment's row is marked as soon as
// it lies in the span searched.

#include <QDialog>
#include <QTimer>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "chart/aspects.h"
#include "chart/chart.h"
#include "chart/chart_document.h"
#include "data/astro.h"
#include "ephemeris/ephemeris.h"
#include "events/events.h"

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace zv {

// The query of a set of ticks: the Sun to the node, and the angles when ticked; against a
// birth chart's points (the aspects to them and the returns) when there is one.
EventQuery QueryOf(const EventTicks& ticks, const Chart* birth);

// What the list is searched for.
struct EventsRequest {
    const Ephemeris* Source = nullptr;  // must outlive the window
    ChartInput Place;                   // the place (and house system) of the angles
    AspectSet Aspects;
    EventQuery Query;
    double From = 0, To = 0;  // Julian days UT
    // The birth's Julian day UT where the events are those of its progression.
    std::optional<double> ProgressedBirthJD;
    friend bool operator==(const EventsRequest& a, const EventsRequest& b) {
        return a.Source == b.Source && a.Place.LongitudeDegrees == b.Place.LongitudeDegrees &&
               a.Place.LatitudeDegrees == b.Place.LatitudeDegrees &&
               a.Place.Houses == b.Place.Houses && a.Aspects == b.Aspects &&
               a.Query.Kinds == b.Query.Kinds && a.Query.Bodies == b.Query.Bodies &&
               a.Query.Natal == b.Query.Natal && a.From == b.From && a.To == b.To &&
               a.ProgressedBirthJD == b.ProgressedBirthJD;
    }
};

// One thread that searches the latest request posted, one at a time.
class EventsWorker {
  public:
    EventsWorker();
    ~EventsWorker();
    EventsWorker(const EventsWorker&) = delete;
    EventsWorker& operator=(const EventsWorker&) = delete;

    // Replaces whatever request waits; a search under way finishes first.
    void Post(const EventsRequest& request);
    // The answer to the last request that was searched, once; empty while none is new.
    std::optional<std::pair<EventsRequest, std::vector<Event>>> Take();
    // Whether a request waits or is being searched.
    bool Busy() const;

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<EventsRequest> waiting_;
    std::optional<std::pair<EventsRequest, std::vector<Event>>> answer_;
    bool searching_ = false;
    bool stop_ = false;
    std::thread thread_;
};

class EventsWindow : public QDialog {
    Q_OBJECT
  public:
    EventsWindow(const AstroData& astro, QWidget* parent);
    ~EventsWindow() override;

    // Shows the window beside its parent, the list focused.
    void Open();

    // The chart the list follows: its moment and zone, the ephemeris, the place of the
    // angles, the aspect set and the birth chart (none: null), and whether the outer ring is
    // its progression, whose events are then listed. A moment within the span already
    // searched only moves the mark; otherwise a search begins.
    void Follow(const ChartDocument& document, const Ephemeris& ephemeris, const ChartInput& place,
                const AspectSet& aspects, const Chart* birth, bool progressed = false);
    // The kinds listed, as the menu ticks them.
    void SetTicks(const EventTicks& ticks);
    const EventTicks& Ticks() const { return ticks_; }

    // For tests: whether a search is under way, and the events listed.
    bool Searching() const { return worker_.Busy() || !shown_; }
    const std::vector<Event>& Listed() const { return events_; }
    // The row of the chart's moment: the first event after it, or -1.
    int MomentRow() const;

  signals:
    // A row was chosen: the chart is to go to its moment.
    void Picked(double jdUT);
    // The ticks were changed in the window.
    void TicksChanged(const EventTicks& ticks);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Search();
    void Poll();
    void ShowList();
    void FitColumns();
    void MarkMoment();
    void PickRow(int row);

    const AstroData& astro_;
    EventTicks ticks_;
    // What the list follows.
    std::optional<ChartDocument> document_;
    const Ephemeris* ephemeris_ = nullptr;
    ChartInput place_;
    AspectSet aspects_;
    std::optional<NatalPoints> natal_;       // the birth chart's points; none without one
    std::optional<double> progressedBirth_;  // the birth's Julian day with progressions out
    // The span searched and what was found in it.
    std::optional<EventsRequest> shownRequest_;
    std::optional<EventsRequest> wantedRequest_;
    std::vector<Event> events_;
    bool shown_ = false;

    EventsWorker worker_;
    QTimer polling_;
    QLabel* heading_ = nullptr;
    QTreeWidget* list_ = nullptr;
    std::array<QCheckBox*, kEventKindCount + 1> tickBoxes_{};  // the kinds, then the angles
};

}  // namespace zv
