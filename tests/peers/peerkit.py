"""Plumbing shared by the loopback test peers.

- Listener: a 127.0.0.1 listening socket with one thread per accepted
  connection; it can refuse connections (closed listening socket, or accept
  and reset) and come back on the same port.
- Faults and FaultyWriter: the misbehaviour chosen over the control port,
  applied to each answer a connection writes.
- Connections: the open connections of each role, for pushes and drops.
- ControlServer: line-based JSON commands, one JSON reply line each.
- announce_and_wait: prints the ports line, then returns when stdin reaches
  end of file (the parent went away) or on SIGTERM.
"""

import json
import logging
import os
import random
import select
import signal
import socket
import struct
import sys
import threading
import time
from collections import namedtuple

LOOPBACK = "127.0.0.1"

log = logging.getLogger("peer")


class CloseConnection(Exception):
    """The current fault wants this connection closed now."""


# Modes and their parameters with defaults. Integers only, apart from
# refuse's "how" and "drop".
FAULT_MODES = {
    "none": {},
    "split": {"size": 1, "pause_ms": 2},          # each answer in pieces of size bytes
    "coalesce": {"count": 2, "hold_ms": 300},     # count answers in one write; held ones go after hold_ms
    "close_mid": {},                              # first half of the next answer, then close
    "silent": {},                                 # read everything, answer nothing
    "refuse": {"how": "close", "drop": False},    # "close": listening socket closed; "reset": accept and reset
    "garbage": {"size": 64, "seed": 1},           # size seeded random bytes in place of each answer
    "corrupt_length": {"length": 0xFFFFFFF0},     # answer header announces this 32-bit length
    "delay": {"ms": 500},                         # wait before each answer
    "close_after": {"count": 1},                  # close once count answers went out on a connection
}

_MINIMUM = {"size": 1, "count": 1}

Fault = namedtuple("Fault", "mode params generation")


class Faults:
    """The fault in force and the roles it applies to. Thread-safe."""

    def __init__(self, roles, default_roles=None):
        self.roles = tuple(roles)
        self.default_roles = tuple(default_roles or roles)
        self._lock = threading.Lock()
        self._mode = "none"
        self._params = {}
        self._applies = set()
        self._generation = 0
        self._rng = random.Random(1)

    def set(self, mode, params=None, roles=None):
        """Validates and installs a fault; returns its description. ValueError when invalid."""
        if mode not in FAULT_MODES:
            raise ValueError("unknown fault mode %r" % (mode,))
        merged = dict(FAULT_MODES[mode])
        for key, value in (params or {}).items():
            if key not in merged:
                raise ValueError("fault %s takes no parameter %r" % (mode, key))
            default = merged[key]
            if isinstance(default, bool):
                if not isinstance(value, bool):
                    raise ValueError("%s must be true or false" % key)
            elif isinstance(default, int):
                if isinstance(value, bool) or not isinstance(value, int) or value < _MINIMUM.get(key, 0):
                    raise ValueError("%s must be an integer >= %d" % (key, _MINIMUM.get(key, 0)))
            elif key == "how" and value not in ("close", "reset"):
                raise ValueError('how must be "close" or "reset"')
            merged[key] = value
        if mode == "corrupt_length" and merged["length"] > 0xFFFFFFFF:
            raise ValueError("length must fit 32 bits")
        applies = self.default_roles if roles is None else roles
        for role in applies:
            if role not in self.roles:
                raise ValueError("unknown port %r" % (role,))
        with self._lock:
            self._mode = mode
            self._params = merged
            self._applies = set(applies) if mode != "none" else set()
            self._generation += 1
            self._rng = random.Random(merged.get("seed", 1))
        return {"mode": mode, "params": merged, "ports": sorted(self._applies)}

    def current(self, role):
        with self._lock:
            if role in self._applies:
                return Fault(self._mode, self._params, self._generation)
            return Fault("none", {}, self._generation)

    def describe(self):
        with self._lock:
            return {"mode": self._mode, "params": dict(self._params), "ports": sorted(self._applies)}

    def random_bytes(self, n):
        with self._lock:
            return bytes(self._rng.getrandbits(8) for _ in range(n))


