// The program in a real X window under Xvfb, driven by xdotool: it starts and shows the
// backdrop, the map with its cross-hair, the table and the wheel; a click on a step button
// changes the date box; a click on the wheel opens the menu. The screenshots are kept in
// the build tree (tests/app/artifacts).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/window_close.h"

namespace {

const QRgb kLightGrey = qRgb(192, 192, 192);
const QRgb kDarkGrey = qRgb(128, 128, 128);
const QRgb kWhite = qRgb(255, 255, 255);

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y) | 0xFF000000);
    return count;
}

int DifferentPixels(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return count;
}

}  // namespace

class XvfbSmokeTest : public QObject {
    Q_OBJECT

  private:
    QProcess xvfb_;
    QProcess program_;
    QByteArray printed_;
    QString display_;
    QTemporaryDir config_;  // the program's settings, none of the machine's user
    QPoint origin_;         // the window's client area on the screen
    quint32 window_ = 0;
    QString artifacts_ = QString(ZV_BINARY_DIR) + "/tests/app/artifacts";

    QByteArray Run(const QString& tool, const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        process.setProcessEnvironment(env);
        process.start(tool, args);
        if (!process.waitForFinished(20000)) qWarning() << tool << args << "did not finish";
        return process.readAllStandardOutput();
    }

    // The window's client area as the screen shows it now, also kept as name.png.
    QImage Screenshot(const QString& name) {
        const QString file = artifacts_ + "/" + name + ".png";
        Run("import", {"-display", display_, "-window", "root", "png:" + file});
        const QImage screen(file);
        return screen.isNull() ? QImage() : screen.copy(QRect(origin_, QSize(631, 330)));
    }

