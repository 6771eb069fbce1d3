#!/usr/bin/env bash
# The whole campaign played by the autoplay bot, headless, from a fresh data
# folder: level 1 through contract 8's boss and into the first looped
# contract. Then it checks the run and prints a summary:
#   - one winning level_finish for every level number in order (a lost level
#     replayed is allowed: its losses are counted, not failed);
#   - the save's contract counter shows the loop (currConstact past the last
#     authored contract);
#   - .NET's BinaryFormatter reads the save at the end (when mono is installed).
#
#   scripts/full_run.sh [--marksman EXE] [--contracts N] [--seconds S] [--out DIR]
#
# --contracts N stops the check after contract N's boss (a shorter run for CI;
# the default 9 goes into the first looped contract and closes it).
# --seconds is the game time the program is given (headless runs at a fixed
# 1/60 s a frame, much faster than real time in Release).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

marksman="$here/build/marksman"
contracts=9
seconds=""
out=""
while [ $# -gt 0 ]; do
    case "$1" in
        --marksman) marksman="$2"; shift 2 ;;
        --contracts) contracts="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "full_run: unknown option $1" >&2; exit 2 ;;
    esac
done
case "$contracts" in ''|*[!0-9]*) echo "full_run: --contracts takes a number" >&2; exit 2 ;; esac
[ "$contracts" -ge 1 ] || { echo "full_run: --contracts is at least 1" >&2; exit 2; }
[ -x "$marksman" ] || { echo "full_run: no program at $marksman (build it first: scripts/setup.sh)" >&2; exit 2; }

# The last global level of contract c: 4, 11, then ten more a contract.
last_level() { local c=$1; if [ "$c" -le 1 ]; then echo 4; elif [ "$c" -eq 2 ]; then echo 11; else echo $((10 * c - 9)); fi; }
want=$(last_level "$contracts")
# Enough game time for every level, shop and screen with room for replays.
[ -n "$seconds" ] || seconds=$((want * 100 + 300))

[ -n "$out" ] || out=$(mktemp -d "${TMPDIR:-/tmp}/marksman-full-run.XXXXXX")
mkdir -p "$out"
data="$out/data"
log="$out/run.log"
rm -rf "$data"
mkdir -p "$data"

echo "full_run: $marksman --headless --autoplay --seconds $seconds --data-dir $data --log $log"
start=$(date +%s)
# The program stops on its own when the time is up. The time is a generous
# bound: once the last level due is won and the scene after it has started
# (the save written on the way), the rest of it would only play on, so the
# program is stopped then.
"$marksman" --headless --autoplay --seconds "$seconds" --data-dir "$data" --log "$log" >"$out/stdout.txt" 2>&1 &
pid=$!
stopped=0
while kill -0 "$pid" 2>/dev/null; do
    if grep -q "^analytics level_finish level_number=$want .*result=win" "$log" 2>/dev/null &&
        grep -q "^analytics level_start level_number=$((want + 1)) " "$log" 2>/dev/null; then
        sleep 1
        stopped=1
        kill -TERM "$pid" 2>/dev/null || true
        break
    fi
    # A level takes about a second of wall time in Release.
    sleep 0.25
done
rc=0
wait "$pid" || rc=$?
if [ "$stopped" -eq 0 ] && [ "$rc" -ne 0 ]; then
    echo "full_run: marksman failed (exit $rc); see $out/stdout.txt" >&2
    exit 1
fi
wall=$(( $(date +%s) - start ))

status=0
fail() { echo "full_run: FAIL: $*"; status=1; }

# "analytics level_finish level_number=7 level_name=level_6 result=win ..."
finishes="$out/finishes.txt"
grep '^analytics level_finish ' "$log" | sed 's/^analytics level_finish //' >"$finishes" || true

