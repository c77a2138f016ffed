"""Plants each fault of tests/mutants.txt in a scratch copy of the sources,
builds incrementally and runs the tests written to catch it. Run through
tools/mutants, which installs what is missing and starts a display.

A fault is KILLED only when one of its tests fails on an assertion: a
GoogleTest check that names its file and line, or a checking script's own
"exit 1". Anything else (a crash, an exception, a hang, the time limit, a
build that fails) is reported for what it is and counts as not killed.
"""
import fnmatch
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
# A suite that runs this long hangs: that sees no fault.
SUITE_LIMIT_S = 900

# The targets each suite of the Windows build needs, by its CTest name.
CLANG_TARGETS = {
    "settings_tests": ["settings_tests"],
    "os_tests": ["os_tests"],
    "package_runs": ["window_tests", "release"],
    "settings_tests_planted_link": ["settings_tests"],
    "settings_tests_disk_full": ["settings_tests"],
    "settings_tests_cp1251": ["settings_tests"],
    "settings_tests_cp932": ["settings_tests"],
    "settings_tests_cp65001": ["settings_tests"],
    "window_unit_tests": ["window_unit_tests"],
    "window_legacy_tests": ["window_legacy_tests"],
    "shell_start_tests": ["shell_start_tests"],
    "window_tests": ["window_tests"],
    "in_place_kill": ["Launcher"],
    "launcher_imports": ["Launcher"],
    "package_unpack": ["release"],
}


@dataclass
class Edit:
    file: str
    before: str = None
    after: str = None


# The suites that are scripts rather than GoogleTest programs: their
# "exit 1" is their assertion.
SCRIPT_SUITES = {"in_place_kill", "package_unpack", "launcher_imports"}


@dataclass
class Fault:
    name: str
    what: str
    edits: list = field(default_factory=list)
    # (suite, the GoogleTest filter naming its tests, or None for a script)
    checks: list = field(default_factory=list)


@dataclass
class Outcome:
    """How a run of a fault's tests ended: passed, asserted (by the test
    named in `detail`) or anything else (`detail` says what)."""
    kind: str
    detail: str = ""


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
        if not faults or key not in ("file", "from", "to", "test"):
            raise SystemExit(f"{LIST}:{number}: cannot read '{line}'")
        fault = faults[-1]
        if key == "file":
            fault.edits.append(Edit(value))
        elif not fault.edits and key != "test":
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
                if (suite in SCRIPT_SUITES) == bool(only):
                    raise SystemExit(f"{LIST}:{number}: '{check}': a GoogleTest suite names its "
                                     "tests after a colon, a script names none")
                fault.checks.append((suite, only or None))
    names = [fault.name for fault in faults]
    for fault in faults:
        complete = fault.edits and all(edit.before for edit in fault.edits) and fault.checks
        if not complete or names.count(fault.name) > 1:
            raise SystemExit(f"{LIST}: fault '{fault.name}' needs a name of its own, "
                             "a 'file' and 'from' for each edit, and a 'test'")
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


def named(test, only):
    """Whether a GoogleTest filter of positive patterns names the test."""
    return any(fnmatch.fnmatchcase(test, pattern) for pattern in only.split(":"))


def gtest_outcome(output, returncode, only):
    """Reads a GoogleTest run: each failed test with what its output between
    its RUN and FAILED lines says."""
    current, lines, others = None, [], []
    for line in output.splitlines():
        started = re.match(r"\[ RUN      \] (\S+)", line)
        failed = re.match(r"\[  FAILED  \] ([^\s,]+)", line)
        if started:
            current, lines = started.group(1), []
        elif re.match(r"\[ +(OK|SKIPPED) \] ", line):
            current = None
        elif failed and failed.group(1) == current:
            asserted = any(re.search(r"\S:\d+: Failure$", text) for text in lines)
            thrown = any("C++ exception" in text or "SEH exception" in text for text in lines)
            if asserted and not thrown and named(current, only):
                return Outcome("asserted", current)
            others.append(current + (" threw" if thrown else "" if asserted else " failed"))
            current = None
        elif current:
            lines.append(line)
    if returncode == 0:
        return Outcome("passed")
    if current:
        return Outcome("other", f"crashed in {current} (exit code {returncode})")
    return Outcome("other", ", ".join(others) or f"exit code {returncode}")


def gtest_arguments(only):
    return ["--gtest_fail_fast", f"--gtest_filter={only}"]


def run_fixtures(tests, names):
    if names:
        run(["ctest", "--preset", "clang", "-R", "^(" + "|".join(sorted(names)) + ")$"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run_suite(tests, suite, only):
    """Runs the named tests of one suite; gives their Outcome."""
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
        if only:
            command = [part for part in command if not part.startswith("--gtest_filter")]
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
        return Outcome("other", f"{suite} hung: no end within {SUITE_LIMIT_S} s")
    finally:
        run_fixtures(tests, cleanups)
    if only:
        outcome = gtest_outcome(done.stdout, done.returncode, only)
    elif done.returncode == 0:
        outcome = Outcome("passed")
    elif done.returncode == 1:
        last = [line for line in done.stdout.splitlines() if line.strip()]
        outcome = Outcome("asserted", last[-1] if last else "exit 1")
    else:
        outcome = Outcome("other", f"exit code {done.returncode}")
    outcome.detail = f"{suite}: {outcome.detail}"
    return outcome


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
    # Without a fault every test must pass, twice, or a failure would prove
    # nothing: a test that fails now and then shows here.
    print("Without a fault, twice:", flush=True)
    for check in sorted({check for fault in faults for check in fault.checks},
                        key=lambda check: (check[0], check[1] or "")):
        for _ in range(2):
            try:
                outcome = run_suite(tests, *check)
            except BuildFailure as failure:
                raise SystemExit(
                    f"  the sources do not build without a fault\n{failure}") from failure
            if outcome.kind != "passed":
                raise SystemExit(f"  fails without a fault: {outcome.detail}")
    print("  every test passes", flush=True)
    killed = survived = 0
    for fault in faults:
        started = time.monotonic()
        originals = plant(fault)
        seen = []
        verdict = None
        try:
            for suite, only in fault.checks:
                outcome = run_suite(tests, suite, only)
                if outcome.kind == "asserted":
                    verdict = outcome.detail
                    break
                if outcome.kind == "other":
                    seen.append(outcome.detail)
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
            why = f"; instead: {'; '.join(seen)}" if seen else ""
            print(f"SURVIVED  {fault.name} ({seconds:.0f} s): {fault.what}{why}", flush=True)
    print(f"{killed} killed, {survived} survived")
    return 0 if survived == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
