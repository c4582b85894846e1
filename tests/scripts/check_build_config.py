#!/usr/bin/env python3
"""The README's two commands share one build folder: scripts/run.sh and
scripts/test.sh must configure build/release alike, or each run of one
rebuilds everything the other built.

Reads the cmake configure commands ("cmake -S . -B DIR ...") of run.sh and
of the CI steps test.sh runs (scripts/ci-steps.sh), resolves run.sh's
folder from its default, and compares what changes the compiled code: the generator and every cache setting but
QNV_GROUP_TESTS, which only changes how the tests are registered.
Exit status 0 when they agree; otherwise 1 with the differences."""

import re
import shlex
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SHARED_FOLDER = "build/release"
NOT_COMPILED = {"QNV_GROUP_TESTS"}


def commands(script):
    """The script's commands, continuation lines joined, comments dropped."""
    text = re.sub(r"\\\n", " ", script.read_text(encoding="utf-8"))
    for line in text.splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            yield line


def defaults(script):
    """Variables set as NAME="${ENV:-default}" or NAME=value, by name."""
    values = {}
    for line in commands(script):
        m = re.fullmatch(r'(\w+)="?\$\{\w+:-([^}]*)\}"?', line) or re.fullmatch(r"(\w+)=(\S+)", line)
        if m:
            values[m.group(1)] = m.group(2).strip('"')
    return values


def configurations(script):
    """folder -> (generator, {cache variable: value}) for each configure command."""
    variables = defaults(script)
    found = {}
    for line in commands(script):
        if not line.startswith("cmake "):
            continue
        words = shlex.split(line)
        if "-S" not in words or "-B" not in words:
            continue
        folder = words[words.index("-B") + 1]
        folder = re.sub(r"\$\{?(\w+)\}?", lambda m: variables.get(m.group(1), m.group(0)), folder)
        generator = words[words.index("-G") + 1] if "-G" in words else None
        cache = {}
        for word in words:
            if word.startswith("-D"):
                name, _, value = word[2:].partition("=")
                cache[name.split(":")[0]] = value
        found[folder] = (generator, cache)
    return found


def main():
    run = configurations(ROOT / "scripts" / "run.sh")
    test = configurations(ROOT / "scripts" / "ci-steps.sh")
    problems = []
    for name, found in (("run.sh", run), ("test.sh", test)):
        if SHARED_FOLDER not in found:
            problems.append("%s configures no %s (it configures %s)" % (name, SHARED_FOLDER, sorted(found)))
    if not problems:
        run_generator, run_cache = run[SHARED_FOLDER]
        test_generator, test_cache = test[SHARED_FOLDER]
        if run_generator != test_generator:
            problems.append("generator: run.sh %r, test.sh %r" % (run_generator, test_generator))
        for name in sorted((set(run_cache) | set(test_cache)) - NOT_COMPILED):
            if run_cache.get(name) != test_cache.get(name):
                problems.append("%s: run.sh %r, test.sh %r" % (name, run_cache.get(name), test_cache.get(name)))
    for problem in problems:
        print("check_build_config: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
