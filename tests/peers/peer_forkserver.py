"""Starts loopback peers by forking one interpreter that has imported them.

A test program starts hundreds of peers; a fresh interpreter for each paid
its start-up and the peer modules' imports every time. This server imports a
peer's module on its first request and then forks a child per start, which
runs the peer's main() exactly as `python3 <script> <args>` would: the
child gets the requester's pipes as its stdin, stdout and stderr, prints
its ports line there and leaves when that stdin reaches end of file. Every
start is a new process with the module state as imported, never touched by
an earlier peer: the server itself runs no peer code.

Protocol (tests/peers/PeerProcess.cpp is the client). The server prints
one JSON line on stdout, {"socket": PATH}, an AF_UNIX SOCK_SEQPACKET socket
in a folder only our user can enter, then serves until its own stdin
reaches end of file. Per start the client opens a connection and sends one
message: the JSON object {"script": PATH, "args": [...]} with three file
descriptors attached (the child's stdin, stdout, stderr). The server answers
{"pid": N} (or {"error": TEXT}), then keeps the connection: the messages
"term" and "kill" signal the child while it has not been reaped, and when
the child ends the server sends {"exit": CODE} or {"signal": N} and closes
the connection. A client that closes its connection leaves its child alone
(the child still leaves when its stdin reaches end of file).
"""

import gc
import importlib
import json
import os
import runpy
import selectors
import shutil
import signal
import socket
import sys
import tempfile
import traceback

MAX_MESSAGE = 1 << 16


def load(script, modules):
    """The module of a peer script, imported once per server from that file.

    The script's folder comes first on the module path, as it does for
    `python3 <script>`, so that the script imports its neighbours. A module
    of the same name imported earlier from another file (a test's own peer
    in a folder of its own) is imported again from this one; the children
    forked with the old one keep it.
    """
    module = modules.get(script)
    if module is None:
        path = os.path.abspath(script)
        folder, name = os.path.split(path)
        stem, ext = os.path.splitext(name)
        if ext != ".py" or not stem.isidentifier():
            raise ValueError("not a Python script: %s" % script)
        if not os.path.isfile(path):
            raise FileNotFoundError("no such script: %s" % script)
        if folder in sys.path:
            sys.path.remove(folder)
        sys.path.insert(0, folder)
        earlier = sys.modules.get(stem)
        if earlier is not None and os.path.abspath(getattr(earlier, "__file__", "") or "") != path:
            del sys.modules[stem]
        importlib.invalidate_caches()
        module = importlib.import_module(stem)
        if os.path.abspath(getattr(module, "__file__", "") or "") != path:
            raise ValueError("%s imports as another file: %s" % (script, module.__file__))
        modules[script] = module
    return module


def run_child(script, args, module, fds, closing):
    """In the forked child: becomes the peer and never returns."""
    code = 1
    try:
        for thing in closing:
            thing.close()
        for target, fd in enumerate(fds):
            os.dup2(fd, target)
        for fd in fds:
            if fd > 2:
                os.close(fd)
        signal.signal(signal.SIGCHLD, signal.SIG_DFL)
        sys.argv = [script] + list(args)
        if hasattr(module, "main"):
            module.main(list(args))
        else:
            runpy.run_path(script, run_name="__main__")
        code = 0
    except SystemExit as e:
        code = e.code if isinstance(e.code, int) else (0 if e.code is None else 1)
        if not isinstance(e.code, int) and e.code is not None:
            print(e.code, file=sys.stderr)
    except BaseException:
        traceback.print_exc()
    finally:
        try:
            sys.stdout.flush()
            sys.stderr.flush()
        finally:
            os._exit(code)


class Server:
    def __init__(self, folder):
        self.path = os.path.join(folder, "peers.sock")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        self.listener.bind(self.path)
        self.listener.listen(64)
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ, self.accept)
        self.selector.register(sys.stdin.fileno(), selectors.EVENT_READ, self.parent_input)
        self.modules = {}
        self.running = True
        self.children = {}   # pid -> [pidfd, connection or None]

    def send(self, conn, message):
        try:
            conn.send(json.dumps(message).encode())
        except OSError:
            pass

    def accept(self, _):
        conn, _ = self.listener.accept()
        conn.settimeout(60)
        fds = []
        try:
            data, fds, _, _ = socket.recv_fds(conn, MAX_MESSAGE, 3)
            request = json.loads(data)
            script = request["script"]
            args = [str(a) for a in request.get("args", [])]
            if len(fds) != 3:
                raise ValueError("a start request carries stdin, stdout and stderr")
            module = load(script, self.modules)
        except Exception as e:
            traceback.print_exc()
            self.send(conn, {"error": "%s: %s" % (type(e).__name__, e)})
            conn.close()
            for fd in fds:
                os.close(fd)
            return
        conn.settimeout(None)
        # The imported modules are the children's too: the collector leaves
        # them alone, so a child's collections do not copy every page of
        # them and of the server.
        gc.freeze()
        sys.stdout.flush()
        sys.stderr.flush()
        pid = os.fork()
        if pid == 0:
            closing = [self.selector, self.listener, conn]
            closing += [c for _, c in self.children.values() if c is not None]
            for pidfd, _ in self.children.values():
                os.close(pidfd)
            run_child(script, args, module, fds, closing)
        for fd in fds:
            os.close(fd)
        pidfd = os.pidfd_open(pid)
        self.children[pid] = [pidfd, conn]
        self.selector.register(pidfd, selectors.EVENT_READ, lambda _, pid=pid: self.reap(pid))
        self.selector.register(conn, selectors.EVENT_READ, lambda _, pid=pid: self.command(pid))
        self.send(conn, {"pid": pid})

    def command(self, pid):
        child = self.children[pid]
        conn = child[1]
        try:
            data = conn.recv(MAX_MESSAGE)
        except OSError:
            data = b""
        if not data:
            self.selector.unregister(conn)
            conn.close()
            child[1] = None
            return
        how = {b"term": signal.SIGTERM, b"kill": signal.SIGKILL}.get(data.strip())
        if how is not None:
            # Not yet reaped, so the pid is still this child's.
            os.kill(pid, how)

    def reap(self, pid):
        pidfd, conn = self.children.pop(pid)
        self.selector.unregister(pidfd)
        os.close(pidfd)
        _, status = os.waitpid(pid, 0)
        if conn is not None:
            if os.WIFSIGNALED(status):
                self.send(conn, {"signal": os.WTERMSIG(status)})
            else:
                self.send(conn, {"exit": os.waitstatus_to_exitcode(status)})
            self.selector.unregister(conn)
            conn.close()

    def parent_input(self, fd):
        if not os.read(fd, 4096):
            self.running = False

    def serve(self):
        sys.stdout.write(json.dumps({"socket": self.path}) + "\n")
        sys.stdout.flush()
        while self.running:
            for key, _ in self.selector.select():
                key.data(key.fileobj)
                if not self.running:
                    break


def main():
    # Children that are still running when the parent goes away leave on
    # their own: their stdin is the parent's pipe.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    folder = tempfile.mkdtemp(prefix="qnv-peers-")
    try:
        Server(folder).serve()
    except (SystemExit, KeyboardInterrupt):
        pass
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
