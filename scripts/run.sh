#!/usr/bin/env bash
# Runs the application against the local loopback test peers: builds qnv,
# starts the trading peer, the market peer (whose server list names the
# trading peer), the information web peer, the speech recognition peer and
# the chat peer, points the application at them
# with its documents in a temporary folder, and opens the application window.
#
# Display: the real one when $DISPLAY is set; otherwise a virtual X server
# (xvfb-run) when there is one; otherwise Qt's offscreen platform, where
# nothing is shown (the log still tells the launch's progress).
#
# Environment:
#   QNV_DOCUMENTS_DIR  keep the documents in this folder instead of a temporary one
#   QNV_RUN_SECONDS    quit after this many seconds (default: run until closed;
#                      20 s on the offscreen platform)
#   QNV_BUILD_DIR      build folder (default build/release)
#   QNV_SPEECH_WAV     a 16 kHz 16-bit WAV file voice search records instead of
#                      the microphone (default: two seconds of a tone; the
#                      speech peer answers 中国平安 whatever it hears)
#   QNV_NMEA_SOURCE    NMEA sentences for the position (a file or socket://127.0.0.1:PORT;
#                      default: tests/peers/nmea/shanghai.nmea)
#   QNV_CONTACTS       a vCard file the address book offers (default: three
#                      contacts written to the temporary folder)
#   QNV_MARKET_PEER_SET  a JSON object of settings for the market peer, sent as
#                      its "set" command before the application starts (default:
#                      none); '{"update": 1}' announces a newer version, so the
#                      upgrade prompt follows the start-up news
#   QNV_MARKET_PEER_LOG  a file the market peer appends every request to, one
#                      JSON line each with its time in seconds since the peer
#                      started (its type, tag and code)
#
# While it runs, a second invocation hands a push message or a URL to it:
#   <build>/src/app/qnv --push '{"aps":{"alert":"浦发银行到价","redirect":"304"}}'
#   <build>/src/app/qnv 'shqnv://8866/open'
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
build="${QNV_BUILD_DIR:-build/release}"
# The configuration of scripts/test.sh (unity batches, -O2, no debug
# information) in the same folder, so that neither command rebuilds what
# the other built; tests/scripts/check_build_config.py keeps the two alike.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQNV_UNITY=ON \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" --target qnv

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  exec 3>&- 4>&- 5>&- 6>&- 7>&- 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a peer script; it prints its ports as one JSON line and serves until
# its stdin closes (the pipe held open on file descriptor $2).
start_peer() {
  local name=$1 fd=$2
  shift 2
  mkfifo "$work/$name.in"
  python3 "tests/peers/$name.py" "$@" < "$work/$name.in" > "$work/$name.ports" &
  pids+=($!)
  eval "exec $fd> \"$work/$name.in\""
  for _ in $(seq 100); do [ -s "$work/$name.ports" ] && return 0; sleep 0.1; done
  echo "run.sh: $name did not start" >&2
  exit 1
}
port_of() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$work/$1.ports" "$2"
}

start_peer trade_peer 3
trade=$(port_of trade_peer trade)
# The ordinary account also trades HK connect (its market-17 shareholder
# account is added here, since the peer's tests count its default accounts).
python3 - "$(port_of trade_peer control)" <<'PY'
import json, socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1]))) as s:
    s.sendall(json.dumps({"cmd": "hk", "account": "10001000", "shareholders": [["17", "H10001000"]]}).encode() + b"\n")
    s.makefile().readline()
PY
market_args=(--trade-address "127.0.0.1:$trade")
[ -n "${QNV_MARKET_PEER_LOG:-}" ] && market_args+=(--request-log "$QNV_MARKET_PEER_LOG")
start_peer market_peer 4 "${market_args[@]}"
if [ -n "${QNV_MARKET_PEER_SET:-}" ]; then
  python3 - "$(port_of market_peer control)" "$QNV_MARKET_PEER_SET" <<'PY'
import json, socket, sys
command = dict(json.loads(sys.argv[2]), cmd="set")
with socket.create_connection(("127.0.0.1", int(sys.argv[1]))) as s:
    s.sendall(json.dumps(command).encode() + b"\n")
    answer = json.loads(s.makefile().readline())
