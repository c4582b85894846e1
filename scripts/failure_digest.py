#!/usr/bin/env python3
"""Prints what each failed test of a ctest run said about its failure.

A failing shard's output can be many thousand lines of the program's own
logging, and a log viewer that keeps only the head and the tail of a run
drops the lines that tell which test failed and why. This reads the run's
Testing/Temporary/LastTest.log and prints, for each test that did not pass,
GoogleTest's failure blocks (from "file:line: Failure" to the next
"[ ... ]" line), its "[  FAILED  ]" lines and its last lines, so that the
end of the run's log says it. With --names it prints only what failed, one
line each: the GoogleTest cases a failed test reported; where it reported
none (a crash, a time-out), the case it left unfinished, or else the test
itself, with how it ended.

    scripts/failure_digest.py [--names] BUILD_DIR
"""

import re
import sys
from pathlib import Path

MAX_BLOCK_LINES = 40
TAIL_LINES = 8
STATUS = re.compile(r"^\[ *[A-Z ]+ *\]")
LOG_LINE = re.compile(r"^[a-z]+\.[\w.]+: ")  # the program's own logging: "qnv.trade: ..."
FAILURE_START = re.compile(r"(: Failure$|: error: |^unknown file: Failure)")


def sections(log: str):
    """Yields (name, output lines, passed) per test of the log."""
    name, lines, output = None, [], False
    for line in log.splitlines():
        header = re.match(r"^\d+/\d+ Testing: (.+)$", line)
        if header:
            name, lines, output = header.group(1), [], False
            continue
        if name is None:
            continue
        if line == "Output:":
            output = True
            continue
        if line == "<end of output>":
            output = False
            continue
        if not output and line.startswith("Test ") and not line.startswith("Test time"):
            # "Test Passed." or the way it did not.
            yield name, lines + [line], line == "Test Passed."
            name = None
            continue
        if output and not line.startswith("-----"):
            lines.append(line)


def digest(lines):
    out, block = [], None
    for line in lines:
        if block is not None:
            if STATUS.match(line) or LOG_LINE.match(line) or len(block) >= MAX_BLOCK_LINES:
                out.extend(block)
                block = None
            else:
                block.append(line)
                continue
        if FAILURE_START.search(line):
            block = [line]
        elif line.startswith("[  FAILED  ]"):
            out.append(line)
    if block:
        out.extend(block)
    return out


CASE = r"(\w+(?:/\w+)*\.\w+(?:/\w+)*)"
FAILED_CASE = re.compile(r"^\[  FAILED  \] " + CASE)
CASE_RESULT = re.compile(r"^\[ +(RUN|OK|FAILED|SKIPPED) +\] " + CASE)


def failed_names(name, lines):
    """The cases a failed test reported as failed, each once; else the case
    it was running when it ended (a crash, a time-out), or the test itself,
    with how it ended."""
    cases = []
    running = None
    for line in lines:
        m = FAILED_CASE.match(line)
        if m and m.group(1) not in cases:
            cases.append(m.group(1))
        m = CASE_RESULT.match(line)
        if m:
            running = m.group(2) if m.group(1) == "RUN" else None
    if cases:
        return cases
    if running:
        return [f"{running} (unfinished when {name} ended: {lines[-1]})"]
    return [f"{name} ({lines[-1]})"]


def main() -> int:
    args = sys.argv[1:]
    names_only = args[:1] == ["--names"]
    if names_only:
        args = args[1:]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = Path(args[0]) / "Testing" / "Temporary" / "LastTest.log"
    try:
        log = path.read_text(errors="replace")
    except OSError as error:
        print(f"no test log: {error}")
        return 0
    failed = 0
    for name, lines, passed in sections(log):
        if passed:
            continue
        if names_only:
            print("\n".join(failed_names(name, lines)))
            continue
        failed += 1
        print(f"\n#### {name}")
        for line in digest(lines) or ["(no GoogleTest failure lines)"]:
            print(line)
        print("  last lines:")
        for line in lines[-TAIL_LINES:]:
            print("  " + line)
    if failed == 0 and not names_only:
        print("no failed test in the log")
    return 0


if __name__ == "__main__":
    sys.exit(main())
