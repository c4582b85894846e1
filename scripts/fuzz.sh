#!/usr/bin/env bash
# Builds and runs a libFuzzer target with AddressSanitizer and
# UndefinedBehaviorSanitizer. One target per parser of outside bytes
# (fuzz/CMakeLists.txt):
#   market    the market framing and the compressed minute/K-line expanders
#   answers   every market answer parser through the engine's dispatcher
#   trade     the trading frame reader, envelope and reply decoders, and the
#             function catalogue's reply parsers behind the engine's dispatcher
#   plist     the documents folder's property lists (PlistStore::fromData)
#   speech    the speech recognition service's answer
#   chat      the chat connection's framing and server packets
#   chatweb   the chat's HTTP answers (authentication, seat state, history,
#             system messages)
#   chathttp  the chat authentication's own HTTP client, answered by a
#             loopback server
#   vcard     the contacts file
#   nmea      NMEA sentences of the position source
#   ticker    the news ticker's XML document
#   webjson   the information site's JSON documents (stock-list
#             configuration, HK risk tips, forecast list, chart and detail)
#   url       outside web addresses through UrlPolicy
#   channel   the local channel's frames, push payloads and URL-scheme
#             addresses through the application delegate
#   geocode   the geocoding service's answer
#   hotline   the firm's hotline file
#   econtract the e-contract document sets and choice lists
# (the binaries' own names, such as market_frame_fuzz, work too)
#
# usage: scripts/fuzz.sh [target] [seconds]   (default: market, 600)
#        scripts/fuzz.sh [seconds]            (the market target)
#        scripts/fuzz.sh all [seconds]        (every target in turn, each that long)
#        scripts/fuzz.sh --build-only         (builds every target)
# Output under build-fuzz/ (QNV_FUZZ_DIR overrides): one CMake build with
# clang (build/), and per target a folder with the seed corpus (the
# committed fuzz/seeds/<binary>/ and what its seed maker writes), the growing
# corpus and crash inputs in artifacts/. Extra libFuzzer flags can be given
# in QNV_FUZZ_FLAGS, build jobs in QNV_FUZZ_JOBS (default 3).
# CI builds the same targets as seed replays with the normal build (no
# clang, no fuzzing); this script is not part of CI.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${QNV_FUZZ_DIR:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}

binary_of() {
  case "$1" in
    market) echo market_frame_fuzz ;;
    answers) echo market_answer_fuzz ;;
    trade) echo trade_frame_fuzz ;;
    plist) echo plist_fuzz ;;
    speech) echo speech_answer_fuzz ;;
    chat) echo chat_frame_fuzz ;;
    chatweb) echo chat_answer_fuzz ;;
    chathttp) echo chat_http_fuzz ;;
    vcard) echo vcard_fuzz ;;
    nmea) echo nmea_fuzz ;;
    ticker) echo news_ticker_fuzz ;;
    webjson) echo web_json_fuzz ;;
    url) echo url_policy_fuzz ;;
    channel) echo local_channel_fuzz ;;
    geocode) echo geocode_answer_fuzz ;;
    hotline) echo hotline_fuzz ;;
    econtract) echo econtract_fuzz ;;
    *_fuzz) echo "$1" ;;
    *) return 1 ;;
  esac
}
seeder_of() {
  case "$1" in
    market_frame_fuzz) echo make_seeds ;;
    market_answer_fuzz) echo make_answer_seeds ;;
    trade_frame_fuzz) echo make_trade_seeds ;;
  esac
}
max_len_of() {
  case "$1" in
    market_answer_fuzz) echo 16384 ;;
    local_channel_fuzz | web_json_fuzz | news_ticker_fuzz | plist_fuzz | vcard_fuzz | chat_answer_fuzz | chat_http_fuzz)
      echo 65536 ;;
    *) echo 8192 ;;
  esac
}
all="market_frame_fuzz market_answer_fuzz trade_frame_fuzz plist_fuzz speech_answer_fuzz chat_frame_fuzz
  chat_answer_fuzz chat_http_fuzz vcard_fuzz nmea_fuzz news_ticker_fuzz web_json_fuzz url_policy_fuzz local_channel_fuzz
  geocode_answer_fuzz hotline_fuzz econtract_fuzz"

configure() {
  # Every library instrumented for the fuzzer; the views need the UI build.
  # Unity batches, as CI builds: a third of the compile time.
  CCACHE_DISABLE=1 cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1" -DQNV_UNITY=ON \
    -DQNV_SANITIZE=ON -DQNV_FUZZ=ON -DQNV_BUILD_UI=ON -DQNV_BUILD_BENCH=OFF >/dev/null
}

if [ "${1:-}" = --build-only ]; then
  configure
  # The targets below the view layer first: they can run while the rest builds.
  cmake --build "$out/build" -j "${QNV_FUZZ_JOBS:-3}" --target market_frame_fuzz market_answer_fuzz \
    trade_frame_fuzz plist_fuzz speech_answer_fuzz chat_frame_fuzz chat_answer_fuzz chat_http_fuzz vcard_fuzz nmea_fuzz \
    make_seeds make_answer_seeds make_trade_seeds
  # shellcheck disable=SC2086
  cmake --build "$out/build" -j "${QNV_FUZZ_JOBS:-3}" --target $all
  exit 0
fi

if [ "${1:-}" = all ]; then
  # Each target in a process of its own; a finding stops the round.
  for binary in $all; do
    bash "$0" "$binary" "${2:-600}" || exit 1
  done
  exit 0
fi

target=market
if [ $# -gt 0 ]; then
  case "$1" in
    *[!0-9]*)
      if ! binary=$(binary_of "$1"); then
        echo "usage: $0 [all|market|answers|trade|plist|speech|chat|chatweb|chathttp|vcard|nmea|ticker|webjson|url|channel|geocode|hotline|econtract] [seconds]" >&2
        exit 2
      fi
      target=$1; shift ;;
  esac
fi
seconds=${1:-600}
binary=$(binary_of "$target")
seeder=$(seeder_of "$binary")
work="$out/$binary"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"

configure
cmake --build "$out/build" -j "${QNV_FUZZ_JOBS:-3}" --target "$binary" ${seeder:+"$seeder"}
seeds=("$work/seeds")
if [ -n "$seeder" ]; then
  "$out/build/fuzz/$seeder" "$work/seeds"
fi
if [ -d "$root/fuzz/seeds/$binary" ]; then
  seeds+=("$root/fuzz/seeds/$binary")
fi

echo "fuzz.sh: running $binary for ${seconds}s"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp}
# shellcheck disable=SC2086
exec "$out/build/fuzz/$binary" -max_total_time="$seconds" -max_len="$(max_len_of "$binary")" \
  -use_value_profile=1 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  ${QNV_FUZZ_FLAGS:-} "$work/corpus" "${seeds[@]}"