    void Click(QPoint client, int button = 1) {
        const QPoint at = origin_ + client;
        Run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                        "click", QString::number(button)});
    }

    // Everything the program has printed so far.
    QString Output() {
        printed_ += program_.readAllStandardOutput();
        return QString::fromUtf8(printed_);
    }

  private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(artifacts_));
        xvfb_.setStandardErrorFile(QProcess::nullDevice());  // a full pipe would stop the server
        xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        QVERIFY2(xvfb_.waitForStarted(10000), "Xvfb did not start");
        QTRY_VERIFY_WITH_TIMEOUT(xvfb_.canReadLine(), 20000);
        display_ = ":" + QString::fromLatin1(xvfb_.readLine()).trimmed();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ZODIVEX_TEST_TRACE", "1");
        env.insert("XDG_CONFIG_HOME", config_.path());
        // Under AddressSanitizer: the X keyboard library copies its atom names with strndup
        // from buffers that are not zero-terminated, which strict string checks report.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QString(ZV_BIN_DIR) + "/zodivex", {});
        QVERIFY2(program_.waitForStarted(10000), "zodivex did not start");
        QTRY_VERIFY_WITH_TIMEOUT(
            Output().contains("trace first-paint") || program_.state() == QProcess::NotRunning,
            30000);
        QVERIFY2(program_.state() == QProcess::Running, "zodivex ended before its first paint");

        const QByteArray id =
            Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Zodivex$"}).trimmed();
        QVERIFY(!id.isEmpty());
        window_ = id.split('\n')[0].toUInt();
        const QString geometry = QString::fromLatin1(
            Run("xdotool", {"getwindowgeometry", "--shell", id.split('\n')[0]}));
        const auto value = [&geometry](const char* key) {
            return QRegularExpression(QString("%1=(-?\\d+)").arg(key))
                .match(geometry)
                .captured(1)
                .toInt();
        };
        // The client area, 631 x 330, below the menu bar.
        QCOMPARE(value("WIDTH"), 631);
        QVERIFY2(value("HEIGHT") > 330 && value("HEIGHT") < 380, qPrintable(geometry));
        origin_ = QPoint(value("X"), value("Y") + value("HEIGHT") - 330);
    }

    void cleanupTestCase() {
        program_.terminate();
        if (!program_.waitForFinished(10000)) program_.kill();
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(10000)) xvfb_.kill();
    }

    void windowShowsBackdropMapTableAndWheel() {
        const QImage shown = Screenshot("xvfb_start");
        QVERIFY(!shown.isNull());

        // Between the help picture and the table lies only the speckled backdrop.
        const QRect backdrop(115, 50, 70, 60);
        const auto isBackdrop = [](QRgb p) {
            return p == kLightGrey || p == kDarkGrey || p == kWhite;
        };
        QCOMPARE(CountPixels(shown, backdrop, isBackdrop), backdrop.width() * backdrop.height());
        QVERIFY(CountPixels(shown, backdrop, [](QRgb p) { return p == kDarkGrey; }) > 0);
        QVERIFY(CountPixels(shown, backdrop, [](QRgb p) { return p == kWhite; }) > 0);

        // The map's drawing area starts at (5, 205); the cross-hair of 2.4 east, 51.05 north
        // crosses at (91, 19), over land and sea.
        const QRect map(5, 205, 180, 90);
        const auto isRed = [](QRgb p) { return p == qRgb(255, 0, 0); };
        QCOMPARE(CountPixels(shown, QRect(5 + 91, 205, 1, 90), isRed), 90);
        QCOMPARE(CountPixels(shown, QRect(5, 205 + 19, 180, 1), isRed), 180);
        QVERIFY(CountPixels(shown, map, [](QRgb p) { return p == kDarkGrey; }) > 1000);
        QVERIFY(CountPixels(shown, map, [](QRgb p) { return p == kLightGrey; }) > 5000);

        // The table has its black text, the wheel its colours, over the backdrop.
        QVERIFY(CountPixels(shown, QRect(191, 0, 110, 330), [](QRgb p) { return qGray(p) < 40; }) >
                300);
        const auto notBackdrop = [&isBackdrop](QRgb p) { return !isBackdrop(p); };
        QVERIFY(CountPixels(shown, QRect(304, 0, 327, 330), notBackdrop) > 2000);
    }

    void clickOnAStepButtonChangesTheDate() {
        const QImage before = Screenshot("xvfb_before_step");
        const QRegularExpression step("trace step \\d+ (\\d\\d/\\d\\d/\\d{4} \\d\\d\\.\\d\\d)");
        QVERIFY(!step.match(Output()).hasMatch());
        Click({74 + 20, 115 + 11});  // cmdTimeUp(2): a year on
        QTRY_VERIFY_WITH_TIMEOUT(step.match(Output()).hasMatch(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            DifferentPixels(before, Screenshot("xvfb_after_step"), QRect(21, 142, 146, 24)) > 20,
            10000);
        QCOMPARE(Output().count("trace step"), 1);  // a click is one step
    }

    void clickOnTheWheelOpensTheMenu() {
        const QImage before = Screenshot("xvfb_before_menu");
        Click({470, 120});
        // The menu hangs below the pointer, centred on it.
        QTRY_VERIFY_WITH_TIMEOUT(
            DifferentPixels(before, Screenshot("xvfb_menu"), QRect(440, 125, 60, 80)) > 1000,
            10000);
        Run("xdotool", {"key", "Escape"});
    }

    // A refused text says why at once beside its box, with the pointer away from it and the
    // button that found it already let go: the date box's note stands below the buttons under
    // it (which stay in sight), the zone box's note on the screen below the window.
    void refusalsAndReadingsShowBesideTheBoxAtOnce() {
        const QString screen = artifacts_ + "/xvfb_before_note.png";
        Run("import", {"-display", display_, "-window", "root", "png:" + screen});
        const QImage before(screen);
        const auto changedBelow = [this, &before](const QString& name, QPoint client, int width) {
            const QString file = artifacts_ + "/" + name + ".png";
            Run("import", {"-display", display_, "-window", "root", "png:" + file});
            return DifferentPixels(before, QImage(file), QRect(origin_ + client, QSize(width, 12)));
        };
        Click({19 + 75, 140 + 14});
        Run("xdotool", {"key", "ctrl+a", "type", "31/02/1990 12.00"});
        Click({74 + 20, 115 + 11});  // a year on: refused, the text is not a date
        Run("xdotool", {"mousemove", "0", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(changedBelow("xvfb_date_note", {19, 196}, 250) > 200, 5000);
        QCOMPARE(changedBelow("xvfb_date_note", {19, 171}, 150), 0);  // the down buttons

        Click({84 + 10, 301 + 9});
        Run("xdotool", {"key", "ctrl+a", "type", "abc"});
        Run("xdotool", {"mousemove", "0", "0", "key", "Return"});  // no such zone
        QTRY_VERIFY_WITH_TIMEOUT(changedBelow("xvfb_zone_note", {84, 322}, 100) > 100, 5000);
    }

    // Closed as a window manager closes it, the program ends by itself, and cleanly.
    void closingTheWindowEndsTheProgram() {
        QVERIFY(zv::testing::RequestWindowClose(display_.toStdString(), window_));
        QVERIFY2(program_.waitForFinished(10000), "the program runs on after its window closed");
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(XvfbSmokeTest)
#include "xvfb_smoke_test.moc"
