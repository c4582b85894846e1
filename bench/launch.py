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

Memory is read from /proc when the home screen has its data (+0.3 s;
offline, after the first frame), and again `--settle` seconds later: the
application's resident and proportional set sizes, its threads, and the web
engine's helper processes (any descendants) with their proportional set
size. A launch that shows no web page has none.

  python3 bench/launch.py [--build DIR ...] [--runs N] [--settle S] [--anchor] [--json FILE]
                          [--session S | --web] [--offline]

With --session S (on the virtual X server only) each run then goes on for
S seconds of market screens, clicked as a user would through the XTEST
extension: the ranking list, a security's detail screen and back, the
self-selected list, the home screen, round after round (no web page among
them). Memory and helpers are read every 10 seconds; the figures are the
largest seen and those at the end ("_session"). --offline points the
management servers at a closed port (the market servers unreachable).
With --web (Xvfb too) each run instead taps the home screen's 精品资讯 icon,
a page of the information site, and gives the time from the tap to the
page shown ("web_open_ms", the engine's opening included) and the memory
and helpers a second later ("_web").

Several --build folders run alternately, round after round, so that a load
on the machine weighs on each alike. With --anchor, each round also starts
the bare Qt Widgets window of the first build (bench/qnv_bare_window: one
320x568 window with a label, its first paint logged the same way), and the
first frame of each build is given as a multiple of the anchor's (the
median of the rounds' ratios). Prints the median, minimum and maximum
of each figure per build and the machine's load average. Linux only.
"""

import argparse
import ctypes
import json
import os
import re
import shutil
import signal
import socket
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


def display_is_stale(number):
    """True when display `number`'s lock names a process that is gone (an X
    server killed outright leaves its lock and socket behind); the two are
    then removed, freeing the slot."""
    lock = '/tmp/.X%d-lock' % number
    try:
        with open(lock) as f:
            pid = int(f.read().strip())
    except (OSError, ValueError):
        return False
    try:
        os.kill(pid, 0)
        return False
    except ProcessLookupError:
        pass
    except PermissionError:
        return False
    for path in (lock, '/tmp/.X11-unix/X%d' % number):
        try:
            os.remove(path)
        except OSError:
            pass
    return True


def stop_display(proc):
    """Ends the X server so that it removes its lock and socket."""
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_display():
    """A display for the application: (environment additions, process)."""
    if os.environ.get('DISPLAY'):
        return {}, None
    if shutil.which('Xvfb'):
        for number in range(91, 120):
            taken = os.path.exists('/tmp/.X11-unix/X%d' % number) or os.path.exists('/tmp/.X%d-lock' % number)
            if taken and not display_is_stale(number):
                continue
            proc = subprocess.Popen(['Xvfb', ':%d' % number, '-screen', '0', '800x1000x24', '-nolisten', 'tcp'],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists('/tmp/.X11-unix/X%d' % number):
                    return {'DISPLAY': ':%d' % number, 'QT_QPA_PLATFORM': 'xcb'}, proc
                if proc.poll() is not None:
                    break
                time.sleep(0.05)
            stop_display(proc)
    return {'QT_QPA_PLATFORM': 'offscreen'}, None


class XTest:
    """Clicks on the virtual X server through the XTEST extension (libXtst),
    at points of the application window (320 points wide, however scaled)."""

    class Attributes(ctypes.Structure):
        _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                    ('border_width', ctypes.c_int), ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                    ('root', ctypes.c_ulong), ('class_', ctypes.c_int), ('bit_gravity', ctypes.c_int),
                    ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int),
                    ('backing_planes', ctypes.c_ulong), ('backing_pixel', ctypes.c_ulong),
                    ('save_under', ctypes.c_int), ('colormap', ctypes.c_ulong), ('map_installed', ctypes.c_int),
                    ('map_state', ctypes.c_int), ('all_event_masks', ctypes.c_long),
                    ('your_event_mask', ctypes.c_long), ('do_not_propagate_mask', ctypes.c_long),
                    ('override_redirect', ctypes.c_int), ('screen', ctypes.c_void_p)]

    def __init__(self, display):
        self.x11 = ctypes.CDLL('libX11.so.6')
        self.xtst = ctypes.CDLL('libXtst.so.6')
        x11, xtst = self.x11, self.xtst
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XTest.Attributes)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError('cannot open display %s' % display)

    def window(self):
        """(x, y, width, height) of the largest mapped top-level window, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.dpy, self.x11.XDefaultRootWindow(self.dpy), ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
            return None
        best = None
        for i in range(count.value):
            a = XTest.Attributes()
            if self.x11.XGetWindowAttributes(self.dpy, children[i], ctypes.byref(a)) and a.map_state == 2:
                if best is None or a.width * a.height > best[2] * best[3]:
                    best = (a.x, a.y, a.width, a.height)
        if children:
            self.x11.XFree(children)
        return best

    def click(self, x, y):
        where = self.window()
        if not where:
            return False
        scale = where[2] / 320.0
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, where[0] + int(x * scale), where[1] + int(y * scale), 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.08)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)
        return True

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


