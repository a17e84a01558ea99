// Typing into the boxes: what Enter applies, what is refused and said, texts typed and not
// yet applied, zones by name and number, and local times that came twice or never.
#include "tests/app/window_fixture.h"

namespace zv {

class WindowEntryTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    // A text typed and not yet applied is marked so, in the box and its tooltip, until it is
    // applied: by Enter, by the focus leaving the box, or before a step; one refused then
    // stops the step and says why.
    void aTypedTextIsMarkedUntilItIsApplied() {
        QVERIFY(Open());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        auto* latitude = static_cast<BoxEdit*>(Box("txtNB"));
        const QImage plain = latitude->grab().toImage();
        latitude->setText("40.43");
        QVERIFY(latitude->Typed());
        QVERIFY2(latitude->toolTip().startsWith("Latitude\nTyped, not yet applied"),
                 qPrintable(latitude->toolTip()));
        QVERIFY(latitude->grab().toImage() != plain);
        QCOMPARE(window_->Document().LatitudeDegrees, DegMin(51.05f));
        latitude->setText(" 51.05");  // back to the value in force
        QVERIFY(!latitude->Typed());
        QCOMPARE(latitude->toolTip(), "Latitude");
        QVERIFY(latitude->grab().toImage() == plain);

        // Leaving the box applies it.
        latitude->setFocus(Qt::MouseFocusReason);
        latitude->setText("40.43");
        Box("txtOL")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!latitude->Typed());
        QCOMPARE(window_->Document().LatitudeDegrees, DegMin(40.43f));
        QCOMPARE(latitude->toolTip(), "Latitude");

