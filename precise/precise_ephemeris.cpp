#include "precise/precise_ephemeris.h"

#include <swephexp.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "ephemeris/angles.h"

namespace zv {
namespace {

// The end of the library's Moshier model as its documentation gives it, the end of AD 3000:
// the Julian day of 3001 January 1, 0h UT.
constexpr double kLastLibraryJulianDay = 2817152.5;

// The library's body numbers of ChartPositions::Bodies 1 to 10.
constexpr std::array<int, 11> kBodyNumber = {-1,        SE_SUN,     SE_MOON,    SE_MERCURY,
                                             SE_VENUS,  SE_MARS,    SE_JUPITER, SE_SATURN,
                                             SE_URANUS, SE_NEPTUNE, SE_PLUTO};

// Geocentric, apparent (light-time, aberration, deflection), tropical, of date (precession
// and nutation), with speeds; from the files where they reach, else from the Moshier model.
constexpr int kPositionFlags = SEFLG_SWIEPH | SEFLG_SPEED;
// Heliocentric ecliptic rectangular coordinates of date, geometric.
constexpr int kHelioFlags = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_XYZ | SEFLG_TRUEPOS;

// "D" below this many degrees a day times the geocentric distance in AU: the element
// model's rule (a transverse speed under about 0.3 km/s), so that both mark the same
// moments of a station.
constexpr double kStationaryDegreesAU = 0.01;

// One lock for the library's calls where its state is shared (see the header); the frame's
// functions take it again when the chart's computation calls them.
std::recursive_mutex& LibraryLock() {
    static std::recursive_mutex lock;
    return lock;
}

// How many threads have closed the library.
std::atomic<unsigned>& Closings() {
    static std::atomic<unsigned> closings = 0;
    return closings;
}

// Whether the library keeps its state in each thread, as Debian builds it: a sidereal mode that
// another thread sets leaves this thread's as it was. Asked once; then threads compute at the
// same time, each with its own files, and only a build with one shared state takes the lock
// for every chart.
bool StatePerThread() {
    static const bool perThread = [] {
        const std::lock_guard lock(LibraryLock());
        constexpr double kJ2000 = 2451545.0;
        swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);
        const double before = swe_get_ayanamsa_ut(kJ2000);
        std::thread([] { swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0); }).join();
        const double after = swe_get_ayanamsa_ut(kJ2000);
        swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0);  // the library's default
        return before == after;
    }();
    return perThread;
}

// The library as one thread has set it up. A thread that ends closes its state: in a build
// with thread-local state, its open files and buffers would be lost otherwise; in a build
// with one shared state, every other thread then sets the folder again before its next call.
struct ThreadLibrary {
    std::optional<std::string> Folder;
    unsigned Generation = 0;

    ~ThreadLibrary() {
        if (!Folder) return;
        const std::lock_guard lock(LibraryLock());
        swe_close();
        ++Closings();
    }
};

// Tells the library, once in each thread, which folder to search (the lock is held where the
// state is shared). The
// library's own default would be searched otherwise, and it begins with the current folder.
void UseFolder(const std::string& folder) {
    thread_local ThreadLibrary library;
    if (library.Folder == folder && library.Generation == Closings()) return;
    swe_set_ephe_path(folder.c_str());
    library.Folder = folder;
    library.Generation = Closings();
}

bool UsableFolder(const std::string& folder) {
    return !folder.empty() && folder.front() == '/' && folder.size() < 256 &&
           folder.find(':') == std::string::npos;
}

PositionSource SourceOfFlags(int returned) {
    return (returned & SEFLG_MOSEPH) != 0 ? PositionSource::Moshier : PositionSource::Files;
}

char MarkOf(double speed, double distance) {
    if (std::fabs(speed) * distance < kStationaryDegreesAU) return 'D';
    return speed < 0 ? 'R' : ' ';
}

