#!/usr/bin/env bash
# Runs the system against the local loopback test peers: starts the peers,
# points the client at them and runs it. Documents go to a temporary folder
# unless QNV_DOCUMENTS_DIR is set.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target qnvprobe

work=$(mktemp -d)
peer_pid=""
cleanup() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The peer prints its ports as one JSON line, then serves until its stdin closes.
mkfifo "$work/peer.in"
python3 tests/peers/market_peer.py < "$work/peer.in" > "$work/peer.ports" &
peer_pid=$!
exec 3> "$work/peer.in"
for _ in $(seq 50); do [ -s "$work/peer.ports" ] && break; sleep 0.1; done
manage=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["manage"])' "$work/peer.ports")
echo "market peer: management server on 127.0.0.1:$manage"

export QNV_MANAGE_SERVERS="127.0.0.1:$manage"
export QNV_DOCUMENTS_DIR="${QNV_DOCUMENTS_DIR:-$work/Documents}"
build/release/tools/qnvprobe --seconds "${QNV_RUN_SECONDS:-5}"