awk -v want="$want" -v upto="$contracts" '
function field(k,   i, n, kv) {
    n = split($0, kv, " ")
    for (i = 1; i <= n; ++i) if (index(kv[i], k "=") == 1) return substr(kv[i], length(k) + 2)
    return ""
}
function contractOf(l) { return l <= 4 ? 1 : l <= 11 ? 2 : 3 + int((l - 12) / 10) }
{
    n = field("level_number") + 0; r = field("result"); name = field("level_name")
    if (r == "win") {
        if (n != next_) { printf "order: win of level %d (%s) where level %d was due\n", n, name, next_; bad = 1 }
        next_ = n + 1; wins[contractOf(n)]++; last = n
    } else if (r == "lose") {
        losses[contractOf(n)]++
        if (n != next_) { printf "order: loss at level %d (%s) where level %d was due\n", n, name, next_; bad = 1 }
    }
}
BEGIN { next_ = 1 }
END {
    for (c = 1; c <= upto; ++c)
        printf "contract %d: %d wins, %d losses replayed\n", c, wins[c], losses[c]
    for (c = upto + 1; c <= contractOf(last); ++c) { more += wins[c]; moreLost += losses[c] }
    if (more) printf "after contract %d: %d more wins, %d losses replayed\n", upto, more, moreLost
    printf "levels won in order: 1 to %d\n", last
    if (last < want) { printf "short: the run ended at level %d, level %d was due\n", last, want; bad = 1 }
    exit bad
}' "$finishes" >"$out/levels.txt" || status=1
cat "$out/levels.txt"
grep -q '^order:\|^short:' "$out/levels.txt" && fail "the level finishes are not one win per level in order"

# The save through .NET's BinaryFormatter, built from the test folder's tool.
save="$data/brackwater_relase_v3"
[ -f "$save" ] || fail "no save file at $save"
fields="$out/save.txt"
if command -v mcs >/dev/null && command -v mono >/dev/null; then
    tool="$out/mono"
    mkdir -p "$tool"
    mcs -nologo -target:library -out:"$tool/Assembly-CSharp.dll" "$here/tests/game/core/mono/Save.cs" >"$tool/build.txt" 2>&1 &&
        mcs -nologo -r:"$tool/Assembly-CSharp.dll" -out:"$tool/SaveTool.exe" "$here/tests/game/core/mono/SaveTool.cs" \
            >>"$tool/build.txt" 2>&1 || fail "mcs could not build the save reader ($tool/build.txt)"
    if [ -f "$tool/SaveTool.exe" ]; then
        if mono "$tool/SaveTool.exe" read "$save" >"$fields" 2>"$out/mono_error.txt"; then
            echo ".NET BinaryFormatter reads the save: $(wc -l <"$fields") fields"
        else
            fail ".NET BinaryFormatter cannot read the save ($out/mono_error.txt)"
        fi
    fi
else
    echo "full_run: mono is not installed (scripts/setup.sh --tests installs it); the save is not read by .NET"
fi

value() { sed -n "s/^$1=//p" "$fields" 2>/dev/null | head -1; }
if [ -s "$fields" ]; then
    contract=$(value currConstact)
    echo "save: currConstact=$contract currLevel=$(value currLevel) money=$(value money) tokens=$(value token)"
    echo "save: heroes won from loot boxes=$(value lootBoxHeroOpen) current hero=$(value currHeroId) skins=$(value openSkinPers)"
    echo "save: hero levels=$(value HeroData)"
    echo "save: weapons (openNormalWeapon)=$(value openNormalWeapon) epic parts=$(value openEpicWeapon) current=$(value currWeapon)"
    if [ "$contracts" -gt 8 ] && [ "${contract:-0}" -le 8 ]; then
        fail "the save's contract counter ($contract) does not show the loop past contract 8"
    fi
    if [ "${contract:-0}" -le "$contracts" ]; then
        fail "the save's contract counter ($contract) is not past contract $contracts"
    fi
fi

fallbacks=$(grep -c "is not in the game yet" "$log" || true)
[ "$fallbacks" -eq 0 ] || echo "note: $fallbacks loads of a level not shipped yet played a stand-in"
if [ "$stopped" -eq 1 ]; then
    echo "wall time: ${wall} s (stopped once level $want was won; up to ${seconds} s of game time allowed); files in $out"
else
    echo "wall time: ${wall} s for ${seconds} s of game time; files in $out"
fi
[ $status -eq 0 ] && echo "full_run: PASS" || echo "full_run: FAIL"
exit $status
