// When things happen, in the window on Qt's offscreen platform: Next event and Previous
// event for the kinds ticked, the kinds kept in the settings, and the Events window, which
// follows the moment while a step button is held and takes the chart to a row clicked or
// entered.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <memory>

#include "app/box_edit.h"
#include "app/events_window.h"
#include "app/main_window.h"
#include "chart/chart.h"
#include "events/event_time.h"
#include "events/events.h"
#include "tests/app/quiet_seams.h"

namespace zv {

class EventsWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
    QTemporaryDir scratch_;
    std::function<void()> onStep_;

    QString SettingsFile() const { return scratch_.path() + "/config/zodivex/zodivex.conf"; }

    WindowSeams Seams() {
        WindowSeams seams = QuietSeams(SettingsFile());
        seams.ShowMessage = [this](const QString& text) { messages_ << text; };
        seams.OnStepWait = [this](long long) {
            if (onStep_) onStep_();
        };
        seams.RefreshRate = 1000;
        return seams;
    }
    bool Open() {
        window_ = std::make_unique<MainWindow>(Seams());
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }
    QAction* Item(const QString& name) const { return window_->findChild<QAction*>(name); }
    QLineEdit* DateBox() const { return window_->findChild<QLineEdit*>("txtDate"); }
    QString DateNote() const {
        const QLabel* note = static_cast<BoxEdit*>(DateBox())->Note();
        return note ? note->text() : QString();
    }

    // The events of the window's chart, searched here for the span given.
    std::vector<Event> EventsOf(EventKinds kinds, double from, double to) const {
        const Chart& chart = window_->ShownChart();
        EventQuery query;
        query.Kinds = kinds;
        return FindEvents(window_->Editor().Sources().Of(window_->Document().Ephemeris),
                          chart.Input, query.Kinds.Empty() ? AspectSet{} : chart.AspectKinds, query,
                          from, to);
    }
    double Moment() const { return JulianDayOf(UniversalOf(window_->Document())); }
    // Whether the window's chart shows an event: it lies in the minute up to the chart's.
    bool ShowsEvent(double jdUT) const {
        return jdUT < NextEventsAfter(window_->Document()) &&
               jdUT > EarlierEventsBefore(window_->Document());
    }

  private slots:
    void init() {
        QDir(scratch_.path()).removeRecursively();
        QDir().mkpath(scratch_.path());
        messages_.clear();
        onStep_ = nullptr;
    }
    void cleanup() { window_.reset(); }

    // The chart goes to the first whole minute after each lunation in turn, the note says
    // which it was, and the Moon then stands at the phase's angle from the Sun; back again
    // the same way. The keys do what the items do; with no kind ticked neither can.
    void nextAndPreviousGoWhereTheEventIsExact() {
        QVERIFY(Open());
        window_->SetEventTicks(EventTicks{EventKinds().Set(EventKind::Lunation), false});
        const double start = Moment();
        const std::vector<Event> ahead =
            EventsOf(EventKinds().Set(EventKind::Lunation), start, start + 40);
        const std::vector<Event> behind =
            EventsOf(EventKinds().Set(EventKind::Lunation), start - 40, start);
        QVERIFY(ahead.size() >= 3 && !behind.empty());

        const auto expectAt = [this](const Event& e) {
            QVERIFY2(ShowsEvent(e.JulianDayUT),
                     qPrintable(QString::fromStdString(FormatDateText(window_->Document().Local))));
            const Chart& chart = window_->ShownChart();
            const double elongation = chart.Result.Bodies[kMoon].Longitude -
                                      chart.Result.Bodies[kSun].Longitude -
                                      90.0 * static_cast<int>(e.Phase);
            QVERIFY(std::fabs(std::remainder(elongation, 360.0)) < 0.6 / 60 * 13);  // degrees
            QVERIFY2(DateNote().contains(", exact at "), qPrintable(DateNote()));
        };
        Item("mnuNextEvent")->trigger();
        expectAt(ahead[0]);
        const std::string said = EventDescription(ahead[0], window_->Reference().Astro,
                                                  window_->ShownChart().AspectKinds);
        QVERIFY2(DateNote().contains(QString::fromStdString(said)), qPrintable(DateNote()));
        QTest::keyClick(window_.get(), Qt::Key_PageDown, Qt::ControlModifier);
        expectAt(ahead[1]);
        Item("mnuPreviousEvent")->trigger();
        expectAt(ahead[0]);
        QTest::keyClick(window_.get(), Qt::Key_PageUp, Qt::ControlModifier);
        expectAt(behind.back());

        window_->SetEventTicks(EventTicks{EventKinds(), false});
        QVERIFY(!Item("mnuNextEvent")->isEnabled() && !Item("mnuPreviousEvent")->isEnabled());
    }

