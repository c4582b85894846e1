#!/usr/bin/env bash
# Draws the bundle images (resources/) from their descriptions in
# scripts/images/*.json: builds qnv_imagegen and runs it over every
# description file. Add an image by adding an entry to the file of its area
# (or a new file here); the test "ImageSetTest" checks that every image name
# the code uses resolves.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QNV_BUILD_DIR:-build/release}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target qnv_imagegen
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/scripts/images/qnv_imagegen" resources scripts/images/*.json
