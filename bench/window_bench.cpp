// The window program's figures. In process, on Qt's offscreen platform: one whole
// animation step (compute, both panels drawn and painted). As a real program in an X
// window under Xvfb: start to the first painted wheel, resident memory and CPU while idle,
// the steps of a held hour button (xdotool holds it for three seconds) and how soon its
// release ends them, and the time from a request to close the window to the program's end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/trace.h"
#include "platform/datetime.h"
#include "tests/support/window_close.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// Argument 0: the element model; 1: precise positions (the Swiss Ephemeris).
void BM_AnimationStep(benchmark::State& state) {
    App();
    QTemporaryDir config;
    zv::WindowSeams seams;
    seams.Folder = ZV_BIN_DIR;
    seams.CalibrationCount = 0;
    seams.SettingsFile = config.filePath("zodivex.conf");
    QSettings(seams.SettingsFile, QSettings::IniFormat)
        .setValue("ephemeris", state.range(0) == 1 ? "precise" : "model");
    zv::MainWindow window(seams);
    if (!window.Load()) {
        state.SkipWithError("the data files could not be read");
        return;
    }
    window.show();
    QApplication::processEvents();
    // As a held hour button steps: the next hour into the date box, read, computed, drawn.
    auto* date = window.findChild<QLineEdit*>("txtDate");
    zv::DateTime moment = window.Document().Local;
    for (auto _ : state) {
        const auto next = zv::StepDateTime(moment, zv::TimeUnit::Hour, 1);
        moment = next ? *next : window.Document().Local;
        date->setText(QString::fromStdString(zv::FormatDateText(moment)));
        int key = 13;
        window.DateBoxKey(key);
        QApplication::processEvents();  // the paints
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimationStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One Xvfb for the process benchmarks, ended with the program.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        // Its log would fill the pipe and stop the server.
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (server_.waitForStarted(10000) && server_.waitForReadyRead(20000))
            name_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
    }
    const QString& Name() const { return name_; }

  private:
    QProcess server_;
    QString name_;
};

const QString& Display() {
    App();
    static VirtualDisplay display;
    return display.Name();
}

QByteArray Tool(const QString& tool, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", Display());
    process.setProcessEnvironment(env);
    process.start(tool, args);
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

// The real program with its test trace, and what it prints.
class Program {
  public:
    Program() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", Display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ZODIVEX_TEST_TRACE", "1");
        env.insert("XDG_CONFIG_HOME", config_.path());  // none of the machine's user's settings
        // Universal time, so that a held hour button's clock steps evenly: in a zone with
        // summer time it jumps an hour once a season, and that is no skipped step.
        env.insert("TZ", "UTC");
        process_.setProcessEnvironment(env);
        process_.setStandardErrorFile(QProcess::nullDevice());
        started_ = zv::SteadyNanoseconds();
        process_.start(QString(ZV_BIN_DIR) + "/zodivex", {});
    }
    ~Program() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
    }

    // Waits until a trace line matches; its first number, or -1.
    long long WaitFor(const QString& pattern, int timeoutMs = 20000) {
        const QRegularExpression line(pattern);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const QRegularExpressionMatch match = line.match(Printed());
            if (match.hasMatch()) return match.captured(1).toLongLong();
            if (clock.elapsed() >= timeoutMs) return -1;
            process_.waitForReadyRead(50);
        }
    }
    // Collects what the program prints for ms milliseconds.
    void Listen(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) process_.waitForReadyRead(10);
        Printed();
    }
    QString Printed() {
        printed_ += process_.readAllStandardOutput();
        return QString::fromUtf8(printed_);
    }
    long long Started() const { return started_; }
    qint64 Pid() const { return process_.processId(); }
    // Waits for the program's end; its steady time then, or -1 when it runs on.
    long long WaitForEnd(int timeoutMs) {
        if (!process_.waitForFinished(timeoutMs)) return -1;
        const long long ended = zv::SteadyNanoseconds();
        Printed();
        return ended;
    }

    // The main window's X id.
    quint32 Window() {
        const QByteArray id =
            Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Zodivex$"}).trimmed();
        return id.split('\n')[0].toUInt();
    }

    // The client area's top-left on the screen.
    QPoint Origin() {
        const QString shell = QString::fromLatin1(
            Tool("xdotool", {"getwindowgeometry", "--shell", QString::number(Window())}));
        const auto value = [&shell](const char* key) {
            return QRegularExpression(QString("%1=(-?\\d+)").arg(key))
                .match(shell)
                .captured(1)
                .toInt();
        };
        return {value("X"), value("Y")};
    }

  private:
    QProcess process_;
    QTemporaryDir config_;
    QByteArray printed_;
    long long started_ = 0;
};

// User and system CPU seconds of a process so far.
double CpuSeconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromLatin1(stat.readAll());
    const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

double ResidentMegabytes(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression rss("VmRSS:\\s+(\\d+) kB");
    return rss.match(QString::fromLatin1(status.readAll())).captured(1).toDouble() / 1024;
}

