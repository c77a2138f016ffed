"""Sums a gcovr JSON report by the top folder of each file: lines and
branches covered, the lines left uncovered, and the production sources no
measured program holds."""
import json
import subprocess
import sys
from collections import defaultdict

from gcov_tracefile import FOLDERS, ROOT, production_name

files = json.load(open(sys.argv[1], encoding="utf-8"))["files"]
folders = defaultdict(lambda: [0, 0, 0, 0])
uncovered = defaultdict(list)
for entry in files:
    name = entry["file"]
    folder = name.split("/")[0]
    for line in entry["lines"]:
        if line.get("gcovr/noncode"):
            continue
        totals = folders[folder]
        totals[0] += 1
        totals[1] += line["count"] > 0
        if line["count"] == 0:
            uncovered[name].append(line["line_number"])
        for branch in line["branches"]:
            totals[2] += 1
            totals[3] += branch["count"] > 0

print(f"{'folder':10} {'lines':>16} {'branches':>16}")
for folder, (lines, hit, branches, taken) in sorted(folders.items()):
    line_share = 100 * hit / lines if lines else 100
    branch_share = 100 * taken / branches if branches else 100
    print(f"{folder:10} {hit:6}/{lines:<6} {line_share:5.1f}% {taken:6}/{branches:<6} "
          f"{branch_share:5.1f}%")
print("\nLines no test runs:")
for name, lines in sorted(uncovered.items()):
    print(f"  {name}: {', '.join(str(number) for number in lines)}")

listed = subprocess.run(["git", "ls-files", "--", *(f"{folder}*.cpp" for folder in FOLDERS)],
                        cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
unmeasured = sorted({name for name in listed if production_name(ROOT / name)}
                    - {entry["file"] for entry in files})
if unmeasured:
    print("\nSources no measured program holds:")
    for name in unmeasured:
        print(f"  {name}")
