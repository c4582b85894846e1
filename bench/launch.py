#!/usr/bin/env python3
"""Launch of the qnv executable against the local peers, timed from exec.

Starts the trading, market and information web peers (as scripts/run.sh
does), then runs the application several times, each with a fresh documents
folder, on a virtual X server (Xvfb) when one is installed and no display is
set, else on Qt's offscreen platform. This process takes the time just
before it execs qnv and reads the application's log as it comes:

  mapped      the window's first paint ("first frame after"), which follows
              its mapping
  home data   the home screen's list has its rows ("home list data after")
  web page    the first web page shown ("first page shown after"; builds
              that log it), and how long opening the engine for it took
              ("web engine opened after ..., in N ms")

Memory is read from /proc when the home screen has its data (+0.3 s), and
again `--settle` seconds later, when the home screen's news page has had
time to come: the application's resident and proportional set sizes, its
threads, and the web engine's helper processes (any descendants) with their
proportional set size.

  python3 bench/launch.py [--build DIR ...] [--runs N] [--settle S] [--anchor] [--json FILE]

Several --build folders run alternately, round after round, so that a load
on the machine weighs on each alike. With --anchor, each round also starts
the bare Qt Widgets window of the first build (bench/qnv_bare_window: one
320x568 window with a label, its first paint logged the same way), and the
first frame of each build is given as a multiple of the anchor's (the
median of the rounds' ratios). Prints the median, minimum and maximum
of each figure per build and the machine's load average. Linux only.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS = os.path.join(ROOT, 'tests', 'peers')

EVENTS = {
    'mapped': re.compile(r'first frame after'),
    'home_data': re.compile(r'home list data after'),
    'web_page': re.compile(r'first page shown after'),
}


ENGINE_OPEN = re.compile(r'web engine opened after \d+ ms, in (\d+) ms')


class Peer:
    """A peer script: prints its ports as one JSON line, serves until its
    stdin closes."""

    def __init__(self, script, *args):
        self.proc = subprocess.Popen([sys.executable, os.path.join(PEERS, script), *args],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError('%s did not start' % script)
        self.ports = json.loads(line)

    def stop(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def start_display():
    """A display for the application: (environment additions, process)."""
    if os.environ.get('DISPLAY'):
        return {}, None
    if shutil.which('Xvfb'):
        for number in range(91, 120):
            if os.path.exists('/tmp/.X11-unix/X%d' % number) or os.path.exists('/tmp/.X%d-lock' % number):
                continue
            proc = subprocess.Popen(['Xvfb', ':%d' % number, '-screen', '0', '800x1000x24', '-nolisten', 'tcp'],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists('/tmp/.X11-unix/X%d' % number):
                    return {'DISPLAY': ':%d' % number, 'QT_QPA_PLATFORM': 'xcb'}, proc
                if proc.poll() is not None:
                    break
                time.sleep(0.05)
            proc.kill()
    return {'QT_QPA_PLATFORM': 'offscreen'}, None


def descendants(pid):
    children = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rindex(')') + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            out.append(child)
            todo.append(child)
    return out


def kb_field(path, name):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(name + ':'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def memory(pid):
    helpers = descendants(pid)
    return {
        'rss_mb': kb_field('/proc/%d/status' % pid, 'VmRSS') / 1024.0,
        'pss_mb': kb_field('/proc/%d/smaps_rollup' % pid, 'Pss') / 1024.0,
        'threads': kb_field('/proc/%d/status' % pid, 'Threads'),
        'helpers': len(helpers),
        'helpers_pss_mb': sum(kb_field('/proc/%d/smaps_rollup' % p, 'Pss') for p in helpers) / 1024.0,
    }


def run_once(exe, env, settle, timeout, until='home_data'):
    documents = tempfile.mkdtemp(prefix='qnv-launch-')
    os.chmod(documents, 0o700)
    env = dict(env, QNV_DOCUMENTS_DIR=documents)
    seen = {}
    t0 = time.monotonic()
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            start_new_session=True)

    def read_log():
        for line in proc.stderr:
            now = time.monotonic()
            for name, pattern in EVENTS.items():
                if name not in seen and pattern.search(line):
                    seen[name] = (now - t0) * 1000.0
            opened = ENGINE_OPEN.search(line)
            if opened and 'engine_open' not in seen:
                seen['engine_open'] = float(opened.group(1))

    reader = threading.Thread(target=read_log, daemon=True)
    reader.start()
    result = {}
    try:
        deadline = t0 + timeout
        while until not in seen and time.monotonic() < deadline and proc.poll() is None:
            time.sleep(0.002)
        if until == 'home_data' and 'home_data' in seen:
            time.sleep(0.3)
            result.update({k + '_home': v for k, v in memory(proc.pid).items()})
            end = time.monotonic() + settle
            while time.monotonic() < end and proc.poll() is None:
                time.sleep(0.05)
            result.update({k + '_settled': v for k, v in memory(proc.pid).items()})
    finally:
        helpers = descendants(proc.pid)
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        for pid in helpers:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(documents, ignore_errors=True)
    for name in list(EVENTS) + ['engine_open']:
        if name in seen:
            result[name + '_ms'] = seen[name]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', action='append', help='build folder (default build/release); repeatable')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--settle', type=float, default=4.0,
                        help='seconds after the home data for the second memory reading')
    parser.add_argument('--timeout', type=float, default=30.0)
    parser.add_argument('--anchor', nargs='?', const='', default=None, metavar='EXE',
                        help='time the bare Qt Widgets window in the same rounds (default: the first '
                             'build\'s bench/qnv_bare_window)')
    parser.add_argument('--json', help='write every run to this file')
    args = parser.parse_args()
    builds = args.build or ['build/release']
    exes = []
    for build in builds:
        exe = os.path.join(build if os.path.isabs(build) else os.path.join(ROOT, build), 'src', 'app', 'qnv')
        if not os.access(exe, os.X_OK):
            sys.exit('no %s: build the qnv target first' % exe)
        exes.append(exe)
    anchor = None
    if args.anchor:
        anchor = os.path.abspath(args.anchor)
    elif args.anchor is not None:
        anchor = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(exes[0]))), 'bench', 'qnv_bare_window')
    if anchor and not os.access(anchor, os.X_OK):
        sys.exit('no %s: build the qnv_bare_window target first' % anchor)

    display_env, xvfb = start_display()
    peers = []
    try:
        trade = Peer('trade_peer.py')
        peers.append(trade)
        market = Peer('market_peer.py', '--trade-address', '127.0.0.1:%d' % trade.ports['trade'])
        peers.append(market)
        web = Peer('web_peer.py')
        peers.append(web)
        site = 'http://127.0.0.1:%d' % web.ports['http']
        env = dict(os.environ)
        env.update(display_env)
        env.update({
            'QNV_MANAGE_SERVERS': '127.0.0.1:%d' % market.ports['manage'],
            'QNV_NEWS_SITE': site, 'QNV_COMMUNITY_SITE': site, 'QNV_PAYMENT_SITE': site,
            'QNV_PARTNER_SITE': site,
            'QT_LOGGING_RULES': 'qnv.app.info=true;qnv.ui.home.info=true;qnv.ui.web.info=true',
        })
        env.pop('QNV_DOCUMENTS_DIR', None)
        # A channel of its own, so that an instance running elsewhere on the
        # machine (a test, scripts/run.sh) does not take the launch over.
        env['QNV_CHANNEL'] = 'qnv-launch-bench-%d' % os.getpid()
        results = {build: [] for build in builds}
        anchors = []
        loads = []
        for _ in range(args.runs):
            if anchor:
                loads.append(os.getloadavg()[0])
                anchors.append(run_once(anchor, env, args.settle, args.timeout, until='mapped'))
            for build, exe in zip(builds, exes):
                loads.append(os.getloadavg()[0])
                results[build].append(run_once(exe, env, args.settle, args.timeout))
    finally:
        for peer in reversed(peers):
            peer.stop()
        if xvfb:
            xvfb.kill()
            xvfb.wait()

    print('platform: %s; load average during the runs %.1f-%.1f (%d cores)'
          % (display_env.get('QT_QPA_PLATFORM', 'xcb on $DISPLAY'), min(loads), max(loads), os.cpu_count()))
    keys = ['mapped_ms', 'home_data_ms', 'web_page_ms', 'engine_open_ms', 'rss_mb_home', 'pss_mb_home', 'threads_home',
            'helpers_home', 'rss_mb_settled', 'pss_mb_settled', 'threads_settled', 'helpers_settled',
            'helpers_pss_mb_settled']
    for build in builds:
        print('\n%s (%d runs): median [min-max]' % (build, len(results[build])))
        for key in keys:
            values = [r[key] for r in results[build] if key in r]
            if not values:
                continue
            print('  %-24s %9.1f   [%.1f-%.1f]' % (key, statistics.median(values), min(values), max(values)))
        if anchor:
            ratios = [r['mapped_ms'] / a['mapped_ms'] for r, a in zip(results[build], anchors)
                      if 'mapped_ms' in r and a.get('mapped_ms')]
            if ratios:
                print('  %-24s %9.2f   [%.2f-%.2f]' % ('mapped / anchor', statistics.median(ratios), min(ratios),
                                                      max(ratios)))
    if anchor:
        values = [a['mapped_ms'] for a in anchors if 'mapped_ms' in a]
        if values:
            print('\nanchor, bare Qt Widgets window (%d runs): mapped_ms %.1f   [%.1f-%.1f]'
                  % (len(values), statistics.median(values), min(values), max(values)))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump({'loads': loads, 'results': results, 'anchor': anchors}, f, indent=1)


if __name__ == '__main__':
    main()