void BM_StartToFirstPaint(benchmark::State& state) {
    if (Display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    double rss = 0, idleCpu = 0, yields = 0;
    for (auto _ : state) {
        Program program;
        const long long painted = program.WaitFor("trace first-paint (\\d+)");
        if (painted < 0) {
            state.SkipWithError("no first paint");
            return;
        }
        state.SetIterationTime(static_cast<double>(painted - program.Started()) * 1e-9);
        yields = static_cast<double>(program.WaitFor("trace repeat-yields (\\d+)"));
        QThread::msleep(1000);  // settled
        const double before = CpuSeconds(program.Pid());
        QThread::msleep(3000);
        idleCpu = (CpuSeconds(program.Pid()) - before) / 3 * 100;
        rss = ResidentMegabytes(program.Pid());
    }
    state.counters["rss_MB"] = rss;
    state.counters["idle_cpu_percent"] = idleCpu;
    state.counters["repeat_yields"] = yields;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HeldHourButton(benchmark::State& state) {
    if (Display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    double firstRepeat = 0, inFirst2s = 0, rate2to3 = 0, skipped = 0, peakRate = 0, release = 0;
    for (auto _ : state) {
        Program program;
        if (program.WaitFor("trace first-paint (\\d+)") < 0) {
            state.SkipWithError("no first paint");
            return;
        }
        const QPoint button = program.Origin() + QPoint(117 + 12, 115 + 11);  // cmdTimeUp(3)
        Tool("xdotool", {"mousemove", "--sync", QString::number(button.x()),
                         QString::number(button.y()), "mousedown", "1"});
        program.Listen(3000);
        const long long letGo = zv::SteadyNanoseconds();  // before xdotool starts
        Tool("xdotool", {"mouseup", "1"});
        const long long ended = program.WaitFor("trace held-end (\\d+)", 2000);
        program.Listen(300);
        release = ended < 0 ? -1 : static_cast<double>(ended - letGo) * 1e-9;

        // Step times and date texts, and whether each step is exactly one hour on.
        const QRegularExpression line("trace step (\\d+) (\\d\\d/\\d\\d/\\d{4} \\d\\d\\.\\d\\d)");
        std::vector<double> times;
        std::optional<zv::DateTime> previous;
        skipped = 0;
        for (auto it = line.globalMatch(program.Printed()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            times.push_back(static_cast<double>(m.captured(1).toLongLong()) * 1e-9);
            const auto moment = zv::ParseDateText(m.captured(2).toStdString());
            if (!moment ||
                (previous && !(zv::StepDateTime(*previous, zv::TimeUnit::Hour, 1) == *moment))) {
                ++skipped;
            }
            previous = moment.ValueOr(zv::DateTime{});
        }
        if (times.size() < 2) {
            state.SkipWithError("the held button made fewer than two steps");
            return;
        }
        const double t0 = times[0];
        firstRepeat = times[1] - t0;
        inFirst2s = 0;
        rate2to3 = 0;
        peakRate = 0;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double t = times[i] - t0;
            if (t < 2) ++inFirst2s;
            if (t >= 2 && t < 3) ++rate2to3;
            if (i > 0) peakRate = std::max(peakRate, 1 / (times[i] - times[i - 1]));
        }
        state.SetIterationTime(firstRepeat);
    }
    state.counters["first_repeat_s"] = firstRepeat;
    state.counters["steps_in_first_2s"] = inFirst2s;
    state.counters["steps_per_s_2s_to_3s"] = rate2to3;
    state.counters["fastest_step_rate"] = peakRate;
    state.counters["skipped_steps"] = skipped;
    state.counters["release_to_end_s"] = release;  // from before xdotool's mouseup
}
BENCHMARK(BM_HeldHourButton)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// From a window manager's request to close the window (WM_DELETE_WINDOW) to the end of the
// process as its parent sees it; idle (arg 0), or while the hour button is held (arg 1).
void BM_CloseToEnd(benchmark::State& state) {
    if (Display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const bool held = state.range(0) == 1;
    double toCloseEvent = 0, worst = 0;
    for (auto _ : state) {
        Program program;
        if (program.WaitFor("trace first-paint (\\d+)") < 0) {
            state.SkipWithError("no first paint");
            return;
        }
        const quint32 window = program.Window();
        if (held) {
            const QPoint button = program.Origin() + QPoint(117 + 12, 115 + 11);
            Tool("xdotool", {"mousemove", "--sync", QString::number(button.x()),
                             QString::number(button.y()), "mousedown", "1"});
            program.Listen(2000);
        } else {
            program.Listen(500);
        }
        const long long asked = zv::SteadyNanoseconds();
        if (!zv::testing::RequestWindowClose(Display().toStdString(), window)) {
            state.SkipWithError("the close request could not be sent");
            return;
        }
        const long long ended = program.WaitForEnd(10000);
        if (held) Tool("xdotool", {"mouseup", "1"});
        if (ended < 0) {
            state.SkipWithError("the program ran on for 10 s after the close request");
            return;
        }
        const long long closed = program.WaitFor("trace close (\\d+)", 0);
        toCloseEvent = closed < 0 ? -1 : static_cast<double>(closed - asked) * 1e-9;
        const double seconds = static_cast<double>(ended - asked) * 1e-9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["request_to_close_event_s"] = toCloseEvent;
    state.counters["worst_request_to_end_s"] = worst;
}
BENCHMARK(BM_CloseToEnd)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
