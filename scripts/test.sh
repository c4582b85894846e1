#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build, then the
# non-UI libraries' tests again under AddressSanitizer + UndefinedBehaviorSanitizer.
# The fuzz targets are part of both builds as seed replays (fuzz/CMakeLists.txt:
# two programs, fuzz_replay and fuzz_replay_ui, each run once per target over
# its few hundred inputs), so a target that stops building or fails on its
# seeds shows here; fuzzing itself is scripts/fuzz.sh's, with clang.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CTEST_OUTPUT_ON_FAILURE=1
export QT_QPA_PLATFORM=offscreen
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

# The test builds are unity builds without full debug information: each
# library and each test executable is one batch, which spares loading the
# precompiled header, parsing our own headers and instantiating the same
# templates once per source (or per batch of eight), and debug information
# was a third of the compile time and most of the link time. The code is
# the same -O2 code.
# scripts/run.sh configures build/release the same way (QNV_GROUP_TESTS
# only changes how the tests are registered), so neither rebuilds the
# other's work.
step "build (-O2 unity, no debug information)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQNV_UNITY=ON -DQNV_GROUP_TESTS=ON \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null || exit 1
cmake --build build/release -j "$jobs" || exit 1

# The unity batches hide a source that uses a header only an earlier source
# of its batch includes; the default (non-unity) build then stops there.
# What changed since the commit recorded in .ci/plain-build-checked (see
# scripts/check_plain_build.py) and in the work tree is compiled alone.
step "plain build check (changed files compiled alone)"
python3 scripts/check_plain_build.py build/release --jobs "$jobs" || status=1

# Each test executable runs as a few shards (QNV_GROUP_TESTS), most of whose
# time is spent waiting for the loopback peers: run more of them than cores.
# The time limits only bound a hang: a loaded machine runs a shard many
# times slower than an idle one.
tests_jobs=$((jobs * 2 + 2))

step "tests"
failed_runs=()
ctest --test-dir build/release -j "$tests_jobs" --timeout 900 || { status=1; failed_runs+=(build/release); }

step "build (ASan + UBSan, non-UI libraries)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DQNV_SANITIZE=ON -DQNV_UNITY=ON -DQNV_GROUP_TESTS=ON \
      -DQNV_BUILD_UI=OFF -DQNV_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build build/asan -j "$jobs" || exit 1

step "tests under ASan + UBSan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L nonui -j "$tests_jobs" --timeout 1800 || { status=1; failed_runs+=(build/asan); }

step
# A failed shard's own output is long; what failed is said again at the end.
for run in "${failed_runs[@]}"; do
  printf '\n==== what failed in %s ====\n' "$run"
  python3 scripts/failure_digest.py "$run"
done
exit $status
