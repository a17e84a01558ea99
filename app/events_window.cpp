/*
 * Keeps a list of the events around a chart's moment up to date while the chart moves. Follow and
 * SetTicks store what changed and, like Open, call Search, which posts a request to the worker's
 * thread unless the list shown or the search awaited already answers it. A timer runs Poll on the
 * window's thread to fetch the answer, and ShowList makes rows of it and marks the moment. One
 * mutex guards the request waiting, the answer and the worker's two flags. A hidden window
 * searches nothing until Open shows it.
 */
#include "app/events_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "chart/moment.h"
#include "chart/natal.h"
#include "chart/texts.h"
#include "events/event_time.h"

namespace zv {
namespace {

// The span searched around the moment, days: a few days back, a month ahead; searched again
// once the moment comes within a day of its start or ten days of its end.
constexpr double kDaysBefore = 3;
constexpr double kDaysAfter = 30;
// Both margins are smaller than the distances above, so a fresh span holds its own moment. A
// moment on day 100 is searched from 97 to 130, and that span serves while the moment stays
// between 98 and 120.
constexpr double kMarginBefore = 1;
constexpr double kMarginAfter = 10;

// The window's captions of the kinds, in the order of EventKind, with their object names.
constexpr std::array<const char*, kEventKindCount> kTickCaptions = {
    QT_TRANSLATE_NOOP("zv::EventsWindow", "&Aspects"),
    QT_TRANSLATE_NOOP("zv::EventsWindow", "&Ingresses"),
    QT_TRANSLATE_NOOP("zv::EventsWindow", "&Stations"),
    QT_TRANSLATE_NOOP("zv::EventsWindow", "&Lunations"),
    QT_TRANSLATE_NOOP("zv::EventsWindow", "&Eclipses"),
    QT_TRANSLATE_NOOP("zv::EventsWindow", "&Returns")};

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The Julian day of a document's moment (a minute).
double MomentOf(const ChartDocument& document) {
    return JulianDayOf(UniversalOf(document));
}

}  // namespace

// The birth longitudes are copied, so the query does not depend on the chart afterwards. Follow
// calls this with empty ticks for the points alone, Search without a chart for the ticks alone,
// and Search then joins the two.
EventQuery QueryOf(const EventTicks& ticks, const Chart* birth) {
    EventQuery query;
    query.Kinds = ticks.Kinds;
    if (ticks.Angles) query.Bodies.set(kAscendant).set(kMC);
    if (birth) {
        NatalPoints points;
        for (int i = 1; i <= kBodyCount; ++i)
            points.Longitude[i] = birth->Result.Bodies[i].Longitude;
        query.Natal = points;
    }
    return query;
}

// The thread member is declared last in the class, so the mutex, the condition and the flags are
// built before Run can touch them.
EventsWorker::EventsWorker() : thread_([this] { Run(); }) {}

// Ends the thread and waits for it. A search under way is not broken off, so this can take as long
// as one search, and the request's ephemeris must live until then.
EventsWorker::~EventsWorker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

// Ten requests posted during one search leave only the tenth to be searched next. If the thread is
// busy when notified, nothing is lost, because it looks at waiting_ before it sleeps again.
void EventsWorker::Post(const EventsRequest& request) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = request;
    }
    wake_.notify_one();
}

std::optional<std::pair<EventsRequest, std::vector<Event>>> EventsWorker::Take() {
    const std::lock_guard lock(mutex_);
    std::optional<std::pair<EventsRequest, std::vector<Event>>> answer = std::move(answer_);
    // An optional that was moved from still counts as filled, so without this the next call would
    // hand out an emptied answer.
    answer_.reset();
    return answer;
}

bool EventsWorker::Busy() const {
    const std::lock_guard lock(mutex_);
    return waiting_.has_value() || searching_;
}

void EventsWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
        if (stop_) return;
        const EventsRequest request = std::move(*waiting_);
        waiting_.reset();
        searching_ = true;
        // Unlocked here so that Post, Take and Busy need not wait for the search. It reads its own
        // copy of the request, since Post may fill waiting_ again meanwhile.
        lock.unlock();
        std::vector<Event> found =
            request.ProgressedBirthJD
                ? FindProgressedEvents(*request.Source, request.Place, request.Aspects,
                                       request.Query, *request.ProgressedBirthJD, request.From,
                                       request.To)
                : FindEvents(*request.Source, request.Place, request.Aspects, request.Query,
                             request.From, request.To);
        lock.lock();
        searching_ = false;
        answer_.emplace(request, std::move(found));
    }
}