# The session's clicks, in the window's points (320 x 568: status bar 20,
# navigation bar 44 with the back button at its left, tool bar the last 40
# with 首页 排行 自选 交易 更多): (what, x, y, seconds to stay). The first-run
# notice's button first, then one round after another.
FIRST_RUN_NOTICE = ('first-run notice', 160, 339, 2.0)
TOOLBAR_Y = 547
SESSION_ROUND = [
    ('ranking', 101, TOOLBAR_Y, 3.0),
    ('first row', 160, 125, 4.0),
    ('back', 40, 41, 2.0),
    ('second row', 160, 159, 4.0),
    ('back', 40, 41, 2.0),
    ('Shanghai tab', 160, 485, 3.0),
    ('first row', 160, 125, 4.0),
    ('back', 40, 41, 2.0),
    ('self-selected', 165, TOOLBAR_Y, 3.0),
    ('first row', 160, 125, 4.0),
    ('back', 40, 41, 2.0),
    ('home', 39, TOOLBAR_Y, 3.0),
    ('index icon', 263, 100, 4.0),
    ('first row', 160, 125, 4.0),
    ('back', 40, 41, 2.0),
    ('home', 39, TOOLBAR_Y, 3.0),
]
# The home screen's icon of the information site's news page.
WEB_PAGE_ICON = ('精品资讯', 160, 280)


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


def run_session(proc, xtest, seconds):
    """Clicks through the market screens for `seconds`; memory every 10 s."""
    samples = []
    end = time.monotonic() + seconds
    next_sample = time.monotonic()
    step = 0
    while time.monotonic() < end and proc.poll() is None:
        _what, x, y, stay = FIRST_RUN_NOTICE if step == 0 else SESSION_ROUND[(step - 1) % len(SESSION_ROUND)]
        step += 1
        xtest.click(x, y)
        until = min(end, time.monotonic() + stay)
        while time.monotonic() < until and proc.poll() is None:
            if time.monotonic() >= next_sample:
                samples.append(memory(proc.pid))
                next_sample += 10
            time.sleep(0.05)
    samples.append(memory(proc.pid))
    result = {k + '_session': v for k, v in samples[-1].items()}
    result.update({k + '_session_max': max(s[k] for s in samples) for k in ('rss_mb', 'helpers', 'helpers_pss_mb')})
    result['clicks'] = step
    result['rss_mb_samples'] = [round(s['rss_mb'], 1) for s in samples]
    return result


