#!/usr/bin/env python3
"""The web build's numbers: what a phone downloads (each file raw and
gzip-compressed, as a server sends it) and the time from navigation to the
first frame and to the first screen that takes a tap, in Debian's headless
Chromium with a phone held sideways (844x390 at device pixel ratio 3: the
game is played in landscape; upright the page only asks to be turned), and
then the frames of level 1's lobby: the drawing buffer's size, the time
from one frame to the next and the parts of it the game's step and its
drawing calls take (the rest is the browser compositing and SwiftShader
filling pixels). --pixels N asks the page for another drawing-buffer
budget. With --screenshots DIR it also captures the page upright (the
notice) and the level lobby sideways.

Usage: bench/web_page.py [--page build/web] [--runs 3] [--pixels N] [--screenshots DIR]"""
import argparse
import gzip
import os
import shutil
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import cdp  # noqa: E402
import drive_page  # noqa: E402

WASM_LIMIT = 15 * 1024 * 1024


def sizes(page):
    rows = []
    for name in sorted(os.listdir(page)):
        path = os.path.join(page, name)
        if os.path.isfile(path):
            raw = open(path, "rb").read()
            rows.append((name, len(raw), len(gzip.compress(raw, 9))))
    return rows


def open_page(browser, url, landscape):
    page = browser.page()
    page.call("Runtime.enable")
    page.call("Page.enable")
    width, height = drive_page.PHONE
    drive_page.hold(page, height if landscape else width, width if landscape else height, landscape)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Page.navigate", url=url)
    return page


def to_lobby(game):
    def lobby():
        for path in drive_page.START_BUTTONS + [drive_page.PRIVACY]:
            at = game.ui(path)
            if at:
                game.tap(at)
        return game.ui(drive_page.HUD + "/LOBBY_window")
    drive_page.wait_for("the level lobby", lobby, 120)


def timed_start(chromium, url):
    """Seconds to the first frame and to the first tappable screen, and the
    lobby's frame costs (milliseconds, smoothed over about ten frames, taken
    as the median of a few seconds' samples)."""
    browser = cdp.Browser(chromium)
    try:
        page = open_page(browser, url, True)
        game = drive_page.Game(page)
        drive_page.wait_for("the first frame", lambda: page.eval("window.marksmanFirstFrameAt || 0"), 180)
        first = page.eval("window.marksmanFirstFrameAt")
        # The first screen that takes a tap: the first start's first notice button.
        drive_page.wait_for("a notice to tap", lambda: any(game.ui(p) for p in drive_page.START_BUTTONS), 60)
        playable = page.eval("performance.now()")
        to_lobby(game)
        time.sleep(2.0)
        samples = []
        for _ in range(8):
            time.sleep(0.5)
            samples.append(game.costs())
        middle = {k: sorted(c[k] for c in samples)[len(samples) // 2] for k in ("step", "draw", "interval")}
        buffer = page.eval("[Module.canvas.width, Module.canvas.height]")
        return first / 1000.0, playable / 1000.0, middle, buffer
    finally:
        browser.close()


def lobby_shots(chromium, url, folder):
    browser = cdp.Browser(chromium)
    try:
        page = open_page(browser, url, False)
        game = drive_page.Game(page)
        drive_page.wait_for("the first frame", lambda: page.eval("window.marksmanFirstFrameAt || 0"), 180)
        time.sleep(1.5)
        page.screenshot(os.path.join(folder, "web_portrait.png"))
        # The phone turned on its side.
        drive_page.hold(page, drive_page.PHONE[1], drive_page.PHONE[0], True)
        time.sleep(1.0)
        to_lobby(game)
        time.sleep(1.5)
        page.screenshot(os.path.join(folder, "web_landscape.png"))
    finally:
        browser.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", default=os.path.join(here, "..", "build", "web"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--screenshots")
    ap.add_argument("--pixels", type=int, help="the drawing-buffer budget to ask the page for")
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = ap.parse_args()
    if not os.path.exists(os.path.join(args.page, "index.html")):
        print(f"no web build in {args.page}: scripts/web.sh --build-only makes it")
        return 2
    total_raw = total_gz = 0
    print(f"{'file':<16}{'bytes':>14}{'gzip':>14}")
    wasm_gz = 0
    for name, raw, gz in sizes(args.page):
        print(f"{name:<16}{raw:>14,}{gz:>14,}")
        total_raw += raw
        total_gz += gz
        if name.endswith(".wasm"):
            wasm_gz = gz
    print(f"{'download':<16}{total_raw:>14,}{total_gz:>14,}")
    print(f"wasm compressed: {wasm_gz / 1048576:.2f} MB ({'under' if wasm_gz < WASM_LIMIT else 'OVER'} 15 MB)")

    server = drive_page.serve(args.page)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html" + (f"?pixels={args.pixels}" if args.pixels else "")
    try:
        for run in range(args.runs):
            first, playable, costs, buffer = timed_start(args.chromium, url)
            print(f"run {run + 1}: first frame {first:.2f} s, first playable screen {playable:.2f} s; lobby drawn at "
                  f"{buffer[0]}x{buffer[1]}: a frame every {costs['interval']:.0f} ms "
                  f"({1000 / max(costs['interval'], 1e-3):.1f} a second), step {costs['step']:.1f} ms, "
                  f"drawing calls {costs['draw']:.1f} ms")
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            lobby_shots(args.chromium, url, args.screenshots)
            print(f"screenshots in {args.screenshots}")
    finally:
        server.shutdown()
    return 0 if wasm_gz < WASM_LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
