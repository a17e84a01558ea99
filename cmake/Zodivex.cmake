# Project-wide compiler settings and the helpers that the folders share.

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(ZODIVEX_WERROR)
  add_compile_options(-Werror)
endif()
if(ZODIVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZODIVEX_FUZZ)
  # Coverage for libFuzzer in every library the targets link.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The data folder of an installation, relative to its bin folder.
set(ZODIVEX_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zodivex")

# zodivex_add_test(<name> SOURCES ... [LIBS ...] [LABELS <label>])
# One GoogleTest program, registered with CTest test by test.
function(zodivex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ZV_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    ZV_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZV_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  add_dependencies(${name} zodivex_assets)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # One label per program: the discovered tests cannot take a list-valued property.
  list(LENGTH ARG_LABELS count)
  if(count GREATER 1)
    message(FATAL_ERROR "zodivex_add_test(${name}): one label only, got ${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABELS} DISCOVERY_TIMEOUT 120)
endfunction()

# zodivex_test_without_system_fonts(<name> LABELS <label> [FILTER <gtest filter>])
# Registers the tests of the test program <name> (those FILTER selects) once more, as
# NoSystemFonts.<test>, with fontconfig seeing no font of the machine: whatever they draw comes
# from the program's own fonts.
function(zodivex_test_without_system_fonts name)
  cmake_parse_arguments(ARG "" "LABELS;FILTER" "" ${ARGN})
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "NoSystemFonts." ${filter}
    PROPERTIES LABELS ${ARG_LABELS}
      ENVIRONMENT "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/support/no_system_fonts.conf"
    DISCOVERY_TIMEOUT 120)
endfunction()

# zodivex_add_bench(<name> SOURCES ... [LIBS ...])
function(zodivex_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(${name} zodivex_assets)
endfunction()