// One body from the library; false where the library has no position for the moment.
bool ComputeLibraryBody(double jdUT, int number, BodyPosition& body, int flags = kPositionFlags) {
    double x[6] = {};
    char error[AS_MAXCH] = "";
    const int returned = swe_calc_ut(jdUT, number, flags, x, error);
    if (returned < 0 || !std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[3])) {
        return false;
    }
    body.Longitude = Normalize360(x[0]);
    if (body.Longitude >= 360) body.Longitude = 0;
    body.Latitude = x[1] * DegToRad;
    body.Speed = x[3];
    body.Source = SourceOfFlags(returned);
    body.MotionMark = MarkOf(x[3], x[2]);
    return true;
}

void ComputeHelio(double jdUT, int number, BodyPosition& body) {
    double x[6] = {};
    char error[AS_MAXCH] = "";
    if (swe_calc_ut(jdUT, number, kHelioFlags, x, error) < 0) return;
    body.HelioX = x[0];
    body.HelioY = x[1];
    body.HelioZ = x[2];
}

double Reduced(double degrees) {
    return Reduce360(degrees);
}

// The lock for a call into the library, taken where its state is shared.
std::unique_lock<std::recursive_mutex> LockIfShared() {
    std::unique_lock lock(LibraryLock(), std::defer_lock);
    if (!StatePerThread()) lock.lock();
    return lock;
}

// The library's letter of a house system.
int HouseLetter(HouseSystem system) {
    switch (system) {
        case HouseSystem::Koch:
            return 'K';
        case HouseSystem::Porphyry:
            return 'O';
        case HouseSystem::Placidus:
            return 'P';
        case HouseSystem::Regiomontanus:
            return 'R';
        case HouseSystem::Campanus:
            return 'C';
        case HouseSystem::Equal:
            return 'E';
        case HouseSystem::WholeSign:
            return 'W';
        case HouseSystem::Alcabitius:
            return 'B';
        case HouseSystem::Topocentric:
            return 'T';
        case HouseSystem::Morinus:
            return 'M';
        case HouseSystem::Meridian:
            return 'X';
    }
    return 'K';
}

// The library's number of a sidereal zodiac's ayanamsa.
int SiderealMode(Zodiac zodiac) {
    switch (zodiac) {
        case Zodiac::Lahiri:
            return SE_SIDM_LAHIRI;
        case Zodiac::FaganBradley:
            return SE_SIDM_FAGAN_BRADLEY;
        case Zodiac::Krishnamurti:
            return SE_SIDM_KRISHNAMURTI;
        case Zodiac::Raman:
            return SE_SIDM_RAMAN;
        case Zodiac::Yukteshwar:
            return SE_SIDM_YUKTESHWAR;
        case Zodiac::JnBhasin:
            return SE_SIDM_JN_BHASIN;
        case Zodiac::TrueCitra:
            return SE_SIDM_TRUE_CITRA;
        case Zodiac::Tropical:
            break;
    }
    return SE_SIDM_LAHIRI;
}

// The library's body number of a point.
int PointNumber(ChartPoint point) {
    switch (point) {
        case ChartPoint::TrueNode:
            return SE_TRUE_NODE;
        case ChartPoint::MeanLilith:
            return SE_MEAN_APOG;
        case ChartPoint::TrueLilith:
            return SE_OSCU_APOG;
        case ChartPoint::Chiron:
            return SE_CHIRON;
    }
    return SE_TRUE_NODE;
}

}  // namespace

std::string DefaultEphemerisFolder() {
    return ZODIVEX_SWE_EPHE_DIR;
}

