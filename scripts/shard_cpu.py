#!/usr/bin/env python3
"""Prints the CPU each test of a ctest run used, the heaviest first.

Every test program prints, as it leaves, the user and system CPU seconds it
used together with the processes it started (the loopback peers):
"[ CPU      ] U user + S sys CPU-seconds". This reads the run's
Testing/Temporary/LastTest.log and lists the tests by that sum, with the
run's total, so that a log shows which shards a change made dearer. Tests
that print no such line (the peers' own Python tests) are counted apart.

    scripts/shard_cpu.py [--top N] BUILD_DIR
"""

import argparse
import re
import sys
from pathlib import Path

CPU = re.compile(r"^\[ CPU +\] ([0-9.]+) user \+ ([0-9.]+) sys CPU-seconds")
TEST = re.compile(r"^[0-9]+/[0-9]+ Testing: (.+)$")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--top", type=int, default=15)
    parser.add_argument("build")
    args = parser.parse_args()
    log = Path(args.build) / "Testing" / "Temporary" / "LastTest.log"
    if not log.exists():
        print(f"no test log in {args.build}")
        return 0
    used = {}
    name = None
    for line in log.read_text(errors="replace").splitlines():
        test = TEST.match(line)
        if test:
            name = test.group(1)
            continue
        cpu = CPU.match(line)
        if cpu and name:
            used[name] = (float(cpu.group(1)), float(cpu.group(2)))
    if not used:
        print("no test printed its CPU")
        return 0
    total_user = sum(u for u, _ in used.values())
    total_sys = sum(s for _, s in used.values())
    print(f"CPU of {len(used)} test programs: {total_user:.0f} user + {total_sys:.0f} sys seconds; the heaviest:")
    for test, (user, system) in sorted(used.items(), key=lambda kv: -sum(kv[1]))[: args.top]:
        print(f"  {user + system:7.1f}  ({user:6.1f} user + {system:6.1f} sys)  {test}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
