#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, index.js,
# index.wasm, index.data) and serves it on http://127.0.0.1:PORT/.
# Usage: scripts/web.sh [--build-only] [--port N]
# The libraries for WebAssembly are built once by scripts/web-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=8080
serve=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

prefix=$("$root/scripts/web-deps.sh" | tail -1)
export NODE_PATH=/usr/share/nodejs
nice emcmake cmake -S "$root" -B "$root/build/web-obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMARKSMAN_WEB_PREFIX="$prefix" -DMARKSMAN_WEB_OUT="$root/build/web" >/dev/null
nice cmake --build "$root/build/web-obj" -j"${MARKSMAN_WEB_JOBS:-4}" --target marksman
echo "web: the page is in build/web ($(du -sh "$root/build/web" | cut -f1))"

if [[ $serve -eq 1 ]]; then
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web"
fi
