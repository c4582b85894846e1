#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build, then the
# non-UI libraries' tests again under AddressSanitizer + UndefinedBehaviorSanitizer.
# The fuzz targets are part of both builds as seed replays (fuzz/CMakeLists.txt:
# two programs, fuzz_replay and fuzz_replay_ui, each run once per target over
# its few hundred inputs), so a target that stops building or fails on its
# seeds shows here; fuzzing itself is scripts/fuzz.sh's, with clang.
set -uo pipefail
cd "$(dirname "$0")/.."

# The builds and the test runs, shared with scripts/test-repeat.sh.
. scripts/ci-steps.sh
status=0

# Each step's heading also says what the step before it cost: the user and
# system CPU seconds of the processes it ran (bash's `times`, run in this
# shell, counts every process it waited for), so that a log shows where the
# run's CPU goes.
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
last_cpu="0 0"
last_step=""
step() {
  local now
  times > "$cpu_file"
  now=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, "m"); sub("s", "", t[2]); printf "%.1f ", t[1] * 60 + t[2] } }' "$cpu_file")
  if [ -n "$last_step" ]; then
    echo "$last_cpu $now" | awk -v name="$last_step" \
      '{ printf "\n---- %s: %.0f user + %.0f sys CPU-seconds ----\n", name, $3 - $1, $4 - $2 }'
  fi
  last_cpu=$now
  last_step=$*
  [ $# -gt 0 ] && printf '\n==== %s ====\n' "$*"
  return 0
}

step "packages"
bash scripts/install-deps.sh || exit 1

step "build (-O2 unity, no debug information)"
build_release || exit 1

# The unity batches hide a source that uses a header only an earlier source
# of its batch includes; the default (non-unity) build then stops there.
# What changed since the commit recorded in .ci/plain-build-checked (see
# scripts/check_plain_build.py) and in the work tree is compiled alone.
step "plain build check (changed files compiled alone)"
python3 scripts/check_plain_build.py build/release --jobs "$jobs" || status=1

step "tests"
failed_runs=()
test_release || { status=1; failed_runs+=(build/release); }
# Which shards the step's CPU went to.
python3 scripts/shard_cpu.py build/release

step "build (ASan + UBSan, non-UI libraries)"
build_asan || exit 1

step "tests under ASan + UBSan"
test_asan || { status=1; failed_runs+=(build/asan); }
python3 scripts/shard_cpu.py --top 8 build/asan

step
# A failed shard's own output is long; what failed is said again at the end.
for run in "${failed_runs[@]}"; do
  printf '\n==== what failed in %s ====\n' "$run"
  python3 scripts/failure_digest.py "$run"
done
exit $status