class FaultyWriter:
    """Writes the answers of one connection through the fault in force.

    send() may raise CloseConnection (close_mid, close_after) or OSError.
    The connection loop calls poll_timeout() and on_idle() so that answers
    held by "coalesce" go out after hold_ms even when no more come.
    """

    def __init__(self, sock, role, faults, corrupt=None, can_coalesce=True):
        self.sock = sock
        self.role = role
        self.faults = faults
        self.corrupt = corrupt          # (answer bytes, length) -> answer with a lying header
        self.can_coalesce = can_coalesce
        self.sent = 0                   # answers written under the current fault
        self._generation = None
        self._held = []
        self._held_since = 0.0
        self._lock = threading.Lock()   # the connection thread and pushes both write

    def send(self, data):
        """Writes one answer; returns False when the fault swallowed it."""
        with self._lock:
            fault = self.faults.current(self.role)
            if fault.generation != self._generation:
                self._generation = fault.generation
                self.sent = 0
            mode, p = fault.mode, fault.params
            if mode != "coalesce" or not self.can_coalesce:
                self._flush_locked()
            if mode == "silent":
                return False
            if mode == "delay":
                time.sleep(p["ms"] / 1000.0)
            elif mode == "garbage":
                data = self.faults.random_bytes(p["size"])
            elif mode == "corrupt_length" and self.corrupt is not None:
                data = self.corrupt(data, p["length"])
            if mode == "close_mid":
                self.sock.sendall(data[:len(data) // 2])
                raise CloseConnection()
            if mode == "split":
                for i in range(0, len(data), p["size"]):
                    self.sock.sendall(data[i:i + p["size"]])
                    time.sleep(p["pause_ms"] / 1000.0)
            elif mode == "coalesce" and self.can_coalesce:
                if not self._held:
                    self._held_since = time.monotonic()
                self._held.append(data)
                if len(self._held) >= p["count"]:
                    self._flush_locked()
            else:
                self.sock.sendall(data)
            self.sent += 1
            if mode == "close_after" and self.sent >= p["count"]:
                raise CloseConnection()
            return True

    def send_raw(self, data):
        """Writes bytes past the fault (server-initiated pushes)."""
        with self._lock:
            self._flush_locked()
            self.sock.sendall(data)

    def poll_timeout(self):
        """Seconds until held answers are due, None when nothing is held."""
        with self._lock:
            if not self._held:
                return None
            hold = self.faults.current(self.role).params.get("hold_ms", 0) / 1000.0
            return max(0.0, self._held_since + hold - time.monotonic())

    def on_idle(self):
        with self._lock:
            if not self._held:
                return
            fault = self.faults.current(self.role)
            hold = fault.params.get("hold_ms", 0) / 1000.0 if fault.mode == "coalesce" else 0.0
            if time.monotonic() >= self._held_since + hold:
                self._flush_locked()

    def _flush_locked(self):
        if self._held:
            data = b"".join(self._held)
            self._held = []
            self.sock.sendall(data)


class Connections:
    """Open connections by role, each with its writer (None for plain ones)."""

    def __init__(self):
        self._lock = threading.Lock()
        self._open = {}

    def add(self, role, sock, writer=None):
        with self._lock:
            self._open[sock] = (role, writer)

    def remove(self, sock):
        with self._lock:
            self._open.pop(sock, None)

    def of_role(self, role):
        with self._lock:
            return [(s, w) for s, (r, w) in self._open.items() if r == role]

    def drop(self, role=None):
        """Shuts the open connections of a role (all when None) down; returns how many."""
        with self._lock:
            victims = [s for s, (r, _) in self._open.items() if role is None or r == role]
        for s in victims:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        return len(victims)


def reset_and_close(sock):
    """Closes with an RST instead of an orderly FIN."""
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    sock.close()


class Listener:
    """One listening socket on 127.0.0.1 and its accept thread.

    handler(sock) runs on a new daemon thread per connection and owns the
    socket; the listener closes it when the handler returns.
    """

    def __init__(self, role, port, handler, connections, host=LOOPBACK):
        self.role = role
        self.host = host
        self.handler = handler
        self.connections = connections
        self._lock = threading.Lock()
        self._reset_new = False
        self._sock = None
        self._stop = None
        self._thread = None
        self._open(port)
        self.port = self._sock.getsockname()[1]

    def _open(self, port):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind((self.host, port))
            s.listen(64)
        except OSError:
            s.close()
            raise
        # A timeout lets the accept loop notice that it must stop: closing a
        # socket does not wake a thread blocked in accept() on Linux.
        s.settimeout(0.1)
        stop = threading.Event()
        self._sock, self._stop = s, stop
        self._thread = threading.Thread(target=self._accept_loop, args=(s, stop),
                                        name="accept-" + self.role, daemon=True)
        self._thread.start()

    def _accept_loop(self, s, stop):
        while not stop.is_set():
            try:
                conn, _ = s.accept()
            except socket.timeout:
                continue
            except OSError:
                break
            if self._reset_new:
                reset_and_close(conn)
                continue
            conn.settimeout(None)
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self._run, args=(conn,), name="conn-" + self.role, daemon=True).start()
        s.close()

    def _run(self, conn):
        self.connections.add(self.role, conn)
        try:
            self.handler(conn)
        except Exception:  # a broken handler must not take the peer down
            log.exception("%s connection handler failed", self.role)
        finally:
            self.connections.remove(conn)
            try:
                conn.close()
            except OSError:
                pass

    def refuse(self, how="close"):
        """Stops taking connections: closed listening socket, or accept-and-reset."""
        with self._lock:
            if how == "reset":
                self._reset_new = True
                return
            if self._sock is not None:
                self._stop.set()
                self._thread.join()
                self._sock = None

    def resume(self):
        """Takes connections again on the same port; OSError when the port is gone."""
        with self._lock:
            self._reset_new = False
            if self._sock is None:
                self._open(self.port)

    def close(self):
        with self._lock:
            if self._sock is not None:
                self._stop.set()
                self._thread.join()
                self._sock = None


def read_lines(sock, limit=1 << 20):
    """Yields the lines (without end of line) received on a socket until it closes."""
    buf = bytearray()
    while True:
        data = sock.recv(65536)
        if not data:
            return
        buf += data
        while True:
            nl = buf.find(b"\n")
            if nl < 0:
                break
            line = bytes(buf[:nl]).rstrip(b"\r")
            del buf[:nl + 1]
            yield line
        if len(buf) > limit:
            return


class ControlServer:
    """Line-based JSON control port. dispatch(dict) returns the reply dict.

    Every reply carries "ok"; a command that raises ValueError is answered
    with {"ok": false, "error": text}.
    """

    def __init__(self, port, dispatch, connections):
        self.dispatch = dispatch
        self.listener = Listener("control", port, self._serve, connections)
        self.port = self.listener.port

    def _serve(self, sock):
        for line in read_lines(sock):
            if not line.strip():
                continue
            try:
                command = json.loads(line.decode("utf-8"))
                if not isinstance(command, dict):
                    raise ValueError("a command is a JSON object")
                reply = self.dispatch(command)
                reply.setdefault("ok", True)
            except (ValueError, UnicodeDecodeError) as e:
                reply = {"ok": False, "error": str(e)}
            sock.sendall(json.dumps(reply, ensure_ascii=False).encode("utf-8") + b"\n")


def announce_and_wait(ports, watch_stdin=True):
    """Prints the one ports line and blocks until the parent goes away or SIGTERM.

    The launcher keeps our stdin open, so end of file on stdin means it has
    gone (or closed it on purpose to stop us).
    """
    def on_term(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, on_term)
    sys.stdout.write(json.dumps(ports) + "\n")
    sys.stdout.flush()
    try:
        if watch_stdin:
            while os.read(sys.stdin.fileno(), 4096):
                pass
        else:
            while True:
                time.sleep(3600)
    except (SystemExit, KeyboardInterrupt):
        pass


def wait_readable(sock, timeout):
    """True when sock has bytes (or end of file) within timeout; None waits for ever."""
    r, _, _ = select.select([sock], [], [], timeout)
    return bool(r)


def setup_logging(verbose):
    logging.basicConfig(stream=sys.stderr, level=logging.DEBUG if verbose else logging.WARNING,
                        format="%(name)s: %(message)s")