bool HasEphemerisFiles(const std::string& folders) {
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_regular_file(
                                   std::filesystem::path(folder) / "sepl_18.se1", error)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string SwissEphemerisVersion() {
    char version[AS_MAXCH] = "";
    swe_version(version);
    return version;
}

PreciseEphemeris::PreciseEphemeris(const OrbitalElements& elements, PreciseOptions options)
    : model_(elements, this),
      folder_(UsableFolder(options.Folder) ? options.Folder : DefaultEphemerisFolder()),
      trueNode_(options.TrueNode) {
    const char* environment = std::getenv("SE_EPHE_PATH");
    searched_ = environment != nullptr && *environment != '\0' ? environment : folder_;
    filesFound_ = HasEphemerisFiles(searched_);
}

void PreciseEphemeris::Compute(const ChartInput& input, ChartPositions& out) const {
    out = ChartPositions{};
    // Universal time; the library turns it into ephemeris time by its own delta T.
    const double jdUT = input.JulianDayUT;
    std::unique_lock lock = LockIfShared();
    UseFolder(folder_);

    // After AD 3000 (the library's Moshier model ends in April 3003, its documentation says
    // AD 3000), and wherever the library has no Sun, the whole chart, its time values, angles
    // and cusps included, is the model's.
    if (!(jdUT < kLastLibraryJulianDay) || !ComputeLibraryBody(jdUT, SE_SUN, out.Bodies[kSun])) {
        if (lock.owns_lock()) lock.unlock();
        model_.Compute(input, out);
        return;
    }

    std::optional<ChartPositions> model;  // the model's chart, for a body the library lacks
    for (int i = kSun; i <= kNode; ++i) {
        BodyPosition& body = out.Bodies[i];
        const bool meanNode = i == kNode && !trueNode_;
        const int number = i == kNode ? (trueNode_ ? SE_TRUE_NODE : SE_MEAN_NODE) : kBodyNumber[i];
        // The mean node needs no file, and the library always says it came from one; in
        // the Moon's ephemeris it is in that ephemeris' time scale (the delta T of the
        // Moshier model differs by its tidal acceleration), and is labelled with it.
        const int flags = meanNode && out.Bodies[kMoon].Source == PositionSource::Moshier
                              ? SEFLG_MOSEPH | SEFLG_SPEED
                              : kPositionFlags;
        if (i == kSun || ComputeLibraryBody(jdUT, number, body, flags)) {
            if (i == kNode) {
                // The node is no body: no distance, no station, only its direction of motion.
                body.MotionMark = body.Speed && *body.Speed < 0 ? 'R' : ' ';
                if (meanNode) body.Source = out.Bodies[kMoon].Source;
            } else {
                ComputeHelio(jdUT, i == kSun ? SE_EARTH : number, body);
            }
            continue;
        }
        if (!model) {
            model.emplace();
            model_.Compute(input, *model);
        }
        body = model->Bodies[i];
    }

    // The time values as the library reckons them, then the angles and cusps from them, as
    // the model's are formed from its own.
    ChartTime& t = out.Time;
    t.days = jdUT - kJulianDay1950;
    t.T = t.days / 36525;
    t.GMST = swe_sidtime(jdUT);  // apparent: the mean sidereal time and the nutation
    t.LongitudeDegrees = input.LongitudeDegrees;
    t.Latitude = input.LatitudeDegrees * DegToRad;
    t.LatitudeDegrees = input.LatitudeDegrees;
    t.LST = t.LongitudeDegrees / 15 + t.GMST;
    t.RAMCDegrees = Reduce360(15 * t.GMST + t.LongitudeDegrees);
    t.RAMC = t.RAMCDegrees * DegToRad;
    double nutation[6] = {};
    char error[AS_MAXCH] = "";
    if (swe_calc_ut(jdUT, SE_ECL_NUT, SEFLG_SWIEPH, nutation, error) >= 0) {
        t.ObliquityDegrees = nutation[0];  // the true obliquity, with the nutation
    } else {
        t.ObliquityDegrees = ComputeChartTime(input).ObliquityDegrees;
    }
    t.Obliquity = t.ObliquityDegrees * DegToRad;
    ComputeHouses(t, input.Houses, out);
    for (const int i : {kAscendant, kMC}) {
        out.Bodies[i].Source = out.Bodies[kSun].Source;  // reckoned in the Sun's time and frame
    }

    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        const ChartPoint point = PointOfBody(i);
        if (HasPoint(input.Points, point) && ComputePoint(jdUT, point, out.Bodies[i])) {
            out.Points |= PointBit(point);
        }
    }
    // The mean apogee, like the mean node, needs no file.
    if (HasPoint(out.Points, ChartPoint::MeanLilith)) {
        out.Bodies[BodyOfPoint(ChartPoint::MeanLilith)].Source = out.Bodies[kMoon].Source;
    }
    if (input.ZodiacKind != Zodiac::Tropical) {
        // Apparent longitudes of date: the true equinox's ayanamsa, as the library's own
        // sidereal positions take it.
        ApplyZodiac(input.ZodiacKind, AyanamsaDegrees(jdUT, input.ZodiacKind, true), out);
    }
}

