// The time-step buttons: one step a click, the held loop's schedule and release, the
// calendar's ends, a refused date at a press, and held hours across summer time.
#include "tests/app/window_fixture.h"

namespace zv {

class WindowStepsTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    void stepButtonMakesOneStepForAClick_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("minute up") << "cmdTimeUp(4)"
                                   << "21/03/1990 12.00"
                                   << "21/03/1990 12.01";
        QTest::newRow("hour up across the year") << "cmdTimeUp(3)"
                                                 << "31/12/1999 23.30"
                                                 << "01/01/2000 00.30";
        QTest::newRow("minute down into a leap day") << "cmdTimeDown(4)"
                                                     << "01/03/2000 00.00"
                                                     << "29/02/2000 23.59";
        QTest::newRow("month up clamps the day") << "cmdTimeUp(1)"
                                                 << "31/01/1990 12.00"
                                                 << "28/02/1990 12.00";
        QTest::newRow("year up from a leap day") << "cmdTimeUp(2)"
                                                 << "29/02/1996 12.00"
                                                 << "28/02/1997 12.00";
        QTest::newRow("day up") << "cmdTimeUp(0)"
                                << "31/12/1999 12.00"
                                << "01/01/2000 12.00";
        QTest::newRow("day down") << "cmdTimeDown(0)"
                                  << "01/03/1996 08.15"
                                  << "29/02/1996 08.15";
        QTest::newRow("month down") << "cmdTimeDown(1)"
                                    << "31/03/1990 12.00"
                                    << "28/02/1990 12.00";
        QTest::newRow("year down") << "cmdTimeDown(2)"
                                   << "29/02/1996 12.00"
                                   << "28/02/1995 12.00";
        QTest::newRow("hour down") << "cmdTimeDown(3)"
                                   << "01/01/2000 00.30"
                                   << "31/12/1999 23.30";
        // A typed text without Enter is the starting point, in any form the reader takes.
        QTest::newRow("typed short form") << "cmdTimeUp(4)"
                                          << "1/4/1990 9:05"
                                          << "01/04/1990 09.06";
    }
    void stepButtonMakesOneStepForAClick() {
        QFETCH(QString, button);
        QFETCH(QString, start);
        QFETCH(QString, stepped);
        QVERIFY(Open(300));  // the release comes long before the first wait is over
        Box("txtDate")->setText(start);
        PressAndRelease(Find<QWidget>(button));
        QCOMPARE(Box("txtDate")->text(), stepped);
        QCOMPARE(waits_.size(), 1u);
        QVERIFY(!window_->ButtonHeld());

        const DateTime moment = *ParseDateText(stepped.toStdString());
        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(window_->Document().Local == moment);
        QCOMPARE(in.JulianDayUT, JulianDayAt(moment, window_->Document().OffsetSeconds));
        ChartResult expected;
        ComputeChart(window_->Reference().Astro.Elements, in, expected);
        QCOMPARE(window_->ShownChart().Result.Bodies[kMoon].Longitude,
                 expected.Bodies[kMoon].Longitude);
    }

    void heldMonthButtonKeepsTheClampedDay() {
        QVERIFY(Open());
        Box("txtDate")->setText("31/01/1990 12.00");
        QStringList texts;
        onStep_ = [this, &texts](long long) {
            texts << Shown("txtDate");
            if (texts.size() == 3) {
                QTimer::singleShot(0, [this] {
                    QTest::mouseRelease(Find<QWidget>("cmdTimeUp(1)"), Qt::LeftButton);
                });
            }
        };
        QTest::mousePress(Find<QWidget>("cmdTimeUp(1)"), Qt::LeftButton);
        QCOMPARE(texts, QStringList({"28/02/1990 12.00", "28/03/1990 12.00", "28/04/1990 12.00"}));
        QCOMPARE(Box("txtDate")->text(), texts.back());
    }

    // While the hour button is held the date box shows each step's text, unmarked, and its
    // line edit takes the last when the button is let go; a key that comes to the box
    // meanwhile sees the step shown: Enter applies it, not the text from before the press.
    void heldStepsShowInTheDateBoxAndKeysSeeThem() {
        QVERIFY(Open());
        auto* date = static_cast<BoxEdit*>(Box("txtDate"));
        date->setFocus();
        QStringList shown;
        std::vector<bool> typed;
        QString settledByEnter;
        DateTime afterEnter;
        bool cutOff = false;
        QWidget* button = Find<QWidget>("cmdTimeUp(3)");
        ReleaseAfter(button, 4, &cutOff);
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            shown << date->ShownText();
            typed.push_back(date->Typed());
            if (shown.size() == 2) {
                QTest::keyClick(date, Qt::Key_Return);
                settledByEnter = date->text();
                afterEnter = window_->Document().Local;
            }
            release(wait);
        };
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(!cutOff);
        QCOMPARE(shown, (QStringList{"21/03/1990 13.00", "21/03/1990 14.00", "21/03/1990 15.00",
                                     "21/03/1990 16.00"}));
        QCOMPARE(typed, std::vector<bool>(4, false));
        QCOMPARE(settledByEnter, "21/03/1990 14.00");
        QCOMPARE(afterEnter, (DateTime{1990, 3, 21, 14, 0}));
        QCOMPARE(date->text(), "21/03/1990 16.00");
        QCOMPARE(date->ShownText(), date->text());
        QVERIFY(!date->Typed());
    }

    // The loop takes the waits of its press from the repeat schedule, with the window's count
    // and the shrink of its kind of button, keeps to them and sees the release.
    void heldButtonKeepsToItsScheduleAndSeesTheRelease_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("repeatYields");
        QTest::addColumn<int>("shrink");
        QTest::addColumn<int>("steps");
        QTest::newRow("time, R 300") << "cmdTimeUp(4)" << 300 << kTimeStepShrink << 3;
        QTest::newRow("time, R 0") << "cmdTimeDown(3)" << 0 << kTimeStepShrink << 8;
        QTest::newRow("nudge, R 300") << "cmdPlace(1)" << 300 << kNudgeShrink << 3;
    }
    void heldButtonKeepsToItsScheduleAndSeesTheRelease() {
        QFETCH(QString, button);
        QFETCH(int, repeatYields);
        QFETCH(int, shrink);
        QFETCH(int, steps);
        QVERIFY(Open(repeatYields));
        QCOMPARE(window_->RepeatYields(), repeatYields);
        bool cutOff = false;
        QWidget* pressed = Find<QWidget>(button);
        ReleaseAfter(pressed, static_cast<std::size_t>(steps), &cutOff);
        std::vector<long long> times;
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            times.push_back(SteadyNow());
            release(wait);
        };
        const long long pressedAt = SteadyNow();
        QTest::mousePress(pressed, Qt::LeftButton);
        QVERIFY2(!cutOff, "the loop did not see the release");
        QVERIFY(!window_->ButtonHeld());
        RepeatSchedule schedule(repeatYields, shrink, StepIntervalNs(1000));
        std::vector<long long> expected;
        for (int i = 0; i < steps; ++i, schedule.Next()) expected.push_back(schedule.WaitNs());
        QCOMPARE(waits_, expected);
        // No step came before its time: the waits of the steps before it after the press (and
        // the release, queued at the last step, ended the loop in that step's wait).
        long long due = pressedAt;
        for (std::size_t i = 0; i < times.size(); ++i) {
            QVERIFY2(times[i] >= due, qPrintable(QString::number(i)));
            due += expected[i];
        }
    }

    // At the top speed a held button steps once a refresh of the screen, not as fast as the
    // machine can compute, and no slower either: the steps keep to a clock.
    void heldButtonStepsOnceARefresh_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("hour") << "cmdTimeUp(3)";
        QTest::newRow("nudge") << "cmdPlace(3)";
    }
    void heldButtonStepsOnceARefresh() {
        QFETCH(QString, button);
        WindowSeams seams = Seams(0);  // every wait the least from the first
        seams.RefreshRate = 50;
        QVERIFY(Open(std::move(seams)));
        Box("txtNB")->setText("0");  // room for the nudges south
        std::vector<long long> times;
        bool cutOff = false;
        ReleaseAfter(Find<QWidget>(button), 8, &cutOff);
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            times.push_back(SteadyNow());
            release(wait);
        };
        const long long pressedAt = SteadyNow();
        QTest::mousePress(Find<QWidget>(button), Qt::LeftButton);
        QVERIFY(!cutOff);
        QCOMPARE(waits_, std::vector<long long>(8, 20'000'000));
        // The eighth step no sooner than seven fiftieths of a second after the press.
        const double seconds = static_cast<double>(times.back() - pressedAt) * 1e-9;
        QVERIFY2(seconds >= 7 * 0.020, qPrintable(QString::number(seconds)));
    }

    // The repeat speed is counted once the window has painted, not before it shows; until
    // then a held button counts the most yields.
    void repeatSpeedIsCountedAfterTheFirstPaint() {
        WindowSeams seams = Seams(0);
        seams.CalibrationCount.reset();
        seams.YieldWaitMs = 1;
        window_ = std::make_unique<MainWindow>(std::move(seams));
        QVERIFY(window_->Load());
        QVERIFY(!window_->RepeatSpeedCounted());
        QCOMPARE(window_->RepeatYields(), kMostRepeatYields);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTRY_VERIFY_WITH_TIMEOUT(window_->RepeatSpeedCounted(), 10000);
        QVERIFY(window_->RepeatYields() > 0);
    }

    void closingTheWindowEndsAHeldLoop() {
        QVERIFY(Open());
        onStep_ = [this](long long) {
            if (waits_.size() == 3) QTimer::singleShot(0, window_.get(), &QWidget::close);
            if (waits_.size() > 200) window_->StepUpReleased(0);
        };
        QTest::mousePress(Find<QWidget>("cmdTimeUp(3)"), Qt::LeftButton);  // never released
        QCOMPARE(waits_.size(), 3u);
        QVERIFY(!window_->isVisible());
        QVERIFY(!window_->ButtonHeld());
    }

    void unreadableDateAtAPressDoesNothing() {
        QVERIFY(Open());
        const ChartInput before = window_->ShownChart().Input;
        Box("txtDate")->setText("31/02/1990 12.00");
        PressAndRelease(Find<QWidget>("cmdTimeUp(3)"));
        QCOMPARE(Box("txtDate")->text(), "31/02/1990 12.00");
        QVERIFY(waits_.empty());
        QCOMPARE(window_->ShownChart().Input.JulianDayUT, before.JulianDayUT);
        QVERIFY(Shows(Box("txtDate"), "day 31 does not exist in February 1990"));
        QVERIFY(messages_.isEmpty());  // no modal box
        // Said at once beside the box, and still there after the button's release.
        QCOMPARE(NoteOf(Box("txtDate")), Box("txtDate")->toolTip());
        // The next good value clears the reason.
        TypeAndEnter("txtDate", "28/02/1990 12.00");
        QCOMPARE(Box("txtDate")->toolTip(), "Date and time");
        QVERIFY(!Box("txtDate")->property("zvProblem").toBool());
        QCOMPARE(NoteOf(Box("txtDate")), QString());
    }

    void stepBeyondTheCalendarEndsTheLoop_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("last");
        QTest::newRow("after 9999") << "cmdTimeUp(3)"
                                    << "31/12/9999 22.30"
                                    << "31/12/9999 23.30";
        QTest::newRow("before year 1") << "cmdTimeDown(2)"
                                       << "15/06/0002 12.00"
                                       << "15/06/0001 12.00";
    }
    void stepBeyondTheCalendarEndsTheLoop() {
        QFETCH(QString, button);
        QFETCH(QString, start);
        QFETCH(QString, last);
        QVERIFY(Open());
        Box("txtDate")->setText(start);
        QTest::mousePress(Find<QWidget>(button), Qt::LeftButton);  // held: the end stops it
        QCOMPARE(waits_.size(), 1u);
        QCOMPARE(Box("txtDate")->text(), last);
        QVERIFY(!window_->ButtonHeld());
        QVERIFY(Box("txtDate")->toolTip().contains("the calendar"));
        QTest::mouseRelease(Find<QWidget>(button), Qt::LeftButton);
    }

    // The clock jumps from 01.00 to 03.00 while the chart moves one hour a step.
    void heldHourButtonAcrossSummerTimeMovesEvenly() {
        QVERIFY(Open(InParis({2026, 3, 29, 0, 0}, 3600)));
        QStringList clocks, zones;
        std::vector<double> hours;
        bool cutOff = false;
        QWidget* button = Find<QWidget>("cmdTimeUp(3)");
        ReleaseAfter(button, 4, &cutOff);
        const auto release = onStep_;
        onStep_ = [&](long long wait) {
            clocks << Shown("txtDate");
            zones << Shown("txtTZ");
            hours.push_back(UniversalHours());
            release(wait);
        };
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(!cutOff);
        QCOMPARE(clocks, (QStringList{"29/03/2026 01.00", "29/03/2026 03.00", "29/03/2026 04.00",
                                      "29/03/2026 05.00"}));
        QCOMPARE(zones, (QStringList{"1", "2", "2", "2"}));
        for (std::size_t i = 1; i < hours.size(); ++i) QCOMPARE(hours[i] - hours[i - 1], 1.0);
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowStepsTest)
#include "window_steps_test.moc"
