#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build/fuzz and runs them.
#
#   scripts/fuzz.sh [--smoke] [--seconds N] [--jobs J] [TARGET...]
#
# Every run first replays each committed crash input of the target (a
# regression fails the run), then fuzzes for N seconds per target (default
# 600) from its committed seed corpus, J targets at a time (default 1), one
# core each. New inputs go to build/fuzz/found/TARGET, findings to
# build/fuzz/findings/TARGET; the committed corpus is left as it is.
# --smoke is the test suite's short run: 3 seconds each, all at once, from
# the committed corpus alone (what it finds is not kept).
# TARGET is a name such as save_record; without any, every target runs.
# Exit status: 0 when no target found anything, 1 otherwise, 77 when clang
# or libFuzzer is missing (scripts/setup.sh --tests installs them).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=600
jobs=1
smoke=0
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --smoke) seconds=3; jobs=$(nproc 2>/dev/null || echo 2); smoke=1 ;;
    --seconds) seconds="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) targets+=("$1") ;;
  esac
  shift
done

cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [[ -z "$cxx" || -z "$cc" ]]; then
  echo "fuzz: clang is not installed (scripts/setup.sh --tests)" >&2
  exit 77
fi
build="$root/build/fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        "${launcher[@]}" >/dev/null || exit 77
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_all >/dev/null || { echo "fuzz: build failed" >&2; exit 1; }

if [[ ${#targets[@]} -eq 0 ]]; then
  for f in "$root"/tests/fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); targets+=("${n#fuzz_}"); done
fi

# Replays run under a 200 MB limit, sanitizers included: no input, a save up
# to the size limit among them, may take more; and 20 seconds each, so a
# parser gone quadratic again fails too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_target() {
  local t="$1" bin="$build/fuzz_$1" corpus="$root/tests/fuzz/corpus/$1" crashes="$root/tests/fuzz/crashes/$1"
  local found="$build/found/$t" findings="$build/findings/$t" log="$build/logs/$t.log"
  if [[ $smoke -eq 1 ]]; then rm -rf "$build/smoke/$t"; found="$build/smoke/$t"; fi
  mkdir -p "$found" "$findings" "$build/logs"
  : >"$log"
  if [[ ! -x "$bin" ]]; then echo "$t: no such target"; return 1; fi
  # Replays of the committed crash inputs.
  shopt -s nullglob
  local inputs=("$crashes"/*)
  if [[ ${#inputs[@]} -gt 0 ]]; then
    if ! "$bin" -rss_limit_mb=200 -timeout=20 "${inputs[@]}" >>"$log" 2>&1; then
      echo "$t: a committed crash input fails again (see $log)"
      return 1
    fi
  fi
  local dirs=("$found")
  [[ -d "$corpus" ]] && dirs+=("$corpus")
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$findings/" "${dirs[@]}" >>"$log" 2>&1; then
    echo "$t: FOUND a fault; input in $findings (see $log)"
    return 1
  fi
  local done execs cov
  done=$(grep -a "DONE" "$log" | tail -1)
  execs=$(grep -a "stat::number_of_executed_units" "$log" | tail -1 | awk '{print $2}')
  cov=$(sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/\1 edges, \2 features/p' <<<"$done")
  echo "$t: ${#inputs[@]} crash inputs pass; ${seconds}s, ${execs:-?} executions, coverage ${cov:-?}"
}

status=0
pids=()
names=()
mkdir -p "$build/logs"
for t in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_target "$t" >"$build/logs/$t.summary" 2>&1 &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$build/logs/${names[$i]}.summary"
done
exit $status
