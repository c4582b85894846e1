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
- HttpReader, http_response: the HTTP/1.x side of the peers' "http" ports.
- PeerServer: what both peers' servers share (ports, the connection loops,
  the common control commands); parse_args and run: their command line and
  their life from start to exit.
"""

import argparse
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
import urllib.parse
from collections import namedtuple

LOOPBACK = "127.0.0.1"
HTTP = "http"

log = logging.getLogger("peer")


class CloseConnection(Exception):
    """The current fault wants this connection closed now."""


# Modes and their parameters with defaults. Integers only, apart from
# refuse's "how" and "drop".
FAULT_MODES = {
    "none": {},
    "split": {"size": 1, "pause_ms": 2, "bytes": 0},  # the first bytes of each answer (0: all) in pieces of size
    "coalesce": {"count": 2, "hold_ms": 300},     # count answers in one write; held ones go after hold_ms
    "close_mid": {},                              # first half of the next answer, then close
    "hold": {},                                   # answers wait for the next fault and go out under it
    "stall": {},                                  # first half of each answer, then nothing until the next fault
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
        self._changed = threading.Condition(self._lock)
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
            self._changed.notify_all()
        return {"mode": mode, "params": merged, "ports": sorted(self._applies)}

    def wait_change(self, generation, role):
        """Returns the fault of a role once another than that generation is installed."""
        with self._changed:
            while self._generation == generation:
                self._changed.wait()
        return self.current(role)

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

    send() may raise CloseConnection (close_mid, stall, close_after) or
    OSError; under "hold" and "stall" it waits for the next fault, "hold"
    before the answer, "stall" after its first half.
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
        fault = self.faults.current(self.role)
        while fault.mode == "hold":
            fault = self.faults.wait_change(fault.generation, self.role)
        with self._lock:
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
            if mode == "stall":
                self.sock.sendall(data[:len(data) // 2])
            elif mode == "split":
                cut = min(len(data), p["bytes"]) if p["bytes"] else len(data)
                for i in range(0, cut, p["size"]):
                    self.sock.sendall(data[i:min(i + p["size"], cut)])
                    time.sleep(p["pause_ms"] / 1000.0)
                if cut < len(data):
                    self.sock.sendall(data[cut:])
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
        if mode == "stall":
            # Outside the lock: pushes to the connection still go.
            self.faults.wait_change(fault.generation, self.role)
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


class CountingSocket:
    """A connected socket that adds the bytes it moves to its listener's
    counts (what the client's traffic statistics should see on this port)."""

    def __init__(self, sock, listener):
        self._sock = sock
        self._listener = listener

    def recv(self, n, *flags):
        data = self._sock.recv(n, *flags)
        self._listener.count(len(data), 0)
        return data

    # Counted before the bytes go, so that a client that has read them
    # finds them counted.
    def send(self, data, *flags):
        self._listener.count(0, len(data))
        n = self._sock.send(data, *flags)
        self._listener.count(0, n - len(data))
        return n

    def sendall(self, data, *flags):
        self._listener.count(0, len(data))
        self._sock.sendall(data, *flags)

    def __getattr__(self, name):
        return getattr(self._sock, name)


class Listener:
    """One listening socket on 127.0.0.1 and its accept thread.

    handler(sock) runs on a new daemon thread per connection and owns the
    socket; the listener closes it when the handler returns. The socket
    counts the bytes it receives and sends (wire_in, wire_out).
    """

    def __init__(self, role, port, handler, connections, host=LOOPBACK):
        self.role = role
        self.host = host
        self.handler = handler
        self.connections = connections
        self._lock = threading.Lock()
        self._reset_new = False
        self.resets = 0                 # connections accepted and reset at once (refuse "reset")
        self.wire_in = 0                # bytes received on this port's connections
        self.wire_out = 0               # bytes sent on them
        self._sock = None
        self._stop = None
        self._thread = None
        self._hold = None               # bound, not listening: keeps the port while refusing
        self._open(port)
        self.port = self._sock.getsockname()[1]

    def _bound(self, port):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind((self.host, port))
        except OSError:
            s.close()
            raise
        return s

    def _open(self, port):
        s = self._bound(port)
        try:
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
                self.resets += 1
                reset_and_close(conn)
                continue
            conn.settimeout(None)
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self._run, args=(conn,), name="conn-" + self.role, daemon=True).start()
        s.close()

    def count(self, received, sent):
        with self._lock:
            self.wire_in += received
            self.wire_out += sent

    def clear_counts(self):
        with self._lock:
            self.wire_in = 0
            self.wire_out = 0

    def _run(self, conn):
        conn = CountingSocket(conn, self)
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
        """Stops taking connections: closed listening socket, or accept-and-reset.

        A closed listening socket leaves a bound socket that does not listen
        in its place: connections are refused all the same, and no other
        program's socket can take the port meanwhile (on a busy machine one
        soon would, and the port could not be listened on again).
        """
        with self._lock:
            if how == "reset":
                self._reset_new = True
                return
            if self._sock is not None:
                self._stop.set()
                self._thread.join()
                self._sock = None
                self._hold = self._bound(self.port)

    def resume(self):
        """Takes connections again on the same port; OSError when the port is gone."""
        with self._lock:
            self._reset_new = False
            if self._sock is None:
                # Bound beside the held socket, which lets go only after.
                self._open(self.port)
                self._release_hold()

    def _release_hold(self):
        if self._hold is not None:
            self._hold.close()
            self._hold = None

    def close(self):
        with self._lock:
            if self._sock is not None:
                self._stop.set()
                self._thread.join()
                self._sock = None
            self._release_hold()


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


