#!/usr/bin/env python3
"""Tab in a web page of the running application, timed as its user sees it.

Starts the local peers and the qnv executable on a virtual X server (Xvfb,
as bench/launch.py does), answers the first-run notice, taps the home
screen's 精品资讯 icon (a page of the information site with its three
articles, and with --links N above 3 that many links in all: the web peer's
"more_links" grid under the articles), and once the page is shown gives it
the keys by Tab. Then each step is one Tab (Shift+Tab on the way back) from
a link to the next, sent through the XTEST extension, and timed from the key
to the first frame of the window that differs from the one before the key
and shows the keyboard's ring in the page (the window read back from the X
server every millisecond or so). The walk turns at the page's last link and
at its first, so that it never leaves the page.

  python3 bench/web_tab.py [--build DIR] [--links N ...] [--steps S] [--click-first] [--json FILE]

Prints, per page, the median, 90th percentile, mean and largest step in
milliseconds, and the machine's load average. Each page is a fresh launch
(the page that starts the web engine). Linux with Xvfb only.
"""

import argparse
import ctypes
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

import launch

# The keyboard's ring colour, (255, 149, 0), as a pixel's bytes on a 24-bit
# X server (blue, green, red).
RING = b'\x00\x95\xff'
# The page between the browser screen's navigation bar and its bottom bars,
# in the window's points.
PAGE_TOP, PAGE_BOTTOM = 66, 455
KEY_TAB, KEY_SHIFT, KEY_RETURN = 0xff09, 0xffe1, 0xff0d


