#!/usr/bin/env python3
"""The market link of the qnv executable against the local peers, over time.

Two runs, by hand (they take minutes, not a test's seconds):

  soak           one session of --minutes on the home screen, whose list
                 refreshes every 15.4 s and its index bar every 15.7 s: the
                 peer's answers come in bursts with quiet gaps of up to 16 s
                 between them (with --aligned the two go out together and
                 nearly every gap is some 15.7 s long). Counts the drops of a healthy
                 stream ("market stream garbled"), the connections the peer
                 accepted, the reopenings of a silent link and the gaps.
  detail-home    one session of --minutes on the virtual X server, clicked
                 as a user would: 自选, its first row (上证指数's detail),
                 --period seconds there, 首页, --period seconds there, round
                 after round. Counts the reopenings of a link taken for
                 silent ("no answer for ... opening the connection again"),
                 the links counted as failed, the drops as garbled, the
                 connections, the order-book requests (2204) each tap on
                 首页 sent and those sent twice under one tag, and the
                 longest spell without a market answer while a screen was
                 shown.
  silent-manage  launches with a second management server beside the peer's
                 that accepts connections and never answers, in both orders
                 of QNV_MANAGE_SERVERS: the time from exec to the home
                 screen's data, and the connections the silent server got.

  python3 bench/market_link.py soak [--minutes 30] [--aligned] [--build DIR]
  python3 bench/market_link.py detail-home [--minutes 30] [--period 30] [--build DIR]
  python3 bench/market_link.py silent-manage [--runs 4] [--build DIR]

Peers and display as bench/launch.py starts them. Linux only.
"""

import argparse
import json
import os
import plistlib
import re
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import shutil

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import launch  # noqa: E402  (Peer, start_display)

ROOT = launch.ROOT

DROP = re.compile(r'market stream garbled')
SILENT_REOPEN = re.compile(r'opening the connection again')
COUNTED_FAILED = re.compile(r'counted as failed')
IDLE = re.compile(r'idle link')
HOME_DATA = re.compile(r'home list data after')


def control(port, command):
    with socket.create_connection(('127.0.0.1', port), timeout=10) as s:
        s.sendall((json.dumps(command) + '\n').encode())
        reply = b''
        while not reply.endswith(b'\n'):
            chunk = s.recv(65536)
            if not chunk:
                break
            reply += chunk
    return json.loads(reply)


def executable(build):
    exe = os.path.join(build if os.path.isabs(build) else os.path.join(ROOT, build), 'src', 'app', 'qnv')
    if not os.access(exe, os.X_OK):
        sys.exit('no %s: build the qnv target first' % exe)
    return exe


class Peers:
    def __init__(self):
        self.display_env, self.xvfb = launch.start_display()
        self.peers = []
        trade = launch.Peer('trade_peer.py')
        self.peers.append(trade)
        self.market = launch.Peer('market_peer.py', '--trade-address', '127.0.0.1:%d' % trade.ports['trade'])
        self.peers.append(self.market)
        web = launch.Peer('web_peer.py')
        self.peers.append(web)
        site = 'http://127.0.0.1:%d' % web.ports['http']
        self.env = dict(os.environ)
        self.env.update(self.display_env)
        self.env.update({
            'QNV_MANAGE_SERVERS': '127.0.0.1:%d' % self.market.ports['manage'],
            'QNV_NEWS_SITE': site, 'QNV_COMMUNITY_SITE': site, 'QNV_PAYMENT_SITE': site,
            'QNV_PARTNER_SITE': site,
            'QT_LOGGING_RULES': 'qnv.app.info=true;qnv.ui.home.info=true;qnv.market.net.info=true;'
                                'qnv.net.sock.info=true;qnv.net.sock.debug=true',
        })
        self.env.pop('QNV_DOCUMENTS_DIR', None)

    def stats(self):
        return control(self.market.ports['control'], {'cmd': 'stats'})

    def close(self):
        for peer in reversed(self.peers):
            peer.stop()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()


