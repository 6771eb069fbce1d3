#!/usr/bin/env python3
"""Plays the web build in headless Chromium as a phone player would: a
390x844 viewport at device pixel ratio 3 with touch, the first-start notices
agreed to, the view dragged onto a bandit, the shoot
button held (the first press leaves the lobby) while the finger aims through the scope, and the finger lifted
to fire, a few shots at the bandits of level 1. Writes what it saw to OUT/result.json, the
page's save file as IndexedDB holds it to OUT/<save name>, and screenshots.

Exit status 0 when it played through; 77 when it cannot run here (no page,
no Chromium); 1 on a failure."""
import argparse
import base64
import functools
import http.server
import json
import math
import os
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SAVE_NAME = "brackwater_relase_v3"
START_BUTTONS = ["UserInfo/Shiming/Panel/Shiming_OK", "UserInfo/UserPanel/Panel/AGREE_Button",
                 "UserInfo/Permissions/Panel/PERMISSION_OK"]
HUD = "Canvas_HUD"
PRIVACY = HUD + "/PRIVACY_window/ACCEPT_Button"
MAX_SHOTS = 3
# A file of the page's data folder as IndexedDB holds it, base64 (or null).
IDB_READ = """new Promise((done, fail) => {
    setTimeout(() => fail('IndexedDB gave no answer'), 10000);
    const open = indexedDB.open('/data');
    open.onerror = () => fail('no database');
    open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(%s);
        get.onerror = () => fail('no record');
        get.onsuccess = () => {
            const c = get.result && get.result.contents;
            if (!c) return done(null);
            let s = '';
            for (let i = 0; i < c.length; ++i) s += String.fromCharCode(c[i]);
            done(btoa(s));
        };
    };
})"""
FS_READ = """(() => {
    const path = %s;
    if (!FS.analyzePath(path).exists) return null;
    const c = FS.readFile(path);
    let s = '';
    for (let i = 0; i < c.length; ++i) s += String.fromCharCode(c[i]);
    return btoa(s);
})()"""


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class Game:
    def __init__(self, page):
        self.page = page

    def ui(self, path):
        return json.loads(self.page.eval(f"Module.ccall('marksman_probe_ui','string',['string'],[{json.dumps(path)}])"))

    def text(self, path):
        return json.loads(self.page.eval(f"Module.ccall('marksman_probe_text','string',['string'],[{json.dumps(path)}])"))

    def state(self):
        return json.loads(self.page.eval("Module.ccall('marksman_probe_state','string',[],[])"))

    def size(self):
        return self.page.eval("[innerWidth, innerHeight]")

    def tap(self, at):
        self.page.touch("touchStart", at[0], at[1])
        time.sleep(0.12)
        self.page.touch("touchEnd")
        time.sleep(0.3)


