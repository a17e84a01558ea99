# The Debian package of the two programs: cpack --config build/release/CPackConfig.cmake
# (or cmake --build build/release --target package) writes zodivex_VERSION_ARCH.deb.
# The libraries it needs come from dpkg-shlibdeps; the data the programs read at run time
# from the packages named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zodivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zodivex developers")
set(CPACK_PACKAGE_CONTACT "${ZODIVEX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "horoscope charts that move through time")
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zodivex computes the horoscope chart of one moment and one place: the Sun,
the Moon, the planets, the lunar node, the Ascendant, the Midheaven and the
Koch house cusps. It draws the chart as a wheel beside a table of positions,
and its step buttons move the moment through time so that the wheel animates.

The command-line companion zodivex-chart computes and draws the same charts
without a display, as tables, JSON, PNG, SVG and PDF pictures and animations,
and many charts at once on every core.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZODIVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZODIVEX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Swiss Ephemeris' files, the time-zone database, and the offscreen and X platforms of Qt.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "swe-basic-data, tzdata, qt6-qpa-plugins")
# Qt's own words (the standard buttons and dialogs) in the languages the window speaks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