class App:
    """qnv with a fresh documents folder; its log lines are kept with their times."""

    def __init__(self, exe, env, documents=None):
        self.documents = documents or tempfile.mkdtemp(prefix='qnv-link-')
        os.chmod(self.documents, 0o700)
        self.t0 = time.monotonic()
        self.lines = []
        # A channel of its own: with the shared one, a qnv already running
        # (another build, another user's session) would take this launch over.
        channel = 'qnv-link-%d-%d' % (os.getpid(), int(self.t0 * 1000))
        self.proc = subprocess.Popen([exe], env=dict(env, QNV_DOCUMENTS_DIR=self.documents, QNV_CHANNEL=channel),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                     start_new_session=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append((time.monotonic() - self.t0, line.rstrip('\n')))

    def first(self, pattern):
        for at, line in list(self.lines):
            if pattern.search(line):
                return at
        return None

    def matching(self, pattern):
        return [(at, line) for at, line in list(self.lines) if pattern.search(line)]

    def stop(self, keep=False):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(15)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        if not keep:
            shutil.rmtree(self.documents, ignore_errors=True)


class AnswerTimes:
    """When the market peer's count of answers grew, read every 0.25 s."""

    def __init__(self, peers):
        self.peers = peers
        self.times = []
        self.last = None

    def watch(self, app, until):
        while time.monotonic() < until and app.proc.poll() is None:
            market = self.peers.stats()['ports']['market']
            if self.last is not None and market['answers'] > self.last:
                self.times.append(time.monotonic())
            self.last = market['answers']
            time.sleep(0.25)


def align_home_refreshes(exe, env):
    """A documents folder whose home list refreshes with the index bar.

    The home screen asks for its list every 15.4 s and for the index bar
    every 15.7 s: the two drift against each other, and many of the gaps
    between answers are short. A first launch writes user.plist; with the
    list's interval set to the index bar's, both go out together and the
    gaps between answers are the interval itself."""
    app = App(exe, env)
    deadline = time.monotonic() + 60
    while app.first(HOME_DATA) is None and time.monotonic() < deadline and app.proc.poll() is None:
        time.sleep(0.05)
    app.stop(keep=True)
    path = os.path.join(app.documents, 'user.plist')
    with open(path, 'rb') as f:
        user = plistlib.load(f)
    user['Timer4'] = 15.7
    with open(path, 'wb') as f:
        plistlib.dump(user, f)
    return app.documents


def soak(args):
    exe = executable(args.build)
    peers = Peers()
    app = None
    try:
        documents = align_home_refreshes(exe, peers.env) if args.aligned else None
        before = peers.stats()['ports']['market']
        app = App(exe, peers.env, documents)
        answers = AnswerTimes(peers)
        answers.watch(app, time.monotonic() + args.minutes * 60)
        answer_times = answers.times
        market = peers.stats()['ports']['market']
        # Answers less than a second apart belong to one burst.
        gaps = [b - a for a, b in zip(answer_times, answer_times[1:]) if b - a > 1.0]
        drops = app.matching(DROP)
        print('session %.1f min, qnv %s' % (args.minutes, 'running' if app.proc.poll() is None else
                                             'ended with %s' % app.proc.returncode))
        print('market answers %d on %d connections' % (market['answers'] - before['answers'],
                                                      market['connections'] - before['connections']))
        if gaps:
            quiet = [g for g in gaps if g >= 12]
            print('quiet gaps between answers: median %.1f s, max %.1f s; %d of %d were 12 s or longer'
                  % (statistics.median(gaps), max(gaps), len(quiet), len(gaps)))
        print('drops of the stream as garbled: %d' % len(drops))
        for at, line in drops:
            print('  %.1f s: %s' % (at, line))
        print('silent-link reopenings: %d, links counted as failed: %d, idle reconnections: %d'
              % (len(app.matching(SILENT_REOPEN)), len(app.matching(COUNTED_FAILED)), len(app.matching(IDLE))))
    finally:
        if app:
            app.stop()
        peers.close()


# Points of the window (320 x 568) the detail-home run clicks: the
# first-run notice's button, the tool bar's 首页 and 自选, and the
# self-selected list's first row.
NOTICE_BUTTON = (160, 339)
HOME_TAB = (39, 547)
SELF_SELECTED_TAB = (165, 547)
FIRST_ROW = (160, 125)


def detail_home(args):
    exe = executable(args.build)
    peers = Peers()
    if 'DISPLAY' not in peers.display_env:
        peers.close()
        sys.exit('detail-home clicks through the virtual X server: install Xvfb')
    xtest = launch.XTest(peers.display_env['DISPLAY'])
    app = None
    try:
        before = peers.stats()['ports']['market']
        app = App(exe, peers.env)
        deadline = time.monotonic() + 60
        while app.first(HOME_DATA) is None and time.monotonic() < deadline and app.proc.poll() is None:
            time.sleep(0.1)
        if app.first(HOME_DATA) is None:
            sys.exit('qnv never showed the home screen\'s data')
        time.sleep(1.0)
        xtest.click(*NOTICE_BUTTON)
        time.sleep(2.0)
        end = time.monotonic() + args.minutes * 60
        taps = []          # per tap on 首页: (2204 requests, of them repeated under one tag)
        answers = AnswerTimes(peers)

        def watch(seconds):
            answers.watch(app, time.monotonic() + seconds)

        def book_requests():
            # The peer keeps the latest packets it received, with their tags.
            return [(r['tag'], r['body']) for r in peers.stats()['recent']
                    if r['port'] == 'market' and r['type'] == 2204]

        while time.monotonic() < end and app.proc.poll() is None:
            xtest.click(*SELF_SELECTED_TAB)
            watch(3.0)
            xtest.click(*FIRST_ROW)
            watch(args.period)
            count_before = peers.stats()['ports']['market']['packets'].get('2204', 0)
            xtest.click(*HOME_TAB)
            watch(3.0)
            sent = peers.stats()['ports']['market']['packets'].get('2204', 0) - count_before
            requests = book_requests()
            latest = requests[len(requests) - sent:] if sent > 0 else []
            repeated = len(latest) - len(set(latest))
            taps.append((sent, repeated))
            watch(max(0.0, args.period - 3.0))
        market = peers.stats()['ports']['market']
        gaps = [b - a for a, b in zip(answers.times, answers.times[1:])]
        print('session %.1f min of %d rounds (detail %.0f s, home %.0f s), qnv %s; load average %s'
              % (args.minutes, len(taps), args.period, args.period,
                 'running' if app.proc.poll() is None else 'ended with %s' % app.proc.returncode,
                 ' '.join('%.1f' % x for x in os.getloadavg())))
        print('market answers %d on %d connections'
              % (market['answers'] - before['answers'], market['connections'] - before['connections']))
        if taps:
            print('2204 per tap on 首页: %s; taps with one sent twice under its tag: %d of %d'
                  % (' '.join(sorted({str(t[0]) for t in taps})), sum(1 for t in taps if t[1] > 0), len(taps)))
        if gaps:
            print('longest spell without a market answer: %.1f s' % max(gaps))
        print('silent-link reopenings: %d, links counted as failed: %d, drops of the stream as garbled: %d'
              % (len(app.matching(SILENT_REOPEN)), len(app.matching(COUNTED_FAILED)), len(app.matching(DROP))))
        for at, line in app.matching(SILENT_REOPEN) + app.matching(COUNTED_FAILED) + app.matching(DROP):
            print('  %.1f s: %s' % (at, line))
    finally:
        if app:
            app.stop()
        xtest.close()
        peers.close()


class SilentServer:
    """Accepts connections and reads them; never answers."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(('127.0.0.1', 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.connections = 0
        self.open = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.connections += 1
            self.open.append(conn)
            threading.Thread(target=self._drain, args=(conn,), daemon=True).start()

    @staticmethod
    def _drain(conn):
        try:
            while conn.recv(65536):
                pass
        except OSError:
            pass

    def close(self):
        self.sock.close()
        for conn in self.open:
            conn.close()


def silent_manage(args):
    exe = executable(args.build)
    peers = Peers()
    live = '127.0.0.1:%d' % peers.market.ports['manage']
    results = {'silent first': [], 'silent last': []}
    try:
        for _ in range(args.runs):
            for order in results:
                silent = SilentServer()
                entries = ['127.0.0.1:%d' % silent.port, live]
                if order == 'silent last':
                    entries.reverse()
                app = App(exe, dict(peers.env, QNV_MANAGE_SERVERS=','.join(entries)))
                deadline = app.t0 + args.timeout
                while app.first(HOME_DATA) is None and time.monotonic() < deadline and app.proc.poll() is None:
                    time.sleep(0.01)
                home = app.first(HOME_DATA)
                app.stop()
                silent.close()
                results[order].append((home, silent.connections))
                print('%s: home data %s, %d connection(s) to the silent server'
                      % (order, '%.2f s' % home if home is not None else 'not within %.0f s' % args.timeout,
                         silent.connections), flush=True)
    finally:
        peers.close()
    for order, runs in results.items():
        times = [t for t, _ in runs if t is not None]
        drawn = sum(1 for _, c in runs if c > 0)
        print('%s: %d runs, home data in %d; median %.2f s, max %.2f s; silent server drawn in %d'
              % (order, len(runs), len(times), statistics.median(times) if times else float('nan'),
                 max(times) if times else float('nan'), drawn))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('run', choices=['soak', 'detail-home', 'silent-manage'])
    parser.add_argument('--build', default='build/release')
    parser.add_argument('--minutes', type=float, default=30.0)
    parser.add_argument('--aligned', action='store_true',
                        help='soak: the home list refreshes with the index bar (every gap some 15.7 s)')
    parser.add_argument('--period', type=float, default=30.0,
                        help='detail-home: seconds on the detail screen, and then on the home screen')
    parser.add_argument('--runs', type=int, default=4, help='launches per order of the list')
    parser.add_argument('--timeout', type=float, default=60.0, help='seconds a launch may take to its home data')
    args = parser.parse_args()
    if args.run == 'soak':
        soak(args)
    elif args.run == 'detail-home':
        detail_home(args)
    else:
        silent_manage(args)


if __name__ == '__main__':
    main()
