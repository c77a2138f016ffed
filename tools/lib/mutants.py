"""Plants each fault of tests/mutants.txt in a scratch copy of the sources,
builds incrementally and runs the suites that can see it. Run through
tools/mutants, which installs what is missing and starts a display.

A fault is KILLED when a suite fails with it (the first failing test is
named), SURVIVED when every suite passes.
"""
import json
import os
import re
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
LIST = ROOT / "tests" / "mutants.txt"
SCRATCH = ROOT / "build" / "mutants" / "src"
# A suite that hangs with a fault has seen it; one that runs this long hangs.
SUITE_LIMIT_S = 900

# The targets each suite of the Windows build needs, by its CTest name.
CLANG_TARGETS = {
    "settings_tests": ["settings_tests"],
    "settings_tests_planted_link": ["settings_tests"],
    "settings_tests_disk_full": ["settings_tests"],
    "settings_tests_cp1251": ["settings_tests"],
    "window_unit_tests": ["window_unit_tests"],
    "window_tests": ["window_tests"],
    "in_place_kill": ["Launcher"],
    "package_unpack": ["release"],
}


@dataclass
class Edit:
    file: str
    before: str = None
    after: str = None


@dataclass
class Fault:
    name: str
    what: str
    edits: list = field(default_factory=list)
    # (suite, gtest filter or None)
    checks: list = field(default_factory=list)


def parse_list():
    faults = []
    for number, line in enumerate(LIST.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("== "):
            name, _, what = line[3:].partition(": ")
            faults.append(Fault(name.strip(), what.strip()))
            continue
        key, _, value = line.partition(" ")
        value = value.rstrip()
        if not faults or key not in ("file", "from", "to", "check"):
            raise SystemExit(f"{LIST}:{number}: cannot read '{line}'")
        fault = faults[-1]
        if key == "file":
            fault.edits.append(Edit(value))
        elif not fault.edits and key != "check":
            raise SystemExit(f"{LIST}:{number}: '{key}' before the fault's 'file'")
        elif key in ("from", "to"):
            # Lines of the same key in a row are lines of one text.
            edit = fault.edits[-1]
            attribute = "before" if key == "from" else "after"
            text = getattr(edit, attribute)
            setattr(edit, attribute, value if text is None else text + "\n" + value)
        else:
            for check in value.split():
                suite, _, only = check.partition(":")
                fault.checks.append((suite, only or None))
    names = [fault.name for fault in faults]
    for fault in faults:
        complete = fault.edits and all(edit.before for edit in fault.edits) and fault.checks
        if not complete or names.count(fault.name) > 1:
            raise SystemExit(f"{LIST}: fault '{fault.name}' needs a name of its own, "
                             "a 'file' and 'from' for each edit, and a 'check'")
    return faults


def run(command, cwd=SCRATCH, **options):
    return subprocess.run(command, cwd=cwd, **options)


def sync_scratch():
    """Copies the working tree's files into the scratch copy, touching only
    those that differ, so that the scratch builds stay incremental."""
    listed = run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                 cwd=ROOT, check=True, stdout=subprocess.PIPE).stdout.decode().split("\0")
    wanted = {name for name in listed if name and (ROOT / name).is_file()}
    for name in wanted:
        source, copy = ROOT / name, SCRATCH / name
        content = source.read_bytes()
        if not copy.is_file() or copy.read_bytes() != content:
            copy.parent.mkdir(parents=True, exist_ok=True)
            copy.write_bytes(content)
        copy.chmod(source.stat().st_mode)
    for copy in SCRATCH.rglob("*"):
        relative = copy.relative_to(SCRATCH)
        if relative.parts[0] != "build" and copy.is_file() and str(relative) not in wanted:
            copy.unlink()


def configure():
    run(["cmake", "--preset", "native"], check=True, stdout=subprocess.DEVNULL)
    run(["cmake", "--preset", "clang"], check=True, stdout=subprocess.DEVNULL)
    shown = run(["ctest", "--preset", "clang", "--show-only=json-v1"], check=True,
                stdout=subprocess.PIPE, text=True).stdout
    tests = {}
    for test in json.loads(shown)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        tests[test["name"]] = {
            "command": test["command"],
            "environment": properties.get("ENVIRONMENT", []),
            "requires": properties.get("FIXTURES_REQUIRED", []),
            "sets_up": properties.get("FIXTURES_SETUP", []),
            "cleans_up": properties.get("FIXTURES_CLEANUP", []),
        }
    return tests