EventsWindow::EventsWindow(const AstroData& astro, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), astro_(astro) {
    setObjectName("events");
    setWindowTitle(tr("Events"));
    resize(470, 380);

    heading_ = new QLabel(this);
    heading_->setObjectName("eventsHeading");
    heading_->setWordWrap(true);  // a long heading takes a second line, not a wider window
    // The kinds in two rows of three.
    auto* ticks = new QGridLayout;
    ticks->setHorizontalSpacing(12);
    ticks->setVerticalSpacing(2);
    // The loop runs one past the kinds: the last turn makes the angles' box, which is no EventKind
    // and so has its own caption, name and flag.
    for (int k = 0; k <= kEventKindCount; ++k) {
        auto* box = new QCheckBox(
            k < kEventKindCount ? tr(kTickCaptions[k]) : tr("Aspects to Ascendant/&MC"), this);
        box->setObjectName(
            k < kEventKindCount
                ? QString("eventsTick_%1")
                      .arg(Text(std::string(EventKindName(static_cast<EventKind>(k)))))
                : QString("eventsTick_angles"));
        if (k == kEventKindCount) {
            box->setToolTip(tr("The aspects of the bodies to the Ascendant and the MC too"));
        }
        tickBoxes_[static_cast<std::size_t>(k)] = box;
        ticks->addWidget(box, k / 3, k % 3);
        // SetTicks does not lead back here, as it sets the boxes with their signals blocked. The
        // change is made in a copy for SetTicks to store, and TicksChanged goes out once ticks_
        // holds the new state.
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            EventTicks changed = ticks_;
            if (k < kEventKindCount) {
                changed.Kinds.Set(static_cast<EventKind>(k), on);
            } else {
                changed.Angles = on;
            }
            if (changed == ticks_) return;
            SetTicks(changed);
            emit TicksChanged(ticks_);
        });
    }
    ticks->setColumnStretch(3, 1);

    list_ = new QTreeWidget(this);
    list_->setObjectName("eventsList");
    list_->setColumnCount(3);
    list_->setHeaderLabels({tr("Local time"), tr("Event"), tr("Where")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setStretchLastSection(true);
    list_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(heading_);
    layout->addLayout(ticks);
    layout->addWidget(list_, 1);

    polling_.setInterval(15);
    connect(&polling_, &QTimer::timeout, this, &EventsWindow::Poll);
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { PickRow(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { PickRow(list_->indexOfTopLevelItem(item)); });
    SetTicks(ticks_);
}

EventsWindow::~EventsWindow() = default;

void EventsWindow::Open() {
    // Beside the main window, so that the wheel is seen to follow: on its right, or on its
    // left where the screen ends first, and within the screen.
    if (parentWidget() && !isVisible()) {
        const QRect main = parentWidget()->frameGeometry();
        const QScreen* screen = parentWidget()->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect(main.topLeft(), size());
        QPoint at = main.topRight() + QPoint(8, 0);
        // The left side is taken only where the whole window fits there. Take a screen 1366 wide,
        // the main window from 200 to 1199 and this one 470 wide: neither side has room, so the
        // lines below pull it back from 1207 to 1365 - 470 = 895, over the main window.
        if (at.x() + width() > room.right() && main.left() - 8 - width() >= room.left()) {
            at.setX(main.left() - 8 - width());
        }
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - height())));
        move(at);
    }
    show();
    raise();
    activateWindow();
    list_->setFocus();
    // This must follow show(), because Search does nothing for a hidden window. It makes up for
    // what Follow and SetTicks stored meanwhile.
    Search();
}

