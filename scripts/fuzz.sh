#!/usr/bin/env bash
# Builds and runs the libFuzzer target of the market framing and the
# compressed minute/K-line expanders (fuzz/market_frame_fuzz.cpp), with
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
# usage: scripts/fuzz.sh [seconds]        (default 600)
# Output under build-fuzz/ (QNV_FUZZ_DIR overrides): the binary, the seed
# corpus written by fuzz/make_seeds.cpp, the growing corpus, and crash inputs
# in artifacts/. Extra libFuzzer flags can be given in QNV_FUZZ_FLAGS.
# Not part of CI or the main CMake build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
out=${QNV_FUZZ_DIR:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"

read -r -a qt_cflags <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qt_libs <<<"$(pkg-config --libs Qt6Core)"
common=(-std=c++20 -g -O1 -fPIC -Wall -Wextra -I"$root/src"
        -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY
        "${qt_cflags[@]}")
sources=("$root/src/market/net/MarketPacket.cpp"
         "$root/src/market/net/qnvbitstream.cpp"
         "$root/src/util/WireCodec.cpp")

echo "fuzz.sh: building $out/market_frame_fuzz"
"$cxx" "${common[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  "$root/fuzz/market_frame_fuzz.cpp" "${sources[@]}" "${qt_libs[@]}" -o "$out/market_frame_fuzz"
"$cxx" "${common[@]}" "$root/fuzz/make_seeds.cpp" "${qt_libs[@]}" -o "$out/make_seeds"
"$out/make_seeds" "$out/seeds"

echo "fuzz.sh: running for ${seconds}s"
# shellcheck disable=SC2086
exec "$out/market_frame_fuzz" -max_total_time="$seconds" -max_len=8192 -use_value_profile=1 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" ${QNV_FUZZ_FLAGS:-} \
  "$out/corpus" "$out/seeds"
