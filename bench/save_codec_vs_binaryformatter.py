#!/usr/bin/env python3
"""The save record's encode and decode beside .NET's BinaryFormatter on the
same record, in one run on this machine: BM_SaveEncode and BM_SaveDecode of
marksman_bench, then bench/SaveCodecTiming.cs under mono.

    bench/save_codec_vs_binaryformatter.py [--bench build/rel/bench/marksman_bench] [--cpu N]

--cpu pins both programs to one core (taskset) for steadier figures.
Needs mono-mcs and mono-runtime (scripts/setup.sh --tests installs them)."""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def pinned(cmd, cpu):
    return (["taskset", "-c", str(cpu)] if cpu is not None else []) + cmd


def ours(bench, cpu):
    out = subprocess.run(
        pinned([bench, "--benchmark_filter=^BM_Save(Encode|Decode)$", "--benchmark_format=json",
                "--benchmark_repetitions=5"], cpu),
        check=True, capture_output=True, text=True).stdout
    runs = json.loads(out[out.index("{"):])["benchmarks"]
    best = {}  # the quickest repetition, as the other side's best batch
    for r in runs:
        if r.get("run_type") != "iteration":
            continue
        name = r["run_name"]
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[r["time_unit"]]
        t = r["real_time"] * scale
        if name not in best or t < best[name][0]:
            best[name] = (t, r.get("allocs_per_call", 0))
    return best["BM_SaveEncode"], best["BM_SaveDecode"]


def binary_formatter(cpu):
    for tool in ("mcs", "mono"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (scripts/setup.sh --tests installs mono-mcs and mono-runtime)")
    with tempfile.TemporaryDirectory() as d:
        lib = os.path.join(d, "Assembly-CSharp.dll")
        exe = os.path.join(d, "SaveCodecTiming.exe")
        subprocess.run(["mcs", "-nologo", "-target:library", "-out:" + lib,
                        os.path.join(ROOT, "tests/game/core/mono/Save.cs")], check=True)
        subprocess.run(["mcs", "-nologo", "-r:" + lib, "-out:" + exe,
                        os.path.join(ROOT, "bench/SaveCodecTiming.cs")], check=True)
        out = subprocess.run(pinned(["mono", exe], cpu), check=True, capture_output=True, text=True, cwd=d).stdout
    m = re.search(r"encode_us=([\d.]+) decode_us=([\d.]+) bytes=(\d+)", out)
    if not m:
        sys.exit("SaveCodecTiming printed no figures: " + out)
    return float(m.group(1)), float(m.group(2)), int(m.group(3))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--bench", default=os.path.join(ROOT, "build/rel/bench/marksman_bench"))
    p.add_argument("--cpu", type=int)
    a = p.parse_args()
    (enc, enc_allocs), (dec, dec_allocs) = ours(a.bench, a.cpu)
    bf_enc, bf_dec, size = binary_formatter(a.cpu)
    print(f"record of {size} bytes")
    print(f"{'':16} {'encode us':>10} {'decode us':>10} {'both us':>10}")
    print(f"{'ours':16} {enc:10.2f} {dec:10.2f} {enc + dec:10.2f}   allocations per call: {enc_allocs:g} / {dec_allocs:g}")
    print(f"{'BinaryFormatter':16} {bf_enc:10.2f} {bf_dec:10.2f} {bf_enc + bf_dec:10.2f}")
    print(f"ours is {(bf_enc + bf_dec) / (enc + dec):.1f}x faster (encode {bf_enc / enc:.1f}x, decode {bf_dec / dec:.1f}x)")


if __name__ == "__main__":
    main()