void PreciseEphemeris::ComputeHouses(const ChartTime& time, HouseSystem system,
                                     ChartPositions& out) const {
    double cusps[13] = {};
    double ascmc[10] = {};
    char error[AS_MAXCH] = "";
    const std::unique_lock lock = LockIfShared();
    // The library answers a system it cannot form here (Koch and Placidus beyond the polar
    // circles) with Porphyry cusps and a negative status.
    const int status =
        swe_houses_armc_ex2(time.RAMCDegrees, time.LatitudeDegrees, time.ObliquityDegrees,
                            HouseLetter(system), cusps, ascmc, nullptr, nullptr, error);
    out.Houses = status < 0 ? HouseSystem::Porphyry : system;
    for (int k = 1; k <= kHouseCount; ++k) out.Cusps[k] = Reduce360(cusps[k]);
    out.Bodies[kAscendant].Longitude = Reduce360(ascmc[SE_ASC]);
    out.Bodies[kMC].Longitude = Reduce360(ascmc[SE_MC]);
}

double PreciseEphemeris::AyanamsaDegrees(double julianDayUT, Zodiac zodiac,
                                         bool trueEquinox) const {
    if (zodiac == Zodiac::Tropical) return 0;
    const std::unique_lock lock = LockIfShared();
    UseFolder(folder_);
    swe_set_sid_mode(SiderealMode(zodiac), 0, 0);
    double ayanamsa = 0;
    char error[AS_MAXCH] = "";
    const int flags = SEFLG_SWIEPH | (trueEquinox ? 0 : SEFLG_NONUT);
    if (swe_get_ayanamsa_ex_ut(julianDayUT, flags, &ayanamsa, error) < 0 ||
        !std::isfinite(ayanamsa))
        return 0;
    return ayanamsa;
}

double PreciseEphemeris::DeltaTSeconds(double julianDayUT) const {
    const std::unique_lock lock = LockIfShared();
    UseFolder(folder_);
    char error[AS_MAXCH] = "";
    return swe_deltat_ex(julianDayUT, SEFLG_SWIEPH, error) * 86400;
}

bool PreciseEphemeris::ComputePoint(double julianDayUT, ChartPoint point, BodyPosition& out) const {
    const std::unique_lock lock = LockIfShared();
    UseFolder(folder_);
    BodyPosition body;
    if (!(julianDayUT < kLastLibraryJulianDay) ||
        !ComputeLibraryBody(julianDayUT, PointNumber(point), body)) {
        return false;
    }
    if (point == ChartPoint::Chiron) {
        ComputeHelio(julianDayUT, SE_CHIRON, body);
    } else {
        // The nodes and the apogees are no bodies: no station, only the direction of motion.
        body.MotionMark = body.Speed && *body.Speed < 0 ? 'R' : ' ';
    }
    out = body;
    return true;
}

}  // namespace zv