def open_web_page(proc, xtest, seen, t0, timeout):
    """Taps the home screen's 精品资讯 icon, whose screen is a page of the
    information site: the time from the tap to the page shown, and memory
    and helpers a second later."""
    _what, x, y, stay = FIRST_RUN_NOTICE
    xtest.click(x, y)
    time.sleep(stay)
    _what, x, y = WEB_PAGE_ICON
    xtest.click(x, y)
    tap = (time.monotonic() - t0) * 1000.0
    deadline = time.monotonic() + timeout
    while 'web_page' not in seen and time.monotonic() < deadline and proc.poll() is None:
        time.sleep(0.002)
    result = {}
    if 'web_page' in seen:
        result['web_open_ms'] = seen['web_page'] - tap
        time.sleep(1.0)
        result.update({k + '_web': v for k, v in memory(proc.pid).items()})
    return result


def end_app(proc):
    """Ends the application started in a session of its own, and the web
    engine's helpers it left."""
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


def run_once(exe, env, settle, timeout, until='home_data', session=0, xtest=None, offline=False, web=False):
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
        # Offline there is no home data: the readings follow the first frame.
        ready = 'mapped' if offline else until
        while ready not in seen and time.monotonic() < deadline and proc.poll() is None:
            time.sleep(0.002)
        if until == 'home_data' and ready in seen:
            time.sleep(0.3)
            result.update({k + '_home': v for k, v in memory(proc.pid).items()})
            end = time.monotonic() + settle
            while time.monotonic() < end and proc.poll() is None:
                time.sleep(0.05)
            result.update({k + '_settled': v for k, v in memory(proc.pid).items()})
            if web and xtest:
                result.update(open_web_page(proc, xtest, seen, t0, timeout))
            elif session > 0 and xtest:
                result.update(run_session(proc, xtest, session))
    finally:
        end_app(proc)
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
    parser.add_argument('--session', type=float, default=0,
                        help='seconds of market screens clicked after the settle reading (virtual X server only)')
    parser.add_argument('--offline', action='store_true', help='the market servers unreachable')
    parser.add_argument('--web', action='store_true',
                        help='after the settle reading, open the first web page by a tap (instead of a session)')
    args = parser.parse_args()
    if args.web and args.session > 0:
        parser.error('--web and --session are separate runs')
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
    xtest = None
    if args.session > 0 or args.web:
        if display_env.get('QT_QPA_PLATFORM') != 'xcb':
            sys.exit('--session and --web need the virtual X server (Xvfb)')
        xtest = XTest(display_env['DISPLAY'])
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
        manage = '127.0.0.1:%d' % market.ports['manage']
        if args.offline:
            # A port nobody listens on: bound and closed again.
            with socket.socket() as closed:
                closed.bind(('127.0.0.1', 0))
                manage = '127.0.0.1:%d' % closed.getsockname()[1]
        env.update({
            'QNV_MANAGE_SERVERS': manage, 'QNV_SCREEN_HEIGHT': '568',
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
                results[build].append(run_once(exe, env, args.settle, args.timeout, session=args.session,
                                               xtest=xtest, offline=args.offline, web=args.web))
    finally:
        for peer in reversed(peers):
            peer.stop()
        if xvfb:
            stop_display(xvfb)

    print('platform: %s; load average during the runs %.1f-%.1f (%d cores)'
          % (display_env.get('QT_QPA_PLATFORM', 'xcb on $DISPLAY'), min(loads), max(loads), os.cpu_count()))
    keys = ['mapped_ms', 'home_data_ms', 'web_page_ms', 'engine_open_ms', 'rss_mb_home', 'pss_mb_home', 'threads_home',
            'helpers_home', 'rss_mb_settled', 'pss_mb_settled', 'threads_settled', 'helpers_settled',
            'helpers_pss_mb_settled', 'clicks', 'rss_mb_session', 'pss_mb_session', 'helpers_session',
            'rss_mb_session_max', 'helpers_session_max', 'helpers_pss_mb_session_max', 'web_open_ms', 'rss_mb_web',
            'helpers_web', 'helpers_pss_mb_web']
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
