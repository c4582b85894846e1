#!/usr/bin/env bash
# Runs the whole test suite N times in a row as CI runs it: the test steps
# of scripts/test.sh (the normal build's tests, then the non-UI libraries'
# tests under AddressSanitizer + UndefinedBehaviorSanitizer, with CI's
# parallel shards and time limits), building both first where needed. At
# the end it prints each test that failed with the number of runs it failed
# in. A test that fails in some runs only has a race to find; it is never
# to be retried or loosened. Each run gives the random fault schedules
# (tests named RandomFaultSchedule...) another 200 seeds.
#
#     scripts/test-repeat.sh N [FIRST]
#
# FIRST (1 unless given) numbers the first run, and so its seeds: two
# checkouts on separate cores can share the ten runs, `... 5` in one and
# `... 5 6` in the other.
#
# The shards run in parallel follow the cores it is given, as on CI:
# `taskset -c 0,1 scripts/test-repeat.sh 10` runs as a two-core machine.
# Each run's test logs are kept in build/test-repeat/.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-}
first=${2:-1}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ && "$first" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/test-repeat.sh N [FIRST]" >&2
  exit 2
fi

. scripts/ci-steps.sh
build_release || exit 1
build_asan || exit 1

logs=build/test-repeat
rm -rf "$logs"
mkdir -p "$logs"
: > "$logs/failures"
failed_runs=0
last=$((first + runs - 1))
for ((run = first; run <= last; run++)); do
  # The random fault schedules play 200 seeds of their own in each run (CI
  # plays 1-200): ten runs, 2,000 seeds.
  export QNV_FAULT_SEEDS="$(( (run - 1) * 200 + 1 ))-$(( run * 200 ))"
  summary=""
  run_failed=0
  for build in release asan; do
    start=$SECONDS
    "test_$build" > "$logs/run$run-$build.out" 2>&1
    cp "build/$build/Testing/Temporary/LastTest.log" "$logs/run$run-$build.log" 2>/dev/null
    failures=$(python3 scripts/failure_digest.py --names "build/$build")
    count=0
    if [ -n "$failures" ]; then
      count=$(printf '%s\n' "$failures" | wc -l)
      printf '%s\n' "$failures" | sed "s/^/$build: /" >> "$logs/failures"
      run_failed=1
    fi
    summary+=" $build $count failed ($((SECONDS - start)) s);"
  done
  failed_runs=$((failed_runs + run_failed))
  echo "run $run/$last:${summary%;}"
done

echo
if [ ! -s "$logs/failures" ]; then
  echo "no failure in $runs runs"
  exit 0
fi
echo "$failed_runs of $runs runs failed; runs each test failed in:"
sort "$logs/failures" | uniq -c | sort -rn
exit 1