namespace zv {

BodyPosition PreciseEphemeris::ComputeBody(const ChartInput& input, int body, bool speed) const {
    BodyPosition out = TropicalBody(input, body, speed);
    // The model's (after AD 3000, or where the library has none) is in the zodiac already.
    if (input.ZodiacKind != Zodiac::Tropical && out.Source != PositionSource::Model) {
        out.Longitude =
            Reduce360(out.Longitude - AyanamsaDegrees(input.JulianDayUT, input.ZodiacKind, true));
    }
    return out;
}

BodyPosition PreciseEphemeris::TropicalBody(const ChartInput& input, int body, bool speed) const {
    const double jdUT = input.JulianDayUT;
    if (!(jdUT < kLastLibraryJulianDay) || body < kSun || body > kMC) {
        return model_.ComputeBody(input, body, speed);
    }
    BodyPosition out;
    {
        const std::unique_lock lock = LockIfShared();
        UseFolder(folder_);
        const int flags = speed ? kPositionFlags : SEFLG_SWIEPH;
        if (body == kAscendant || body == kMC) {
            // Reckoned in the Sun's time and frame, as Compute labels them.
            BodyPosition sun;
            if (ComputeLibraryBody(jdUT, SE_SUN, sun, SEFLG_SWIEPH)) {
                double cusps[13] = {};
                double ascmc[10] = {};
                const int letter = input.Houses == HouseSystem::Porphyry ? 'O' : 'K';
                swe_houses_ex(jdUT, 0, input.LatitudeDegrees, input.LongitudeDegrees, letter, cusps,
                              ascmc);
                out.Longitude = Reduced(ascmc[body == kAscendant ? SE_ASC : SE_MC]);
                out.Source = sun.Source;
                return out;
            }
        } else if (body == kNode) {
            // As Compute: the mean node in the time scale of the Moon's ephemeris.
            BodyPosition moon;
            const bool moshier = !trueNode_ &&
                                 ComputeLibraryBody(jdUT, SE_MOON, moon, SEFLG_SWIEPH) &&
                                 moon.Source == PositionSource::Moshier;
            const int number = trueNode_ ? SE_TRUE_NODE : SE_MEAN_NODE;
            if (ComputeLibraryBody(jdUT, number, out,
                                   moshier ? (SEFLG_MOSEPH | (speed ? SEFLG_SPEED : 0)) : flags)) {
                out.MotionMark = speed && out.Speed && *out.Speed < 0 ? 'R' : ' ';
                if (!speed) out.Speed.reset();
                if (!trueNode_) {
                    out.Source = moshier ? PositionSource::Moshier : PositionSource::Files;
                }
                return out;
            }
        } else if (ComputeLibraryBody(jdUT, kBodyNumber[body], out, flags)) {
            if (!speed) {
                out.Speed.reset();
                out.MotionMark = ' ';
            }
            return out;
        }
    }
    return model_.ComputeBody(input, body, speed);
}

std::optional<Eclipse> PreciseEphemeris::FindEclipse(double jdUT, bool solar, bool backward) const {
    if (!std::isfinite(jdUT) || !(jdUT < kLastLibraryJulianDay)) return std::nullopt;
    double times[10] = {};
    char error[AS_MAXCH] = "";
    int found = 0;
    {
        const std::unique_lock lock = LockIfShared();
        UseFolder(folder_);
        found = solar ? swe_sol_eclipse_when_glob(jdUT, SEFLG_SWIEPH, 0, times, backward, error)
                      : swe_lun_eclipse_when(jdUT, SEFLG_SWIEPH, 0, times, backward, error);
    }
    if (found <= 0 || !std::isfinite(times[0]) || !(times[0] < kLastLibraryJulianDay)) {
        return std::nullopt;
    }
    Eclipse eclipse;
    eclipse.JulianDayUT = times[0];
    if (solar) {
        eclipse.Kind = (found & SE_ECL_ANNULAR_TOTAL) != 0 ? EclipseKind::SolarHybrid
                       : (found & SE_ECL_TOTAL) != 0       ? EclipseKind::SolarTotal
                       : (found & SE_ECL_ANNULAR) != 0     ? EclipseKind::SolarAnnular
                                                           : EclipseKind::SolarPartial;
    } else {
        eclipse.Kind = (found & SE_ECL_TOTAL) != 0     ? EclipseKind::LunarTotal
                       : (found & SE_ECL_PARTIAL) != 0 ? EclipseKind::LunarPartial
                                                       : EclipseKind::LunarPenumbral;
    }
    return eclipse;
}

}  // namespace zv
