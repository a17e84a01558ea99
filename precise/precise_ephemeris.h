#pragma once
// Chart positions from the Swiss Ephemeris (libswe): geocentric, apparent positions of date
// with their speeds, the Ascendant, the MC and the cusps of every house system, the extra
// points and the sidereal zodiacs, behind the same seam as the program's own element model;
// and the frame (ephemeris/ephemeris.h) that gives the element model its houses, ayanamsas
// and the points it has no theory for, so that both share one house code.
//
// Where the library's data files end (they cover 1800 to 2399) it computes with its analytic
// Moshier ephemeris (3000 BC to AD 3000) and says so in its return flags; each body's Source
// tells which, and FallbackReason why. For the years after 3000 there is no precise
// position: the whole chart is the element model's, every Source Model. Beyond the polar
// circles the library has no Koch or Placidus cusps and gives Porphyry cusps; Houses says so.
// Chiron comes from the asteroid file (1800 to 2399 in Debian's swe-basic-data); without it
// the point is left out.
//
// The files are not trusted blindly:
// - Before the library is first told its folders, every file it may open there (the planet,
//   moon and asteroid files for years 1 to 3599, the delta T and leap-second tables) is
//   looked at without opening it: a FIFO, a device or a file larger than any of the
//   library's would make it wait or read without end, so the library is then told a folder
//   that holds no file, and computes every chart from its Moshier ephemeris and built-in
//   tables, the reason naming the file. (SE_EPHE_PATH's folders, which the library reads
//   whatever it is told, are checked by GuardEphemerisPath at a program's start; where that
//   was not called, the library is not used at all and the element model computes.) A
//   folder or a socket in a file's place only makes the library fail, as below.
// - A file the library cannot read (empty, cut short, damaged so that it says so) gives
//   the chart from the Moshier ephemeris, with the library's own words as the reason.
// - Every chart from the files is held against the element model, and a body more than a
//   quarter of a degree from it against the library's Moshier ephemeris, which needs no
//   file: more than kLargestMoshierDistance from that (over the files' six centuries the two
//   agree within 11 seconds of arc, Pluto's worst) means damaged files, and the chart is
//   computed again from the Moshier ephemeris, the reason naming the body and how far it
//   was. (The element model alone would not do: it is 1.6 degrees from Saturn in the 2350s.)
//
// The library keeps its state (the folder of its files, the open files, the last positions,
// about half a megabyte) in thread-local storage in Debian's build: every thread that
// computes opens the files for itself, Compute sets the folder in each thread before its
// first computation, and a thread closes its state when it ends. Threads then compute at the
// same time. Compute asks once whether the library's state is per thread; where it is not (a
// build with one shared state), it takes one lock for the library's calls, so that the
// positions stay right at the price of computing one chart at a time in the whole program.

#include <string>

#include "ephemeris/ephemeris.h"

namespace zv {

// The folder of the Swiss Ephemeris data files that Debian's swe-basic-data installs.
std::string DefaultEphemerisFolder();

// How far a body from the files may stand from the Moshier ephemeris before the files are
// taken for damaged, in degrees: six arcminutes, thirty times the largest distance of the two.
inline constexpr double kLargestMoshierDistance = 0.1;

struct PreciseOptions {
    // The folder of the data files; empty: DefaultEphemerisFolder(). A folder that the
    // library cannot take (relative, longer than its 255 bytes, or holding its list
    // separator ':') is replaced by the default. The environment variable SE_EPHE_PATH,
    // when set and not empty, overrides both: the library gives it precedence for users
    // who keep one set of files for several programs.
    std::string Folder;
    bool TrueNode = false;  // the true node instead of the mean node (as the model has)
};

class PreciseEphemeris final : public Ephemeris, public ChartFrame {
  public:
    // elements: the element model's table for the years after 3000 (must outlive this).
    explicit PreciseEphemeris(const OrbitalElements& elements, PreciseOptions options = {});

    void Compute(const ChartInput& input, ChartPositions& out) const override;
    // One body from the library, as Compute computes it (the element model's after AD 3000
    // or where the library has none).
    BodyPosition ComputeBody(const ChartInput& input, int body, bool speed) const override;
    // The library's own eclipse search, over the whole Earth for the Sun. Empty after AD
    // 3000, where the library ends, and where it finds none.
    std::optional<Eclipse> FindEclipse(double jdUT, bool solar, bool backward) const override;

    // The frame: the library's house function from the sidereal time and obliquity given,
    // its ayanamsas and its points.
    void ComputeHouses(const ChartTime& time, HouseSystem system,
                       ChartPositions& out) const override;
    double AyanamsaDegrees(double julianDayUT, Zodiac zodiac, bool trueEquinox) const override;
    bool ComputePoint(double julianDayUT, ChartPoint point, BodyPosition& out) const override;

    // The library's delta T at a moment, seconds: terrestrial time less universal time.
    double DeltaTSeconds(double julianDayUT) const;

    // The folders the library searches for its files: SE_EPHE_PATH where that is set, else
    // the folder of the options. Whether the files for 1800 to 2399 lie there, as found when
    // this was made.
    const std::string& Folder() const { return searched_; }
    bool FilesFound() const { return filesFound_; }
    // Why the library is not used at all (a FIFO or a device among its files); empty when
    // it is.
    const std::string& Blocked() const { return blocked_; }

  private:
    // ComputeBody in the tropical zodiac, or the model's in the input's zodiac.
    BodyPosition TropicalBody(const ChartInput& input, int body, bool speed) const;
    // The reason of a chart whose bodies came from the Moshier ephemeris by the library's
    // own choice (no file for the date).
    std::string MoshierReason() const;

    ElementModel model_;
    std::string folder_;    // what the library is told
    std::string searched_;  // what it searches
    bool filesFound_;
    bool trueNode_;
    std::string blocked_;       // see Blocked()
    std::string unusable_;      // a folder or socket in a file's place: the reason when it fails
    std::string withoutFiles_;  // why the library computes without files; empty: it has them
};

// Before anything computes (and before a thread starts): when the folders of SE_EPHE_PATH,
// which the library reads whatever it is told, hold a file that would make it wait or read
// without end (LibraryFileProblems), SE_EPHE_PATH is taken out of the environment and the
// reason returned, so that the library reads its own folder; empty when all is well.
std::string GuardEphemerisPath();

// What the library's files in a list of folders (separated by ':' or ';') hold that would
// make it wait or read without end: the first such file with the reason, else empty.
// unusable gets the first file the library cannot read (a folder, a socket) with the reason.
std::string LibraryFileProblems(const std::string& folders, std::string& unusable);

// Whether the planet file for 1800 to 2399 (sepl_18.se1) lies in one of the folders of a
// list separated by ':' or ';'.
bool HasEphemerisFiles(const std::string& folders);

// The Swiss Ephemeris' version, as the library reports it ("2.10.03").
std::string SwissEphemerisVersion();

}  // namespace zv
