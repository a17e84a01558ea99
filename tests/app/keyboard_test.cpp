// The window without a mouse: Tab reaches every control in the order the eye reads them, the
// step and nudge buttons and the map's arrows step as a mouse would, Up and Down in the date
// box step the part under the cursor, and the wheel's menu and the help open from the keys.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/box_edit.h"
#include "app/main_window.h"
#include "tests/app/quiet_seams.h"

namespace zv {

class KeyboardTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> window_;
    QTemporaryDir scratch_;

    bool Open() {
        WindowSeams seams = QuietSeams(scratch_.path() + "/zodivex.conf");
        seams.RefreshRate = 1000;
        window_ = std::make_unique<MainWindow>(std::move(seams));
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowActive(window_.get());
    }
    QWidget* Widget(const QString& name) const { return window_->findChild<QWidget*>(name); }
    QLineEdit* DateBox() const { return window_->findChild<QLineEdit*>("txtDate"); }
    static QString FocusName() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString("(none)");
    }
    // A key held down and let go at once: the release comes through the yields of the loop
    // the press runs, as a person's would.
    static void PressAndRelease(QWidget* widget, Qt::Key key) {
        QTimer::singleShot(0, widget, [widget, key] { QTest::keyRelease(widget, key); });
        QTest::keyPress(widget, key);
    }

  private slots:
    void cleanup() { window_.reset(); }

    // From the date box, where the window starts, on round the window and back.
    void tabReachesEveryControlInReadingOrder() {
        QVERIFY(Open());
        QCOMPARE(FocusName(), "txtDate");
        const QStringList after = {"cmdTimeDown(0)", "cmdTimeDown(1)", "cmdTimeDown(2)",
                                   "cmdTimeDown(3)", "cmdTimeDown(4)", "picWorldCanvas",
                                   "cmdPlace(0)",    "txtOL",          "cmdPlace(1)",
                                   "txtTZ",          "cmdPlace(2)",    "txtNB",
                                   "cmdPlace(3)",    "picRadix",       "imgHelp",
                                   "cmdTimeUp(0)",   "cmdTimeUp(1)",   "cmdTimeUp(2)",
                                   "cmdTimeUp(3)",   "cmdTimeUp(4)",   "txtDate"};
        for (const QString& name : after) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(FocusName(), name);
        }
    }

    // Space or Enter on a step button is a click of it; on a nudge button, a nudge.
    void spaceAndEnterPressTheButtons() {
        QVERIFY(Open());
        QWidget* hourUp = Widget("cmdTimeUp(3)");
        hourUp->setFocus();
        PressAndRelease(hourUp, Qt::Key_Space);
        QCOMPARE(DateBox()->text(), "21/03/1990 13.00");
        PressAndRelease(hourUp, Qt::Key_Return);
        QCOMPARE(DateBox()->text(), "21/03/1990 14.00");
        QVERIFY(!window_->ButtonHeld());
        QWidget* east = Widget("cmdPlace(1)");
        east->setFocus();
        PressAndRelease(east, Qt::Key_Space);
        QCOMPARE(window_->findChild<QLineEdit*>("txtOL")->text(), "4");
        // The map's arrows are the nudge buttons.
        QWidget* map = Widget("picWorldCanvas");
        map->setFocus();
        PressAndRelease(map, Qt::Key_Up);
        QCOMPARE(window_->findChild<QLineEdit*>("txtNB")->text(), "54");  // on the map's grid
        QVERIFY(!window_->ButtonHeld());
    }

    // Up and Down step the part of the date the cursor stands in, in either order of it.
    void upAndDownInTheDateBoxStepThePartUnderTheCursor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("day down") << "21/03/1990 12.00" << 1 << int(Qt::Key_Down)
                                  << "20/03/1990 12.00";
        QTest::newRow("month up") << "21/03/1990 12.00" << 4 << int(Qt::Key_Up)
                                  << "21/04/1990 12.00";
        QTest::newRow("hour up") << "21/03/1990 12.00" << 11 << int(Qt::Key_Up)
                                 << "21/03/1990 13.00";
        QTest::newRow("minute down at the end")
            << "21/03/1990 12.00" << 16 << int(Qt::Key_Down) << "21/03/1990 11.59";
        QTest::newRow("year first: year up")
            << "1990-03-21 12:00" << 2 << int(Qt::Key_Up) << "21/03/1991 12.00";
        QTest::newRow("year first: day down")
            << "1990-03-21 12:00" << 9 << int(Qt::Key_Down) << "20/03/1990 12.00";
    }
    void upAndDownInTheDateBoxStepThePartUnderTheCursor() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QString, after);
        QVERIFY(Open());
        QLineEdit* date = DateBox();
        date->setFocus();
        date->setText(text);
        date->setCursorPosition(cursor);
        PressAndRelease(date, static_cast<Qt::Key>(key));
        QCOMPARE(date->text(), after);
        QVERIFY(!window_->ButtonHeld());
        // The cursor stays in the part it stepped, for the next press.
        PressAndRelease(date, static_cast<Qt::Key>(key));
        const QString twice = date->text();
        QVERIFY2(twice != after, qPrintable(twice));
    }

    // The Menu key and Shift+F10 open the wheel's menu wherever the keyboard is, Space on
    // the wheel too; F1 opens the help, Space on the help badge too.
    void theKeysOpenTheWheelsMenuAndTheHelp() {
        QVERIFY(Open());
        auto* menu = window_->findChild<QMenu*>("mnuRadix");
        const auto opens = [&](QWidget* at, const QKeySequence& keys) {
            at->setFocus();
            QTest::keySequence(at, keys);
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return false;
            const bool active = menu->activeAction() != nullptr;  // for the arrows at once
            menu->hide();
            return active;
        };
        QVERIFY(opens(DateBox(), QKeySequence(Qt::Key_Menu)));
        QVERIFY(opens(DateBox(), QKeySequence(Qt::SHIFT | Qt::Key_F10)));
        QVERIFY(opens(Widget("cmdTimeUp(0)"), QKeySequence(Qt::SHIFT | Qt::Key_F10)));
        QVERIFY(opens(Widget("picRadix"), QKeySequence(Qt::Key_Space)));

        QTest::keyClick(DateBox(), Qt::Key_F1);
        QTRY_VERIFY(window_->HelpWindow() && window_->HelpWindow()->isVisible());
        window_->HelpWindow()->close();
        QWidget* badge = Widget("imgHelp");
        badge->setFocus();
        QTest::keyClick(badge, Qt::Key_Space);
        QTRY_VERIFY(window_->HelpWindow()->isVisible());
    }
};

}  // namespace zv

QTEST_MAIN(zv::KeyboardTest)
#include "keyboard_test.moc"