# --- HTTP -------------------------------------------------------------------

HTTP_HEADER_LIMIT = 64 * 1024
HTTP_BODY_LIMIT = 16 * 1024 * 1024


class HttpError(Exception):
    """A request that cannot be read; it is answered with 400 and the connection closed."""


class HttpRequest:
    def __init__(self, method, target, version, headers, body):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers
        self.body = body
        parsed = urllib.parse.urlsplit(target)
        self.path = parsed.path or "/"
        self.query = urllib.parse.parse_qs(parsed.query)

    def keep_alive(self):
        conn = self.headers.get("connection", "").lower()
        if self.version == "HTTP/1.0":
            return conn == "keep-alive"
        return conn != "close"


class HttpReader:
    """Reads HTTP/1.x requests from a socket, one at a time.

    A POST body comes with Content-Length, chunked, or with neither (the
    original clients send none): it then ends where whole_prefix(bytes), the
    length of the whole protocol units at their start, says its units end,
    or when the client closes.
    """

    def __init__(self, sock, whole_prefix):
        self.sock = sock
        self.whole_prefix = whole_prefix
        self.buf = bytearray()

    def _more(self):
        data = self.sock.recv(65536)
        if not data:
            return False
        self.buf += data
        return True

    def _line(self, what):
        while b"\r\n" not in self.buf:
            if not self._more():
                raise HttpError("connection closed inside %s" % what)
        end = self.buf.index(b"\r\n")
        line = bytes(self.buf[:end])
        del self.buf[:end + 2]
        return line

    def read_request(self):
        """The next request, or None when the client closed between requests."""
        while b"\r\n\r\n" not in self.buf:
            if len(self.buf) > HTTP_HEADER_LIMIT:
                raise HttpError("header too long")
            if not self._more():
                if self.buf:
                    raise HttpError("connection closed inside the header")
                return None
        end = self.buf.index(b"\r\n\r\n")
        lines = bytes(self.buf[:end]).decode("latin-1").split("\r\n")
        del self.buf[:end + 4]
        parts = lines[0].split(" ")
        if len(parts) != 3 or not parts[2].startswith("HTTP/1."):
            raise HttpError("bad request line")
        headers = {}
        for line in lines[1:]:
            name, sep, value = line.partition(":")
            if not sep:
                raise HttpError("bad header line")
            headers[name.strip().lower()] = value.strip()
        method, target, version = parts
        return HttpRequest(method, target, version, headers, self._body(method, headers))

    def _body(self, method, headers):
        if "chunked" in headers.get("transfer-encoding", "").lower():
            return self._chunked()
        if "content-length" in headers:
            try:
                n = int(headers["content-length"])
            except ValueError:
                raise HttpError("bad Content-Length")
            if not 0 <= n <= HTTP_BODY_LIMIT:
                raise HttpError("Content-Length out of range")
            while len(self.buf) < n:
                if not self._more():
                    raise HttpError("connection closed inside the body")
            body = bytes(self.buf[:n])
            del self.buf[:n]
            return body
        if method != "POST":
            return b""
        while not self.buf or self.whole_prefix(self.buf) != len(self.buf):
            if len(self.buf) > HTTP_BODY_LIMIT or not self._more():
                break
        body = bytes(self.buf)
        self.buf.clear()
        return body

    def _chunked(self):
        body = bytearray()
        while True:
            try:
                size = int(self._line("a chunk size").split(b";")[0], 16)
            except ValueError:
                raise HttpError("bad chunk size")
            if size == 0:
                while self._line("the trailer"):
                    pass
                return bytes(body)
            if len(body) + size > HTTP_BODY_LIMIT:
                raise HttpError("body too long")
            while len(self.buf) < size + 2:
                if not self._more():
                    raise HttpError("connection closed inside a chunk")
            body += self.buf[:size]
            del self.buf[:size + 2]


