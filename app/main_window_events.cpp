// When things happen, in the main window: Next event and Previous event for the kinds the
// user ticks, which take the chart to the moment the event is exact, and the Events window.
// The items are built by one function, so that a menu bar can take them as they are.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include "app/events_window.h"
#include "app/main_window.h"
#include "events/event_time.h"
#include "events/events.h"
#include "places/civil_time.h"

namespace zv {
namespace {

// The menu's captions of the kinds, in the order of EventKind.
constexpr std::array<const char*, kEventKindCount> kKindCaptions = {
    QT_TRANSLATE_NOOP("zv::MainWindow", "&Aspects"),
    QT_TRANSLATE_NOOP("zv::MainWindow", "&Ingresses"),
    QT_TRANSLATE_NOOP("zv::MainWindow", "&Stations"),
    QT_TRANSLATE_NOOP("zv::MainWindow", "&Lunations"),
    QT_TRANSLATE_NOOP("zv::MainWindow", "&Eclipses"),
    QT_TRANSLATE_NOOP("zv::MainWindow", "&Returns")};

// Looked for as far as this, days: ten years hold an eclipse of each kind.
constexpr double kEventReachDays = 3660;

// The view carries its own length and need not end in a zero, so the size goes along with the
// pointer; the bytes are read as UTF-8.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Null until OpenEvents has made the window for the first time, so a caller has to test it.
EventsWindow* MainWindow::EventsList() const {
    return events_;
}

// Fills the menu given and keeps pointers to the items, which ShowEventTicks later ticks and
// enables. The last step shows kept_.Events in them, so the new items start with the right state.
void MainWindow::AddEventActions(QMenu* menu) {
    const auto addItem = [this, menu](const char* name, const QString& caption, QKeySequence keys,
                                      const QString& tip, void (MainWindow::*handler)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        item->setToolTip(tip);
        connect(item, &QAction::triggered, this, handler);
        addAction(item);  // so that its keys work while the menu is closed
        return item;
    };
    nextEventItem_ =
        addItem("mnuNextEvent", tr("Ne&xt event"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                tr("The chart to the next moment an event of the kinds ticked is exact"),
                &MainWindow::NextEvent);
    previousEventItem_ =
        addItem("mnuPreviousEvent", tr("Previo&us event"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                tr("The chart to the last moment before it an event of the kinds ticked was exact"),
                &MainWindow::PreviousEvent);
    eventsItem_ =
        addItem("mnuEvents", tr("Event &list..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                tr("The events around the chart's moment"), &MainWindow::OpenEvents);
    QMenu* kinds = menu->addMenu(tr("Event &kinds"));
    eventKindsMenu_ = kinds;
    kinds->setObjectName("mnuEventKinds");
    kinds->setToolTipsVisible(true);
    // One round more than there are kinds: k below kEventKindCount is a kind, and k equal to it is
    // the item for the angles. eventTickItems_ therefore needs kEventKindCount + 1 places.
    for (int k = 0; k <= kEventKindCount; ++k) {
        QAction* item = kinds->addAction(k < kEventKindCount ? tr(kKindCaptions[k])
                                                             : tr("Aspects to Ascendant/&MC"));
        item->setObjectName(k < kEventKindCount
                                ? "mnuEventKind_" + Text(EventKindName(static_cast<EventKind>(k)))
                                : QString("mnuEventKind_angles"));
        item->setCheckable(true);
        // The separator goes in before the item just added, which sets the angles apart from the
        // kinds above.
        if (k == kEventKindCount) {
            kinds->insertSeparator(item);
            item->setToolTip(tr("The aspects of the bodies to the Ascendant and the MC too"));
        }
        // QAction sends triggered for the user's choice but not for setChecked, so ShowEventTicks
        // can set the ticks without running this again.
        connect(item, &QAction::triggered, this, [this, k](bool on) {
            // A copy, because SetEventTicks compares what it gets with kept_.Events: changed in
            // place, the two would be equal and nothing would be shown or kept.
            EventTicks ticks = kept_.Events;
            if (k < kEventKindCount) {
                ticks.Kinds.Set(static_cast<EventKind>(k), on);
            } else {
                ticks.Angles = on;
            }
            SetEventTicks(ticks);
        });
        eventTickItems_[static_cast<std::size_t>(k)] = item;
    }
    ShowEventTicks();
}

void MainWindow::ShowEventTicks() {
    const EventTicks& ticks = kept_.Events;
    for (int k = 0; k <= kEventKindCount; ++k) {
        QAction* item = eventTickItems_[static_cast<std::size_t>(k)];
        // The items may not be built yet when settings are restored. They are filled in from the
        // first on, so a null one ends the work before the items below are touched.
        if (!item) return;
        item->setChecked(k < kEventKindCount ? ticks.Kinds.Has(static_cast<EventKind>(k))
                                             : ticks.Angles);
    }
    // The angles only add to the aspects, so without that kind the item is greyed; its own tick
    // stays as it was.
    eventTickItems_[kEventKindCount]->setEnabled(ticks.Kinds.Has(EventKind::Aspect));
    nextEventItem_->setEnabled(!ticks.Kinds.Empty());
    previousEventItem_->setEnabled(!ticks.Kinds.Empty());
    if (events_) events_->SetTicks(ticks);
}

// The menu's items and the Events window both report here. Equal ticks end the call at once, so a
// window that answers SetTicks with the same ticks starts no endless round.
void MainWindow::SetEventTicks(const EventTicks& ticks) {
    if (ticks == kept_.Events) return;
    // Stored first, since ShowEventTicks and KeepSettings both read kept_.
    kept_.Events = ticks;
    ShowEventTicks();
    KeepSettings();
}

void MainWindow::NextEvent() {
    StepToEvent(true);
}

void MainWindow::PreviousEvent() {
    StepToEvent(false);
}

void MainWindow::StepToEvent(bool forward) {
    if (!editor_ || buttonHeld_ || kept_.Events.Kinds.Empty()) return;
    // From what the boxes show, typed without Enter or not.
    if (!ApplyTypedBoxes()) return;
    // Read after ApplyTypedBoxes, so that the search starts from the moment just typed.
    const ChartDocument& document = editor_->Document();
    const Chart& chart = editor_->CurrentChart();
    // Past the events the chart's minute already shows.
    const double from = forward ? NextEventsAfter(document) : EarlierEventsBefore(document);
    // Null when no birth chart is shown; the progressed search below needs its moment and is taken
    // only when there is one.
    const Chart* birth = editor_->BirthChartShown();
    const Ephemeris& ephemeris = editor_->Sources().Of(document.Ephemeris);
    const EventQuery query = QueryOf(kept_.Events, birth);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With progressions outside, the events the progressed ring shows.
    const std::optional<Event> event =
        editor_->ProgressionShown() && birth
            ? NearestProgressedEvent(ephemeris, chart.Input, chart.AspectKinds, query,
                                     birth->Input.JulianDayUT, from, forward, kEventReachDays)
            : NearestEvent(ephemeris, chart.Input, chart.AspectKinds, query, from, forward,
                           kEventReachDays);
    QApplication::restoreOverrideCursor();
    // The reach of 3660 days is a little over ten years (10 x 365.25 = 3652.5), so the words
    // "within ten years" hold.
    if (!event) {
        ShowBoxProblem(dateBox_,
                       (forward ? tr("No event of the kinds ticked within ten years after this")
                                : tr("No event of the kinds ticked within ten years before this"))
                           .toStdString(),
                       false);
        return;
    }
    // The note is put together before the chart moves, from the chart the search was made with.
    GoToEvent(event->JulianDayUT, EventNote(*event));
}

// Works on a document of its own: until SetLocalTime accepts the new time the editor's chart is
// untouched, and a refusal is shown at the date box.
void MainWindow::GoToEvent(double jdUT, const std::string& what) {
    const Result<ChartDocument> moved = DocumentAt(editor_->Document(), jdUT);
    if (!moved) {
        ShowBoxProblem(dateBox_, moved.Reason(), false);
        return;
    }
    // A local minute that came twice: the reading of the event's instant.
    Fold fold = Fold::First;
    if (!moved->ZoneName.empty()) {
        if (const Result<TimeZone> zone = TimeZone::Load(moved->ZoneName)) {
            const LocalTimeLookup lookup =
                zone->LookupAtPlace(moved->Local, moved->LongitudeDegrees);
            // When clocks go back an hour at 3:00, 2:30 comes first with an offset of 7200
            // seconds, then with 3600. An event whose document has 3600 is the second reading;
            // with the first, the chart would stand an hour off the event.
            if (lookup.Kind == LocalTimeKind::Twice &&
                lookup.Second.OffsetSeconds == moved->OffsetSeconds) {
                fold = Fold::Second;
            }
        }
    }
    const EditResult done = editor_->SetLocalTime(moved->Local, fold);
    if (!done) {
        ShowBoxProblem(dateBox_, done.Reason(), false);
        return;
    }
    Redraw(done->Changed, {Box::Date});
    ShowBoxNote(dateBox_, what);
}

// "Moon enters Leo, exact at 25/12/2026 22.24.27", in the chart's zone.
std::string MainWindow::EventNote(const Event& event) const {
    const std::string what =
        EventDescription(event, reference_.Astro, editor_->CurrentChart().AspectKinds);
    const std::string when = EventClock(editor_->Document()).LocalText(event.JulianDayUT);
    QString said = QString::fromStdString(what);
    if (editor_->ProgressionShown()) said = tr("Progressed: %1").arg(said);
    // Both texts go in with one arg call, so a percent sign and digit inside the description is
    // not taken for a place to fill.
    return tr("%1, exact at %2").arg(said, QString::fromStdString(when)).toStdString();
}

void MainWindow::OpenEvents() {
    if (!editor_) return;
    if (!events_) {
        events_ = new EventsWindow(reference_.Astro, this);
        events_->setWindowIcon(pictures_.WindowIcon);
        // Set before TicksChanged is connected, so that filling the new window cannot come back as
        // a change by the user.
        events_->SetTicks(kept_.Events);
        // Their keys step from the list too.
        events_->addActions({nextEventItem_, previousEventItem_});
        connect(events_, &EventsWindow::TicksChanged, this, &MainWindow::SetEventTicks);
        connect(events_, &EventsWindow::Picked, this, [this](double jdUT) {
            if (buttonHeld_ || !ApplyTypedBoxes()) return;
            // The row's own words, from the list the window shows.
            std::string what;
            // The moments are compared exactly, so Picked has to hand on the row's number
            // unrounded. Of several events at one instant the last listed gives the words; with no
            // match the note is empty.
            for (const Event& event : events_->Listed()) {
                if (event.JulianDayUT == jdUT) what = EventNote(event);
            }
            GoToEvent(jdUT, what);
        });
    }
    // Done at each opening, not just the first, so the list belongs to the chart now on screen.
    FollowEvents();
    events_->Open();
}

// Does nothing before the Events window exists, so it can be called whether or not the list was
// ever opened.
void MainWindow::FollowEvents() {
    if (!events_ || !editor_) return;
    const ChartDocument& document = editor_->Document();
    const Chart& chart = editor_->CurrentChart();
    events_->Follow(document, editor_->Sources().Of(document.Ephemeris), chart.Input,
                    chart.AspectKinds, editor_->BirthChartShown(),
                    editor_->ProgressionShown() != nullptr);
}

}  // namespace zv
