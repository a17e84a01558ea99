/*
 * Builds the licence notice as one string, fixed text except for the Swiss Ephemeris version.
 */
#include "output/licence.h"

#include "precise/precise_ephemeris.h"

namespace zv {

// The version is asked of SwissEphemerisVersion on each call, so the notice follows the library
// without an edit here.
std::string LicenceText() {
    return "Copyright (C) 2026 the Zodivex developers.\n"
           "Licence AGPL-3.0-or-later: the GNU Affero General Public License, version 3 or\n"
           "(at your option) any later version <https://www.gnu.org/licenses/agpl-3.0.html>.\n"
           "This is free software: you may change and share it under that licence.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n"
           "Precise positions: the Swiss Ephemeris " +
           SwissEphemerisVersion() +
           " of Astrodienst AG (AGPL-3.0), with its data files\n"
           "for 1800 to 2399 from JPL's DE431.\n";
}

}  // namespace zv
