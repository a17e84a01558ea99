#pragma once
// What the window's tests share: a window on Qt's offscreen platform with the machine put
// aside (clock, settings, files, places, message boxes, held-button timing), and helpers to
// press, type, hover and read what the window shows. Each window_*_test.cpp tests one area
// over it, so that a failing area is found by its file name.
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/box_edit.h"
#include "app/controls.h"
#include "app/find_place.h"
#include "app/held_button.h"
#include "app/help_browser.h"
#include "app/main_window.h"
#include "chart/chart.h"
#include "chart/map_point.h"
#include "chart/texts.h"
#include "ephemeris/angles.h"
#include "ephemeris/chart.h"
#include "output/chart_scene.h"
#include "places/civil_time.h"
#include "places/fold.h"
#include "platform/datetime.h"
#include "render/panels.h"

namespace zv {

// The steady clock, as the held buttons' loop reads it.
inline long long SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Decimal degrees of a degrees.minutes value as the boxes hold it.
inline double DegMin(float value) {
    return SignedDegMinToDecimal(value);
}

// The zone box's tooltip for a zone's facts, with the tzdata they come from.
inline QString ZoneTip(const char* facts) {
    return QString::fromUtf8(facts) + "; tzdata " + QString::fromStdString(TzdataVersion());
}

// The Julian day UT the ephemeris takes for a local time at an offset.
inline double JulianDayAt(const DateTime& local, int offsetSeconds) {
    return JulianDayOf(UniversalOf(local, offsetSeconds));
}

class WindowFixture {
  protected:
    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
    std::vector<long long> waits_;           // of the held buttons' steps, nanoseconds
    std::function<void(long long)> onStep_;  // per test: what to do at each step of a held button
    QTemporaryDir scratch_;                  // settings and files of the tests, emptied before each

    QString SettingsFile() const { return scratch_.path() + "/config/zodivex/zodivex.conf"; }
    QString PlacesFile() const { return scratch_.path() + "/data/zodivex/places.tsv"; }
    QStringList questions_;      // the readings each twice-occurring time offered
    Fold answer_ = Fold::First;  // the answer to them

    WindowSeams Seams(int repeatYields, DateTime now = {1990, 3, 21, 12, 0}) {
        WindowSeams seams;
        seams.Folder = ZV_BIN_DIR;
        seams.Now = [now] { return LocalClock{now, 3600}; };
        seams.Seed = 5;
        seams.CalibrationCount = repeatYields;
        seams.YieldWaitMs = 0;
        seams.ShowMessage = [this](const QString& text) { messages_ << text; };
        seams.SettingsFile = SettingsFile();
        seams.PlacesFile = PlacesFile().toStdString();
        seams.OnStepWait = [this](long long wait) {
            waits_.push_back(wait);
            if (onStep_) onStep_(wait);
        };
        seams.RefreshRate = 1000;  // held buttons may step every millisecond here
        return seams;
    }

    // A loaded, shown window; false when it could not start.
    bool Open(WindowSeams seams) {
        window_ = std::make_unique<MainWindow>(std::move(seams));
        if (!window_->Load()) return false;
        window_->show();
        return QTest::qWaitForWindowExposed(window_.get());
    }
    bool Open(int repeatYields = 0) { return Open(Seams(repeatYields)); }

    template <typename T>
    T* Find(const QString& name) const {
        return window_->findChild<T*>(name);
    }
    QLineEdit* Box(const char* name) const { return Find<QLineEdit>(name); }
    // What a box shows: while a button is held, before its line edit takes it.
    QString Shown(const char* name) const { return static_cast<BoxEdit*>(Box(name))->ShownText(); }
    QWidget* MapCanvasWidget() const { return Find<QWidget>("picWorldCanvas"); }

    // A click whose release is queued before the press, so that it arrives inside the
    // yields of the loop the press runs.
    static void PressAndRelease(QWidget* button, Qt::MouseButton which = Qt::LeftButton) {
        QTimer::singleShot(0, button, [button, which] { QTest::mouseRelease(button, which); });
        QTest::mousePress(button, which);
    }

