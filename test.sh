#!/usr/bin/env bash
# Sets up everything the tests need, checks the sources' format, then builds and runs the
# whole suite: the optimised build with warnings as errors, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets for a minute.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
jobs=$(nproc)

stage() { printf '\n== %s ==\n' "$*"; }

stage "format of the sources"
scripts/check-format.sh

stage "build (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
stage "tests"
ctest --preset ci -j "$jobs"

stage "build (address and undefined-behaviour sanitizers)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
stage "tests under the sanitizers"
ctest --preset asan -j "$jobs"

stage "fuzz targets over their corpora (12 s each)"
scripts/run-fuzz.sh 12

stage "all tests passed"