    // Next and Previous event keep their keys while the Events window is the one in front,
    // and the list follows.
    void theKeysStepFromTheEventsWindow() {
        QVERIFY(Open());
        window_->SetEventTicks(EventTicks{EventKinds().Set(EventKind::Lunation), false});
        const double start = Moment();
        const std::vector<Event> ahead =
            EventsOf(EventKinds().Set(EventKind::Lunation), start, start + 40);
        QVERIFY(!ahead.empty());
        Item("mnuEvents")->trigger();
        EventsWindow* events = window_->EventsList();
        QVERIFY(events);
        events->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), events);
        auto* list = events->findChild<QTreeWidget*>("eventsList");
        QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY(ShowsEvent(ahead[0].JulianDayUT));
        QTest::keyClick(list, Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(Moment() < ahead[0].JulianDayUT - 1);
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching(), 10000);
        QVERIFY(events->findChild<QLabel*>("eventsHeading")
                    ->text()
                    .contains(QString::fromStdString(FormatDateText(window_->Document().Local))));
    }

    // A span without an event of the kinds ticked says so, with the days searched, instead of
    // an empty list alone.
    void anEmptyListSaysSo() {
        QVERIFY(Open());
        window_->SetEventTicks(EventTicks{EventKinds().Set(EventKind::Eclipse), false});
        Item("mnuEvents")->trigger();
        EventsWindow* events = window_->EventsList();
        QVERIFY(events);
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching(), 10000);
        QCOMPARE(events->findChild<QTreeWidget*>("eventsList")->topLevelItemCount(), 0);
        const QString heading = events->findChild<QLabel*>("eventsHeading")->text();
        QVERIFY2(heading.contains("no event of the kinds ticked from 18/03/1990 to 20/04/1990"),
                 qPrintable(heading));
        QVERIFY2(events->width() < 500, qPrintable(QString::number(events->width())));
    }

    // With a birth chart the events have longer names ("Mercury quincunx natal Ascendant"):
    // the window grows so that every column is read whole, the place of each event too.
    void theListShowsEveryColumnWholeWithABirthChart() {
        QVERIFY(Open());
        Item("mnuKeepBirth")->trigger();
        QVERIFY(window_->Editor().BirthChartShown());
        Item("mnuEvents")->trigger();
        EventsWindow* events = window_->EventsList();
        QVERIFY(events);
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching(), 10000);
        auto* list = events->findChild<QTreeWidget*>("eventsList");
        QVERIFY(list->topLevelItemCount() > 50);
        QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
        int natal = 0;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            natal += item->text(1).contains(" natal ");
            for (int c = 0; c < 3; ++c) {
                QVERIFY2(list->fontMetrics().horizontalAdvance(item->text(c)) <
                             list->header()->sectionSize(c),
                         qPrintable(item->text(c)));
            }
        }
        QVERIFY(natal > 10);
    }

    // With the birth chart's progressions outside, Next event goes to what the progressed ring
    // shows: an aspect of its bodies, exact within the chart's minute; the
    // Events window lists the progression's events, its heading says so.
    void withProgressionsTheEventsAreTheProgressions() {
        QVERIFY(Open());
        Item("mnuKeepBirth")->trigger();
        DateBox()->setText("21/03/2020 12.00");
        QTest::keyClick(DateBox(), Qt::Key_Return);
        Item("mnuRingProgressed")->trigger();
        QVERIFY(window_->Editor().ProgressionShown());
        window_->SetEventTicks(EventTicks{EventKinds().Set(EventKind::Aspect), false});
        const double start = Moment();
        Item("mnuNextEvent")->trigger();
        QVERIFY2(DateNote().startsWith(QString("Date and time: Progressed: ")),
                 qPrintable(DateNote()));
        QVERIFY(Moment() > start);
        const Chart& birth = *window_->Editor().BirthChartShown();
        const Chart& outer = window_->Editor().OuterChart();
        const AspectSet& set = outer.AspectKinds;
        // The aspect between two progressed bodies or to a birth point, exact.
        bool exact = false;
        for (int body = kSun; body <= kNode; ++body) {
            for (int other = kSun; other <= kNode + kMC; ++other) {
                const double d = (other <= kNode ? outer.Result.Bodies[other].Longitude
                                                 : birth.Result.Bodies[other - kNode].Longitude) -
                                 outer.Result.Bodies[body].Longitude;
                for (const AspectKind& kind : set.Kinds) {
                    // A progressed Moon moves 0.1" in a minute of the chart.
                    exact = exact || std::fabs(std::remainder(d - kind.AngleA, 360.0)) < 1e-3 ||
                            std::fabs(std::remainder(d - kind.AngleB, 360.0)) < 1e-3;
                }
            }
        }
        QVERIFY2(exact, qPrintable(DateNote()));

        Item("mnuEvents")->trigger();
        EventsWindow* events = window_->EventsList();
        QVERIFY(events);
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching(), 10000);
        QVERIFY(events->findChild<QLabel*>("eventsHeading")->text().contains("progressions"));
        QVERIFY(!events->Listed().empty());
        for (const Event& e : events->Listed()) QVERIFY(e.Body != kAscendant && e.Body != kMC);
        QVERIFY(events->Listed().back().JulianDayUT - events->Listed().front().JulianDayUT > 365);
    }

    // The menu's ticks and the Events window's are one set, kept in the settings for the
    // next start; a value in the file that cannot be is lost alone, and the message says so.
    void theKindsTickedAreKept() {
        QVERIFY(Open());
        QVERIFY(Item("mnuEventKind_aspect")->isChecked());
        QVERIFY(!Item("mnuEventKind_angles")->isChecked());
        Item("mnuEventKind_aspect")->trigger();
        Item("mnuEvents")->trigger();
        EventsWindow* events = window_->EventsList();
        QVERIFY(events && events->isVisible());
        auto* stations = events->findChild<QCheckBox*>("eventsTick_station");
        QVERIFY(!events->findChild<QCheckBox*>("eventsTick_aspect")->isChecked());
        QVERIFY(!events->findChild<QCheckBox*>("eventsTick_angles")->isEnabled());
        stations->click();
        QVERIFY(!Item("mnuEventKind_station")->isChecked());
        QCOMPARE(QSettings(SettingsFile(), QSettings::IniFormat).value("events/kinds").toString(),
                 "ingress,lunation,eclipse,return");

        window_->close();
        QVERIFY(Open());
        QVERIFY(!Item("mnuEventKind_aspect")->isChecked() &&
                !Item("mnuEventKind_station")->isChecked());
        QVERIFY(Item("mnuEventKind_lunation")->isChecked());
        window_->close();

        QSettings file(SettingsFile(), QSettings::IniFormat);
        file.setValue("events/kinds", "aspect,moon");
        file.setValue("events/angles", "true");
        file.sync();
        QVERIFY(Open());
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("events/kinds (\"aspect,moon\": \"moon\" is no kind"),
                 qPrintable(messages_[0]));
        QVERIFY(Item("mnuEventKind_aspect")->isChecked());  // back at its first setting
        QVERIFY(Item("mnuEventKind_angles")->isChecked());
    }

    // The list shows the events around the moment and marks the one the chart shows or the
    // next; held, the hour button moves the chart as before and the list follows every step;
    // a click on a row, or Enter, takes the chart there.
    void theEventsWindowFollowsTheMomentAndGoesToARow() {
        QVERIFY(Open());
        Item("mnuEvents")->trigger();
        EventsWindow* events = window_->EventsList();
        QVERIFY(events);
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching(), 10000);
        const auto* heading = events->findChild<QLabel*>("eventsHeading");
        auto* list = events->findChild<QTreeWidget*>("eventsList");
        QVERIFY(list->topLevelItemCount() > 50);  // a month of every kind
        const auto marked = [&] {
            const int row = events->MomentRow();
            return row >= 0 &&
                   events->Listed()[static_cast<std::size_t>(row)].JulianDayUT >
                       EarlierEventsBefore(window_->Document()) &&
                   (row == 0 || events->Listed()[static_cast<std::size_t>(row - 1)].JulianDayUT <=
                                    EarlierEventsBefore(window_->Document())) &&
                   list->currentItem() == list->topLevelItem(row);
        };
        QVERIFY(marked());

        // Thirty steps of the hour button held: every step's heading shows its moment.
        int steps = 0;
        QStringList missed;
        onStep_ = [&] {
            const QString shown = QString::fromStdString(FormatDateText(window_->Document().Local));
            if (!heading->text().contains(shown)) missed << shown;
            if (++steps == 30) window_->StepUpReleased(3);
        };
        window_->StepUpPressed(3);
        onStep_ = nullptr;
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
        QCOMPARE(window_->Document().Local, (DateTime{1990, 3, 22, 18, 0}));
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching() && marked(), 10000);

        // A click on the third row after the mark, then Enter on the row after it.
        const int row = events->MomentRow() + 3;
        const double clicked = events->Listed()[static_cast<std::size_t>(row)].JulianDayUT;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
        QVERIFY(ShowsEvent(clicked));
        QVERIFY(DateNote().contains(", exact at "));
        QTRY_VERIFY_WITH_TIMEOUT(!events->Searching() && marked(), 10000);
        const int next = events->MomentRow() + 1;
        const double entered = events->Listed()[static_cast<std::size_t>(next)].JulianDayUT;
        list->setCurrentItem(list->topLevelItem(next));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(ShowsEvent(entered));
    }
};

}  // namespace zv

QTEST_MAIN(zv::EventsWindowTest)
#include "events_window_test.moc"
