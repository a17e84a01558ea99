// Zodivex: a horoscope chart that moves through time. The window takes one chart file to open
// (what a desktop passes on a double-click); it answers --help and --version without a
// display, and without a display it says so in one line instead of starting.
#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/settings.h"
#include "app/translations.h"
#include "data/load_error.h"
#include "output/licence.h"
#include "platform/printable.h"
#include "platform/program_folder.h"
#include "platform/version.h"
#include "precise/precise_ephemeris.h"

namespace {

const char kUsage[] =
    "Usage: zodivex [CHART-FILE]\n"
    "       zodivex [--help] [--version]\n"
    "\n"
    "Shows the horoscope chart of the moment and moves it through time, in a window.\n"
    "Without a display, zodivex-chart computes and draws the same chart.\n"
    "\n"
    "  CHART-FILE  open this chart file (.json or .aaf) at the start\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

// What --help and --version print; a text that cannot be written fails the run.
int Answer(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "zodivex: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt's messages while the application connects to the display, held back until it is
// known whether there is one: without one, Qt would print several lines and abort.
struct HeldMessage {
    QtMsgType Type;
    QByteArray File, Function, Category;
    int Line;
    QString Text;
};
std::mutex gHeldMutex;
std::vector<HeldMessage> gHeld;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard<std::mutex> lock(gHeldMutex);
    if (type != QtFatalMsg) {
        gHeld.push_back(
            {type, context.file, context.function, context.category, context.line, text});
        return;
    }
    // The window system could not be started.
    const std::string display = Environment("DISPLAY"), wayland = Environment("WAYLAND_DISPLAY");
    bool refused = false;
    for (const HeldMessage& held : gHeld) {
        refused =
            refused || held.Text.contains("connect to display") || held.Text.contains("wl_display");
    }
    std::string why;
    if (display.empty() && wayland.empty()) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else if (refused) {
        why = "cannot connect to " +
              (display.empty() ? "WAYLAND_DISPLAY " + wayland : "DISPLAY " + display);
    }
    if (why.empty()) {
        // Something else than the display: what Qt said is the reason.
        for (const HeldMessage& held : gHeld) {
            std::fprintf(stderr, "%s\n", held.Text.toLocal8Bit().constData());
        }
        std::fprintf(stderr, "zodivex: the window system cannot be started: %s\n",
                     text.section('\n', 0, 0).toLocal8Bit().constData());
    } else {
        std::fprintf(stderr,
                     "zodivex: no display found (%s); zodivex-chart draws the chart without one\n",
                     why.c_str());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return Answer(kUsage);
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            return Answer(std::string("zodivex ") + zv::ProgramVersion() + "\n" +
                          zv::LicenceText());
        }
    }
    zv::SetFoldersLookedIn(zv::ProgramFoldersLookedIn());
    // Before any thread starts: SE_EPHE_PATH's folders that hold a FIFO or a device are not
    // given to the Swiss Ephemeris, and said so.
    if (const std::string guarded = zv::GuardEphemerisPath(); !guarded.empty())
        std::fprintf(stderr, "zodivex: warning: %s\n", zv::Printable(guarded).c_str());

    // Whole-number zoom, so that every pixel of the chart stays sharp: the screen's scale
    // rounded to a whole number, or the zoom chosen in the menu (unless QT_SCALE_FACTOR asks
    // for a scale of its own).
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        if (const int zoom = zv::KeptZoom(zv::DefaultSettingsPath()); zoom > 0) {
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
            qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom));
        } else {
            QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
                Qt::HighDpiScaleFactorRoundingPolicy::Round);
        }
    }

    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    {
        const std::lock_guard<std::mutex> lock(gHeldMutex);
        for (const HeldMessage& held : gHeld) {
            const QMessageLogContext context(held.File.constData(), held.Line,
                                             held.Function.constData(), held.Category.constData());
            qt_message_output(held.Type, context, held.Text);
        }
        gHeld.clear();
    }

    // What Qt left of the arguments: at most one chart file, and no option.
    QString chartFile;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (arg.startsWith('-') || !chartFile.isEmpty()) {
            std::fprintf(stderr, "zodivex: %s%s (see --help)\n",
                         arg.startsWith('-') ? "unknown option " : "one chart file at a time: ",
                         zv::Printable(argv[i]).c_str());
            return 2;
        }
        chartFile = arg;
    }

    QApplication::setApplicationName("zodivex");
    QGuiApplication::setDesktopFileName("org.zodivex.Zodivex");
    zv::InstallTranslations(QFile::decodeName(zv::AppFolderOf(zv::ProgramFolder()).c_str()));
    zv::MainWindow window;
    if (!window.Load()) return 1;  // the data files could not be read; the box said why
    window.show();
    if (!chartFile.isEmpty()) window.OpenChartFile(chartFile);
    return app.exec();
}
