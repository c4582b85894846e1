#!/usr/bin/env bash
# Builds and runs a libFuzzer target with AddressSanitizer and
# UndefinedBehaviorSanitizer:
#   market  the market framing and the compressed minute/K-line expanders
#           (fuzz/market_frame_fuzz.cpp)
#   trade   the trading frame reader, envelope and reply decoders
#           (fuzz/trade_frame_fuzz.cpp)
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

if [ "$target" = answers ]; then
  # The whole engine, built by CMake with clang and the sanitizers, every
  # library instrumented for the fuzzer.
  CCACHE_DISABLE=1 cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1" \
    -DQNV_SANITIZE=ON -DQNV_FUZZ=ON -DQNV_BUILD_UI=OFF -DQNV_BUILD_BENCH=OFF >/dev/null
  cmake --build "$out/build" --target market_answer_fuzz make_answer_seeds
  "$out/build/fuzz/make_answer_seeds" "$out/seeds"
  echo "fuzz.sh: running answers for ${seconds}s"
  # shellcheck disable=SC2086
  exec "$out/build/fuzz/market_answer_fuzz" -max_total_time="$seconds" -max_len=16384 \
    -use_value_profile=1 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
    ${QNV_FUZZ_FLAGS:-} "$out/corpus" "$out/seeds"
fi

read -r -a qt_cflags <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qt_libs <<<"$(pkg-config --libs Qt6Core)"
common=(-std=c++20 -g -O1 -fPIC -Wall -Wextra -I"$root/src"
        -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY
        "${qt_cflags[@]}")

if [ "$target" = market ]; then
  binary=market_frame_fuzz
  sources=("$root/src/market/net/MarketPacket.cpp"
           "$root/src/market/net/qnvbitstream.cpp"
           "$root/src/util/WireCodec.cpp")
  libs=()
  seed_maker="$root/fuzz/make_seeds.cpp"
else
  binary=trade_frame_fuzz
  sources=("$root/src/trade/core/TradeFrame.cpp"
           "$root/src/trade/core/TradeEnvelope.cpp"
           "$root/src/trade/core/TradeText.cpp"
           "$root/src/trade/core/DataTable.cpp"
           "$root/src/trade/core/TradeSessionBuffers.cpp"
           "$root/src/trade/core/TradeLog.cpp"
           "$root/src/crypto/CryptoAes.cpp"
           "$root/src/crypto/CryptoDigest.cpp"
           "$root/src/crypto/CryptoLog.cpp"
           "$root/src/util/WireCodec.cpp")
  libs=(-lcrypto -lz)
  seed_maker="$root/fuzz/make_trade_seeds.cpp"
fi

echo "fuzz.sh: building $out/$binary"
"$cxx" "${common[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  "$root/fuzz/$binary.cpp" "${sources[@]}" "${qt_libs[@]}" "${libs[@]}" -o "$out/$binary"
if [ "$target" = market ]; then
  "$cxx" "${common[@]}" "$seed_maker" "${qt_libs[@]}" -o "$out/make_seeds"
else
  "$cxx" "${common[@]}" "$seed_maker" "${sources[@]}" "${qt_libs[@]}" "${libs[@]}" -o "$out/make_seeds"
fi
"$out/make_seeds" "$out/seeds"

echo "fuzz.sh: running $target for ${seconds}s"
# shellcheck disable=SC2086
exec "$out/$binary" -max_total_time="$seconds" -max_len=8192 -use_value_profile=1 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" ${QNV_FUZZ_FLAGS:-} \
  "$out/corpus" "$out/seeds"
