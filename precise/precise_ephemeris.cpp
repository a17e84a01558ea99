#include "precise/precise_ephemeris.h"

#include <swephexp.h>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// The files' largest: Debian's semo_18.se1 is 1.3 MB, the long-range ones a few MB.
constexpr std::size_t kLargestLibraryFile = 64u << 20;

// How far from the element model a body from the files may stand without being looked up
// in the Moshier ephemeris, in degrees: the model stays within 12 arcminutes of the files
// from 1900 to 2100, further off beyond.
constexpr double kModelCheckDistance = 0.25;

// The Moshier ephemeris, with speeds: what a chart falls back to when the files fail.
constexpr int kMoshierFlags = SEFLG_MOSEPH | SEFLG_SPEED;

const char* const kBodyName[] = {"",        "the Sun", "the Moon", "Mercury", "Venus", "Mars",
                                 "Jupiter", "Saturn",  "Uranus",   "Neptune", "Pluto", "the node"};

// What the library said, as one line: its words keep their own line breaks and a trailing
// "; ".
std::string Tidy(const char* said) {
    std::string out;
    for (const char* c = said; *c; ++c) {
        const bool blank = *c == ' ' || *c == '\n' || *c == '\r' || *c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += *c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
    return out;
}

// One body from the library; false where the library has no position for the moment.
// said gets what the library said about it, when it said something.
bool ComputeLibraryBody(double jdUT, int number, BodyPosition& body, int flags = kPositionFlags,
                        std::string* said = nullptr) {
    double x[6] = {};
    char error[AS_MAXCH] = "";
    const int returned = swe_calc_ut(jdUT, number, flags, x, error);
    if (said && said->empty() && error[0] != '\0') *said = Tidy(error);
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

void ComputeHelio(double jdUT, int number, BodyPosition& body, int flags) {
    double x[6] = {};
    char error[AS_MAXCH] = "";
    const int helio = (flags & (SEFLG_SWIEPH | SEFLG_MOSEPH)) | (kHelioFlags & ~SEFLG_SWIEPH);
    if (swe_calc_ut(jdUT, number, helio, x, error) < 0) return;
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

namespace {

// A folder that can hold no file, whatever is on the disk: no name can lie below a device.
constexpr const char* kNoFolder = "/dev/null";

// The folders of a list as the library splits it.
std::vector<std::string> FoldersOf(const std::string& folders) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find_first_of(":;", start);
        if (end == std::string::npos) end = folders.size();
        if (end > start) list.push_back(folders.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

std::string InFolder(const std::string& folder, const char* name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool HasEphemerisFiles(const std::string& folders) {
    for (const std::string& folder : FoldersOf(folders)) {
        struct stat info {};
        if (::stat(InFolder(folder, "sepl_18.se1").c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return true;
    }
    return false;
}

namespace {

// What stands in a file's place, as a message says it; empty for a regular file the
// library may read.
std::string FileProblem(const std::string& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return path + ": is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return path + ": is a FIFO, not a regular file";
    if (S_ISSOCK(info.st_mode)) return path + ": is a socket, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return path + ": is a device, not a regular file";
    if (!S_ISREG(info.st_mode)) return path + ": is not a regular file";
    if (static_cast<unsigned long long>(info.st_size) > kLargestLibraryFile) {
        return path + ": the file is " + std::to_string(info.st_size >> 20) +
               " MiB; none of the library's is larger than " +
               std::to_string(kLargestLibraryFile >> 20) + " MiB";
    }
    return {};
}

}  // namespace

std::string GuardEphemerisPath() {
    const char* environment = std::getenv("SE_EPHE_PATH");
    if (environment == nullptr || *environment == '\0') return {};
    std::string unusable;
    const std::string problem = LibraryFileProblems(environment, unusable);
    if (problem.empty()) return {};
    const std::string path = environment;
    ::unsetenv("SE_EPHE_PATH");
    return "SE_EPHE_PATH " + path + " holds " + problem +
           "; the Swiss Ephemeris reads its own folder instead";
}

std::string LibraryFileProblems(const std::string& folders, std::string& unusable) {
    // Every file the library may open for years 1 to 3599: planets, moon and asteroids by
    // their first century, the delta T tables and the leap seconds.
    std::vector<std::string> names = {"swe_deltat.txt", "sedeltat.txt", "seleapsec.txt"};
    for (const char* kind : {"sepl_", "semo_", "seas_"}) {
        for (const char* century : {"00", "06", "12", "18", "24", "30"})
            names.push_back(std::string(kind) + century + ".se1");
    }
    unusable.clear();
    for (const std::string& folder : FoldersOf(folders)) {
        for (const std::string& name : names) {
            const std::string path = InFolder(folder, name.c_str());
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0) continue;  // not there: the library looks on
            const std::string problem = FileProblem(path, info);
            if (problem.empty()) continue;
            if (S_ISDIR(info.st_mode) || S_ISSOCK(info.st_mode)) {
                if (unusable.empty()) unusable = problem;  // the library only fails on it
                continue;
            }
            return problem;
        }
    }
    return {};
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
    if (const std::string problem = LibraryFileProblems(searched_, unusable_); !problem.empty()) {
        if (environment != nullptr && *environment != '\0') {
            // The library would read SE_EPHE_PATH whatever it is told: it is not used at all
            // (GuardEphemerisPath, at a program's start, keeps this from happening).
            blocked_ = "the Swiss Ephemeris cannot be used: " + problem;
        } else {
            // Told a folder that can hold no file, the library computes without any: its
            // Moshier ephemeris and built-in tables throughout.
            folder_ = kNoFolder;
            withoutFiles_ = "the Swiss Ephemeris files cannot be used: " + problem;
            unusable_.clear();
        }
    }
    if (!unusable_.empty()) unusable_ = "the Swiss Ephemeris files cannot be read: " + (unusable_);
}

std::string PreciseEphemeris::MoshierReason() const {
    if (!withoutFiles_.empty()) return withoutFiles_;
    if (!filesFound_) return "the Swiss Ephemeris files were not found in " + (searched_);
    return "the Swiss Ephemeris files in " + (searched_) + " do not cover this date";
}

void PreciseEphemeris::Compute(const ChartInput& input, ChartPositions& out) const {
    out = ChartPositions{};
    if (!blocked_.empty()) {
        model_.Compute(input, out);
        out.FallbackReason = blocked_;
        return;
    }
    // Universal time; the library turns it into ephemeris time by its own delta T.
    const double jdUT = input.JulianDayUT;
    std::unique_lock lock = LockIfShared();
    UseFolder(folder_);

    // After AD 3000 (the library's Moshier model ends in April 3003, its documentation says
    // AD 3000), and wherever the library has no Sun, the whole chart, its time values, angles
    // and cusps included, is the model's.
    const auto wholeModel = [&](std::string reason) {
        if (lock.owns_lock()) lock.unlock();
        model_.Compute(input, out);
        out.FallbackReason = std::move(reason);
    };
    if (!(jdUT < kLastLibraryJulianDay)) return wholeModel("the Swiss Ephemeris ends at AD 3000");

    // The files first; where the library cannot read them, its Moshier ephemeris.
    int flags = kPositionFlags;
    std::string said;
    if (!ComputeLibraryBody(jdUT, SE_SUN, out.Bodies[kSun], flags, &said)) {
        const std::string why = said.empty() ? "it gives no position" : said;
        flags = kMoshierFlags;
        said.clear();
        if (!ComputeLibraryBody(jdUT, SE_SUN, out.Bodies[kSun], flags, &said))
            return wholeModel("the Swiss Ephemeris has no position here: " + (why));
        out.FallbackReason =
            !unusable_.empty() ? unusable_ : "the Swiss Ephemeris files cannot be read: " + (why);
    }

    std::optional<ChartPositions> model;  // the model's chart, for a body the library lacks
    const auto modelChart = [&]() -> const ChartPositions& {
        if (!model) {
            model.emplace();
            model_.Compute(input, *model);
        }
        return *model;
    };
    const auto bodies = [&](int first) {
        for (int i = first; i <= kNode; ++i) {
            BodyPosition& body = out.Bodies[i];
            const bool meanNode = i == kNode && !trueNode_;
            const int number =
                i == kNode ? (trueNode_ ? SE_TRUE_NODE : SE_MEAN_NODE) : kBodyNumber[i];
            // The mean node needs no file, and the library always says it came from one; in
            // the Moon's ephemeris it is in that ephemeris' time scale (the delta T of the
            // Moshier model differs by its tidal acceleration), and is labelled with it.
            const int bodyFlags = meanNode && out.Bodies[kMoon].Source == PositionSource::Moshier
                                      ? kMoshierFlags
                                      : flags;
            std::string bodySaid;
            int taken = bodyFlags;
            bool computed =
                i == kSun || ComputeLibraryBody(jdUT, number, body, bodyFlags, &bodySaid);
            if (!computed && bodyFlags != kMoshierFlags) {
                // A file of this body alone (the Moon's) that the library cannot read.
                taken = kMoshierFlags;
                computed = ComputeLibraryBody(jdUT, number, body, taken, nullptr);
                if (computed && out.FallbackReason.empty()) {
                    out.FallbackReason =
                        !unusable_.empty()
                            ? unusable_
                            : "the Swiss Ephemeris files cannot be read: " +
                                  (bodySaid.empty() ? std::string("no position") : bodySaid);
                }
            }
            if (computed) {
                if (i == kNode) {
                    // The node is no body: no distance, no station, only its direction of
                    // motion.
                    body.MotionMark = body.Speed && *body.Speed < 0 ? 'R' : ' ';
                    if (meanNode) body.Source = out.Bodies[kMoon].Source;
                } else {
                    ComputeHelio(jdUT, i == kSun ? SE_EARTH : number, body, taken);
                }
                continue;
            }
            body = modelChart().Bodies[i];
        }
    };
    bodies(kSun);

    // The files against the library's Moshier ephemeris, which needs none: a body far from
    // it means the files are damaged. Only a body that stands off the element model is
    // looked up there, so that a sound chart of the model's good years costs no more. The
    // node is left out: the mean node needs no file.
    if (flags == kPositionFlags) {
        int worst = 0;
        double distance = 0;
        for (int i = kSun; i <= kPluto; ++i) {
            if (out.Bodies[i].Source != PositionSource::Files) continue;
            if (std::fabs(std::remainder(out.Bodies[i].Longitude - modelChart().Bodies[i].Longitude,
                                         360.0)) <= kModelCheckDistance) {
                continue;
            }
            BodyPosition moshier;
            if (!ComputeLibraryBody(jdUT, kBodyNumber[i], moshier, kMoshierFlags, nullptr))
                continue;
            const double d =
                std::fabs(std::remainder(out.Bodies[i].Longitude - moshier.Longitude, 360.0));
            if (d > distance) {
                distance = d;
                worst = i;
            }
        }
        if (distance > kLargestMoshierDistance) {
            const long seconds = std::lround(distance * 3600);
            char how[64];
            std::snprintf(how, sizeof how, "%ld\u00b0%02ld\u2032%02ld\u2033", seconds / 3600,
                          seconds / 60 % 60, seconds % 60);
            flags = kMoshierFlags;
            said.clear();
            if (!ComputeLibraryBody(jdUT, SE_SUN, out.Bodies[kSun], flags, &said))
                return wholeModel("the Swiss Ephemeris has no position here: " + said);
            bodies(kSun);
            out.FallbackReason = "the Swiss Ephemeris files in " + searched_ +
                                 " are damaged: they put " + kBodyName[worst] + " " + how +
                                 " from where its Moshier ephemeris has it (they agree within "
                                 "seconds of arc)";
        }
    }
    if (out.FallbackReason.empty()) {
        for (int i = kSun; i <= kNode; ++i) {
            if (out.Bodies[i].Source == PositionSource::Moshier) {
                out.FallbackReason = MoshierReason();
                break;
            }
            if (out.Bodies[i].Source == PositionSource::Model) {
                out.FallbackReason =
                    std::string("the Swiss Ephemeris has no position of ") + kBodyName[i] + " here";
                break;
            }
        }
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
    if (swe_calc_ut(jdUT, SE_ECL_NUT, flags & (SEFLG_SWIEPH | SEFLG_MOSEPH), nutation, error) >=
        0) {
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
    // The library is not used: the mean precession from the zodiac's epoch, in the
    // library's own values.
    if (!blocked_.empty()) return 0;  // (only where GuardEphemerisPath was not called)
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
    if (!blocked_.empty()) return false;  // the library is not used
    const std::unique_lock lock = LockIfShared();
    UseFolder(folder_);
    BodyPosition body;
    if (!(julianDayUT < kLastLibraryJulianDay) ||
        !ComputeLibraryBody(julianDayUT, PointNumber(point), body)) {
        return false;
    }
    if (point == ChartPoint::Chiron) {
        ComputeHelio(julianDayUT, SE_CHIRON, body, kPositionFlags);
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
    if (!blocked_.empty() || !(jdUT < kLastLibraryJulianDay) || body < kSun || body > kMC) {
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
        } else if (ComputeLibraryBody(jdUT, kBodyNumber[body], out, flags) ||
                   ComputeLibraryBody(jdUT, kBodyNumber[body], out,
                                      (flags & ~SEFLG_SWIEPH) | SEFLG_MOSEPH)) {
            // As Compute: a body from the files far from the model and from the Moshier
            // ephemeris means damaged files, and the Moshier ephemeris' position is taken.
            if (out.Source == PositionSource::Files && body <= kPluto &&
                std::fabs(std::remainder(
                    out.Longitude - model_.ComputeBody(input, body, false).Longitude, 360.0)) >
                    kModelCheckDistance) {
                BodyPosition moshier;
                if (ComputeLibraryBody(jdUT, kBodyNumber[body], moshier,
                                       (flags & ~SEFLG_SWIEPH) | SEFLG_MOSEPH) &&
                    std::fabs(std::remainder(out.Longitude - moshier.Longitude, 360.0)) >
                        kLargestMoshierDistance) {
                    out = moshier;
                }
            }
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
    if (!blocked_.empty() || !std::isfinite(jdUT) || !(jdUT < kLastLibraryJulianDay))
        return std::nullopt;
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
