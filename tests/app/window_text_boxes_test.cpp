// The text boxes as drawn: the date's parts under their buttons, the mouse in them, and the
// place and zone values shown whole.
#include "tests/app/window_fixture.h"

namespace zv {

class WindowTextBoxesTest : public QObject, public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { Reset(); }
    void cleanup() { Close(); }

    // Each part of the date text stands under the buttons that step it, with a pixel to
    // spare; also a short form typed by hand, whose runs of digits take the same places.
    void datePartsStandUnderTheirButtons_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("starts");  // where each part's digits start
        const std::vector<int> written{0, 3, 6, 11, 14};
        QTest::newRow("wide digits") << "28/08/2088 08.08" << written;
        QTest::newRow("narrow digits") << "11/11/1111 11.11" << written;
        QTest::newRow("a late minute") << "31/12/9999 23.59" << written;
        QTest::newRow("typed short") << "1/4/1990 9.05" << std::vector<int>{0, 2, 4, 9, 11};
    }
    void datePartsStandUnderTheirButtons() {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, starts);
        QVERIFY(Open());
        QLineEdit* date = Box("txtDate");
        date->setText(text);
        for (int part = 0; part < 5; ++part) {
            const int from = starts[static_cast<std::size_t>(part)];
            int length = 0;
            while (from + length < text.size() && text[from + length].isDigit()) ++length;
            const QRect button = Button(part);
            const auto [first, last] = SelectionInk(date, from, length);
            QVERIFY2(last >= first, qPrintable(text.mid(from, length) + ": no ink"));
            QVERIFY2(first > button.left() && last < button.right(),
                     qPrintable(QString("%1 inked %2..%3, its buttons %4..%5")
                                    .arg(text.mid(from, length))
                                    .arg(first)
                                    .arg(last)
                                    .arg(button.left())
                                    .arg(button.right())));
        }
        QCOMPARE(date->text(), text);
    }

    // The mouse finds the characters where they are drawn: a click under a part's buttons
    // puts the cursor in that part, a double click selects the part, a drag selects what it
    // passes over; the keyboard then edits as in any box.
    void mouseInTheDateBoxFollowsTheParts() {
        QVERIFY(Open());
        QLineEdit* date = Box("txtDate");
        date->setText("21/03/1990 12.00");
        for (const DatePart& part : kDateParts) {
            QTest::mouseClick(date, Qt::LeftButton, {}, UnderButton(part.button));
            QVERIFY2(date->cursorPosition() > part.from &&
                         date->cursorPosition() < part.from + part.length,
                     qPrintable(QString("button %1: cursor at %2")
                                    .arg(part.button)
                                    .arg(date->cursorPosition())));
            QTest::mouseDClick(date, Qt::LeftButton, {}, UnderButton(part.button));
            QCOMPARE(date->selectedText(), date->text().mid(part.from, part.length));
        }
        // From under the day's buttons to under the year's.
        QTest::mousePress(date, Qt::LeftButton, {}, UnderButton(0));
        QTest::mouseMove(date, UnderButton(2));
        QTest::mouseRelease(date, Qt::LeftButton, {}, UnderButton(2));
        QCOMPARE(date->selectedText(), "1/03/19");
        // The cursor is drawn where the layout puts it: in the gap after the year, with
        // nothing else drawn in that column; without the focus, no cursor.
        date->setFocus();
        date->setCursorPosition(10);
        const int gap =
            static_cast<int>(std::round(static_cast<BoxEdit*>(date)->CurrentLayout().Edges[10]));
        const auto darkInColumn = [date](int x) {
            const QImage shown = date->grab().toImage();
            int dark = 0;
            for (int y = 1; y < shown.height() - 1; ++y) dark += qGray(shown.pixel(x, y)) < 96;
            return dark;
        };
        QVERIFY2(darkInColumn(gap) > 10, qPrintable(QString::number(darkInColumn(gap))));
        Box("txtOL")->setFocus();
        QCOMPARE(darkInColumn(gap), 0);
        // The year selected and typed over.
        QTest::mouseDClick(date, Qt::LeftButton, {}, UnderButton(2));
        QTest::keyClicks(date, "2001");
        QCOMPARE(date->text(), "21/03/2001 12.00");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(window_->Document().Local.Year, 2001);
    }

    // The date box draws again only the runs of its text that changed, and shows on the screen
    // what a whole paint of its text shows: held steps across the end of a day and a year,
    // where one run or all change, and typed texts, whose runs move as their widths change.
    void dateBoxRepaintedRunByRunShowsAWholePaint() {
        QVERIFY(Open(Seams(0, {1999, 12, 31, 22, 30})));
        auto* date = static_cast<BoxEdit*>(Box("txtDate"));
        const auto onScreen = [this, date] {
            QApplication::processEvents();
            const QRect at = date->geometry();
            return window_->screen()
                ->grabWindow(window_->winId(), at.x(), at.y(), at.width(), at.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // A ground of another colour and back: the box painted whole.
        const auto wholePaint = [&] {
            date->SetTyped(!date->Typed());
            onScreen();
            date->SetTyped(!date->Typed());
            return onScreen();
        };
        const QImage before = onScreen();
        QStringList shown;
        std::vector<const char*> buttons{"cmdTimeUp(3)", "cmdTimeUp(3)", "cmdTimeDown(2)"};
        buttons.insert(buttons.end(), 12, "cmdTimeUp(4)");
        for (const char* button : buttons) {
            PressAndRelease(Find<QWidget>(button));
            const QImage stepped = onScreen();
            shown << date->text();
            QVERIFY2(stepped == wholePaint(), qPrintable(date->text()));
        }
        QCOMPARE(shown.mid(0, 4), (QStringList{"31/12/1999 23.30", "01/01/2000 00.30",
                                               "01/01/1999 00.30", "01/01/1999 00.31"}));
        QCOMPARE(shown.back(), "01/01/1999 00.42");
        QVERIFY(onScreen() != before);
        for (const char* text :
             {"1/4/1990 9.05", "11/11/1111 11.11", "28/8/2088 8.8", "abc", "28/08/2088 18.08"}) {
            date->setText(text);
            QVERIFY(date->Typed());
            const QImage typed = onScreen();
            QVERIFY2(typed == wholePaint(), text);
        }
    }

    // A passing text shows at once and the line edit takes it when settled; a text set while
    // one passes is the box's, and settling does not put the passing one back.
    void passingTextShowsUntilSettledAndASetTextWins() {
        QVERIFY(Open());
        auto* date = static_cast<BoxEdit*>(Box("txtDate"));
        const QString before = date->text();
        date->ShowPassingText("22/03/1990 12.00");
        QCOMPARE(date->ShownText(), "22/03/1990 12.00");
        QCOMPARE(date->text(), before);
        date->SettleText();
        QCOMPARE(date->text(), "22/03/1990 12.00");
        date->ShowPassingText("23/03/1990 12.00");
        date->setText("24/03/1990 12.00");
        QCOMPARE(date->ShownText(), "24/03/1990 12.00");
        date->SettleText();
        QCOMPARE(date->text(), "24/03/1990 12.00");
    }

    // Every value the place and zone boxes may hold shows whole, from its first character
    // to its last, wherever the cursor is.
    void placeAndZoneValuesShowWhole_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("longitude, blank-led") << "txtOL"
                                              << " 151.13";
        QTest::newRow("longitude, widest west") << "txtOL"
                                                << "-179.59";
        QTest::newRow("longitude 120.30") << "txtOL"
                                          << "120.30";
        QTest::newRow("longitude, start") << "txtOL"
                                          << " 2.4";
        QTest::newRow("latitude, widest south") << "txtNB"
                                                << "-89.59";
        QTest::newRow("latitude -33.52") << "txtNB"
                                         << "-33.52";
        QTest::newRow("latitude, blank-led") << "txtNB"
                                             << " 51.05";
        QTest::newRow("zone -14") << "txtTZ"
                                  << "-14";
        QTest::newRow("zone 5.45") << "txtTZ"
                                   << "5.45";
        QTest::newRow("zone -3.30") << "txtTZ"
                                    << "-3.30";
        QTest::newRow("zone 12.45") << "txtTZ"
                                    << "12.45";
        QTest::newRow("zone -13.59") << "txtTZ"
                                     << "-13.59";
    }
    void placeAndZoneValuesShowWhole() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QVERIFY(Open());
        QLineEdit* edit = Box(box.toLatin1().constData());
        edit->setText(text);
        edit->setCursorPosition(0);
        // The ink of the whole text, of its first and of its last character, inside the box.
        const int firstInked = static_cast<int>(text.indexOf(QRegularExpression("\\S")));
        const auto [left, right] = SelectionInk(edit, 0, static_cast<int>(text.size()));
        QVERIFY2(right >= left, "no ink");
        QVERIFY2(left > edit->x() + 1 && right < edit->x() + edit->width() - 2,
                 qPrintable(QString("ink %1..%2 in a box %3..%4")
                                .arg(left)
                                .arg(right)
                                .arg(edit->x())
                                .arg(edit->x() + edit->width() - 1)));
        const auto first = SelectionInk(edit, firstInked, 1);
        const auto last = SelectionInk(edit, static_cast<int>(text.size()) - 1, 1);
        QVERIFY(first.second >= first.first && last.second >= last.first);
        QCOMPARE(first.first, left);
        QCOMPARE(last.second, right);
        edit->setCursorPosition(static_cast<int>(text.size()));
        QCOMPARE(SelectionInk(edit, 0, static_cast<int>(text.size())), std::make_pair(left, right));
    }
};

}  // namespace zv

QTEST_MAIN(zv::WindowTextBoxesTest)
#include "window_text_boxes_test.moc"
