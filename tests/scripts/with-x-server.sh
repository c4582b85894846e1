#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb) with Qt's X11
# platform: the desktop's own way to the window (native windows that change
# kind, their activation, the web engine's OpenGL), which the offscreen
# platform of the other tests leaves out. The command sees QNV_TEST_X_SERVER=1.
#
#   tests/scripts/with-x-server.sh COMMAND [ARG...]
#
# Fails with a message (status 2), never hangs, when Xvfb is missing
# (scripts/install-deps.sh installs it) or does not start.
set -uo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-x-server: Xvfb is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/qnv-x-server.XXXXXX") || exit 2
# The server takes a free display number itself and writes it once it
# accepts clients: no race with other servers starting beside it. The
# minute allowed only bounds a hang: a loaded machine starts it slowly.
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$root/display" 2>"$root/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$root"' EXIT
tries=0
until [ -s "$root/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -ge 600 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "with-x-server: Xvfb did not start" >&2
    cat "$root/log" >&2
    exit 2
  fi
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$root/display")" QT_QPA_PLATFORM=xcb QNV_TEST_X_SERVER=1
"$@"