void EventsWindow::SetTicks(const EventTicks& ticks) {
    ticks_ = ticks;
    for (int k = 0; k <= kEventKindCount; ++k) {
        QCheckBox* box = tickBoxes_[static_cast<std::size_t>(k)];
        const bool on =
            k < kEventKindCount ? ticks.Kinds.Has(static_cast<EventKind>(k)) : ticks.Angles;
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    tickBoxes_[kEventKindCount]->setEnabled(ticks.Kinds.Has(EventKind::Aspect));
    Search();
}

// The ephemeris is kept by address, while of the birth chart only its points and its Julian day
// are copied. The progressed flag counts only together with a birth chart.
void EventsWindow::Follow(const ChartDocument& document, const Ephemeris& ephemeris,
                          const ChartInput& place, const AspectSet& aspects, const Chart* birth,
                          bool progressed) {
    document_ = document;
    ephemeris_ = &ephemeris;
    place_ = place;
    aspects_ = aspects;
    natal_ = QueryOf({}, birth).Natal;
    progressedBirth_.reset();
    if (progressed && birth) progressedBirth_ = birth->Input.JulianDayUT;
    if (isVisible()) Search();
}

void EventsWindow::Search() {
    if (!document_ || !ephemeris_ || !isVisible()) return;
    const double moment = MomentOf(*document_);
    EventsRequest request;
    request.Source = ephemeris_;
    request.Place = place_;
    request.Aspects = aspects_;
    request.Query = QueryOf(ticks_, nullptr);
    request.Query.Natal = natal_;
    request.ProgressedBirthJD = progressedBirth_;
    // A progression moves a day in a year: its list spans a year back and ten ahead.
    const double scale = progressedBirth_ ? kProgressionYearDays / kDaysBefore : 1;
    // The span in force, where the moment still lies well inside it; else a new one.
    const std::optional<EventsRequest>& current = wantedRequest_ ? wantedRequest_ : shownRequest_;
    // Plain events and a progression differ in scale, so a span is not carried over from one to
    // the other. For a progression the margins grow to a third of a year at the start and three
    // and a third years at the end.
    if (current && current->ProgressedBirthJD == request.ProgressedBirthJD &&
        current->From + kMarginBefore * scale <= moment &&
        moment <= current->To - kMarginAfter * scale) {
        // Taking over the old ends unchanged lets the comparisons below succeed: ends worked out
        // from each new moment would differ and start a search at every step.
        request.From = current->From;
        request.To = current->To;
    } else {
        request.From = moment - kDaysBefore * scale;
        request.To = moment + kDaysAfter * scale;
    }
    if (shownRequest_ && request == *shownRequest_) {
        wantedRequest_.reset();
        ShowList();  // the moment moved within the list, or the zone changed
        return;
    }
    if (wantedRequest_ && request == *wantedRequest_) {
        ShowList();
        return;
    }
    // Set before ShowList, which then says that a search is on while the rows of the last answer
    // stay. The reference current may point at this very member, so it no longer tells the old
    // span from here on.
    wantedRequest_ = request;
    worker_.Post(request);
    polling_.start();
    ShowList();
}

void EventsWindow::Poll() {
    std::optional<std::pair<EventsRequest, std::vector<Event>>> answer = worker_.Take();
    if (!answer) return;
    if (!worker_.Busy()) polling_.stop();
    // An answer to an older request is still shown, until the latest comes.
    shownRequest_ = answer->first;
    events_ = std::move(answer->second);
    shown_ = true;
    // Only the answer to the latest request ends the wait; after an older one the heading goes on
    // saying that a search is on.
    if (wantedRequest_ && *wantedRequest_ == *shownRequest_) wantedRequest_.reset();
    ShowList();
}

// The heading and the mark are redone on each call, the rows only when needed. Of the heading's
// endings the first that fits wins: no kind ticked, then searching, then nothing found.
void EventsWindow::ShowList() {
    if (!document_) return;
    const EventClock clock(*document_);
    const std::string zone =
        document_->ZoneName.empty() ? OffsetLabel(document_->OffsetSeconds) : document_->ZoneName;
    QString heading = tr("Around %1, %2").arg(Text(FormatDateText(document_->Local)), Text(zone));
    if (progressedBirth_) {
        heading += QString::fromUtf8(" \u2014 ") + tr("the birth chart's progressions");
    }
    if (ticks_.Kinds.Empty()) {
        heading += QString::fromUtf8(" \u2014 ") + tr("tick the kinds of event to list");
    } else if (wantedRequest_) {
        heading += QString::fromUtf8(" \u2014 ") + tr("searching\u2026");
    } else if (shownRequest_ && events_.empty()) {
        const auto day = [&clock](double jdUT) {
            return Text(FormatDateText(clock.LocalMinuteAt(jdUT)).substr(0, 10));
        };
        heading += QString::fromUtf8(" \u2014 ") +
                   tr("no event of the kinds ticked from %1 to %2")
                       .arg(day(shownRequest_->From), day(shownRequest_->To));
    }
    heading_->setText(heading);

    // The rows of the events shown, rewritten only when they changed.
    const bool rewrite =
        list_->topLevelItemCount() != static_cast<int>(events_.size()) ||
        list_->property("zone").toString() != Text(zone) ||
        (list_->topLevelItemCount() > 0 &&
         list_->topLevelItem(0)->data(0, Qt::UserRole).toDouble() != events_.front().JulianDayUT);
    if (rewrite) {
        const QSignalBlocker quiet(list_);
        list_->clear();
        QList<QTreeWidgetItem*> rows;
        for (const Event& event : events_) {
            auto* row = new QTreeWidgetItem;
            row->setText(0, Text(clock.LocalText(event.JulianDayUT)));
            row->setText(1, Text(EventDescription(event, astro_, aspects_)));
            row->setText(2, Text(LongitudeText(event.Longitude, astro_)));
            row->setData(0, Qt::UserRole, event.JulianDayUT);
            rows << row;
        }
        list_->addTopLevelItems(rows);
        list_->setProperty("zone", Text(zone));
        // The third column is left out because the header stretches its last section by itself.
        for (int c = 0; c < 2; ++c) list_->resizeColumnToContents(c);
        FitColumns();
    }
    MarkMoment();
}

// Wider where the rows need it (the events against a birth chart have longer names), so
// that the place of each is read whole; within the screen, never narrower.
void EventsWindow::FitColumns() {
    // QTreeView makes sizeHintForColumn protected; through the base class it can be called.
    const QAbstractItemView* view = list_;
    int wanted = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 3; ++c) {
        wanted += std::max(view->sizeHintForColumn(c), list_->header()->sectionSizeHint(c));
    }
    const int grow = wanted - list_->width();
    if (grow <= 0) return;
    QRect place = frameGeometry();
    // This works on the frame, borders included, since that is what must fit the screen. A frame
    // 480 wide at x 880 that needs 70 more becomes 550 wide; with the screen's right edge at 1365
    // it moves left to 816, and an inside of 470 is resized to 540.
    place.setWidth(place.width() + grow);
    if (const QScreen* screen = this->screen()) {
        // Moved left as far as the screen's edge needs, and no wider than the screen.
        const QRect room = screen->availableGeometry();
        place.setWidth(std::min(place.width(), room.width()));
        if (place.right() > room.right()) place.moveRight(room.right());
    }
    if (place.width() <= frameGeometry().width()) return;
    move(place.topLeft());
    resize(width() + place.width() - frameGeometry().width(), height());
}

