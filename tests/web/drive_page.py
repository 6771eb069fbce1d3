#!/usr/bin/env python3
"""Plays the web build in headless Chromium as a phone player would: a
390x844 viewport at device pixel ratio 3 with touch, held upright first (the
page asks for the phone to be turned), then turned sideways; the first-start
notices agreed to; then, until level 1 is won, the view dragged onto a
bandit, the shoot button held (the first press leaves the lobby) while the
same finger aims through the scope, and the finger lifted to fire. The aim
is closed-loop: the page's probe tells how far the rifle is off the nearest
target and the finger moves a part of that, again and again, as a thumb
would. The first drag puts a second finger down beside the first, both
between whole pixels, and reads where the game sees them. A lost level (the
alarmed bandits shoot back at a page drawn in software) is played again from
the lose screen, as a player would. The win is claimed. Writes what it saw
to OUT/result.json, the page's save file and preferences as IndexedDB holds
them to OUT/, and screenshots.

Exit status 0 when it played through; 77 when it cannot run here (no page,
no Chromium); 1 on a failure."""
import argparse
import base64
import functools
import http.server
import json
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
PHONE = (390, 844)
WINDOWS = ["LOBBY_window", "LOSE_window", "LOSE_window_lvl1", "PRIVACY_window", "RATE_US_window", "SECOND_LIFE_window", "SETTING_window",
           "SHOT_window", "VICTORY_BOSS_window", "VICTORY_FPS_window", "VICTORY_window"]
