#!/usr/bin/env bash
# Takes pictures of the promotion card and the target picker in the light and
# dark themes with scripts/screenshot, in a Wine prefix of their own so that
# running tests are not disturbed.
#   tests/app_demo/screenshots.sh [OUTDIR]   (default build/windows/app-demo-shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/windows/app-demo-shots}
demo=$root/build/windows/tests/app_demo/app_demo.exe
prefix=$root/build/windows/app-demo-prefix
[ -f "$demo" ] || { echo "build the Windows tests first (scripts/build windows)" >&2; exit 1; }
mkdir -p "$out"

# Make the prefix first: scripts/screenshot would capture Wine's set-up notice.
if [ ! -f "$prefix/.sorvader-ready-2" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  DISPLAY=:$(head -n1 "$display_file") timeout 60 "$root/scripts/wine-run" "$prefix" cmd /c exit || true
  WINEPREFIX=$prefix wineserver -k || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$display_file"
fi

shoot() {
  local name=$1
  shift
  WINEPREFIX_DIR=$prefix SCREENSHOT_DELAY=${SCREENSHOT_DELAY:-6} "$root/scripts/screenshot" "$out/$name.png" "$demo" "$@"
}

for theme in light dark; do
  shoot "card-$theme" card "$theme" hover
  shoot "card-$theme-english" card "$theme" english
  shoot "picker-$theme" picker "$theme"
  shoot "picker-$theme-english-many" picker "$theme" english many
done
shoot picker-light-drive-english picker light drive english
shoot picker-dark-none picker dark none
shoot card-light-144 card light 144
shoot picker-light-144 picker light 144 english
