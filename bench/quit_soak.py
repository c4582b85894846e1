#!/usr/bin/env python3
"""Quits of the qnv executable from a session in full swing, many times over.

Each round launches qnv against the local peers (trading, market, web and
chat, as scripts/run.sh starts them) on Qt's VNC platform, with a fresh
documents folder, and walks it as a user would, through its window:
the first-run notice, 客户服务 → 互动交流, the mobile verification, the
trading login (which logs into the chat too), a chat page and the alert its
empty 发送 brings up. Then the market peer drops its connection and resets
every new one, so the market link is reconnecting; the session stays so
for --stay seconds, and is quit by SIGTERM, SIGINT, SIGHUP or the window's
close (Ctrl+Q), the four ways in turn.

Each quit counts as clean when qnv exits by itself within --timeout seconds
with status 0, left the files a session writes (user.plist,
UserDefaults.plist, the trading and market lists), removed its local
channel's socket, and printed no warning of Qt's about timers, threads or
objects destroyed late. Prints one line per round and the totals.

  python3 bench/quit_soak.py [--rounds 50] [--stay 20] [--build DIR]

Linux only; the peers are Python scripts of tests/peers.
"""

import argparse
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import launch  # noqa: E402  (Peer)
from market_link import control  # noqa: E402

ROOT = launch.ROOT

# What a session writes by the time it has quit.
FILES = ['user.plist', 'UserDefaults.plist', 'selfselfile.stk', 'QSList.stk', 'RankServerInfo.plist']
# Qt's complaints about a quit that tears down in the wrong order or thread.
# (And the sanitizers' reports, for a build with QNV_SANITIZE.)
LATE = re.compile(r'QBasicTimer|QObject::|QThread|QSocketNotifier|QWidget|Timers cannot|'
                  r'runOnMain without an application|runAfterDelay without|ERROR: AddressSanitizer|runtime error:')

WAYS = [('SIGTERM', signal.SIGTERM), ('SIGINT', signal.SIGINT), ('SIGHUP', signal.SIGHUP), ('close', None)]

XK_RETURN, XK_CONTROL = 0xff0d, 0xffe3


class Vnc:
    """Qt's VNC platform seen as a user: taps, keys and frames (raw encoding)."""

    def __init__(self, port, proc, timeout):
        end = time.monotonic() + timeout
        while True:
            try:
                self.sock = socket.create_connection(('127.0.0.1', port), timeout=5)
                break
            except OSError:
                if time.monotonic() > end or proc.poll() is not None:
                    raise RuntimeError('no VNC server in the qnv process')
                time.sleep(0.2)
        self.sock.settimeout(60)
        version = self._read(12)
        if version == b'RFB 003.003\n':
            self.sock.sendall(version)
            self._read(4)
        else:
            self.sock.sendall(b'RFB 003.008\n')
            self._read(self._read(1)[0])
            self.sock.sendall(b'\x01')
            self._read(4)
        self.sock.sendall(b'\x01')
        init = self._read(24)
        self.width, self.height = struct.unpack('>HH', init[:4])
        self._read(struct.unpack('>I', init[20:24])[0])
        self.frame = bytearray(self.width * self.height * 4)
        pixel = bytearray(20)
        pixel[4], pixel[5], pixel[7] = 32, 24, 1
        struct.pack_into('>HHH', pixel, 8, 255, 255, 255)
        pixel[14], pixel[15] = 16, 8
        self.sock.sendall(bytes(pixel))
        self.sock.sendall(b'\x02\x00\x00\x01' + struct.pack('>i', 0))

    def _read(self, n):
        data = b''
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError('VNC connection closed')
            data += chunk
        return data

    def refresh(self):
        self.sock.sendall(struct.pack('>BBHHHH', 3, 0, 0, 0, self.width, self.height))
        while True:
            kind = self._read(1)[0]
            if kind == 0:
                break
            if kind == 3:
                self._read(3)
                self._read(struct.unpack('>I', self._read(4))[0])
        self._read(1)
        for _ in range(struct.unpack('>H', self._read(2))[0]):
            x, y, w, h, _encoding = struct.unpack('>HHHHi', self._read(12))
            pixels = self._read(w * h * 4)
            for row in range(h):
                at = ((y + row) * self.width + x) * 4
                self.frame[at:at + w * 4] = pixels[row * w * 4:(row + 1) * w * 4]

    def pixel(self, x, y):
        at = (y * self.width + x) * 4
        return self.frame[at + 2], self.frame[at + 1], self.frame[at]

    def wait_for(self, shows, timeout):
        """Until a frame shows it and the next one is the same (a screen
        sliding in has come to rest)."""
        end = time.monotonic() + timeout
        last = None
        while time.monotonic() < end:
            self.refresh()
            if shows(self):
                if last == self.frame:
                    return True
                last = bytes(self.frame)
            else:
                last = None
            time.sleep(0.1)
        return False

    def save(self, path):
        """The last frame as a PNG file."""
        rows = b''.join(b'\x00' + bytes(c for x in range(self.width) for c in self.pixel(x, y))
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))

    def tap(self, x, y):
        self.sock.sendall(struct.pack('>BBHH', 5, 1, x, y))
        time.sleep(0.08)
        self.sock.sendall(struct.pack('>BBHH', 5, 0, x, y))

    def key(self, keysym, down=None):
        for state in ((1, 0) if down is None else (down,)):
            self.sock.sendall(struct.pack('>BBxxI', 4, state, keysym))

    def type(self, text):
        for ch in text:
            self.key(ord(ch))

    def close(self):
        self.sock.close()