def http_response(status, reason, body, content_type, keep_alive):
    head = ["HTTP/1.1 %d %s" % (status, reason),
            "Content-Type: %s" % content_type,
            "Content-Length: %d" % len(body),
            "Connection: %s" % ("keep-alive" if keep_alive else "close")]
    return ("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + body


# --- statistics and "set" values ---------------------------------------------


class PortStats:
    """The per-port counters both peers keep. The class using it holds _lock
    and ports: role -> {"connections", "answers", ...}, the http role with
    "requests" ("METHOD path" -> count), and defines clear()."""

    def __init__(self):
        self._lock = threading.Lock()
        self.clear()

    def connection(self, role):
        with self._lock:
            self.ports[role]["connections"] += 1

    def answered(self, role, n=1):
        with self._lock:
            self.ports[role]["answers"] += n

    def http_body_out(self, n):
        """Bytes of HTTP response bodies written (the head not counted)."""
        with self._lock:
            port = self.ports[HTTP]
            port["body_out"] = port.get("body_out", 0) + n

    def http_request(self, method, path):
        with self._lock:
            key = "%s %s" % (method, path)
            reqs = self.ports[HTTP]["requests"]
            reqs[key] = reqs.get(key, 0) + 1


def int_param(command, key, default, low, high):
    value = command.get(key, default)
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise ValueError("%s must be an integer from %d to %d" % (key, low, high))
    return value


def hex_param(text, not_text):
    """The bytes of a hex text; ValueError with not_text when it is no text."""
    if not isinstance(text, str):
        raise ValueError(not_text)
    try:
        return bytes.fromhex(text)
    except ValueError:
        raise ValueError("bad hex text %r" % (text[:40],))


def text_map(value, what):
    """A dict of texts to texts; ValueError "what" otherwise."""
    if not isinstance(value, dict) or not all(isinstance(k, str) and isinstance(v, str)
                                              for k, v in value.items()):
        raise ValueError(what)
    return value


def apply_changes(target, changes):
    """Stores each change in target; None removes the key."""
    for key, value in changes.items():
        if value is None:
            target.pop(key, None)
        else:
            target[key] = value


# --- the servers --------------------------------------------------------------


class PeerServer:
    """What both peers' servers share.

    The subclass calls listen() once it can serve, and provides stats (with
    PortStats' counters, clear() and snapshot()), route_http(request,
    keep_alive) -> response bytes, reset_data(), control_set(command) and
    control_push(command).
    """

    def __init__(self, roles, logger, whole_prefix):
        self.log = logger
        self.whole_prefix = whole_prefix    # HTTP POST bodies without a length end where their units end
        self.connections = Connections()
        self.faults = Faults(roles=roles)
        self.listeners = {}
        self.control = None

    def listen(self, control_port, servers):
        """Opens a listener for each role -> (port, handler) and the control port."""
        for role, (port, handler) in servers.items():
            self.listeners[role] = Listener(role, port, handler, self.connections)
        self.control = ControlServer(control_port, self.dispatch_control, self.connections)

    def ports(self):
        out = {role: listener.port for role, listener in self.listeners.items()}
        out["control"] = self.control.port
        return out

    def close(self):
        for listener in self.listeners.values():
            listener.close()
        self.control.listener.close()
        self.connections.drop()

    # --- connections --------------------------------------------------------

    def pump(self, sock, role, writer, answers):
        """Serves one TCP connection: answers(data) yields the answers to what
        one read brought, each written through writer before the next is made.
        Ends when the client closes, answers raises CloseConnection (a stream
        that cannot be framed) or the fault closes the connection."""
        try:
            while True:
                if not wait_readable(sock, writer.poll_timeout()):
                    writer.on_idle()
                    continue
                data = sock.recv(65536)
                if not data:
                    writer.on_idle()
                    break
                for answer in answers(data):
                    if writer.send(answer):
                        self.stats.answered(role)
        except CloseConnection:
            pass
        except OSError as e:
            self.log.debug("%s connection: %s", role, e)

    def serve_http(self, sock):
        self.stats.connection(HTTP)
        writer = FaultyWriter(sock, HTTP, self.faults, can_coalesce=False)
        reader = HttpReader(sock, self.whole_prefix)
        try:
            while True:
                try:
                    request = reader.read_request()
                except HttpError as e:
                    self.log.warning("http: %s", e)
                    sock.sendall(http_response(400, "Bad Request", str(e).encode("utf-8"),
                                               "text/plain; charset=utf-8", False))
                    return
                if request is None:
                    return
                self.stats.http_request(request.method, request.path)
                keep_alive = request.keep_alive()
                response = self.route_http(request, keep_alive)
                body = len(response) - response.find(b"\r\n\r\n") - 4
                self.stats.http_body_out(body)
                if writer.send(response):
                    self.stats.answered(HTTP)
                else:
                    self.stats.http_body_out(-body)
                if not keep_alive:
                    return
        except CloseConnection:
            pass
        except OSError as e:
            self.log.debug("http connection: %s", e)

    def http_answers(self, answers, corrupt, keep_alive):
        """The response carrying the answers to one POST body, concatenated.

        The writer never sees their protocol, so "corrupt_length" is applied
        here, to each answer, with corrupt(answer, length).
        """
        fault = self.faults.current(HTTP)
        if fault.mode == "corrupt_length":
            answers = [corrupt(a, fault.params["length"]) for a in answers]
        return http_response(200, "OK", b"".join(answers), "application/octet-stream", keep_alive)

    # --- control --------------------------------------------------------------

    def dispatch_control(self, command):
        name = command.get("cmd")
        handler = {
            "ping": lambda c: {},
            "ports": lambda c: {"ports": self.ports()},
            "stats": self.control_stats,
            "fault": self.control_fault,
            "reset": self.control_reset,
            "set": self.control_set,
            "push": self.control_push,
            "drop": self.control_drop,
        }.get(name)
        if handler is None:
            raise ValueError("unknown command %r" % (name,))
        return handler(command)

    def control_stats(self, command):
        snapshot = self.stats.snapshot()
        for role, listener in self.listeners.items():
            port = snapshot["ports"].setdefault(role, {})
            port["resets"] = listener.resets
            port["wire_in"] = listener.wire_in
            port["wire_out"] = listener.wire_out
        return snapshot

    def _apply_listeners(self):
        """Refuses or resumes each listener according to the fault in force."""
        fault = self.faults.describe()
        try:
            for role, listener in self.listeners.items():
                if fault["mode"] == "refuse" and role in fault["ports"]:
                    listener.refuse(fault["params"]["how"])
                    if fault["params"]["drop"]:
                        self.connections.drop(role)
                else:
                    listener.resume()
        except OSError as e:
            raise ValueError("port lost: %s" % e)

    def control_fault(self, command):
        params = {k: v for k, v in command.items() if k not in ("cmd", "mode", "ports")}
        roles = command.get("ports")
        if roles is not None and not isinstance(roles, list):
            raise ValueError("ports must be a list")
        described = self.faults.set(command.get("mode"), params, roles)
        self._apply_listeners()
        return {"fault": described}

    def control_reset(self, command):
        self.faults.set("none")
        self.stats.clear()
        for listener in self.listeners.values():
            listener.clear_counts()
        if command.get("data"):
            self.reset_data()
        self._apply_listeners()
        return {}

    def control_drop(self, command):
        role = command.get("port")
        if role is not None and role not in self.listeners:
            raise ValueError("unknown port %r" % (role,))
        if role is None:
            dropped = sum(self.connections.drop(r) for r in self.listeners)
        else:
            dropped = self.connections.drop(role)
        return {"connections": dropped}


# --- command line and life ------------------------------------------------------


def parse_args(argv, description, roles, more=None):
    """The peers' command line: a --ROLE-port for each role and the control
    port, --bind, the options more(parser) adds, --ignore-stdin, --verbose."""
    p = argparse.ArgumentParser(description=description)
    for role in tuple(roles) + ("control",):
        p.add_argument("--%s-port" % role, type=int, default=0)
    p.add_argument("--bind", default=LOOPBACK, choices=[LOOPBACK], help="listening address (loopback only)")
    if more is not None:
        more(p)
    p.add_argument("--ignore-stdin", action="store_true",
                   help="keep running when stdin is closed (manual runs); stop with SIGTERM or Ctrl-C")
    p.add_argument("--verbose", action="store_true", help="log connections and errors to stderr")
    return p.parse_args(argv)


def run(make_peer, args):
    """Starts the peer, prints its ports and serves until the parent goes away; never returns."""
    setup_logging(args.verbose)
    peer = make_peer(args)
    try:
        announce_and_wait(peer.ports(), watch_stdin=not args.ignore_stdin)
    finally:
        peer.close()
    # Connection threads may sit in recv(); they are daemons, leave at once.
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(0)
