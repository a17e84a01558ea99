#pragma once
// What the window keeps from one run to the next, in the user's configuration folder
// ($XDG_CONFIG_HOME/zodivex/zodivex.conf, by default ~/.config/zodivex/zodivex.conf): the
// menu's options, the ephemeris, the chart settings, the last place and zone, the recent chart
// files, the birth chart inside the wheel with what the outer ring is, the kinds of event
// ticked.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/result.h"
#include "chart/chart_document.h"
#include "chart/natal.h"
#include "events/events.h"
#include "files/chart_file.h"

namespace zv {

inline constexpr int kMaxRecentCharts = 10;

// The kinds of event a user ticks for Next event, Previous event and the Events window.
struct EventTicks {
    EventKinds Kinds = EventKinds::All();
    bool Angles = false;  // aspects to the Ascendant and MC too

    friend bool operator==(const EventTicks&, const EventTicks&) = default;
};

struct KeptSettings {
    DisplayOptions Options;
    EphemerisChoice Ephemeris = EphemerisChoice::Model;
    ChartSettings Settings;  // the house system, the zodiac, the points, the aspects
    // The last place and zone, each none before the first run has ended or where the file's
    // value could not be read.
    std::optional<double> LongitudeDegrees;
    std::optional<double> LatitudeDegrees;
    std::optional<std::int32_t> OffsetSeconds;
    QString ZoneName;          // the named zone the offset was in force in; empty: a fixed offset
    QString PlaceName;         // the town the place was taken from; empty: none
    QStringList RecentCharts;  // most recent first, at most kMaxRecentCharts
    int Zoom = 0;              // the window's whole-number zoom, 1 to kMaxZoom; 0: the screen's
    // The birth chart inside the wheel (its name and document), kept as a chart file's chart
    // is; none: the single wheel. What the outer ring was, and in synastry the second
    // person's chart, which the window then starts with.
    std::optional<ChartEntry> Birth;
    OuterRing Ring = OuterRing::Transits;
    std::optional<ChartEntry> Second;
    EventTicks Events;

    // What this window did to RecentCharts since the file was last read or written, in
    // order. Saving does it again to the list the file holds then, so that two windows on
    // one settings file keep each other's recent charts.
    struct RecentChange {
        QString Path;
        bool Opened = true;  // to the front; false: dropped
    };
    std::vector<RecentChange> RecentChanges;
};

inline constexpr int kMaxZoom = 3;

// The zoom kept in the settings file at path (0, the screen's, where none is kept or it cannot
// be read), for the program to set before its window system starts.
int KeptZoom(const QString& path);

// The settings file of the user: $XDG_CONFIG_HOME/zodivex/zodivex.conf, else
// $HOME/.config/zodivex/zodivex.conf (each only when it names a folder from the root, as
// the XDG rules ask); empty when neither does, and problem says so.
QString DefaultSettingsPath(QString* problem = nullptr);

// Reads the settings. A value that cannot be (not true or false, out of its range) is left
// at its first setting and message names it; the others are kept. A file that is not a
// settings file of this program as a whole (not text, not a settings file, a later version)
// is set aside under a new name, and message says so, naming both; the settings are then the
// defaults. No file yet: the defaults, no message.
KeptSettings LoadSettings(const QString& path, QString& message);

// Writes the settings (QSettings replaces the file whole), or says why it cannot, with the
// system's reason ("permission denied"). Under a lock on the settings folder, the recent
// charts of the file as it is now are taken, this window's RecentChanges done to them, and
// the result written and kept in settings.RecentCharts (RecentChanges then empty); the
// other settings are this window's.
Result<void> SaveSettings(const QString& path, KeptSettings& settings);

// The recent list with path first: once only, at most kMaxRecentCharts.
QStringList WithRecentChart(QStringList recent, const QString& path);

// A chart opened or saved, to the front of the recent list; one dropped from it.
void OpenedRecentChart(KeptSettings& settings, const QString& path);
void DroppedRecentChart(KeptSettings& settings, const QString& path);

}  // namespace zv