def wait_for(what, probe, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        v = probe()
        if v:
            return v
        time.sleep(0.25)
    raise RuntimeError(f"timed out waiting for {what}")


def nearest_target(game, near):
    targets = game.state()["targets"]
    return min(targets, key=lambda t: math.dist(t, near)) if targets else None


def steer(game, finger, centre, tolerance, steps, gain):
    """Moves the held finger until the target nearest the centre sits on it.
    How far the view answers a finger move (target pixels per finger pixel,
    per axis) is measured first, then kept up to date as it goes."""
    target = nearest_target(game, centre)
    if target is None:
        return None, gain
    for i, probe in ((0, [12.0, 0.0]), (1, [0.0, 12.0])):
        finger[0] += probe[0]
        finger[1] += probe[1]
        game.page.touch("touchMove", finger[0], finger[1])
        time.sleep(0.2)
        after = nearest_target(game, target)
        if after is None:
            return None, gain
        seen = (after[i] - target[i]) / 12.0
        if abs(seen) > 0.05:
            gain[i] = seen
        target = after
    for _ in range(steps):
        err = [centre[0] - target[0], centre[1] - target[1]]
        if math.hypot(*err) <= tolerance:
            return target, gain
        move = [max(-40.0, min(40.0, 0.8 * err[i] / gain[i])) for i in range(2)]
        finger[0] += move[0]
        finger[1] += move[1]
        game.page.touch("touchMove", finger[0], finger[1])
        time.sleep(0.15)
        after = nearest_target(game, target)
        if after is None:
            return None, gain
        for i in range(2):
            if abs(move[i]) > 3:
                seen = (after[i] - target[i]) / move[i]
                if abs(seen) > 0.05 and seen * gain[i] > 0:
                    gain[i] = seen
        target = after
    return target, gain


def kills(game):
    shown = game.text(HUD + "/SHOT_window/Enemy")
    if not shown or "/" not in shown:
        return None, None
    done, total = shown.split("/", 1)
    return int(done), int(total)


def play(page, out, log):
    game = Game(page)
    started = time.time()
    wait_for("the first frame", lambda: page.eval("window.marksmanFirstFrameAt || 0"), 180)
    log(f"first frame after {time.time() - started:.1f} s")
    width, height = game.size()
    centre = [width / 2, height / 2]

    # First start: the notices, agreed to in order, until a level runs.
    def in_level():
        for path in START_BUTTONS + [PRIVACY]:
            at = game.ui(path)
            if at:
                log(f"tap {path}")
                game.tap(at)
        return game.ui(HUD + "/LOBBY_window")
    wait_for("the level lobby", in_level, 120)
    time.sleep(1.0)
    page.screenshot(os.path.join(out, "lobby.png"))
    log(f"lobby in {game.state()['scene']}")

    # The lobby goes with the first press of the shoot button.
    result = {"kills_seen": [], "shots": 0, "lobby_left": False, "enemies": None}
    gain = [-1.0, -1.0]
    scope_gain = [-3.0, -3.0]
    deadline = time.time() + 240
    while time.time() < deadline:
        done, total = kills(game)
        if done is not None and total and done >= total:
            break
        if game.ui(HUD + "/VICTORY_window") or not game.state()["targets"]:
            break
        button = game.ui(HUD + "/SHOT_Button")
        if not button:
            time.sleep(0.3)
            continue
        # From cover: drag the view until the target is near the centre.
        finger = [width / 2, height * 0.4]
        page.touch("touchStart", *finger)
        time.sleep(0.1)
        _, gain = steer(game, finger, centre, 6, 25, gain)
        page.touch("touchEnd")
        time.sleep(0.2)
        # Through the scope: hold the shoot button and aim with the same finger.
        finger = list(button)
        page.touch("touchStart", *finger)
        time.sleep(0.6)
        if not result["lobby_left"]:
            result["lobby_left"] = not game.ui(HUD + "/LOBBY_window")
            log(f"lobby left: {result['lobby_left']}")
        target, scope_gain = steer(game, finger, centre, 2, 30, scope_gain)
        time.sleep(0.1)
        page.touch("touchEnd")
        result["shots"] += 1
        time.sleep(1.2)
        done, total = kills(game)
        log(f"shot {result['shots']}: kills {done}/{total}")
        if total:
            result["enemies"] = total
        if done is not None and done > 0 and (not result["kills_seen"] or done > result["kills_seen"][-1]):
            result["kills_seen"].append(done)
            if len(result["kills_seen"]) == 1:
                page.screenshot(os.path.join(out, "first_kill.png"))
        if result["shots"] >= MAX_SHOTS:
            break
        time.sleep(1.0)

    result["victory"] = bool(wait_for_opt(lambda: game.ui(HUD + "/VICTORY_window"), 15))
    page.screenshot(os.path.join(out, "end.png"))
    result["kills"] = kills(game)[0]
    # The win is claimed as a player would, which moves on to the next level.
    claim = wait_for_opt(lambda: game.ui(HUD + "/VICTORY_window/CLAIM_Button"), 10)
    if claim:
        log("tap the victory window's claim button")
        game.tap(claim)
        time.sleep(3.0)
    # The save as IndexedDB holds it, once the page has stored its data folder.
    log("reading the page's IndexedDB")
    # The game is paused first, so the database's answers are not queued behind frames.
    page.eval("Module.pauseMainLoop(), true")
    wait_for("the data folder stored", lambda: page.eval("Module.marksmanIdle ? Module.marksmanIdle() : false"), 20)
    time.sleep(0.5)
    result["store_source"] = "IndexedDB"
    try:
        saved = page.eval(IDB_READ % json.dumps("/data/" + SAVE_NAME))
        prefs = page.eval(IDB_READ % json.dumps("/data/prefs.json"))
    except RuntimeError as e:
        # Seen in headless Chromium once the game has run a while: the
        # database stops answering a second connection. The page's data
        # folder, stored whole after the last change, is read instead.
        log(f"IndexedDB unreadable from the test ({e}); reading the stored data folder")
        result["store_source"] = "data folder after its store"
        saved = page.eval(FS_READ % json.dumps("/data/" + SAVE_NAME))
        prefs = page.eval(FS_READ % json.dumps("/data/prefs.json"))
    if saved:
        with open(os.path.join(out, SAVE_NAME), "wb") as f:
            f.write(base64.b64decode(saved))
    result["save_stored"] = bool(saved)
    if prefs:
        with open(os.path.join(out, "prefs.json"), "wb") as f:
            f.write(base64.b64decode(prefs))
    result["prefs_stored"] = bool(prefs)
    result["console_errors"] = [c for c in page.console if "Aborted" in c or "exception" in c.lower()][:5]
    return result


def wait_for_opt(probe, timeout):
    try:
        return wait_for("", probe, timeout)
    except RuntimeError:
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, help="the web build's folder (index.html)")
    ap.add_argument("--out", required=True, help="folder for result.json, the save and screenshots")
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = ap.parse_args()
    if not os.path.exists(os.path.join(args.page, "index.html")):
        print(f"web page test: skipped, no web build in {args.page} (scripts/web.sh --build-only makes it)")
        return 77
    if not shutil.which(args.chromium):
        print("web page test: skipped, no Chromium (Debian's chromium package)")
        return 77
    os.makedirs(args.out, exist_ok=True)
    server = serve(args.page)
    browser = cdp.Browser(args.chromium)
    lines = []

    def log(text):
        lines.append(text)
        print("web page test: " + text, flush=True)
    page = None
    try:
        page = browser.page()
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # A fresh profile: the first start's notices show, as on a new phone.
        page.call("Page.navigate", url=f"http://127.0.0.1:{server.server_address[1]}/index.html")
        result = play(page, args.out, log)
    except Exception as e:  # the reason goes to the test's output
        log(f"failed: {e}")
        for line in page.console[-15:] if page else []:
            log("page: " + line)
        return 1
    finally:
        browser.close()
        server.shutdown()
    with open(os.path.join(args.out, "result.json"), "w") as f:
        json.dump(result, f, indent=1)
    log(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
