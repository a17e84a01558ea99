#include "app/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/printable.h"
#include "platform/whole_file.h"

#include "chart/vocabulary.h"
#include "files/aspect_file.h"

namespace zv {
namespace {

constexpr int kVersion = 1;
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The key of a wheel's option: "options/" and its chart-file name in lower case
// ("options/ascmc").
QByteArray OptionKey(const DisplayOptionName& option) {
    return "options/" +
           QByteArray(option.Key.data(), static_cast<qsizetype>(option.Key.size())).toLower();
}

// "true" or "false", as QSettings writes them.
std::optional<bool> Switch(const QSettings& file, const char* key) {
    if (!file.contains(key)) return std::nullopt;
    const QString text = file.value(key).toString();
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<double> Number(const QSettings& file, const char* key, double limit) {
    bool ok = false;
    const double value = file.value(key).toString().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
    return value;
}

// A value as a message quotes it: at most 40 characters, control characters as "?".
QString Quoted(const QSettings& file, const char* key) {
    // Escaped, and cut after 40 bytes, by the one rule for texts from outside.
    return "\"" + QString::fromStdString(Printable(file.value(key).toString().toStdString(), 40)) +
           "\"";
}

// The settings as the file gives them. The reason when the file as a whole is not a
// settings file of this program; each value that cannot be is left at its first setting
// and named in lost, so that one bad value loses only itself.
QString Read(const QString& path, KeptSettings& out, QStringList& lost) {
    // As every file read on the program's behalf: a FIFO, a device or a folder in its place
    // is refused at once, a file larger than a settings file can be before it is read.
    const Result<std::string> raw = ReadWholeFile(LocalPath(path), kMaxSettingsBytes);
    if (!raw) {
        // "<path>: is a FIFO, not a regular file": the reason after the path.
        const std::string& reason = raw.Reason();
        const std::string shown = Printable(LocalPath(path)) + ": ";
        return QString::fromStdString(reason.rfind(shown, 0) == 0 ? reason.substr(shown.size())
                                                                  : reason);
    }
    QByteArray bytes = QByteArray::fromStdString(*raw);
    if (bytes.contains('\0')) return "it is not a text file";
    // A byte-order mark, as some editors write, is no part of the text (QSettings passes
    // over it too).
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (QString::fromUtf8(bytes).toUtf8() != bytes) return "it is not UTF-8 text";

    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return "it is not a settings file";
    if (file.allKeys().isEmpty())
        return bytes.trimmed().isEmpty() ? QString() : "it holds no settings";
    // A later version's file is kept whole for that version.
    if (file.contains("version") && file.value("version").toString() != QString::number(kVersion)) {
        return "its version is not 1";
    }
    for (const DisplayOptionName& option : kDisplayOptionNames) {
        const QByteArray key = OptionKey(option);
        if (!file.contains(key)) continue;
        const std::optional<bool> value = Switch(file, key.constData());
        if (value) {
            SetOn(out.Options, option.Option, *value);
        } else {
            lost << QString("%1 (%2 is not true or false)")
                        .arg(QString::fromLatin1(key), Quoted(file, key.constData()));
        }
    }
    const Result<EphemerisChoice> ephemeris = ReadEphemerisName(
        file.value("ephemeris", QString::fromUtf8(EphemerisName(EphemerisChoice::Model).data()))
            .toString()
            .toStdString());
    if (ephemeris) {
        out.Ephemeris = *ephemeris;
    } else {
        lost << QString("ephemeris (%1 is %2)")
                    .arg(Quoted(file, "ephemeris"), QString::fromStdString(ephemeris.Reason()));
    }
    // The chart settings, each on its own, by the names the chart files give them.
    // (A value with commas written by hand, unquoted, reads as a list: its parts joined again.)
    const auto name = [&](const char* key) {
        const QVariant value = file.value(key);
        return (value.typeId() == QMetaType::QStringList ? value.toStringList().join(",")
                                                         : value.toString())
            .toStdString();
    };
    if (file.contains("chart/housesystem")) {
        if (const Result<HouseSystem> houses = ReadHouseSystemKey(name("chart/housesystem"))) {
            out.Settings.Houses = *houses;
        } else {
            lost << QString("chart/housesystem (%1)").arg(QString::fromStdString(houses.Reason()));
        }
    }
    if (file.contains("chart/zodiac")) {
        if (const Result<Zodiac> zodiac = ReadZodiacName(name("chart/zodiac"))) {
            out.Settings.ZodiacKind = *zodiac;
        } else {
            lost << QString("chart/zodiac (%1)").arg(QString::fromStdString(zodiac.Reason()));
        }
    }
    if (file.contains("chart/points")) {
        if (const Result<PointSet> points = ReadPointList(name("chart/points"))) {
            out.Settings.Points = *points;
        } else {
            lost << QString("chart/points (%1)").arg(QString::fromStdString(points.Reason()));
        }
    }
    if (file.contains("chart/aspects")) {
        if (Result<AspectSet> aspects = ParseAspectSetText(name("chart/aspects"))) {
            out.Settings.Aspects = std::move(*aspects);
        } else {
            lost << QString("chart/aspects (%1)").arg(QString::fromStdString(aspects.Reason()));
        }
    }
    // The place and zone, each value on its own; offsets as far as a place's local mean time
    // reaches.
    const auto number = [&](const char* key, double limit, const char* what) {
        std::optional<double> value;
        if (!file.contains(key)) return value;
        value = Number(file, key, limit);
        if (!value) lost << QString("%1 (%2 is not %3)").arg(key, Quoted(file, key), what);
        return value;
    };
    out.LongitudeDegrees = number("place/longitude", 180, "a longitude");
    out.LatitudeDegrees = number("place/latitude", 90, "a latitude");
    const std::optional<double> offset =
        number("zone/offsetseconds", kLongestKeptOffsetSeconds, "an offset in seconds");
    if (offset && *offset != std::floor(*offset)) {
        lost << QString("zone/offsetseconds (%1 is not a whole number of seconds)")
                    .arg(Quoted(file, "zone/offsetseconds"));
    } else if (offset) {
        out.OffsetSeconds = static_cast<std::int32_t>(*offset);
    }
    // A name is kept as it was written; a zone the machine no longer knows leaves the
    // offset, when the window starts.
    out.ZoneName = file.value("zone/name").toString();
    out.PlaceName = file.value("place/name").toString();
    // The kinds of event ticked: a comma list of their names, empty for none.
    if (file.contains("events/kinds")) {
        const QString kinds = file.value("events/kinds").toString();
        const Result<EventKinds> read = kinds.isEmpty() ? Result<EventKinds>(EventKinds())
                                                        : ReadEventKinds(kinds.toStdString());
        if (read) {
            out.Events.Kinds = *read;
        } else {
            lost << QString("events/kinds (%1: %2)")
                        .arg(Quoted(file, "events/kinds"), QString::fromStdString(read.Reason()));
        }
    }
    if (file.contains("events/angles")) {
        if (const std::optional<bool> angles = Switch(file, "events/angles")) {
            out.Events.Angles = *angles;
        } else {
            lost << QString("events/angles (%1 is not true or false)")
                        .arg(Quoted(file, "events/angles"));
        }
    }
    for (const QString& chart : file.value("recent/charts").toStringList()) {
        if (!chart.isEmpty() && out.RecentCharts.size() < kMaxRecentCharts)
            out.RecentCharts << chart;
    }
    if (file.contains("window/zoom")) {
        bool whole = false;
        const int zoom = file.value("window/zoom").toString().toInt(&whole);
        if (whole && zoom >= 0 && zoom <= kMaxZoom) {
            out.Zoom = zoom;
        } else {
            lost << QString("window/zoom (%1 is not 0 to %2)")
                        .arg(Quoted(file, "window/zoom"))
                        .arg(kMaxZoom);
        }
    }
    // The birth chart and the second person's, each a chart file's text of one chart.
    const auto chart = [&](const char* key) {
        std::optional<ChartEntry> entry;
        if (!file.contains(key)) return entry;
        const Result<ChartFileContents> read =
            ParseJsonChartFile(file.value(key).toString().toStdString());
        if (read && read->Charts.size() == 1) {
            entry = read->Charts.front();
        } else {
            lost << QString("%1 (%2)").arg(
                key, read ? QString("not one chart") : QString::fromStdString(read.Reason()));
        }
        return entry;
    };
    out.Birth = chart("birth/chart");
    if (file.contains("birth/ring")) {
        const Result<OuterRing> ring =
            ReadOuterRingName(file.value("birth/ring").toString().toStdString());
        if (ring) {
            out.Ring = *ring;
        } else {
            lost << QString("birth/ring (%1 is %2)")
                        .arg(Quoted(file, "birth/ring"), QString::fromStdString(ring.Reason()));
        }
    }
    out.Second = chart("birth/second");
    return {};
}

}  // namespace

int KeptZoom(const QString& path) {
    // As every file read on the program's behalf: a FIFO or a device there is not opened.
    if (path.isEmpty() || !CheckRegularFile(LocalPath(path), kMaxSettingsBytes)) return 0;
    const QSettings file(path, QSettings::IniFormat);
    bool whole = false;
    const int zoom = file.value("window/zoom").toString().toInt(&whole);
    return whole && zoom >= 1 && zoom <= kMaxZoom ? zoom : 0;
}

QString DefaultSettingsPath(QString* problem) {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (xdg.startsWith('/')) return xdg + "/zodivex/zodivex.conf";
    const QString home = qEnvironmentVariable("HOME");
    if (home.startsWith('/')) return home + "/.config/zodivex/zodivex.conf";
    if (problem) {
        *problem = QCoreApplication::translate(
            "zv::Settings",
            "Neither HOME nor XDG_CONFIG_HOME names a folder, so Zodivex has no place to keep "
            "its settings: this run starts with its first settings and keeps none.");
    }
    return {};
}

KeptSettings LoadSettings(const QString& path, QString& message) {
    message.clear();
    if (!QFileInfo::exists(path)) return {};
    KeptSettings settings;
    QStringList lost;
    const QString fault = Read(path, settings, lost);
    if (fault.isEmpty()) {
        if (!lost.isEmpty()) {
            message = QString(
                          "Some values in the settings file %1 could not be read and are back at "
                          "their first settings: %2. The other settings and the recent charts are "
                          "kept.")
                          .arg(path, lost.join("; "));
        }
        return settings;
    }
    const QString aside =
        path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    if (QFile::rename(path, aside)) {
        message = QCoreApplication::translate(
                      "zv::Settings",
                      "The settings file %1 could not be read (%2). It has been set aside as %3, "
                      "and Zodivex starts with its first settings.")
                      .arg(path, fault, aside);
    } else {
        message = QCoreApplication::translate(
                      "zv::Settings",
                      "The settings file %1 could not be read (%2), nor set aside. Zodivex starts "
                      "with its first settings and will not change that file.")
                      .arg(path, fault);
    }
    return {};
}

namespace {

// An exclusive lock on a folder for its lifetime, so that two windows saving at once take
// turns; none after two seconds of waiting (or where the file system has no locks), and
// the save goes on without it.
class FolderLock {
  public:
    explicit FolderLock(const QString& folder) {
        fd_ = ::open(LocalPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(20000);
        }
        ::close(fd_);
        fd_ = -1;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// Why a folder or a file in it cannot be written, in the system's words; empty when it can.
QString WriteProblem(const QString& folder, const QString& file) {
    const std::string target = LocalPath(QFileInfo::exists(file) ? file : folder);
    if (::access(target.c_str(), W_OK) == 0) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

Result<void> SaveSettings(const QString& path, KeptSettings& settings) {
    const QString folder = QFileInfo(path).absolutePath();
    const auto failed = [&path](const QString& why) {
        return Fail(
            QCoreApplication::translate("zv::Settings", "The settings cannot be kept in %1: %2.")
                .arg(QString::fromStdString(Printable(LocalPath(path))), why)
                .toStdString());
    };
    if (!QDir().mkpath(folder)) {
        const QString why = WriteProblem(QFileInfo(folder).absolutePath(), folder);
        return failed(why.isEmpty() ? QString("its folder cannot be made") : why);
    }
    const FolderLock lock(folder);
    // The recent charts as the file holds them now (another window may have saved since),
    // with this window's changes done to them.
    KeptSettings onDisk;
    QStringList lost;
    QStringList recent = settings.RecentCharts;
    if (QFileInfo::exists(path) && Read(path, onDisk, lost).isEmpty()) {
        recent = onDisk.RecentCharts;
        for (const KeptSettings::RecentChange& change : settings.RecentChanges) {
            if (change.Opened) {
                recent = WithRecentChart(recent, change.Path);
            } else {
                recent.removeAll(change.Path);
            }
        }
    }
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    file.setValue("version", kVersion);
    file.setValue("ephemeris", QString::fromUtf8(EphemerisName(settings.Ephemeris).data()));
    for (const DisplayOptionName& option : kDisplayOptionNames)
        file.setValue(OptionKey(option), IsOn(settings.Options, option.Option));
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    file.setValue("chart/housesystem", text(HouseSystemKey(settings.Settings.Houses)));
    file.setValue("chart/zodiac", text(ZodiacName(settings.Settings.ZodiacKind)));
    file.setValue("chart/points", QString::fromStdString(PointListText(settings.Settings.Points)));
    if (settings.Settings.Aspects) {
        file.setValue("chart/aspects",
                      QString::fromStdString(AspectSetText(*settings.Settings.Aspects)));
    }
    if (settings.LongitudeDegrees && settings.LatitudeDegrees && settings.OffsetSeconds) {
        file.setValue("place/longitude", QString::number(*settings.LongitudeDegrees, 'g', 17));
        file.setValue("place/latitude", QString::number(*settings.LatitudeDegrees, 'g', 17));
        file.setValue("zone/offsetseconds", *settings.OffsetSeconds);
        if (!settings.ZoneName.isEmpty()) file.setValue("zone/name", settings.ZoneName);
        if (!settings.PlaceName.isEmpty()) file.setValue("place/name", settings.PlaceName);
    }
    file.setValue("recent/charts", recent);
    if (settings.Zoom != 0) file.setValue("window/zoom", settings.Zoom);
    if (settings.Birth) {
        file.setValue("birth/chart", QString::fromStdString(JsonChartFileText({*settings.Birth})));
        file.setValue("birth/ring", QString::fromUtf8(OuterRingName(settings.Ring).data()));
        if (settings.Second)
            file.setValue("birth/second",
                          QString::fromStdString(JsonChartFileText({*settings.Second})));
    }
    file.setValue("events/kinds", QString::fromStdString(EventKindsText(settings.Events.Kinds)));
    file.setValue("events/angles", settings.Events.Angles);
    file.sync();
    if (file.status() != QSettings::NoError) {
        const QString why = WriteProblem(folder, path);
        return failed(why.isEmpty() ? QString("it cannot be written") : why);
    }
    settings.RecentCharts = recent;
    settings.RecentChanges.clear();
    return {};
}

QStringList WithRecentChart(QStringList recent, const QString& path) {
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecentCharts) recent.removeLast();
    return recent;
}

void OpenedRecentChart(KeptSettings& settings, const QString& path) {
    settings.RecentCharts = WithRecentChart(settings.RecentCharts, path);
    settings.RecentChanges.push_back({path, true});
}

void DroppedRecentChart(KeptSettings& settings, const QString& path) {
    settings.RecentCharts.removeAll(path);
    settings.RecentChanges.push_back({path, false});
}

}  // namespace zv
