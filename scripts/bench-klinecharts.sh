#!/usr/bin/env bash
# Side-by-side timing of the K-line chart against KLineChart 10.0.2, on
# this machine, in this run: the same 150 day bars with MA on the candles
# and the VOL and MACD panes, in 320 x 480.
#
# Ours: qnv_ui_bench's BM_KLineFullDrawVolAndMacd (the chart drawn from
# scratch twice, with its VOL pane and with its MACD pane, each with both
# legend strips: the chart shows one indicator pane at a time) and
# BM_KLineNewestBarRepaint (the repaint after the newest bar changed).
# Reference: KLineChart in headless Debian Chromium driven by
# puppeteer-core (scripts/bench-klinecharts.js), one full draw of its three
# panes. Prints both figures and the ratio.
#
# Usage: scripts/bench-klinecharts.sh [build folder, default build/release]
# Installs Debian's chromium when /usr/bin/chromium is missing, and the two
# npm packages into <build>/bench-klinecharts (no browser comes from npm).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
work="$build/bench-klinecharts"

if [ ! -x /usr/bin/chromium ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null
fi

mkdir -p "$work"
if [ ! -d "$work/node_modules/klinecharts" ] || [ ! -d "$work/node_modules/puppeteer-core" ]; then
    (cd "$work" && { [ -f package.json ] || npm init -y >/dev/null; } \
        && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --save-exact \
            klinecharts@10.0.2 puppeteer-core@24 >/dev/null)
fi

cmake --build "$build" --target qnv_ui_bench -j3 >/dev/null
ours_json=$(QT_QPA_PLATFORM=offscreen "$build/bench/qnv_ui_bench" \
    --benchmark_filter='BM_KLineFullDrawVolAndMacd$|BM_KLineNewestBarRepaint$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
visible=$(python3 -c 'import json, sys
for b in json.loads(sys.argv[1])["benchmarks"]:
    if b["name"] == "BM_KLineFullDrawVolAndMacd_median":
        print(int(b["visible"]))' "$ours_json")
ref_json=$(KLC_MODULES="$work/node_modules" KLC_VISIBLE="$visible" node "$root/scripts/bench-klinecharts.js")

python3 - "$ours_json" "$ref_json" <<'PY'
import json, sys

ours = json.loads(sys.argv[1])
ref = json.loads(sys.argv[2])

def median_us(name):
    for b in ours["benchmarks"]:
        if b["name"] == name + "_median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            return b["real_time"] * scale
    raise SystemExit("no result for " + name)

full = median_us("BM_KLineFullDrawVolAndMacd")
repaint = median_us("BM_KLineNewestBarRepaint")
klc = ref["ms"] * 1000.0
mine = next(b for b in ours["benchmarks"] if b["name"] == "BM_KLineFullDrawVolAndMacd_median")
print("150 day bars, MA + VOL + MACD, 320 x 480")
print("  KLineChart 10.0.2 (Chromium, %s panes, %d of %d bars in view at %.2f px, %d drawing calls a draw): %8.1f us"
      % ("/".join(ref["panes"]), ref["visible"], ref["bars"], ref["barSpace"], ref["callsPerDraw"], klc))
print("  Qnv K-line chart (VOL and MACD drawn in turn, %d bars in view):       %8.1f us"
      % (int(mine["visible"]), full))
print("  ratio ours / KLineChart: %.3f (goal <= 0.5)" % (full / klc))
print("Repaint after the newest bar changed: %.1f us (goal < 500)" % repaint)
PY
