"""Gathers one build's coverage counters into a gcovr tracefile.

Runs gcov over every object of the build and keeps the production files.
What the compiler adds for exceptions is left out here rather than by
gcovr, which reads it from gcov's text: that text prints no "(throw)" for a
branch never run, so gcovr counted the exception edges of every function no
test ran, and added them by position to the same line of a copy that did
run (a file compiled into several programs), where they were not
exception edges at all. Left out:
- branches gcov's JSON marks as thrown (it marks them whether run or not);
- branches out of blocks only an exception reaches ("$$$$$" in the text
  with --all-blocks: the landing pads' own dispatch);
- lines only an exception runs ("=====") that hold no code of their own,
  such as the closing brace whose cleanups run as an exception passes.
A catch handler's lines hold code and stay counted.

    gcov_tracefile.py GCOV BUILD_DIR OUT.json
"""
import functools
import json
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FOLDERS = ("settings/", "os/", "program/", "window/")
EXCLUDED = ("settings/native-tests/",)
# gcovr's rule for lines that hold only braces, parentheses or an else:
# their branches are the compiler's own (cleanups at a scope's end).
NO_CODE = re.compile(r"^\s*(?:[{}();]\s*)*(?:else\s*[{}]?\s*)?$")


@functools.cache
def source_lines(name):
    return (ROOT / name).read_text(encoding="utf-8").split("\n")


def production_name(path):
    try:
        name = Path(path).resolve().relative_to(ROOT).as_posix()
    except ValueError:
        return None
    if name.startswith(FOLDERS) and not name.startswith(EXCLUDED):
        return name
    return None


def run_gcov(gcov, build, options, gcno):
    return subprocess.run([gcov, "--stdout", *options, gcno], cwd=build,
                          capture_output=True, text=True, check=True).stdout


class TextReport:
    """What only gcov's text tells: per source file, the lines only an
    exception runs, and per line whether each of its branches leaves a
    block only an exception reaches, in the order the JSON lists them."""

    def __init__(self, text):
        self.exceptional_lines = defaultdict(set)
        self.in_landing_pad = defaultdict(list)
        self.taken = defaultdict(int)
        source = None
        number = 0
        in_landing_pad = False
        for line in text.splitlines():
            if line.startswith("branch "):
                self.in_landing_pad[(source, number)].append(in_landing_pad)
                continue
            count, _, rest = line.partition(":")
            place, _, content = rest.partition(":")
            place = place.strip()
            if place == "0" and content.startswith("Source:"):
                source = content[len("Source:"):]
            elif "-block" in place:
                in_landing_pad = count.strip() == "$$$$$"
            elif place.isdigit():
                number = int(place)
                in_landing_pad = False
                if count.strip() == "=====":
                    self.exceptional_lines[source].add(number)

    def next_flags(self, source, number, length):
        """The flags of the next `length` branches the JSON lists on a
        line; a line the two reports do not agree on keeps them all."""
        flags = self.in_landing_pad[(source, number)]
        start = self.taken[(source, number)]
        self.taken[(source, number)] = start + length
        if start + length > len(flags):
            return [False] * length
        return flags[start:start + length]


def gcov_reports(gcov, build):
    """Each object's JSON report with its text report."""
    # One run per object: gcov stops at the first object it cannot read.
    for gcno in sorted(str(path.resolve()) for path in Path(build).rglob("*.gcno")):
        counts = ["--branch-probabilities", "--branch-counts"]
        reports = run_gcov(gcov, build, ["--json-format", *counts], gcno)
        text = TextReport(run_gcov(gcov, build, ["--all-blocks", *counts], gcno))
        for line in reports.splitlines():
            if line.strip():
                yield json.loads(line), text


def counted_branches(line, in_landing_pad):
    return [branch["count"] for branch, pad in zip(line["branches"], in_landing_pad)
            if not branch["throw"] and not pad]


def gather(gcov, build):
    lines = defaultdict(dict)
    functions = defaultdict(dict)
    exceptional = set()
    mismatched = []
    for report, text in gcov_reports(gcov, build):
        folder = Path(report["current_working_directory"])
        for source, numbers in text.exceptional_lines.items():
            if name := production_name(folder / source):
                exceptional.update((name, number) for number in numbers)
        for entry in report["files"]:
            name = production_name(folder / entry["file"])
            if name is None:
                continue
            for function in entry["functions"]:
                key = (function["demangled_name"], function["start_line"])
                functions[name][key] = (functions[name].get(key, 0)
                                        + function["execution_count"])
            for line in entry["lines"]:
                number = line["line_number"]
                branches = counted_branches(line, text.next_flags(
                    entry["file"], number, len(line["branches"])))
                held = lines[name].get(number)
                if held is None:
                    lines[name][number] = [line["count"], branches]
                    continue
                held[0] += line["count"]
                if len(held[1]) != len(branches) and held[1] and branches:
                    mismatched.append(f"{name}:{number}")
                if len(branches) > len(held[1]):
                    held[1], branches = branches, held[1]
                for index, count in enumerate(branches):
                    held[1][index] += count
    for name, number in exceptional:
        if NO_CODE.match(source_lines(name)[number - 1]):
            lines[name].pop(number, None)
    return lines, functions, sorted(set(mismatched))


def tracefile(lines, functions):
    files = []
    for name in sorted(lines):
        source = source_lines(name)
        entries = []
        for number, (count, branches) in sorted(lines[name].items()):
            if NO_CODE.match(source[number - 1]):
                branches = []
            entries.append({
                "line_number": number, "count": count,
                "gcovr/excluded": False, "gcovr/noncode": False,
                "branches": [{"count": taken, "fallthrough": False, "throw": False}
                             for taken in branches],
            })
        files.append({
            "file": name, "lines": entries,
            "functions": [{"name": function, "lineno": start, "execution_count": count}
                          for (function, start), count in sorted(functions[name].items())],
        })
    return {"gcovr/format_version": "0.3", "files": files}


def main():
    gcov, build, out = sys.argv[1:]
    lines, functions, mismatched = gather(gcov, build)
    for place in mismatched:
        print(f"note: {place} has different branches in different programs; "
              "the longer list is kept", file=sys.stderr)
    Path(out).write_text(json.dumps(tracefile(lines, functions)), encoding="utf-8")


if __name__ == "__main__":
    main()
