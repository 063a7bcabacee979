#!/usr/bin/env bash
# Takes the gallery's eight pictures (both pages, light and dark, 96 and 144 DPI) with
# scripts/screenshot, in a Wine prefix of their own so that running tests
# are not disturbed.
#   tests/gallery/screenshots.sh [OUTDIR]   (default build/windows/gallery-shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/windows/gallery-shots}
gallery=$root/build/windows/tests/gallery/gallery.exe
prefix=$root/build/windows/gallery-prefix
[ -f "$gallery" ] || { echo "build the Windows tests first (scripts/build windows)" >&2; exit 1; }
mkdir -p "$out"

# Make the prefix first: scripts/screenshot would capture Wine's set-up notice.
if [ ! -f "$prefix/.sorvader-ready-2" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  DISPLAY=:$(head -n1 "$display_file") "$root/scripts/wine-run" "$prefix" "$gallery" light 96 --exit || true
  WINEPREFIX=$prefix wineserver -w || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$display_file"
fi

for page in basic lists; do
  for theme in light dark; do
    for dpi in 96 144; do
      WINEPREFIX_DIR=$prefix SCREENSHOT_DELAY=${SCREENSHOT_DELAY:-5} \
        "$root/scripts/screenshot" "$out/gallery-$page-$theme-$dpi.png" "$gallery" "$page" "$theme" "$dpi"
    done
  done
done
