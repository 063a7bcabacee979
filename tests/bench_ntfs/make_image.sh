#!/usr/bin/env bash
# An NTFS image of many small files for the scanner benchmark: mkntfs, then
# files created through an ntfs-3g mount (200 directories of 1000 files by
# default; every tenth file is non-resident).
#   make_image.sh IMAGE [FILES]
set -euo pipefail
image=$1
files=${2:-200000}
export PATH="$PATH:/usr/sbin:/sbin"
mnt=$(mktemp -d)
trap 'mountpoint -q "$mnt" && umount "$mnt"; rmdir "$mnt"' EXIT
rm -f "$image"
truncate -s 2G "$image"
mkntfs -F -q -Q -T -s 512 -c 4096 -L BENCH "$image" >/dev/null 2>&1
ntfs-3g -o big_writes "$image" "$mnt"
python3 - "$mnt" "$files" <<'PY'
import os, sys
root, files = sys.argv[1], int(sys.argv[2])
per_dir = 1000
for d in range((files + per_dir - 1) // per_dir):
    path = os.path.join(root, 'dir%04d' % d)
    os.mkdir(path)
    for f in range(min(per_dir, files - d * per_dir)):
        with open(os.path.join(path, 'file%05d.txt' % f), 'wb') as out:
            out.write(b'x' * (5000 if f % 10 == 0 else 40))
PY
umount "$mnt"