MAX_SHOTS = 80
MAX_TRIES = 8
# Degrees off before a drag from cover is worth it (the scope turns slowly).
COVER_TOLERANCE = 2.0
# The part of the measured error each finger move closes: the frame that
# takes the move may last longer or shorter than the ones measured.
GAIN = 0.55
STEP_LIMIT = 45.0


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
        self.frames = []  # (game time, frame count) seen by the aim probe

    def call(self, name, *args):
        kinds = json.dumps(["string"] * len(args))
        return json.loads(self.page.eval(f"Module.ccall({json.dumps(name)},'string',{kinds},{json.dumps(list(args))})"))

    def ui(self, path):
        return self.call("marksman_probe_ui", path)

    def text(self, path):
        return self.call("marksman_probe_text", path)

    def state(self):
        return self.call("marksman_probe_state")

    def aim(self):
        # At the head: one hit there fells a bandit (the body takes two).
        a = self.call("marksman_probe_aim", "head")
        if a and (not self.frames or a["frames"] != self.frames[-1][1]):
            self.frames = (self.frames + [(a["dt"], a["frames"])])[-12:]
        return a

    def frame_time(self):
        """The median of the last frames' times: the frame that takes the
        next move will most likely last about as long."""
        times = sorted(f[0] for f in self.frames if f[0] > 0)
        return times[len(times) // 2] if times else 1.0 / 30

    def next_frames(self, count, timeout=3.0):
        """Waits until `count` more frames have run; the aim they end on."""
        start = self.frames[-1][1] if self.frames else None
        deadline = time.time() + timeout
        a = self.aim()
        while a and start is not None and a["frames"] < start + count and time.time() < deadline:
            time.sleep(0.03)
            a = self.aim()
        return a

    def size(self):
        return self.page.eval("[innerWidth, innerHeight]")

    def touches(self):
        return self.call("marksman_probe_touches")

    def costs(self):
        return self.call("marksman_frame_costs")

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


def touches_seen(game, count, timeout=3.0):
    """The game's touches once it reads `count` of them (or what it reads then)."""
    seen = wait_for_opt(lambda: (lambda t: t if len(t) == count else None)(game.touches()), timeout)
    return seen if seen is not None else game.touches()


def check_fingers(game, first, second):
    """Two fingers at fractional page pixels, as the game reads them: each
    its own touch, where it was put. The first stays down."""
    page = game.page
    both = [{"x": first[0], "y": first[1], "id": 0, "radiusX": 4, "radiusY": 4, "force": 1},
            {"x": second[0], "y": second[1], "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=both)
    seen = touches_seen(game, 2)
    # The second lifts: a move that no longer lists it.
    page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[both[0]])
    touches_seen(game, 1)
    return {"sent": [first, second], "seen": seen}


def steer(game, finger, bounds, tolerance, timeout):
    """Moves the held finger until the camera is within `tolerance` degrees
    of the nearest target (None: near enough to hit his chest, as the probe
    says, with a clear line of fire), or the time is up. The rifle turns by the finger's
    travel times the time of the frame that takes it, so each move covers a
    part (the gain) of the travel the probe asks for at the frame time seen
    lately, and the next one waits for the frames after it. The gain drops
    when a move overshoots and grows back while moves fall short. Once the
    look target is on, the camera settles behind it."""
    deadline = time.time() + timeout
    gain = GAIN
    last = None
    a = game.aim()
    while a and time.time() < deadline:
        if a["error"] <= (near_enough(a) if tolerance is None else tolerance) and (tolerance or a["clear"]):
            return a
        dt = game.frame_time()
        want = [a["travel"][0] / dt, a["travel"][1] / dt]
        size = max(abs(want[0]), abs(want[1]))
        if last:
            before = max(abs(last[0]), abs(last[1]))
            if want[0] * last[0] + want[1] * last[1] < 0 and size > 0.3 * before:
                gain = max(0.1, gain * 0.6)
            elif size > 0.7 * before:
                gain = min(0.9, gain * 1.25)
        if size < 0.3:
            # The look target is on; the camera is still turning after it.
            last = None
            a = game.next_frames(1)
            continue
        move = [max(-STEP_LIMIT, min(STEP_LIMIT, gain * w)) for w in want]
        to = [max(bounds[0][i], min(bounds[1][i], finger[i] + move[i])) for i in range(2)]
        if to == finger:
            return a  # the finger is at the edge of where it may go
        finger[0], finger[1] = to
        game.page.touch("touchMove", finger[0], finger[1])
        last = want
        a = game.next_frames(2)
    return a


def near_enough(a):
    """How near the camera must be for the finger to lift: half the probe's
    chest-wide allowance (the page reacts a frame of a few tenths of a
    second late), and never tighter than a steady thumb holds."""
    return max(0.045, 0.5 * a["tolerance"])


def kills(game):
    shown = game.text(HUD + "/SHOT_window/Enemy")
    if not shown or "/" not in shown:
        return None, None
    done, total = shown.split("/", 1)
    return int(done), int(total)


def stored_file(page, path, log):
    """A file of the page's data folder as IndexedDB holds it (bytes or None)."""
    for attempt in range(4):
        got = page.eval(f"""Promise.race([Module.marksmanStoredFile({json.dumps(path)}).then(s => ({{s}})),
            new Promise(r => setTimeout(() => r({{late: 1, idle: Module.marksmanIdle(), stores: Module.marksmanStored}}), 8000))])""")
        if "late" not in got:
            return base64.b64decode(got["s"]) if got["s"] else None
        log(f"IndexedDB gave no answer for {path} ({got}); again")
    raise RuntimeError(f"IndexedDB gave no answer for {path}")


def rotate_notice(page):
    return page.eval("getComputedStyle(document.getElementById('rotate')).display !== 'none'")


def hold(page, width, height, landscape):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3, mobile=True,
              screenOrientation={"type": "landscapePrimary", "angle": 90} if landscape
              else {"type": "portraitPrimary", "angle": 0})


def play(page, out, log):
    game = Game(page)
    started = time.time()
    wait_for("the first frame", lambda: page.eval("window.marksmanFirstFrameAt || 0"), 180)
    log(f"first frame after {time.time() - started:.1f} s")
    result = {"kills_seen": [], "shots": 0, "lobby_left": False, "enemies": None, "on_mesh": 0, "walking": 0,
              "tries": 1, "lost": 0, "fingers": None}

    def watch_characters():
        st = game.state()
        result["on_mesh"] = max(result["on_mesh"], st.get("onMesh", 0))
        result["walking"] = max(result["walking"], st.get("walking", 0))

    # Upright: the page asks for the phone to be turned, and the game takes no touches.
    time.sleep(1.0)
    result["rotate_notice_upright"] = rotate_notice(page)
    page.screenshot(os.path.join(out, "portrait.png"))
    hold(page, PHONE[1], PHONE[0], True)
    time.sleep(1.0)
    result["rotate_notice_sideways"] = rotate_notice(page)
    width, height = game.size()
    result["page_size"] = [width, height]
    result["canvas"] = page.eval("[Module.canvas.width, Module.canvas.height, Module.canvas.clientWidth, Module.canvas.clientHeight]")
    log(f"turned sideways: {width}x{height}, notice shown upright {result['rotate_notice_upright']}, "
        f"sideways {result['rotate_notice_sideways']}")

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
    watch_characters()

    whole = [[4.0, 4.0], [width - 4.0, height - 4.0]]
    deadline = time.time() + 480
    stuck = None
    this_try = 0  # kills counted in the level being played
    while time.time() < deadline and result["shots"] < MAX_SHOTS:
        done, total = kills(game)
        if game.ui(HUD + "/VICTORY_window") or (done is not None and total and done >= total):
            break
        ended = [w for w in ("LOSE_window", "LOSE_window_lvl1", "SECOND_LIFE_window") if game.ui(HUD + "/" + w)]
        if ended:
            # Lost: the alarmed bandits shoot back while the page is aimed
            # by a few frames a second. A player plays again.
            log(f"the level is lost: {ended[0]}")
            result["lost"] += 1
            page.screenshot(os.path.join(out, "lost.png"))
            replay = game.ui(HUD + f"/{ended[0]}/REPLAY_Button")
            if not replay or result["tries"] >= MAX_TRIES:
                break
            log("play again")
            game.tap(replay)
            wait_for("the level lobby again", lambda: game.ui(HUD + "/LOBBY_window"), 60)
            result["tries"] += 1
            this_try = 0
            time.sleep(1.0)
            continue
        button = game.ui(HUD + "/SHOT_Button")
        a = game.aim()
        if a and a["state"] == "aiming" and button:
            # Left in the scope with the finger up: lifting on the shoot button goes on.
            stuck = stuck or time.time()
            if time.time() - stuck > 4:
                log("left in the scope: press and lift the shoot button")
                game.tap(button)
                stuck = None
            time.sleep(0.3)
            continue
        stuck = None
        if not button or not a or a["state"] != "idle":
            time.sleep(0.3)
            continue
        # From cover: drag the view near the target (finger from the middle of the screen).
        if a["error"] > COVER_TOLERANCE:
            finger = [width * 0.45 + 0.37, height * 0.45 + 0.62]
            if result["fingers"] is None:
                # The first drag starts with a second finger beside it, both between whole pixels.
                result["fingers"] = check_fingers(game, list(finger), [width * 0.62 + 0.71, height * 0.3 + 0.29])
                log(f"fingers: {result['fingers']}")
            else:
                page.touch("touchStart", *finger)
            time.sleep(0.15)
            a = steer(game, finger, whole, COVER_TOLERANCE * 0.5, 12)
            page.touch("touchEnd")
            time.sleep(0.3)
            log(f"from cover: {a['error']:.2f} degrees off" if a else "from cover: no target in sight")
            continue
        # Through the scope: hold the shoot button, aim with the same finger, lift to fire.
        finger = list(button)
        page.touch("touchStart", *finger)
        wait_for_opt(lambda: (game.aim() or {}).get("state") == "aiming", 4)
        if not result["lobby_left"]:
            result["lobby_left"] = not game.ui(HUD + "/LOBBY_window")
            log(f"lobby left: {result['lobby_left']}")
        a = steer(game, finger, whole, None, 12)
        if a and not a["clear"]:
            a = steer(game, finger, whole, None, 10)  # someone in the way may walk on
        scope_exit = game.ui(HUD + "/Scope/Exit")
        if (not a or not a["clear"]) and scope_exit:
            # Never fire past a civilian: slide onto the scope's exit and lift there.
            page.touch("touchMove", *scope_exit)
            time.sleep(0.5)
            page.touch("touchEnd")
            log("back to cover without firing: the line of fire is not clear")
            if not wait_for_opt(lambda: (game.aim() or {}).get("state") in (None, "idle"), 3):
                # Still in the scope: the exit takes a tap of its own.
                exit_now = game.ui(HUD + "/Scope/Exit")
                if exit_now:
                    game.tap(exit_now)
                wait_for_opt(lambda: (game.aim() or {}).get("state") in (None, "idle"), 3)
            continue
        page.touch("touchEnd")
        result["shots"] += 1
        log(f"shot {result['shots']}: {a['error']:.3f} degrees off (near enough: {a['tolerance']:.3f}, clear: {a['clear']})"
            if a else f"shot {result['shots']}: no target")
        # The bullet flies, the bandit falls and the HUD counts him; the others run for cover.
        watch_characters()
        before = this_try
        wait_for_opt(lambda: (kills(game)[0] or 0) > before, 1.5)
        done, total = kills(game)
        log(f"kills {done}/{total} ({game.costs()['interval']:.0f} ms a frame)")
        if total is None:
            log(f"no kill counter; windows shown: {[w for w in WINDOWS if game.ui(HUD + '/' + w)]}")
        if total:
            result["enemies"] = total
        if done and done > before:
            this_try = done
            result["kills_seen"].append(done)
            if len(result["kills_seen"]) == 1:
                page.screenshot(os.path.join(out, "first_kill.png"))
        watch_characters()

    result["kills"] = kills(game)[0]
    result["frame_costs"] = game.costs()
    result["victory"] = bool(wait_for_opt(lambda: game.ui(HUD + "/VICTORY_window"), 15))
    page.screenshot(os.path.join(out, "landscape.png"))
    # The win is claimed as a player would, which stores the next level.
    claim = wait_for_opt(lambda: game.ui(HUD + "/VICTORY_window/CLAIM_Button"), 10)
    if claim:
        log("tap the victory window's claim button")
        game.tap(claim)
        time.sleep(3.0)

    # The save as IndexedDB holds it, once the page has stored its data folder.
    wait_for("the data folder stored", lambda: page.eval("Module.marksmanIdle ? Module.marksmanIdle() : false"), 20)
    log("reading the page's IndexedDB")
    saved = stored_file(page, "/data/" + SAVE_NAME, log)
    prefs = stored_file(page, "/data/prefs.json", log)
    if saved:
        with open(os.path.join(out, SAVE_NAME), "wb") as f:
            f.write(saved)
    result["save_stored"] = bool(saved)
    if prefs:
        with open(os.path.join(out, "prefs.json"), "wb") as f:
            f.write(prefs)
    result["prefs_stored"] = bool(prefs)
    result["console_errors"] = [c for c in page.console if "Aborted" in c or "exception" in c.lower()][:5]
    result["navigation"] = [c for c in page.console if "NavMesh" in c][:5]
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
        hold(page, PHONE[0], PHONE[1], False)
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
