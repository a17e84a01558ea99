// The window program's figures. In process, on Qt's offscreen platform: one step of a held hour
// button as the window takes it (compute, the boxes, both panels drawn and painted), and a date
// typed and applied with Enter, each beside the same step without the window (compute and
// draw), with their ratios; each as the main thread's CPU time per step, so that neither the
// held button's wait for its next step nor another process on the machine counts in it. As a real
// program in an X window under Xvfb: start to the first painted wheel, paired with a bare Qt window
// of the same size started alternately with it; resident memory and CPU while idle; a held hour
// button (xdotool holds it for five seconds) over 20 starts: its steps a second over the first
// three seconds, its top speed against the screen's refresh, and how soon its release ends it; and
// the time from a request to close the window to the program's end.
//
// The in-process window steps are timed once the atlas, which the window starts loading on a
// thread of its own when it is shown, has loaded: that load is the start's, and it slowed the
// first steps by a fifth to a third (it shares the caches and the memory's bandwidth).
//
// On a loaded machine the ratios are steady only when the two steps meet the same load: run
// them interleaved, and the medians are compared, e.g.
//   --benchmark_filter='BM_InProcessStep|BM_HeldHourStep/0/[01]/0'
//   --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// (one after the other, the same build gave 1.7 to 2.7 times; interleaved, 1.73 to 1.83 in six
// runs of seven).
//
// The QApplication and the virtual display belong to main and end before it returns, ahead of
// the storage that Qt's fonts keep per thread (a function-local static application outlived
// it and crashed the program at its exit). A test runs this program briefly and checks that
// it exits cleanly.
#include <benchmark/benchmark.h>
#include <time.h>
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
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/find_place.h"
#include "app/main_window.h"
#include "app/trace.h"
#include "bench/bench_report.h"
#include "chart/chart.h"
#include "chart/moment.h"
#include "data/reference.h"
#include "output/chart_scene.h"
#include "places/atlas.h"
#include "platform/datetime.h"
#include "tests/support/window_close.h"

namespace {

// The CPU time of the calling thread, in nanoseconds.
long long ThreadCpuNs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Times one iteration as the thread's CPU time it takes.
class CpuIteration {
  public:
    explicit CpuIteration(benchmark::State& state) : state_(state), start_(ThreadCpuNs()) {}
    ~CpuIteration() { state_.SetIterationTime(static_cast<double>(ThreadCpuNs() - start_) * 1e-9); }
    CpuIteration(const CpuIteration&) = delete;
    CpuIteration& operator=(const CpuIteration&) = delete;