        // A step applies what was typed first; a text refused then stops it, and says why.
        Box("txtOL")->setText("-73.58");
        PressAndRelease(Find<QWidget>("cmdTimeUp(3)"));
        QCOMPARE(waits_.size(), 1u);
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(-73.58f));
        latitude->setText("95");
        PressAndRelease(Find<QWidget>("cmdTimeUp(3)"));
        QCOMPARE(waits_.size(), 1u);
        QVERIFY(Shows(latitude, "95 lies beyond 90 degrees"));
        QVERIFY(!latitude->Typed());  // refused, not waiting to be applied
        QCOMPARE(NoteOf(latitude), "Latitude: 95 lies beyond 90 degrees north or south");
        // Mending it marks it typed again, the reason kept until it is applied.
        latitude->setFocus();
        QTest::keyClick(latitude, Qt::Key_End);
        QTest::keyClick(latitude, Qt::Key_Backspace);
        QVERIFY(latitude->Typed());
        QVERIFY(latitude->toolTip().contains("95 lies beyond 90 degrees"));
        QVERIFY(latitude->toolTip().contains("Typed, not yet applied"));
    }

    void zoneEnterTakesHoursAndMinutes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("note");
        QTest::newRow("2") << "2" << 120 << "";
        QTest::newRow("-5") << "-5" << -300 << "";
        QTest::newRow("5.30") << "5.30" << 330 << "";
        QTest::newRow("5.45") << "5.45" << 345 << "";
        QTest::newRow("-3.30") << "-3.30" << -210 << "";
        QTest::newRow("5:30") << "5:30" << 330 << "";
        QTest::newRow("+10:30") << "+10:30" << 630 << "";
        QTest::newRow("UTC+5:30") << "UTC+5:30" << 330 << "";
    }
    void zoneEnterTakesHoursAndMinutes() {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QFETCH(QString, note);
        QVERIFY(Open());
        TypeAndEnter("txtTZ", text);
        QCOMPARE(window_->Document().OffsetSeconds, minutes * 60);
        QCOMPARE(Box("txtTZ")->text(), text);  // left as typed
        // What a text that is not wholly a number was taken as shows, without a fault.
        QCOMPARE(Box("txtTZ")->toolTip(),
                 note.isEmpty() ? QString("Time zone") : "Time zone: " + note);
        QCOMPARE(NoteOf(Box("txtTZ")), note.isEmpty() ? QString() : "Time zone: " + note);
        QVERIFY(!Box("txtTZ")->property("zvProblem").toBool());
    }

    void zoneOutsideFourteenHoursIsRefused() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "-15");
        QCOMPARE(window_->Document().OffsetSeconds, 1 * 3600);
        QVERIFY(Shows(Box("txtTZ"), "-15 is not a time zone (-14.00 to +14.00)"));
        TypeAndEnter("txtTZ", "3");
        QCOMPARE(window_->Document().OffsetSeconds, 3 * 3600);
        QCOMPARE(Box("txtTZ")->toolTip(), "Time zone");
    }

    // Hostile texts in every box: what cannot be a moment, place or zone is refused with
    // its reason, and the chart never holds anything but finite values in range.
    void extremeTextsNeverReachTheChart_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");  // empty: accepted
        const QString nines(400, '9');
        QTest::newRow("zone of 20 digits") << "txtTZ"
                                           << "99999999999999999999"
                                           << "the number is too large";
        QTest::newRow("zone of 400 digits") << "txtTZ" << nines << "too long for a time zone";
        QTest::newRow("zone -1e308") << "txtTZ"
                                     << "-1e308"
                                     << "not a time zone";
        QTest::newRow("blank zone") << "txtTZ"
                                    << ""
                                    << "no time zone given";
        QTest::newRow("zone of a sign") << "txtTZ"
                                        << "+x"
                                        << "not a time zone";
        QTest::newRow("16 characters of garbage") << "txtDate"
                                                  << "%$#garbage!!xyz1"
                                                  << "not a date and time";
        QTest::newRow("year 0") << "txtDate"
                                << "01/01/0000 00.00"
                                << "year 0 is outside";
        QTest::newRow("year 1") << "txtDate"
                                << "01/01/0001 00.00"
                                << "";
        QTest::newRow("year 9999") << "txtDate"
                                   << "31/12/9999 23.59"
                                   << "";
        QTest::newRow("longitude 1e308") << "txtOL"
                                         << "1e308"
                                         << "minute 308 does not exist";
        QTest::newRow("longitude of 400 digits") << "txtOL" << nines << "too long for a longitude";
        QTest::newRow("latitude -1e308") << "txtNB"
                                         << "-1e308"
                                         << "E is a longitude's direction";
        QTest::newRow("latitude of 400 digits") << "txtNB"
                                                << "-" + nines << "too long for a latitude";
        QTest::newRow("latitude of 20 digits")
            << "txtNB" << QString(20, '9') << "the number is too large";
    }
    void extremeTextsNeverReachTheChart() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QVERIFY(Open());
        TypeAndEnter(box.toLatin1().constData(), text);
        if (reason.isEmpty()) {
            QVERIFY(!Box(box.toLatin1().constData())->property("zvProblem").toBool());
        } else {
            QVERIFY2(Shows(Box(box.toLatin1().constData()), reason),
                     qPrintable(Box(box.toLatin1().constData())->toolTip()));
        }
        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(std::isfinite(in.LongitudeDegrees) && std::fabs(in.LongitudeDegrees) <= 180);
        QVERIFY(std::isfinite(in.LatitudeDegrees) && std::fabs(in.LatitudeDegrees) <= 90);
        const ChartDocument& document = window_->Document();
        QVERIFY(document.OffsetSeconds >= -14 * 3600 && document.OffsetSeconds <= 14 * 3600);
        QVERIFY(document.Local.Year >= 1 && document.Local.Year <= 9999);
        QCOMPARE(in.JulianDayUT, JulianDayAt(document.Local, document.OffsetSeconds));
        const ChartResult& r = window_->ShownChart().Result;
        for (int i = 1; i <= kBodyCount; ++i) {
            QVERIFY(r.Bodies[i].Longitude >= 0 && r.Bodies[i].Longitude < 360);
            QVERIFY(std::isfinite(r.Bodies[i].Latitude));
            QVERIFY(r.Bodies[i].Sign >= 1 && r.Bodies[i].Sign <= 12);
        }
        for (int k = 1; k <= kHouseCount; ++k) {
            QVERIFY(r.Houses[k].OppositeLongitude >= 0 && r.Houses[k].OppositeLongitude < 360);
        }
    }

    void enterInTheDateBoxAppliesOnlyTheMoment() {
        QVERIFY(Open());
        Box("txtOL")->setText("100");  // pending, not applied by the date box
        TypeAndEnter("txtDate", "1/4/1991 9.05");
        const ChartInput& in = window_->ShownChart().Input;
        QVERIFY(window_->Document().Local == (DateTime{1991, 4, 1, 9, 5}));
        QCOMPARE(in.JulianDayUT, JulianDayAt({1991, 4, 1, 9, 5}, 3600));
        QCOMPARE(Box("txtDate")->text(), "1/4/1991 9.05");  // not rewritten
        QCOMPARE(in.LongitudeDegrees, DegMin(2.4f));

        TypeAndEnter("txtDate", "40/4/1991 9.05");
        QCOMPARE(window_->Document().Local.Day, 1);
        QVERIFY(Shows(Box("txtDate"), "day 40 does not exist"));
        QVERIFY(messages_.isEmpty());
    }

    void enterInTheZoneBoxAppliesPendingPlaceText() {
        QVERIFY(Open());
        Box("txtOL")->setText("-73.58");
        Box("txtNB")->setText("40.45");
        TypeAndEnter("txtTZ", "-5");
        QCOMPARE(window_->Document().OffsetSeconds, -5 * 3600);
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(-73.58f));
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(40.45f));
    }

    void enterInAPlaceBox() {
        QVERIFY(Open());
        TypeAndEnter("txtOL", "120.30");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(120.3f));
        QCOMPARE(Box("txtOL")->text(), "120.30");
        QCOMPARE(static_cast<MapCanvas*>(MapCanvasWidget())->CrossHairColumn(), 150);  // 150.15

        TypeAndEnter("txtNB", "-33.55");
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(-33.55f));
        QCOMPARE(static_cast<MapCanvas*>(MapCanvasWidget())->CrossHairRow(), 62);  // 61.775

        // Beyond the pole: the chart keeps its latitude and the box says why.
        TypeAndEnter("txtNB", "95");
        QCOMPARE(window_->ShownChart().Input.LatitudeDegrees, DegMin(-33.55f));
        QVERIFY(Shows(Box("txtNB"), "95 lies beyond 90 degrees"));
        QCOMPARE(NoteOf(Box("txtNB")), "Latitude: 95 lies beyond 90 degrees north or south");
        QCOMPARE(window_->ShownChart().Input.LongitudeDegrees, DegMin(120.3f));
        // Mending the text puts the note away; the reason stays in the tooltip until Enter.
        QTest::keyClick(Box("txtNB"), Qt::Key_Backspace);
        QCOMPARE(NoteOf(Box("txtNB")), QString());
        QVERIFY(Shows(Box("txtNB"), "95 lies beyond 90 degrees"));
    }

    void zoneBoxTakesANameAndANumberAgain() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "europe/paris");
        QCOMPARE(window_->Document().ZoneName, "Europe/Paris");
        QCOMPARE(Box("txtTZ")->text(), "1");  // the offset in force, 21/03/1990
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Paris: CET, +1:00, standard time"));
        TypeAndEnter("txtDate", "21/06/1990 12.00");
        QCOMPARE(Box("txtTZ")->text(), "2");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Paris: CEST, +2:00, summer time"));
        QCOMPARE(window_->Document().OffsetSeconds, 7200);
        // Enter on the offset shown keeps the zone.
        QTest::keyClick(Box("txtTZ"), Qt::Key_Return);
        QCOMPARE(window_->Document().ZoneName, "Europe/Paris");
        // An unknown name is refused and the zone stays.
        TypeAndEnter("txtTZ", "Europe/Pari");
        QVERIFY2(Shows(Box("txtTZ"), "no time zone is called Europe/Pari (nearest: Europe/Paris"),
                 qPrintable(Box("txtTZ")->toolTip()));
        QCOMPARE(window_->Document().OffsetSeconds, 7200);
        TypeAndEnter("txtTZ", "x3");
        QVERIFY(Shows(Box("txtTZ"), "no time zone is called x3"));
        // A number is a fixed offset again.
        TypeAndEnter("txtTZ", "5.45");
        QCOMPARE(window_->Document().ZoneName, "");
        QCOMPARE(window_->Document().OffsetSeconds, 20700);
        QCOMPARE(Box("txtTZ")->text(), "5.45");
        QCOMPARE(Box("txtTZ")->toolTip(), "Time zone");
    }

    void aTimeThatCameTwiceAsksWhichAndOneThatNeverCameIsRefused() {
        QVERIFY(Open(InParis({2026, 10, 24, 12, 0}, 7200)));
        QCOMPARE(window_->Document().ZoneName, "Europe/Paris");
        answer_ = Fold::Second;
        TypeAndEnter("txtDate", "25/10/2026 02.30");
        QCOMPARE(questions_, QStringList{"02.30 CEST (+2:00) | 02.30 CET (+1:00)"});
        QCOMPARE(window_->Document().OffsetSeconds, 3600);
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Paris: CET, +1:00, standard time"));

        // Neither chosen: the chart stays.
        answer_ = Fold::Ask;
        TypeAndEnter("txtDate", "25/10/2026 02.45");
        QCOMPARE(questions_.size(), 2);
        QVERIFY(window_->Document().Local == (DateTime{2026, 10, 25, 2, 30}));
        QVERIFY(Box("txtDate")->toolTip().contains("neither was chosen"));

        TypeAndEnter("txtDate", "29/03/2026 02.30");
        QCOMPARE(questions_.size(), 2);  // nothing to ask
        QVERIFY2(Shows(Box("txtDate"),
                       "29/03/2026 02.30 does not exist in Europe/Paris: the clocks "
                       "jumped from 02.00 to 03.00"),
                 qPrintable(Box("txtDate")->toolTip()));
        QCOMPARE(window_->Document().Local.Month, 10);
        QVERIFY(messages_.isEmpty());
    }

    // Before 1970 the zone box says at once that the zone's history is one city's; the
    // tooltip keeps it, and the town's own mean time is named.
    void beforeNineteenSeventyTheZoneSaysItsHistoryIsOneCitys() {
        QVERIFY(Open());
        TypeAndEnter("txtTZ", "Europe/Berlin");
        TypeAndEnter("txtOL", "9.59");
        TypeAndEnter("txtDate", "14/03/1879 11.30");
        QCOMPARE(window_->Document().OffsetSeconds, 2396);  // 9°59′ E: +0:39:56
        const QString note = QString::fromUtf8(
            "Before 1970 the time-zone database keeps one history for Europe/Berlin, Berlin's, "
            "and this place's clocks may have been set otherwise then.");
        QCOMPARE(NoteOf(Box("txtTZ")), note);
        QCOMPARE(Box("txtTZ")->toolTip(),
                 ZoneTip("Europe/Berlin: LMT, +0:39:56, the local mean time of 9°59′00″ E")
                         .replace("; tzdata", "; tzdata") +
                     "\n" + note);
        TypeAndEnter("txtDate", "14/03/1979 11.30");
        QCOMPARE(Box("txtTZ")->toolTip(), ZoneTip("Europe/Berlin: CET, +1:00, standard time"));
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowEntryTest)
#include "window_entry_test.moc"