def build(preset, targets):
    done = run(["cmake", "--build", "--preset", preset, "--target", *targets],
               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode == 0, done.stdout


def first_failure(output, fallback):
    for line in output.splitlines():
        found = re.match(r"\[  FAILED  \] (\S+)", line)
        if found:
            return found.group(1).rstrip(",")
    return fallback


def gtest_arguments(only):
    arguments = ["--gtest_fail_fast", "--gtest_brief=1"]
    if only:
        arguments.append(f"--gtest_filter={only}")
    return arguments


def run_fixtures(tests, names):
    if names:
        run(["ctest", "--preset", "clang", "-R", "^(" + "|".join(sorted(names)) + ")$"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run_suite(tests, suite, only):
    """Runs one suite; gives the failing test, or None when it passes."""
    if suite == "native":
        ok, log = build("native", ["settings_tests"])
        if not ok:
            raise BuildFailure(log)
        command = [str(SCRATCH / "build/native/tests/settings/settings_tests"),
                   *gtest_arguments(only)]
        environment = {}
        setups, cleanups = set(), set()
    else:
        ok, log = build("clang", CLANG_TARGETS[suite])
        if not ok:
            raise BuildFailure(log)
        test = tests[suite]
        command = list(test["command"])
        if command[-1].startswith("--gtest") or command[-1].endswith("tests.exe"):
            command += gtest_arguments(only)
        environment = dict(item.split("=", 1) for item in test["environment"])
        setups = {name for name, other in tests.items()
                  if set(other["sets_up"]) & set(test["requires"])}
        cleanups = {name for name, other in tests.items()
                    if set(other["cleans_up"]) & set(test["requires"])}
    run_fixtures(tests, setups)
    try:
        done = run(command, cwd=SCRATCH / "build" / ("native" if suite == "native" else "clang"),
                   env={**os.environ, **environment}, stdout=subprocess.PIPE,
                   stderr=subprocess.STDOUT, text=True, errors="replace",
                   timeout=SUITE_LIMIT_S)
    except subprocess.TimeoutExpired:
        # What the suite started under Wine goes with it: the prefix is the
        # scratch build's own.
        prefix = SCRATCH / "build" / "clang" / "wine"
        run(["wineserver", "-k"], env={**os.environ, "WINEPREFIX": str(prefix)})
        return f"{suite} (hung)"
    finally:
        run_fixtures(tests, cleanups)
    if done.returncode == 0:
        return None
    return f"{suite}: {first_failure(done.stdout, 'exit code ' + str(done.returncode))}"


class BuildFailure(Exception):
    pass


def check_edit(fault, edit):
    if (SCRATCH / edit.file).read_text(encoding="utf-8").count(edit.before) != 1:
        raise SystemExit(f"{fault.name}: '{edit.before}' is not found exactly once in "
                         f"{edit.file}")


def plant(fault):
    """Makes the fault's edits; gives the files' texts before them."""
    originals = {}
    for edit in fault.edits:
        check_edit(fault, edit)
        path = SCRATCH / edit.file
        text = path.read_text(encoding="utf-8")
        originals.setdefault(edit.file, text)
        path.write_text(text.replace(edit.before, edit.after or ""), encoding="utf-8")
    return originals


def restore(originals):
    for name, text in originals.items():
        (SCRATCH / name).write_text(text, encoding="utf-8")


def main(names):
    faults = parse_list()
    if names:
        unknown = set(names) - {fault.name for fault in faults}
        if unknown:
            raise SystemExit("no such fault: " + ", ".join(sorted(unknown)))
        faults = [fault for fault in faults if fault.name in names]
    SCRATCH.mkdir(parents=True, exist_ok=True)
    sync_scratch()
    tests = configure()
    for fault in faults:
        for edit in fault.edits:
            check_edit(fault, edit)
        for suite, _ in fault.checks:
            if suite != "native" and suite not in CLANG_TARGETS:
                raise SystemExit(f"{fault.name}: no suite called '{suite}'")
    # Without a fault every suite must pass, or a failure would prove nothing.
    print("Without a fault:", flush=True)
    for check in sorted({check for fault in faults for check in fault.checks},
                        key=lambda check: (check[0], check[1] or "")):
        try:
            failure = run_suite(tests, *check)
        except BuildFailure as failure:
            raise SystemExit(f"  the sources do not build without a fault\n{failure}") from failure
        if failure:
            raise SystemExit(f"  {check[0]} fails without a fault: {failure}")
    print("  every suite passes", flush=True)
    killed = survived = 0
    for fault in faults:
        started = time.monotonic()
        originals = plant(fault)
        try:
            verdict = None
            for suite, only in fault.checks:
                verdict = run_suite(tests, suite, only)
                if verdict:
                    break
        except BuildFailure as failure:
            print(f"{fault.name}: does not build\n{failure}", flush=True)
            raise SystemExit(1) from failure
        finally:
            restore(originals)
        seconds = time.monotonic() - started
        if verdict:
            killed += 1
            print(f"KILLED    {fault.name} ({seconds:.0f} s) by {verdict}", flush=True)
        else:
            survived += 1
            print(f"SURVIVED  {fault.name} ({seconds:.0f} s): {fault.what}", flush=True)
    print(f"{killed} killed, {survived} survived")
    return 0 if survived == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
