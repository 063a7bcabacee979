#!/usr/bin/env bash
# Builds the optimised native build, makes (once) an NTFS image of 200,000
# files and prints the scanner's figures beside fls -r.
#   tests/bench_ntfs/run.sh [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
files=${1:-200000}
"$root/scripts/setup"
"$root/scripts/build" release >/dev/null
image="$root/build/release/bench_ntfs_$files.img"
[ -f "$image" ] || "$root/tests/bench_ntfs/make_image.sh" "$image" "$files"
"$root/build/release/tests/bench_ntfs/bench_ntfs" "$image" 3
