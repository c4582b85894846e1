# The builds and the test runs of CI, as functions. Sourced, from the
# repository's root, by scripts/test.sh (CI itself) and by
# scripts/test-repeat.sh (the whole suite again and again), so that both
# build and run the tests alike.

jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CTEST_OUTPUT_ON_FAILURE=1
export QT_QPA_PLATFORM=offscreen

# Each test executable runs as a few shards (QNV_GROUP_TESTS), most of whose
# time is spent waiting for the loopback peers: run more of them than cores.
# The time limits only bound a hang: a loaded machine runs a shard many
# times slower than an idle one.
tests_jobs=$((jobs * 2 + 2))

# The test builds are unity builds without full debug information: each
# library and each test executable is one batch, which spares loading the
# precompiled header, parsing our own headers and instantiating the same
# templates once per source (or per batch of eight), and debug information
# was a third of the compile time and most of the link time. The code is
# the same -O2 code.
# scripts/run.sh configures build/release the same way (QNV_GROUP_TESTS
# only changes how the tests are registered), so neither rebuilds the
# other's work.
build_release() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQNV_UNITY=ON -DQNV_GROUP_TESTS=ON \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null || return 1
  cmake --build build/release -j "$jobs"
}

# The non-UI libraries again under AddressSanitizer + UndefinedBehaviorSanitizer.
build_asan() {
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DQNV_SANITIZE=ON -DQNV_UNITY=ON -DQNV_GROUP_TESTS=ON \
        -DQNV_BUILD_UI=OFF -DQNV_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build build/asan -j "$jobs"
}

test_release() {
  ctest --test-dir build/release -j "$tests_jobs" --timeout 900
}

test_asan() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan -L nonui -j "$tests_jobs" --timeout 1800
}