# Frames of the road, by colour.
def light(p):
    return min(p) >= 225


def red(p):
    return p[0] >= 150 and p[1] <= 90 and p[2] <= 90


def alert_shown(v):
    """A light alert panel over a dimmed screen, somewhere in the middle."""
    for y in range(200, 400, 4):
        if all(light(v.pixel(x, y)) for x in range(50, 271, 10)) and not light(v.pixel(8, y)):
            return True
    return False


def home_shown(v):
    """The home screen's dark background between its icons, no alert over it."""
    return max(v.pixel(300, 500)) < 80 and not alert_shown(v)


def list_shown(v):
    """A white table under the navigation bar (客服中心, the seat list)."""
    return light(v.pixel(300, 500)) and light(v.pixel(300, 110)) and max(v.pixel(160, 40)) < 90


def form_shown(v):
    """The mobile verification: its red 获取验证码 and 确定 buttons."""
    return red(v.pixel(30, 141)) and red(v.pixel(30, 239))


def code_sent(v):
    """The verification's note that the code went out, under its buttons."""
    return any(max(v.pixel(x, 333)) < 160 for x in range(10, 200))


def login_shown(v):
    """The trading login: its red 登录 button and no verification form."""
    return red(v.pixel(30, 368)) and not red(v.pixel(30, 239))


def chat_shown(v):
    """A chat page: grey talk area, white input field at the bottom."""
    p = v.pixel(160, 300)
    return 190 <= p[0] <= 215 and p[0] == p[1] == p[2] and light(v.pixel(100, 542))