int EventsWindow::MomentRow() const {
    if (!document_) return -1;
    // The first event the chart's minute shows, or the next to come.
    const double moment = EarlierEventsBefore(*document_);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].JulianDayUT >= moment) return static_cast<int>(i);
    }
    return -1;
}

// With row 3 current, rows 0 to 2 are grey. With none current every row is grey, and the list's
// current item is left alone.
void EventsWindow::MarkMoment() {
    const int current = MomentRow();
    const QColor past = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor coming = palette().color(QPalette::Active, QPalette::Text);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        const bool before = current < 0 || i < current;
        for (int c = 0; c < 3; ++c) row->setForeground(c, before ? past : coming);
    }
    if (current >= 0) {
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(list_->topLevelItem(current));
        list_->scrollToItem(list_->topLevelItem(current), QAbstractItemView::PositionAtCenter);
    }
}

// Row numbers index events_ directly, as ShowList adds one row for each event in order. The choice
// is only reported here: the mark moves when Follow brings the new moment.
void EventsWindow::PickRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= events_.size()) return;
    emit Picked(events_[static_cast<std::size_t>(row)].JulianDayUT);
}

bool EventsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the list, which would report the row as activated and
        // so pick it a second time. With no current row the index is -1, which PickRow turns away.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            PickRow(list_->indexOfTopLevelItem(list_->currentItem()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zv