if not answer.get("ok"):
    sys.exit("run.sh: the market peer refused QNV_MARKET_PEER_SET: %s" % answer.get("error"))
PY
fi
manage=$(port_of market_peer manage)
market=$(port_of market_peer market)
start_peer web_peer 5
web=$(port_of web_peer http)
echo "trading peer:  127.0.0.1:$trade"
echo "market peer:   management server 127.0.0.1:$manage, market server 127.0.0.1:$market"
start_peer speech_peer 6
speech=$(port_of speech_peer http)
echo "web peer:      http://127.0.0.1:$web (information, community and partner pages)"
echo "speech peer:   http://127.0.0.1:$speech (voice search recognition)"
start_peer chat_peer 7
chat=$(port_of chat_peer chat)
chat_http=$(port_of chat_peer http)
echo "chat peer:     127.0.0.1:$chat, services http://127.0.0.1:$chat_http (customer-service chat)"

export QNV_MANAGE_SERVERS="127.0.0.1:$manage"
export QNV_NEWS_SITE="http://127.0.0.1:$web"
export QNV_COMMUNITY_SITE="$QNV_NEWS_SITE"
export QNV_PAYMENT_SITE="$QNV_NEWS_SITE"
export QNV_PARTNER_SITE="$QNV_NEWS_SITE"
export QNV_GEOCODING_SITE="$QNV_NEWS_SITE"
# The position: the NMEA track near the peer's Shanghai branches.
export QNV_NMEA_SOURCE="${QNV_NMEA_SOURCE:-$PWD/tests/peers/nmea/shanghai.nmea}"
export QNV_SPEECH_SERVICE="http://127.0.0.1:$speech"
export QNV_CHAT_HOST=127.0.0.1
export QNV_CHAT_PORT="$chat"
export QNV_CHAT_LOGIN_URL="http://127.0.0.1:$chat_http"
export QNV_CHAT_HISTORY_URL="$QNV_CHAT_LOGIN_URL"
export QNV_SYSMSG_URL="$QNV_CHAT_LOGIN_URL"
if [ -z "${QNV_SPEECH_WAV:-}" ]; then
  export QNV_SPEECH_WAV="$work/voice.wav"
  python3 - "$QNV_SPEECH_WAV" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(16000)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 2 * math.pi * 440 / 16000)))
                           for i in range(32000)))
PY
fi
if [ -z "${QNV_CONTACTS:-}" ]; then
  export QNV_CONTACTS="$work/contacts.vcf"
  cat > "$QNV_CONTACTS" <<'VCF'
BEGIN:VCARD
VERSION:3.0
FN:张伟
TEL;TYPE=CELL:+86 139-0000-0001
EMAIL:zhangwei@example.com
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:李娜
TEL;TYPE=CELL:137 0000 0002
TEL;TYPE=WORK:021-60000000
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:王芳
TEL;TYPE=CELL:13600000003
BDAY:1990-05-01
END:VCARD
VCF
fi
export QNV_DOCUMENTS_DIR="${QNV_DOCUMENTS_DIR:-$work/Documents}"
mkdir -p "$QNV_DOCUMENTS_DIR"
echo "documents:     $QNV_DOCUMENTS_DIR"

app=("$build/src/app/qnv")
seconds="${QNV_RUN_SECONDS:-}"
if [ -n "${DISPLAY:-}" ]; then
  echo "display:       $DISPLAY"
elif command -v xvfb-run >/dev/null 2>&1; then
  echo "display:       none set; running on a virtual X server (xvfb-run), nothing is shown"
  app=(xvfb-run -a -s "-screen 0 800x1000x24" "${app[@]}")
else
  echo "display:       none set and no xvfb-run; Qt's offscreen platform, nothing is shown"
  export QT_QPA_PLATFORM=offscreen
  seconds="${seconds:-20}"
fi

# The launch's progress and timing go to the log ("launch progress: stage
# N", "first frame after N ms", "home list data after N ms").
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qnv.app.info=true;qnv.ui.home.info=true}"
status=0
if [ -n "$seconds" ]; then
  timeout --signal=TERM "$seconds" "${app[@]}" || status=$?
  # Quitting on time is a normal end.
  [ "$status" -eq 124 ] && status=0
else
  "${app[@]}" || status=$?
fi
exit "$status"
