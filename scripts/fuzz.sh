#!/usr/bin/env bash
# Builds and runs a libFuzzer target with AddressSanitizer and
# UndefinedBehaviorSanitizer:
#   market  the market framing and the compressed minute/K-line expanders
#           (fuzz/market_frame_fuzz.cpp)
#   trade   the trading frame reader, envelope and reply decoders, and the
#           function catalogue's reply parsers behind the engine's
#           dispatcher (fuzz/trade_frame_fuzz.cpp; built with CMake and clang)
#   answers every market answer parser through the engine's dispatcher
#           (fuzz/market_answer_fuzz.cpp; built with CMake and clang)
#
# usage: scripts/fuzz.sh [market|trade|answers] [seconds]   (default: market, 600)
#        scripts/fuzz.sh [seconds]                  (the market target)
# Output under build-fuzz/ (QNV_FUZZ_DIR overrides; the trade target uses its
# trade/ subfolder): the binary, the seed corpus written by the target's
# seed maker, the growing corpus, and crash inputs in artifacts/. Extra
# libFuzzer flags can be given in QNV_FUZZ_FLAGS.
# Not part of CI or the main CMake build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=market
if [ $# -gt 0 ]; then
  case "$1" in
    market|trade|answers) target=$1; shift ;;
    *[!0-9]*) echo "usage: $0 [market|trade|answers] [seconds]" >&2; exit 2 ;;
  esac
fi
seconds=${1:-600}
out=${QNV_FUZZ_DIR:-$root/build-fuzz}
[ "$target" = trade ] && out="$out/trade"
[ "$target" = answers ] && out="$out/answers"
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"

if [ "$target" = answers ] || [ "$target" = trade ]; then
  # The engines, built by CMake with clang and the sanitizers, every
  # library instrumented for the fuzzer.
  if [ "$target" = answers ]; then
    binary=market_answer_fuzz seeder=make_answer_seeds max_len=16384
  else
    binary=trade_frame_fuzz seeder=make_trade_seeds max_len=8192
  fi
  CCACHE_DISABLE=1 cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1" \
    -DQNV_SANITIZE=ON -DQNV_FUZZ=ON -DQNV_BUILD_UI=OFF -DQNV_BUILD_BENCH=OFF >/dev/null
  cmake --build "$out/build" -j "${QNV_FUZZ_JOBS:-3}" --target "$binary" "$seeder"
  "$out/build/fuzz/$seeder" "$out/seeds"
  echo "fuzz.sh: running $target for ${seconds}s"
  # shellcheck disable=SC2086
  exec "$out/build/fuzz/$binary" -max_total_time="$seconds" -max_len="$max_len" \
    -use_value_profile=1 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
    ${QNV_FUZZ_FLAGS:-} "$out/corpus" "$out/seeds"
fi

read -r -a qt_cflags <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qt_libs <<<"$(pkg-config --libs Qt6Core)"
common=(-std=c++20 -g -O1 -fPIC -Wall -Wextra -I"$root/src"
        -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY
        "${qt_cflags[@]}")

binary=market_frame_fuzz
sources=("$root/src/market/net/MarketPacket.cpp"
         "$root/src/market/net/qnvbitstream.cpp"
         "$root/src/util/WireCodec.cpp")
seed_maker="$root/fuzz/make_seeds.cpp"

echo "fuzz.sh: building $out/$binary"
"$cxx" "${common[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  "$root/fuzz/$binary.cpp" "${sources[@]}" "${qt_libs[@]}" -o "$out/$binary"
"$cxx" "${common[@]}" "$seed_maker" "${qt_libs[@]}" -o "$out/make_seeds"
"$out/make_seeds" "$out/seeds"

echo "fuzz.sh: running $target for ${seconds}s"
# shellcheck disable=SC2086
exec "$out/$binary" -max_total_time="$seconds" -max_len=8192 -use_value_profile=1 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" ${QNV_FUZZ_FLAGS:-} \
  "$out/corpus" "$out/seeds"
