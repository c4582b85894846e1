#!/usr/bin/env python3
"""Keeps the plain (non-unity) build compiling, at the cost of a few compiles.

A unity build compiles a target's sources in batches, one file including the
next, so a source that uses a name without including its header still
compiles when an earlier source of its batch included that header: the unity
builds of the README's scripts hide it, and the default build, one file at a
time, stops there. Compiling every source alone costs as much as a second
build, so this check compiles alone what changed: every source of the unity
build and every header of src/ that changed since the commit named in
.ci/plain-build-checked (the last commit whose changes were all compiled
alone), or, without that file, in the commits of the last hours before HEAD,
and what the work tree changed. Each is compiled syntax-only with the flags
and precompiled header of its batch (a header with those of a batch of its
folder). After a passing check, --record writes HEAD into that file: commit
it, and later checks compile alone only what changed after it.

usage: check_plain_build.py BUILD_DIR [--hours H] [--all] [--record] [--jobs N]
  BUILD_DIR  a configured and built unity build (QNV_UNITY=ON); a build
             without unity batches has nothing to check
  --hours H  without a recorded commit, commits up to H hours older than
             HEAD count (default 3)
  --all      compile every source of every batch alone
  --record   after a passing check, write HEAD to .ci/plain-build-checked
Exit status 0 when everything compiled alone compiles; 1 with the
compiler's errors otherwise."""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def git(*args):
    result = subprocess.run(["git", "-C", str(ROOT), *args], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else ""


RECORD = ROOT / ".ci" / "plain-build-checked"


def recorded_commit():
    """The commit of the record when the repository knows it, else None."""
    if not RECORD.is_file():
        return None
    commit = RECORD.read_text(encoding="utf-8").strip()
    if not commit or not git("rev-parse", "--verify", "--quiet", commit + "^{commit}").strip():
        return None
    return commit


def changed_files(hours):
    """Files changed since the recorded commit (or by the commits made up to
    `hours` before HEAD), and by the work tree."""
    names = set()
    base = recorded_commit()
    if base:
        names.update(git("diff", "--name-only", base, "HEAD").split())
    else:
        head = git("log", "-1", "--format=%ct").strip()
        if head:
            since = int(head) - int(hours * 3600)
            names.update(git("log", "--since=%d" % since, "--name-only", "--format=", "HEAD").split())
    names.update(git("diff", "--name-only", "HEAD").split())
    names.update(git("ls-files", "--others", "--exclude-standard").split())
    return {(ROOT / name).resolve() for name in names if (ROOT / name).is_file()}


def unity_batches(build, commands):
    """(compile command of the batch, [its sources in order]) of every batch."""
    for unity in sorted(build.glob("**/Unity/unity_*_cxx.cxx")):
        entry = commands.get(unity.resolve())
        if entry is None:
            continue
        text = unity.read_text(encoding="utf-8", errors="replace")
        sources = []
        for name in INCLUDE.findall(text):
            path = Path(name).resolve()
            if path.is_relative_to(build):
                # A generated part (a fuzz target in its replay program):
                # the sources it includes are the batch's.
                part = path.read_text(encoding="utf-8", errors="replace")
                sources += [Path(inner).resolve() for inner in INCLUDE.findall(part) if Path(inner).is_absolute()]
            else:
                sources.append(path)
        yield entry, sources


def alone_command(entry, path):
    """The batch's compile command for one file, syntax only."""
    words = shlex.split(entry["command"])
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MT", "-MF"):
            skip = True
            continue
        if word in ("-MD", "-c") or word == entry["file"]:
            continue
        out.append(word)
    # The compiler itself, without a launcher (ccache and its environment).
    start = next((i for i, word in enumerate(out)
                  if re.search(r"(?:c\+\+|g\+\+|clang\+\+)(?:-\d+)?$", word)), 0)
    header = ["-x", "c++"] if path.suffix == ".h" else []
    return out[start:] + ["-fsyntax-only"] + header + [str(path)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--hours", type=float, default=3.0)
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    database = build / "compile_commands.json"
    if not database.is_file():
        print("check_plain_build: no %s" % database, file=sys.stderr)
        return 1
    commands = {Path(entry["file"]).resolve(): entry for entry in json.loads(database.read_text())}
    changed = None if args.all else changed_files(args.hours)

    work = {}
    by_folder = {}
    for entry, batch in unity_batches(build, commands):
        for source in batch:
            by_folder.setdefault(source.parent, entry)
            if changed is None or source in changed:
                work.setdefault(source, entry)
    src = ROOT / "src"
    for path in sorted(changed or ()):
        if path.suffix == ".h" and path.is_relative_to(src) and path.parent in by_folder:
            work.setdefault(path, by_folder[path.parent])

    def compile_alone(item):
        path, entry = item
        result = subprocess.run(alone_command(entry, path), cwd=entry["directory"],
                                capture_output=True, text=True)
        return path, result.returncode, result.stderr

    failed = 0
    with ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for path, status, errors in pool.map(compile_alone, sorted(work.items())):
            if status != 0:
                failed += 1
                print("check_plain_build: %s does not compile alone:" % path.relative_to(ROOT))
                print(errors, end="")
    print("check_plain_build: %d files compiled alone, %d failed" % (len(work), failed))
    if failed:
        return 1
    if args.record:
        head = git("rev-parse", "HEAD").strip()
        RECORD.write_text(head + "\n", encoding="utf-8")
        print("check_plain_build: recorded %s in %s" % (head, RECORD.relative_to(ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
