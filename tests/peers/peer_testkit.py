"""What the peers' self-tests share: a peer started for a test class with a
connection to its control port, the sending side of a TCP client, and the
check that a peer leaves when its stdin closes."""

import json
import os
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Seconds: the deadline of a wait for the peer, which only bounds a hang. A
# loaded machine (a busy CI runner, a build beside the tests) can take many
# times longer than an idle one.
HANG = 60


def start_peer(script, args=(), stderr=None):
    """Starts a peer script of this folder; (process, the ports of its ports line)."""
    proc = subprocess.Popen([sys.executable, os.path.join(HERE, script), *args],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr)
    return proc, json.loads(proc.stdout.readline())


class RunningPeer:
    """Mixin for a unittest.TestCase: one peer (PEER started with PEER_ARGS)
    for the whole class, reset with its data before each test."""

    PEER = None
    PEER_ARGS = ()
    PEER_STDERR = None

    @classmethod
    def setUpClass(cls):
        cls.proc, cls.ports = start_peer(cls.PEER, cls.PEER_ARGS, cls.PEER_STDERR)
        cls.control_sock = socket.create_connection(("127.0.0.1", cls.ports["control"]), timeout=HANG)
        cls.control_file = cls.control_sock.makefile("rb")

    @classmethod
    def tearDownClass(cls):
        cls.control_file.close()
        cls.control_sock.close()
        cls.proc.stdin.close()
        cls.proc.wait(HANG)
        cls.proc.stdout.close()

    def control(self, **command):
        self.control_sock.sendall(json.dumps(command).encode() + b"\n")
        return json.loads(self.control_file.readline())

    def setUp(self):
        self.assertTrue(self.control(cmd="reset", data=True)["ok"])


class StreamClient:
    """One TCP connection to a peer port; subclasses read its protocol."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=HANG)

    def send(self, data, piece=None):
        """Sends data, in pieces of piece bytes with a short pause between them when given."""
        if piece is None:
            self.sock.sendall(data)
            return
        for i in range(0, len(data), piece):
            self.sock.sendall(data[i:i + piece])
            time.sleep(0.002)

    def close(self):
        self.sock.close()


def check_exits_when_stdin_closes(test, script, port):
    """The peer leaves with status 0 and writes nothing after the ports line
    once its stdin closes, also after serving a connection on port."""
    proc, ports = start_peer(script)
    socket.create_connection(("127.0.0.1", ports[port]), timeout=HANG).close()
    proc.stdin.close()
    test.assertEqual(proc.wait(HANG), 0)
    test.assertEqual(proc.stdout.read(), b"")    # nothing after the ports line
    proc.stdout.close()
