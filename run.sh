#!/usr/bin/env bash
# Installs what running Zodivex needs, builds the two programs (no tests or benchmarks)
# and starts the window, or the companion when there is no display. The set-up reports on
# standard error, so standard output carries only what the program prints.
set -euo pipefail
cd "$(dirname "$0")"
{
  scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release
} >&2
if [[ -x build/release/bin/zodivex && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
  exec build/release/bin/zodivex "$@"
fi
exec build/release/bin/zodivex-chart "$@"
