#!/usr/bin/env bash
# Builds the Windows program and runs the main window's benchmark under Wine,
# on a display and in a Wine prefix of its own.
#   tests/bench_window/run.sh [FINDINGS...]   (default: 2000 20000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/setup"
"$root/scripts/build" windows >/dev/null
exec "$root/scripts/wine-run-alone" "$root/build/windows/wineprefix-window-bench" \
  "$root/build/windows/tests/bench_window/window_bench.exe" "$@"