    // Releases the button after `steps` steps (queued, so it comes through the yields).
    // A loop that never sees it is cut off after 200 steps and fails the test.
    void ReleaseAfter(QWidget* button, std::size_t steps, bool* cutOff) {
        *cutOff = false;
        onStep_ = [this, button, steps, cutOff](long long) {
            if (waits_.size() == steps) {
                QTimer::singleShot(0, button,
                                   [button] { QTest::mouseRelease(button, Qt::LeftButton); });
            } else if (waits_.size() > 200) {
                *cutOff = true;
                window_->StepUpReleased(0);
            }
        };
    }

    // A pointer movement with no button down, as the window system sends it.
    static void Hover(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    void TypeAndEnter(const char* box, const QString& text) {
        Box(box)->setText(text);
        QTest::keyClick(Box(box), Qt::Key_Return);
    }

    static bool Shows(QLineEdit* box, const QString& reason) {
        return box->toolTip().contains(reason) && box->property("zvProblem").toBool();
    }
    // The note shown at once beside a box; empty when none shows.
    static QString NoteOf(QLineEdit* box) {
        const QLabel* note = static_cast<BoxEdit*>(box)->Note();
        return note ? note->text() : QString();
    }

    // The columns of a box where its selected characters leave ink: light pixels on the
    // selection's colour. In window coordinates; {0, -1} when none.
    static std::pair<int, int> SelectionInk(QLineEdit* box, int from, int length) {
        box->setFocus();
        box->setSelection(from, length);
        const QImage shown = box->grab().toImage();
        const QRgb back = box->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
        QRect selection;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if ((shown.pixel(x, y) & 0xFFFFFF) == back) selection |= QRect(x, y, 1, 1);
            }
        }
        const int backGrey = qGray(back);
        int first = 1 << 20, last = -1;
        for (int y = selection.top(); y <= selection.bottom(); ++y) {
            for (int x = selection.left(); x <= selection.right(); ++x) {
                if (qGray(shown.pixel(x, y)) > backGrey + 48) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        box->deselect();
        if (last < 0) return {0, -1};
        return {box->x() + first, box->x() + last};
    }

    // The date box's parts, as positions in "dd/mm/yyyy hh.nn", with the button index of each.
    struct DatePart {
        int from, length, button;
    };
    static constexpr DatePart kDateParts[] = {
        {0, 2, 0}, {3, 2, 1}, {6, 4, 2}, {11, 2, 3}, {14, 2, 4}};

    QRect Button(int index) const {
        return Find<QWidget>(QString("cmdTimeUp(%1)").arg(index))->geometry();
    }
    // A point of the date box under the middle of a step button.
    QPoint UnderButton(int index) const {
        return {Button(index).center().x() - Box("txtDate")->x(), Box("txtDate")->height() / 2};
    }

    WindowSeams InParis(DateTime now, std::int32_t offset) {
        WindowSeams seams = Seams(0, now);
        seams.Now = [now, offset] { return LocalClock{now, offset}; };
        seams.StartZone = "Europe/Paris";
        seams.ChooseReading = [this](const TwiceReadings& twice) {
            questions_ << QString::fromStdString(ReadingLabel(twice.Local, twice.First) + " | " +
                                                 ReadingLabel(twice.Local, twice.Second));
            return answer_;
        };
        return seams;
    }
    // Universal time of the window's chart, in hours since its day began.
    double UniversalHours() const {
        const ChartDocument& document = window_->Document();
        return document.Local.Hour + document.Local.Minute / 60.0 - document.OffsetSeconds / 3600.0;
    }

    // Before each test: the scratch folder emptied, nothing recorded.
    void Reset() {
        QDir(scratch_.path()).removeRecursively();
        QDir().mkpath(scratch_.path());
        messages_.clear();
        waits_.clear();
        questions_.clear();
        onStep_ = nullptr;
    }
    void Close() { window_.reset(); }
};

}  // namespace zv
