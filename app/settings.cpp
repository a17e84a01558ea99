#include "app/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace zv {
namespace {

constexpr int kVersion = 1;

struct OptionKey {
    const char* Key;
    bool DisplayOptions::*Member;
};
constexpr OptionKey kOptionKeys[] = {{"options/ascmc", &DisplayOptions::AscMc},
                                     {"options/houses", &DisplayOptions::Houses},
                                     {"options/aspects", &DisplayOptions::Aspects},
                                     {"options/fixedzodiac", &DisplayOptions::FixedZodiac},
                                     {"options/variantradii", &DisplayOptions::VariantRadii}};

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

// The settings as the file gives them; the reason when something in it is not right.
QString Read(const QString& path, KeptSettings& out) {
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
    // A key left out keeps its first setting; a key with a value that cannot be is damage.
    if (file.contains("version") && file.value("version").toString() != QString::number(kVersion)) {
        return "its version is not 1";
    }
    for (const OptionKey& k : kOptionKeys) {
        if (!file.contains(k.Key)) continue;
        const std::optional<bool> value = Switch(file, k.Key);
        if (!value) return QString("%1 is not true or false").arg(k.Key);
        out.Options.*k.Member = *value;
    }
    const QString ephemeris = file.value("ephemeris", "model").toString();
    if (ephemeris == "model") {
        out.Ephemeris = EphemerisChoice::Model;
    } else if (ephemeris == "precise") {
        out.Ephemeris = EphemerisChoice::Precise;
    } else {
        return "ephemeris is not model or precise";
    }
    if (file.contains("place/longitude") || file.contains("place/latitude") ||
        file.contains("zone/offsetseconds")) {
        out.LongitudeDegrees = Number(file, "place/longitude", 180);
        out.LatitudeDegrees = Number(file, "place/latitude", 90);
        const std::optional<double> offset = Number(file, "zone/offsetseconds", 14 * 3600);
        if (!out.LongitudeDegrees || !out.LatitudeDegrees || !offset ||
            *offset != std::floor(*offset)) {
            return "the place or zone is not right";
        }
        out.OffsetSeconds = static_cast<std::int32_t>(*offset);
        // A name is kept as it was written; a zone the machine no longer knows leaves the
        // offset, when the window starts.
        out.ZoneName = file.value("zone/name").toString();
        out.PlaceName = file.value("place/name").toString();
    }
    for (const QString& chart : file.value("recent/charts").toStringList()) {
        if (!chart.isEmpty() && out.RecentCharts.size() < kMaxRecentCharts)
            out.RecentCharts << chart;
    }
    return {};
}

}  // namespace

QString DefaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/zodivex/zodivex.conf";
}

KeptSettings LoadSettings(const QString& path, QString& message) {
    message.clear();
    if (!QFileInfo::exists(path)) return {};
    KeptSettings settings;
    const QString fault = Read(path, settings);
    if (fault.isEmpty()) return settings;
    const QString aside =
        path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    if (QFile::rename(path, aside)) {
        message = QString(
                      "The settings file %1 could not be read (%2). It has been set aside as %3, "
                      "and Zodivex starts with its first settings.")
                      .arg(path, fault, aside);
    } else {
        message = QString(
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
    file.setValue("ephemeris",
                  settings.Ephemeris == EphemerisChoice::Precise ? "precise" : "model");
    for (const OptionKey& k : kOptionKeys) file.setValue(k.Key, settings.Options.*k.Member);
    if (settings.LongitudeDegrees && settings.LatitudeDegrees && settings.OffsetSeconds) {
        file.setValue("place/longitude", QString::number(*settings.LongitudeDegrees, 'g', 17));
        file.setValue("place/latitude", QString::number(*settings.LatitudeDegrees, 'g', 17));
        file.setValue("zone/offsetseconds", *settings.OffsetSeconds);
        if (!settings.ZoneName.isEmpty()) file.setValue("zone/name", settings.ZoneName);
        if (!settings.PlaceName.isEmpty()) file.setValue("place/name", settings.PlaceName);
    }
    file.setValue("recent/charts", settings.RecentCharts);
    file.sync();
    if (file.status() != QSettings::NoError) {
        return Fail(QString("The settings cannot be kept in %1.").arg(path).toStdString());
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
