// The window's boxes as a person uses them: notes that never cover one another, the control in
// use or the text being typed, and a zone box that shows a long name whole while it is typed.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/box_edit.h"
#include "app/main_window.h"
#include "tests/app/quiet_seams.h"

namespace zv {

class BoxesTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindow> window_;
    QTemporaryDir scratch_;

    bool Open() {
        window_ = std::make_unique<MainWindow>(QuietSeams(scratch_.path() + "/zodivex.conf"));
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowActive(window_.get());
    }
    BoxEdit* Box(const char* name) const { return window_->findChild<BoxEdit*>(name); }
    QWidget* Widget(const char* name) const { return window_->findChild<QWidget*>(name); }
    static QRect OnScreen(const QWidget* widget) {
        return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
    }
    void TypeAndEnter(const char* box, const QString& text) {
        Box(box)->setFocus();
        Box(box)->selectAll();
        QTest::keyClicks(Box(box), text);
        QTest::keyClick(Box(box), Qt::Key_Return);
    }

  private slots:
    void cleanup() { window_.reset(); }

    // Four refusals at once, each said beside its box: no note over another, over a box, or
    // over the control that has the keyboard.
    void notesNeverCoverOneAnother() {
        QVERIFY(Open());
        TypeAndEnter("txtDate", "31/02/1990 12.00");
        TypeAndEnter("txtNB", "95");
        TypeAndEnter("txtOL", "200");
        TypeAndEnter("txtTZ", "15");
        Box("txtOL")->setFocus();  // back to a box to mend it
        TypeAndEnter("txtOL", "190");
        std::vector<const QLabel*> notes;
        for (const char* name : {"txtDate", "txtNB", "txtOL", "txtTZ"}) {
            QVERIFY2(Box(name)->Note(), name);
            notes.push_back(Box(name)->Note());
        }
        for (std::size_t a = 0; a < notes.size(); ++a) {
            const QRect rect = notes[a]->geometry();
            for (std::size_t b = a + 1; b < notes.size(); ++b) {
                QVERIFY2(!rect.intersects(notes[b]->geometry()),
                         qPrintable(notes[a]->text() + " | " + notes[b]->text()));
            }
            for (const char* name : {"txtDate", "txtNB", "txtOL", "txtTZ"}) {
                QVERIFY2(!rect.intersects(OnScreen(Box(name))), qPrintable(notes[a]->text()));
            }
        }
        // The date's note leaves the step buttons under the box in sight.
        QVERIFY(Box("txtDate")->Note()->geometry().top() >
                OnScreen(Widget("cmdTimeDown(0)")).bottom());
    }

    // The pointer at rest on a control under a note: the note goes, the control's tip shows.
    void aNoteMakesWayForWhatItCovers() {
        QVERIFY(Open());
        TypeAndEnter("txtDate", "31/02/1990 12.00");
        const QLabel* note = Box("txtDate")->Note();
        QVERIFY(note);
        QWidget* map = Widget("picWorldCanvas");
        QVERIFY(note->geometry().intersects(OnScreen(map)));  // it stands over the map's top
        const QPoint at = map->mapFromGlobal(note->geometry().center());
        QHelpEvent help(QEvent::ToolTip, at, map->mapToGlobal(at));
        QApplication::sendEvent(map, &help);
        QVERIFY(!Box("txtDate")->Note());
        QVERIFY(Box("txtDate")->toolTip().contains("day 31 does not exist"));  // kept there
    }

    // A zone's name shows whole while it is typed; the box takes its own width back after.
    void theZoneBoxShowsALongNameWholeWhileTyped() {
        QVERIFY(Open());
        BoxEdit* zone = Box("txtTZ");
        const QRect own = zone->geometry();
        zone->setFocus();
        zone->selectAll();
        QTest::keyClicks(zone, "America/Argentina/Buenos_Aires");
        QVERIFY(zone->width() > own.width());
        QVERIFY(zone->geometry().right() <= 187);  // within the column of the controls
        const BoxEdit::Layout layout = zone->CurrentLayout();
        QVERIFY(layout.Edges.front() >= 0);
        QVERIFY2(layout.Edges.back() <= zone->width(),
                 qPrintable(QString::number(layout.Edges.back())));
        QTest::keyClick(zone, Qt::Key_Return);
        QCOMPARE(window_->Document().ZoneName, "America/Argentina/Buenos_Aires");
        Box("txtNB")->setFocus();
        QCOMPARE(zone->geometry(), own);
    }
};

}  // namespace zv

QTEST_MAIN(zv::BoxesTest)
#include "boxes_test.moc"
