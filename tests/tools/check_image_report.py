"""Runs image_report on the analyzer fixtures and reads its output with
python's json module: the documents must parse and say what the engine found."""
import json
import subprocess
import sys

tool, fixtures = sys.argv[1], sys.argv[2]
multi = f"{fixtures}/analyzer_multi.img"


def run(*args):
    return subprocess.run([tool, *args], capture_output=True, text=True, encoding="utf-8")


analysis = run(multi, "--files")
assert analysis.returncode == 0, analysis
report = json.loads(analysis.stdout)
assert report["completed"] is True and report["cancelled"] is False, report["error"]
assert report["scope"] == "all_supported_partitions"
statuses = [p["status"] for p in report["partitions"]]
assert statuses[:2] == ["Completed", "Completed"], statuses
assert len(statuses) == 4 and all(s.startswith("Skipped") for s in statuses[2:]), statuses
assert [p["start_offset_bytes"] for p in report["partitions"]] == [1048576, 36700160, 45088768, 49283072]

screening = run(multi, "--capacity")
assert screening.returncode == 0, screening
capacity = json.loads(screening.stdout)
assert capacity["declared_bytes"] == 64 * 1048576, capacity
assert capacity["status"] in ("no_evidence", "inconclusive"), capacity["status"]

summary = run(f"{fixtures}/analyzer_damaged.img", "--summary")
assert summary.returncode == 1, summary
assert "partition #2 type 0x0C" in summary.stdout and "Failed" in summary.stdout, summary.stdout

missing = run(f"{fixtures}/no_such_image.img")
assert missing.returncode == 2 and missing.stdout.startswith("error: "), missing

print("image_report: 4 passed, 0 failed")
