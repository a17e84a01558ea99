#include "app/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

#include "chart/vocabulary.h"
#include "files/aspect_file.h"

namespace zv {
namespace {

constexpr int kVersion = 1;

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
    QString text = file.value(key).toString().left(40);
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = '?';
    }
    return "\"" + text + "\"";
}

// The settings as the file gives them. The reason when the file as a whole is not a
// settings file of this program; each value that cannot be is left at its first setting
// and named in lost, so that one bad value loses only itself.
QString Read(const QString& path, KeptSettings& out, QStringList& lost) {
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) return raw.errorString();
    const QByteArray bytes = raw.read(1 << 20);
    if (!raw.atEnd()) return "it is larger than 1 MiB";
    if (bytes.contains('\0')) return "it is not a text file";
    if (QString::fromUtf8(bytes).toUtf8() != bytes) return "it is not UTF-8 text";
    raw.close();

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
    if (!QFileInfo::exists(path)) return 0;
    const QSettings file(path, QSettings::IniFormat);
    bool whole = false;
    const int zoom = file.value("window/zoom").toString().toInt(&whole);
    return whole && zoom >= 1 && zoom <= kMaxZoom ? zoom : 0;
}

QString DefaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/zodivex/zodivex.conf";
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

Result<void> SaveSettings(const QString& path, const KeptSettings& settings) {
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    file.setValue("recent/charts", settings.RecentCharts);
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
        return Fail(
            QCoreApplication::translate("zv::Settings", "The settings cannot be kept in %1.")
                .arg(path)
                .toStdString());
    }
    return {};
}

QStringList WithRecentChart(QStringList recent, const QString& path) {
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecentCharts) recent.removeLast();
    return recent;
}

}  // namespace zv
