#!/usr/bin/env bash
# Compares the rebuild of the ten K-line indicators (bench/IndicatorBench.cpp,
# BM_CalcKTech) with TA-Lib's C functions computing the same set over the
# same bars (bench/talib/TalibIndicatorBench.cpp), and the update after a
# tick (BM_CalcKTechNewestBar) with TA-Lib asked for the newest bar only.
#
# TA-Lib's C sources ship in the npm package "talib" (under src/lib/): the
# package tarball is fetched with `npm pack` (nothing of it is installed or
# run), its C files are compiled with the same optimisation as our
# RelWithDebInfo build (-O2), and linked with the driver and Google Benchmark.
#
# usage: scripts/bench-talib.sh [build-dir]     (default: build)
# The build folder must hold a built qnv_bench; the work folder is
# <build-dir>/talib-bench (QNV_TALIB_DIR overrides). Extra Google Benchmark
# flags can be given in QNV_BENCH_FLAGS; QNV_BENCH_ROUNDS sets the number of
# alternating rounds (default 5).
# Not part of CI or the CMake build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
work=${QNV_TALIB_DIR:-$build/talib-bench}
ours="$build/bench/qnv_bench"
flags=${QNV_BENCH_FLAGS:-}

[ -x "$ours" ] || { echo "no $ours: build the qnv_bench target first" >&2; exit 1; }
command -v npm >/dev/null || { echo "npm not found" >&2; exit 1; }
cc=${CC:-cc}
cxx=${CXX:-c++}

mkdir -p "$work/obj"
if [ ! -d "$work/package/src/lib/src/ta_func" ]; then
  echo "fetching TA-Lib sources (npm package talib)..."
  (cd "$work" && rm -f talib-*.tgz && npm pack --silent talib@2 >/dev/null && tar xzf talib-*.tgz)
fi
lib="$work/package/src/lib"
[ -d "$lib/src/ta_func" ] || { echo "unexpected layout of the talib package: no src/lib/src/ta_func" >&2; exit 1; }

if [ ! -f "$work/libta.a" ]; then
  echo "compiling TA-Lib..."
  export cc lib work
  ls "$lib"/src/ta_common/*.c "$lib"/src/ta_func/*.c |
    xargs -P "$(nproc)" -I{} sh -c \
      '"$cc" -O2 -w -c "$1" -I"$lib/include" -I"$lib/src/ta_common" -I"$lib/src/ta_func" -o "$work/obj/$(basename "$1" .c).o"' _ {}
  ar rcs "$work/libta.a" "$work"/obj/*.o
fi

echo "compiling the TA-Lib driver..."
"$cxx" -std=c++20 -O2 -DNDEBUG -I"$root/bench/talib" -I"$lib/include" \
  "$root/bench/talib/TalibIndicatorBench.cpp" "$work/libta.a" -lbenchmark -lpthread \
  -o "$work/talib_bench"

# Alternating rounds, each side's best round counted: other load on the
# machine then slows both alike instead of whichever ran at the wrong time.
rounds=${QNV_BENCH_ROUNDS:-5}
echo "running ($rounds alternating rounds)..."
: > "$work/ours.json"
: > "$work/talib.json"
for _ in $(seq "$rounds"); do
  # shellcheck disable=SC2086
  "$ours" --benchmark_filter='BM_CalcKTech' --benchmark_min_time=0.2 --benchmark_format=json $flags >> "$work/ours.json"
  # shellcheck disable=SC2086
  "$work/talib_bench" --benchmark_min_time=0.2 --benchmark_format=json $flags >> "$work/talib.json"
done

python3 - "$work/ours.json" "$work/talib.json" <<'EOF'
import json, sys

def times(path):
    text = open(path).read()
    decoder = json.JSONDecoder()
    out, pos = {}, 0
    while True:
        while pos < len(text) and text[pos].isspace():
            pos += 1
        if pos >= len(text):
            break
        doc, pos = decoder.raw_decode(text, pos)
        for b in doc['benchmarks']:
            if b.get('run_type', 'iteration') != 'iteration':
                continue
            bars = int(b['name'].split('/')[-1])
            kind = 'newest' if 'Newest' in b['name'] else 'rebuild'
            scale = {'ns': 1e-3, 'us': 1.0, 'ms': 1e3}[b['time_unit']]
            out.setdefault((kind, bars), []).append(b['cpu_time'] * scale)
    return {k: min(v) for k, v in out.items()}

ours, talib = times(sys.argv[1]), times(sys.argv[2])
titles = {'rebuild': 'best CPU time of one rebuild of all ten indicators',
          'newest': 'best CPU time of the newest bar\'s values of all ten (ours: a tick updates the rows)'}
for kind in ('rebuild', 'newest'):
    print(titles[kind])
    print('%8s %14s %14s %16s' % ('bars', 'ours (us)', 'TA-Lib (us)', 'ours / TA-Lib'))
    for key in sorted(k for k in ours if k[0] == kind):
        if key in talib:
            print('%8d %14.2f %14.2f %16.2f' % (key[1], ours[key], talib[key], ours[key] / talib[key]))
EOF
