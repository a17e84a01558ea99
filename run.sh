#!/usr/bin/env bash
# Sets up everything Zodivex needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [[ -x build/release/bin/zodivex && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
  exec build/release/bin/zodivex "$@"
fi
exec build/release/bin/zodivex-chart "$@"