  private:
    benchmark::State& state_;
    long long start_;
};

// Shows the window and lets the atlas load that showing it starts.
void ShowSettled(zv::MainWindow& window) {
    window.show();
    QApplication::processEvents();
    (void)zv::ProgramAtlas().Wait();
    QApplication::processEvents();
}

// The moment every window benchmark starts from, and its offset.
constexpr zv::DateTime kStart{2026, 3, 28, 12, 0};
constexpr int kStartOffset = 3600;

const char* EphemerisSetting(int arg) {
    return arg == 1 ? "precise" : "model";
}

// A date typed into the date box and applied with Enter, an hour after the one before: the
// text read, the chart computed, the boxes and both panels drawn and painted. Argument 0: the
// element model; 1: precise positions (the Swiss Ephemeris).
void BM_AnimationStep(benchmark::State& state) {
    QTemporaryDir config;
    zv::WindowSeams seams;
    seams.Folder = ZV_BIN_DIR;
    seams.CalibrationCount = 0;
    seams.Now = [] { return zv::LocalClock{kStart, kStartOffset}; };
    seams.SettingsFile = config.filePath("zodivex.conf");
    QSettings(seams.SettingsFile, QSettings::IniFormat)
        .setValue("ephemeris", EphemerisSetting(static_cast<int>(state.range(0))));
    zv::MainWindow window(seams);
    if (!window.Load()) {
        state.SkipWithError("the data files could not be read");
        return;
    }
    ShowSettled(window);
    auto* date = window.findChild<QLineEdit*>("txtDate");
    zv::DateTime moment = window.Document().Local;
    for (auto _ : state) {
        const CpuIteration timed(state);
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
BENCHMARK(BM_AnimationStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same step without the window: the document an hour on, the chart, both panels drawn
// into the scene's pictures (what render_bench calls the animation step), from the window
// benchmarks' moment at their start-up settings.
void BM_InProcessStep(benchmark::State& state) {
    zv::ReferenceData data;
    if (!zv::LoadReferenceData(ZV_BIN_DIR, data)) {
        state.SkipWithError("the data files could not be read");
        return;
    }
    zv::Ephemerides ephemerides(data);
    zv::ChartScene scene(data, 1);
    zv::ChartDocument document;
    document.Local = kStart;
    document.OffsetSeconds = kStartOffset;
    document.Ephemeris =
        state.range(0) == 1 ? zv::EphemerisChoice::Precise : zv::EphemerisChoice::Model;
    const zv::ChartDocument start = document;
    zv::Chart chart;
    for (auto _ : state) {
        const CpuIteration timed(state);
        if (!zv::StepDocument(document, zv::TimeUnit::Hour, 1)) document = start;
        ephemerides.Compute(document, chart);
        scene.Draw(chart, document.Options);
        benchmark::DoNotOptimize(scene.Radix().Data());
    }
}
BENCHMARK(BM_InProcessStep)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The window's held-button settings: no calibration (every wait is the least), a step at most
// every millisecond, the given zone (0: a fixed offset; 1: Europe/Paris, whose offset is looked
// up at every step) and ephemeris (0: the element model; 1: precise positions).
zv::WindowSeams HeldSeams(const QTemporaryDir& config, int zone, int ephemeris) {
    zv::WindowSeams seams;
    seams.Folder = ZV_BIN_DIR;
    seams.CalibrationCount = 0;
    seams.YieldWaitMs = 0;
    seams.RefreshRate = 1000;
    seams.Now = [] { return zv::LocalClock{kStart, kStartOffset}; };
    if (zone == 1) seams.StartZone = "Europe/Paris";
    seams.SettingsFile = config.filePath("zodivex.conf");
    QSettings(seams.SettingsFile, QSettings::IniFormat)
        .setValue("ephemeris", EphemerisSetting(ephemeris));
    return seams;
}

std::string HeldLabel(benchmark::State& state) {
    return std::string(state.range(0) == 1 ? "Europe/Paris" : "fixed offset") + ", " +
           EphemerisSetting(static_cast<int>(state.range(1))) +
           (state.range(2) == 1 ? ", birth chart inside" : "");
}

// Shows the window, settled, with the start's chart kept as the birth chart when asked.
void ShowHeldWindow(benchmark::State& state, zv::MainWindow& window) {
    ShowSettled(window);
    if (state.range(2) == 1) window.KeepAsBirthChart();
    QApplication::processEvents();
}

// The steps of the hour button held down, as the window takes them: the document one hour on,
// every control redrawn, the panels painted, the events seen. One iteration is one step, from
// one step's report of its wait to the next one's, with the steps back to back as the in-process
// step runs (a step a refresh would leave the caches to the machine's other work between two
// steps). Arguments: HeldSeams', and a birth chart inside the wheel (0: none; 1: the start's
// chart kept as the birth chart, the sky moving over it as transits).
void BM_HeldHourStep(benchmark::State& state) {
    QTemporaryDir config;
    zv::WindowSeams seams =
        HeldSeams(config, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    seams.LeastStepNs = 1;
    std::unique_ptr<zv::MainWindow> window;
    bool timing = false;
    long long last = 0;
    seams.OnStepWait = [&](long long) {
        const long long now = ThreadCpuNs();
        if (timing) state.SetIterationTime(static_cast<double>(now - last) * 1e-9);
        timing = state.KeepRunning();
        if (!timing) window->StepUpReleased(3);
        last = ThreadCpuNs();
    };
    window = std::make_unique<zv::MainWindow>(seams);
    if (!window->Load()) {
        state.SkipWithError("the data files could not be read");
        return;
    }
    ShowHeldWindow(state, *window);
    window->StepUpPressed(3);  // held until the benchmark has its steps
    state.SetLabel(HeldLabel(state));
}
BENCHMARK(BM_HeldHourStep)
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A click of the hour button: what was typed applied, the document one hour on, every control
// redrawn, the panels painted, the release seen in the yields. Arguments: BM_HeldHourStep's.
void BM_HourClick(benchmark::State& state) {
    QTemporaryDir config;
    zv::MainWindow window(
        HeldSeams(config, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    if (!window.Load()) {
        state.SkipWithError("the data files could not be read");
        return;
    }
    ShowHeldWindow(state, window);
    for (auto _ : state) {
        const CpuIteration timed(state);
        QTimer::singleShot(0, &window, [&window] { window.StepUpReleased(3); });
        window.StepUpPressed(3);
        QApplication::processEvents();  // the paints
    }
    state.SetLabel(HeldLabel(state));
}
BENCHMARK(BM_HourClick)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One Xvfb for the process benchmarks, ended by main.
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

std::unique_ptr<VirtualDisplay> gDisplay;

const QString& Display() {
    if (!gDisplay) gDisplay = std::make_unique<VirtualDisplay>();
    return gDisplay->Name();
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

// A program under Xvfb with the test trace (the window program unless told), and what it
// prints.
class Program {
  public:
    explicit Program(const QString& path = QString(ZV_BIN_DIR) + "/zodivex") {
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
        process_.start(path, {});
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

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Start to first paint of the program and of a bare Qt window of its size, started one after
// the other in each iteration, so that both meet the same load of the machine. The iteration
// time is the program's; the counters give both medians and their ratio. The last iteration
// also measures the program's memory and its CPU while idle, once the calibration after the
// first paint is done.
void BM_StartToFirstPaint(benchmark::State& state) {
    if (Display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::vector<double> ours, bare;
    double rss = 0, idleCpu = 0, yields = 0;
    for (auto _ : state) {
        {
            Program program;
            const long long painted = program.WaitFor("trace first-paint (\\d+)");
            if (painted < 0) {
                state.SkipWithError("no first paint");
                return;
            }
            ours.push_back(static_cast<double>(painted - program.Started()) * 1e-6);
            state.SetIterationTime(ours.back() * 1e-3);
            yields = static_cast<double>(program.WaitFor("trace repeat-yields (\\d+)"));
            if (static_cast<int>(ours.size()) == state.max_iterations) {
                QThread::msleep(1000);  // settled
                const double before = CpuSeconds(program.Pid());
                QThread::msleep(3000);
                idleCpu = (CpuSeconds(program.Pid()) - before) / 3 * 100;
                rss = ResidentMegabytes(program.Pid());
            }
        }
        Program yardstick(QString(ZV_BIN_DIR) + "/zodivex_bare_window");
        const long long painted = yardstick.WaitFor("trace first-paint (\\d+)");
        if (painted < 0) {
            state.SkipWithError("no first paint of the bare window");
            return;
        }
        bare.push_back(static_cast<double>(painted - yardstick.Started()) * 1e-6);
    }
    state.counters["first_paint_ms"] = Median(ours);
    state.counters["bare_window_ms"] = Median(bare);
    state.counters["ratio"] = Median(ours) / Median(bare);
    state.counters["rss_MB"] = rss;
    state.counters["idle_cpu_percent"] = idleCpu;
    state.counters["repeat_yields"] = yields;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// What the held-button benchmark found over its starts, printed after the runs.
struct HeldFigures {
    std::vector<std::vector<double>> Steps;  // per start, seconds from the first step
    std::vector<double> TopRates;            // per start: steps a second from 3.5 s on
    double RefreshRate = 0;                  // the program's least step gap, as a rate
};
HeldFigures gHeld;

constexpr double kHoldSeconds = 5;
constexpr double kTopFrom = 3.5;  // the top speed is measured from here to the release

// The largest ratio of the rate in force at a step to the rate in force 0.15 s before, over
// the steps at 10 a second or more: how much the held button speeds up at once.
double LargestJump(const std::vector<double>& t) {
    double largest = 1;
    for (std::size_t j = 1; j + 1 < t.size(); ++j) {
        const double rate = 1 / (t[j + 1] - t[j]);
        if (rate < 10) continue;
        const double before = t[j] - 0.15;
        std::size_t i = 0;
        while (i + 1 < t.size() && t[i + 1] <= before) ++i;
        if (t[i] > before || i + 1 >= t.size()) continue;
        largest = std::max(largest, rate * (t[i + 1] - t[i]));
    }
    return largest;
}

void BM_HeldHourButton(benchmark::State& state) {
    if (Display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    gHeld = {};
    double firstRepeat = 0, skipped = 0, release = 0;
    std::vector<double> jumps;
    for (auto _ : state) {
        Program program;
        if (program.WaitFor("trace first-paint (\\d+)") < 0 ||
            program.WaitFor("trace repeat-yields (\\d+)") < 0) {
            state.SkipWithError("no first paint or no calibration");
            return;
        }
        const long long gap = program.WaitFor("trace least-step-gap-ns (\\d+)", 0);
        if (gap > 0) gHeld.RefreshRate = 1e9 / static_cast<double>(gap);
        const QPoint button = program.Origin() + QPoint(117 + 12, 115 + 11);  // cmdTimeUp(3)
        Tool("xdotool", {"mousemove", "--sync", QString::number(button.x()),
                         QString::number(button.y()), "mousedown", "1"});
        program.Listen(static_cast<int>(kHoldSeconds * 1000));
        const long long letGo = zv::SteadyNanoseconds();  // before xdotool starts
        Tool("xdotool", {"mouseup", "1"});
        const long long ended = program.WaitFor("trace held-end (\\d+)", 2000);
        program.Listen(300);
        release = std::max(release, ended < 0 ? 99 : static_cast<double>(ended - letGo) * 1e-9);

        // Step times and date texts, and whether each step is exactly one hour on.
        const QRegularExpression line("trace step (\\d+) (\\d\\d/\\d\\d/\\d{4} \\d\\d\\.\\d\\d)");
        std::vector<double> times;
        std::optional<zv::DateTime> previous;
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
        for (double& t : times) t -= t0;
        firstRepeat = times[1];
        std::size_t top = 0;
        while (top < times.size() && times[top] < kTopFrom) ++top;
        if (times.size() - top >= 2) {
            gHeld.TopRates.push_back(static_cast<double>(times.size() - top - 1) /
                                     (times.back() - times[top]));
        }
        jumps.push_back(LargestJump(times));
        gHeld.Steps.push_back(times);
        state.SetIterationTime(firstRepeat);
    }
    const auto [low, high] = std::minmax_element(gHeld.TopRates.begin(), gHeld.TopRates.end());
    int even = 0;
    for (const double rate : gHeld.TopRates) {
        if (std::fabs(rate / gHeld.RefreshRate - 1) <= 0.02) ++even;
    }
    state.counters["refresh_rate"] = gHeld.RefreshRate;
    state.counters["top_rate_median"] = Median(gHeld.TopRates);
    state.counters["top_rate_lowest"] = gHeld.TopRates.empty() ? 0 : *low;
    state.counters["top_rate_highest"] = gHeld.TopRates.empty() ? 0 : *high;
    state.counters["starts_within_2pc"] = even;
    state.counters["largest_jump_in_0.15s"] = Median(jumps);
    state.counters["first_repeat_s"] = firstRepeat;
    state.counters["skipped_steps"] = skipped;
    state.counters["release_to_end_s_worst"] = release;  // from before xdotool's mouseup
}
BENCHMARK(BM_HeldHourButton)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The held button's curve over the first three seconds, medians over the starts: at every
// tenth of a second the rate in force (one over the gap between the steps around it) and the
// steps taken so far; then each start's top speed.
void PrintHeldCurve() {
    if (gHeld.Steps.empty()) return;
    std::printf("\nHeld hour button, %zu starts (medians): time, steps a second, steps so far\n",
                gHeld.Steps.size());
    for (int tenth = 0; tenth <= 30; ++tenth) {
        const double at = tenth / 10.0;
        std::vector<double> rates, taken;
        for (const std::vector<double>& t : gHeld.Steps) {
            std::size_t k = 0;
            while (k + 1 < t.size() && t[k + 1] <= at) ++k;
            if (k + 1 < t.size()) rates.push_back(1 / (t[k + 1] - t[k]));
            taken.push_back(static_cast<double>(k + 1));
        }
        std::printf("  %.1f s  %5.1f  %4.0f\n", at, Median(rates), Median(taken));
    }
    std::printf("Top speed from %.1f s on, per start (refresh %.2f a second):", kTopFrom,
                gHeld.RefreshRate);
    for (const double rate : gHeld.TopRates) std::printf(" %.2f", rate);
    std::printf("\n");
}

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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    char name[] = "window_bench";
    char* appArgv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(appArgc, appArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zv::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The held step, then the typed date, against the same step in process.
    for (const char* arg : {"0", "1"}) {
        const double alone = reporter.Nanoseconds(std::string("BM_InProcessStep/") + arg) / 1000;
        const std::pair<const char*, std::string> steps[] = {
            {"Held hour step", std::string("BM_HeldHourStep/0/") + arg + "/0"},
            {"Typed date step", std::string("BM_AnimationStep/") + arg}};
        for (const auto& [what, benchmarkName] : steps) {
            const double window = reporter.Nanoseconds(benchmarkName) / 1000;
            if (window > 0 && alone > 0) {
                std::printf("%s %s: in the window %.1f us, in process %.1f us: %.2f times\n", what,
                            *arg == '0' ? "(model)" : "(precise)", window, alone, window / alone);
            }
        }
    }
    // The held step with a birth chart inside against the same step without, in this run.
    for (const char* arg : {"0", "1"}) {
        const double without =
            reporter.Nanoseconds(std::string("BM_HeldHourStep/0/") + arg + "/0") / 1000;
        const double with =
            reporter.Nanoseconds(std::string("BM_HeldHourStep/0/") + arg + "/1") / 1000;
        if (without > 0 && with > 0) {
            std::printf(
                "Held hour step %s: with a birth chart %.1f us, without %.1f us: %.2f "
                "times\n",
                *arg == '0' ? "(model)" : "(precise)", with, without, with / without);
        }
    }
    PrintHeldCurve();
    gDisplay.reset();
    app.reset();
    benchmark::Shutdown();
    return 0;
}