class Screen(launch.XTest):
    """Keys and the window's pixels on the virtual X server."""

    def __init__(self, display):
        super().__init__(display)
        x11 = self.x11
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]

    def key(self, keysym, shift=False):
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        shift_code = self.x11.XKeysymToKeycode(self.dpy, KEY_SHIFT)
        if shift:
            self.xtst.XTestFakeKeyEvent(self.dpy, shift_code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        if shift:
            self.xtst.XTestFakeKeyEvent(self.dpy, shift_code, 0, 0)
        self.x11.XFlush(self.dpy)

    def page(self):
        """The page's pixels (32 bits each) as bytes, and a row's length."""
        x, y, width, _height = self.window()
        scale = width / 320.0
        top, bottom = int(PAGE_TOP * scale), int(PAGE_BOTTOM * scale)
        image = self.x11.XGetImage(self.dpy, self.x11.XDefaultRootWindow(self.dpy), x, y + top, width,
                                   bottom - top, 0xffffffff, 2)  # ZPixmap
        if not image:
            return b'', 0
        # XImage: width, height, xoffset, format (ints), data (pointer at 16),
        # ..., bytes_per_line (int at 44).
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        row = ctypes.cast(image + 44, ctypes.POINTER(ctypes.c_int))[0]
        pixels = ctypes.string_at(data, row * (bottom - top))
        self.x11.XDestroyImage(image)
        return pixels, row


def ringed(pixels):
    at = pixels.find(RING)
    while at >= 0 and at % 4:
        at = pixels.find(RING, at + 1)
    return at >= 0


def control(port, command):
    with socket.create_connection(('127.0.0.1', port)) as s:
        s.sendall(json.dumps(command).encode() + b'\n')
        return json.loads(s.makefile().readline())


def wait_log(log, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open(log, errors='replace') as f:
            if text in f.read():
                return True
        time.sleep(0.05)
    return False


def steady(screen, timeout=5.0):
    """The page's pixels once two reads in a row agree."""
    last = None
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pixels, _ = screen.page()
        if pixels == last:
            return pixels
        last = pixels
        time.sleep(0.05)
    return last


def run_page(exe, env, web, screen, links, steps, timeout, click_first):
    control(web.ports['control'], {'cmd': 'set', 'more_links': max(0, links - 3)})
    documents = tempfile.mkdtemp(prefix='qnv-web-tab-')
    log = os.path.join(documents, 'qnv.log')
    env = dict(env, QNV_DOCUMENTS_DIR=documents)
    with open(log, 'w') as out:
        proc = subprocess.Popen([exe], env=env, stdout=out, stderr=out, start_new_session=True)
    try:
        if not wait_log(log, 'home list data after', timeout):
            raise RuntimeError('no home screen')
        time.sleep(3)  # the first-run notice comes up over it
        screen.key(KEY_RETURN)
        time.sleep(2)
        screen.click(*launch.WEB_PAGE_ICON[1:])
        if not wait_log(log, 'first page shown after', timeout):
            raise RuntimeError('no web page')
        steady(screen)
        if click_first:
            # A click beside the page's heading, on no link.
            screen.click(250, 95)
            steady(screen)
        for _ in range(8):
            screen.key(KEY_TAB)
            time.sleep(0.5)
            if ringed(steady(screen)):
                break
        else:
            raise RuntimeError('Tab rang nothing in the page')
        times = []
        at, forward = 0, True
        for _ in range(steps):
            if at == links - 1:
                forward = False
            elif at == 0:
                forward = True
            before = steady(screen)
            start = time.monotonic()
            screen.key(KEY_TAB, shift=not forward)
            deadline = start + 10
            while time.monotonic() < deadline:
                pixels, _ = screen.page()
                if pixels != before and ringed(pixels):
                    times.append((time.monotonic() - start) * 1000.0)
                    break
                time.sleep(0.001)
            else:
                raise RuntimeError('the ring did not move on')
            at += 1 if forward else -1
        return times
    finally:
        launch.end_app(proc)
        shutil.rmtree(documents, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default='build/release')
    parser.add_argument('--links', type=int, nargs='+', default=[3, 30, 300])
    parser.add_argument('--steps', type=int, default=40)
    parser.add_argument('--timeout', type=float, default=60.0)
    parser.add_argument('--json', help='write every step to this file')
    parser.add_argument('--click-first', action='store_true',
                        help='click into the page before the first Tab (a build whose first page takes the '
                             'keyboard focus only from a click)')
    args = parser.parse_args()
    build = args.build if os.path.isabs(args.build) else os.path.join(launch.ROOT, args.build)
    exe = os.path.join(build, 'src', 'app', 'qnv')
    if not os.access(exe, os.X_OK):
        sys.exit('no %s: build the qnv target first' % exe)
    if os.environ.get('DISPLAY'):
        sys.exit('run without DISPLAY: the bench starts its own virtual X server')
    display_env, xvfb = launch.start_display()
    if display_env.get('QT_QPA_PLATFORM') != 'xcb':
        sys.exit('needs the virtual X server (Xvfb)')
    screen = Screen(display_env['DISPLAY'])
    peers = []
    results = {}
    try:
        trade = launch.Peer('trade_peer.py')
        peers.append(trade)
        market = launch.Peer('market_peer.py', '--trade-address', '127.0.0.1:%d' % trade.ports['trade'])
        peers.append(market)
        web = launch.Peer('web_peer.py')
        peers.append(web)
        site = 'http://127.0.0.1:%d' % web.ports['http']
        env = dict(os.environ)
        env.update(display_env)
        env.update({
            'QNV_MANAGE_SERVERS': '127.0.0.1:%d' % market.ports['manage'], 'QNV_SCREEN_HEIGHT': '568',
            'QNV_NEWS_SITE': site, 'QNV_COMMUNITY_SITE': site, 'QNV_PAYMENT_SITE': site, 'QNV_PARTNER_SITE': site,
            'QT_LOGGING_RULES': 'qnv.app.info=true;qnv.ui.home.info=true;qnv.ui.web.info=true',
            'QNV_CHANNEL': 'qnv-web-tab-bench-%d' % os.getpid(),
        })
        load = os.getloadavg()[0]
        for links in args.links:
            results[links] = run_page(exe, env, web, screen, links, args.steps, args.timeout, args.click_first)
    finally:
        for peer in peers:
            peer.stop()
        screen.close()
        if xvfb:
            launch.stop_display(xvfb)
    print('Tab in a web page, key to ring on screen (ms), load average %.1f at the start' % load)
    print('%8s %8s %8s %8s %8s %6s' % ('links', 'median', 'p90', 'mean', 'max', 'steps'))
    for links, times in results.items():
        ordered = sorted(times)
        print('%8d %8.1f %8.1f %8.1f %8.1f %6d' % (
            links, statistics.median(ordered), ordered[min(len(ordered) - 1, len(ordered) * 9 // 10)],
            statistics.mean(ordered), ordered[-1], len(ordered)))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump({str(k): v for k, v in results.items()}, f)


if __name__ == '__main__':
    main()
