#!/usr/bin/env bash
# The game's frame rate in its window under software GL, as a phone-sized
# desktop without a GPU draws it: Xvfb 1280x720, Mesa llvmpipe on two
# threads. Give one or more Release build folders made with
# -DMARKSMAN_BENCH=ON; with several, they take turns, so the figures of each
# come from the same machine under the same load.
# Usage: bench/window_fps.sh [--rounds N] BUILD_DIR [BUILD_DIR...]
set -euo pipefail
rounds=1
if [[ "${1:-}" == "--rounds" ]]; then rounds=$2; shift 2; fi
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [--rounds N] BUILD_DIR [BUILD_DIR...]" >&2
  exit 2
fi
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
for ((r = 1; r <= rounds; ++r)); do
  for dir in "$@"; do
    bin="$dir/bench/marksman_bench"
    [[ -x "$bin" ]] || { echo "$bin is missing (configure with -DMARKSMAN_BENCH=ON)" >&2; exit 2; }
    echo "== $dir (round $r, LP_NUM_THREADS=$LP_NUM_THREADS)"
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --benchmark_filter='BM_Window' 2>&1 |
      grep -E '^BM_Window|ERROR'
  done
done
