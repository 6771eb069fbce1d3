#!/usr/bin/env python3
"""Boot to the first playable frame with a window, beyond the boot scene's own
wait (1.3 s): the game is started on a data folder past its first start, and
the time is taken from the start of the process to the level's start line
on its log (echoed to standard error). Best of --runs. Needs a display:

    xvfb-run -a -s "-screen 0 1280x720x24" bench/boot_windowed.py [--game build/rel/marksman] [--runs 5] [--cpu N]

LP_NUM_THREADS is passed on to Mesa (llvmpipe) as it is set."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOOT_WAIT = 1.3
START_LINE = "analytics level_start"


def pinned(cmd, cpu):
    return (["taskset", "-c", str(cpu)] if cpu is not None else []) + cmd


def boot_once(game, data, cpu):
    start = time.monotonic()
    p = subprocess.Popen(pinned([game, "--data-dir", data, "--seconds", "30"], cpu), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    seen = None
    for line in p.stderr:
        if START_LINE in line:
            seen = time.monotonic() - start
            break
    p.kill()
    p.wait()
    return seen


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--game", default=os.path.join(ROOT, "build/rel/marksman"))
    a.add_argument("--runs", type=int, default=5)
    a.add_argument("--cpu", type=int)
    args = a.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run it under xvfb-run")
    with tempfile.TemporaryDirectory() as d:
        played = os.path.join(d, "played")
        # Past the first start's notices: the bot taps them.
        subprocess.run([args.game, "--headless", "--autoplay", "--seconds", "20", "--data-dir", played],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times = []
        for i in range(args.runs):
            data = os.path.join(d, f"run{i}")
            shutil.copytree(played, data)
            t = boot_once(args.game, data, args.cpu)
            if t is None:
                sys.exit("the level never started")
            times.append(t)
    best = min(times)
    print(f"process start to the level's start: best {best:.3f} s of {len(times)} "
          f"({', '.join(f'{t:.3f}' for t in times)})")
    print(f"beyond the boot wait of {BOOT_WAIT} s: {best - BOOT_WAIT:.3f} s")


if __name__ == "__main__":
    main()