class Round:
    def __init__(self, exe, peers, timeout):
        self.peers = peers
        self.timeout = timeout
        self.documents = tempfile.mkdtemp(prefix='qnv-quit-')
        os.chmod(self.documents, 0o700)
        self.channel = 'qnv-quit-%d-%d' % (os.getpid(), int(time.monotonic() * 1000))
        self.lines = []
        probe = socket.socket()
        probe.bind(('127.0.0.1', 0))
        vnc_port = probe.getsockname()[1]
        probe.close()
        trade, market, chat = peers
        env = dict(os.environ)
        env.pop('QNV_SCREEN_HEIGHT', None)
        env.update({
            'QT_QPA_PLATFORM': 'vnc:size=320x568:port=%d' % vnc_port, 'QT_SCALE_FACTOR': '1',
            'QNV_DOCUMENTS_DIR': self.documents, 'QNV_CHANNEL': self.channel,
            'QNV_MANAGE_SERVERS': '127.0.0.1:%d' % market.ports['manage'],
            'QNV_CHAT_HOST': '127.0.0.1', 'QNV_CHAT_PORT': str(chat.ports['chat']),
            'QNV_CHAT_LOGIN_URL': 'http://127.0.0.1:%d' % chat.ports['http'],
            'QNV_CHAT_HISTORY_URL': 'http://127.0.0.1:%d' % chat.ports['http'],
            'QNV_SYSMSG_URL': 'http://127.0.0.1:%d' % chat.ports['http'],
        })
        # Web pages stay on this machine: a port where nothing answers.
        for site in ('QNV_NEWS_SITE', 'QNV_COMMUNITY_SITE', 'QNV_PAYMENT_SITE', 'QNV_PARTNER_SITE'):
            env[site] = 'http://127.0.0.1:9'
        self.proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, start_new_session=True)
        threading.Thread(target=self._collect, daemon=True).start()
        self.vnc = Vnc(vnc_port, self.proc, timeout)

    def _collect(self):
        for line in self.proc.stderr:
            self.lines.append(line.rstrip('\n'))

    def step(self, what, shows):
        if not self.vnc.wait_for(shows, self.timeout):
            shot = os.path.join(tempfile.gettempdir(), 'quit_soak_%s.png' % what.replace(' ', '_'))
            self.vnc.save(shot)
            raise RuntimeError('no %s (the screen: %s)' % (what, shot))

    def walk(self):
        """From the launch to the chat page's alert, the market link reconnecting."""
        v = self.vnc
        trade, market, chat = self.peers
        self.step('first-run notice', alert_shown)
        v.tap(160, 339)
        self.step('home screen', home_shown)
        v.tap(52, 455)                      # 客户服务
        self.step('service menu', list_shown)
        v.tap(100, 84)                      # 互动交流
        self.step('mobile verification', form_shown)
        v.tap(195, 97)
        v.type('13800000000')
        v.tap(160, 141)                     # 获取验证码
        self.step('code sent', code_sent)
        v.tap(195, 186)
        v.type('6688')
        v.tap(160, 239)                     # 确定
        self.step('trading login', login_shown)
        v.tap(195, 185)
        v.type('10001000')
        v.tap(195, 228)
        v.type('111111')
        v.tap(160, 368)                     # 登录
        self.step('seat list', lambda f: list_shown(f) and red(f.pixel(30, 105)))
        v.tap(100, 160)                     # 营业部坐席
        self.step('chat page', chat_shown)
        v.tap(281, 542)                     # 发送, empty: the seat is not on line
        self.step('alert', alert_shown)
        before = control(market.ports['control'], {'cmd': 'stats'})['ports']['market'].get('resets', 0)
        control(market.ports['control'], {'cmd': 'fault', 'mode': 'refuse', 'ports': ['market'],
                                          'how': 'reset', 'drop': True})
        end = time.monotonic() + self.timeout
        while control(market.ports['control'], {'cmd': 'stats'})['ports']['market'].get('resets', 0) <= before:
            if time.monotonic() > end:
                raise RuntimeError('the market link did not try again')
            time.sleep(0.2)

    def quit(self, way):
        if way is None:
            self.vnc.key(XK_CONTROL, 1)
            self.vnc.key(ord('q'))
            self.vnc.key(XK_CONTROL, 0)
        else:
            os.kill(self.proc.pid, way)
        try:
            self.proc.wait(self.timeout)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            return 'hung'
        return self.proc.returncode

    def verdict(self, status):
        missing = [f for f in FILES if not os.path.exists(os.path.join(self.documents, f))]
        socket_left = os.path.exists(os.path.join(tempfile.gettempdir(), self.channel))
        late = [line for line in self.lines if LATE.search(line)]
        return missing, socket_left, late

    def close(self):
        self.vnc.close()
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        shutil.rmtree(self.documents, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rounds', type=int, default=50)
    parser.add_argument('--stay', type=float, default=20.0, help='seconds the session runs on before its quit')
    parser.add_argument('--timeout', type=float, default=120.0, help='bounds each step and each quit')
    parser.add_argument('--build', default='build/release')
    args = parser.parse_args()
    build = args.build if os.path.isabs(args.build) else os.path.join(ROOT, args.build)
    exe = os.path.join(build, 'src', 'app', 'qnv')
    if not os.access(exe, os.X_OK):
        sys.exit('no %s: build the qnv target first' % exe)
    statuses = {}
    clean = 0
    for n in range(args.rounds):
        name, way = WAYS[n % len(WAYS)]
        trade = launch.Peer('trade_peer.py')
        market = launch.Peer('market_peer.py', '--trade-address', '127.0.0.1:%d' % trade.ports['trade'])
        chat = launch.Peer('chat_peer.py')
        one = None
        try:
            one = Round(exe, (trade, market, chat), args.timeout)
            one.walk()
            time.sleep(args.stay)
            status = one.quit(way)
            missing, socket_left, late = one.verdict(status)
            ok = status == 0 and not missing and not socket_left and not late
            clean += ok
            statuses[status] = statuses.get(status, 0) + 1
            print('round %2d %-7s exit %s%s%s%s' % (n + 1, name, status,
                                                   ', missing %s' % ' '.join(missing) if missing else '',
                                                   ', channel socket left' if socket_left else '',
                                                   ', late: %s' % ' | '.join(late[:3]) if late else ''),
                  flush=True)
        except (RuntimeError, EOFError, OSError) as e:
            statuses['walk failed'] = statuses.get('walk failed', 0) + 1
            print('round %2d %-7s walk failed: %s' % (n + 1, name, e), flush=True)
        finally:
            if one:
                one.close()
            for peer in (chat, market, trade):
                peer.stop()
    print('%d rounds: %d clean quits; exit statuses %s; load average %s'
          % (args.rounds, clean, ', '.join('%s: %d' % (k, c) for k, c in statuses.items()),
             ' '.join('%.1f' % x for x in os.getloadavg())))


if __name__ == '__main__':
    main()
