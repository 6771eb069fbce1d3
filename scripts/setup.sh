#!/usr/bin/env bash
# Installs the Debian packages the project builds, plays and tests with.
# Usage: scripts/setup.sh [--tests]
# Idempotent: packages already present are left alone and nothing is fetched.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev librecast-dev libglm-dev
  libopenal-dev libfreetype-dev fonts-wqy-microhei
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libpcre2-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${1:-}" == "--tests" ]]; then
  # mono reads and writes the save file with .NET's own serialiser in the
  # interop tests; Xvfb gives the screenshot tests a display; clang with its
  # runtime (libFuzzer, sanitizers) builds the fuzz targets; glslangValidator
  # checks that every variant of the world's shaders compiles.
  packages+=(mono-mcs mono-runtime xvfb xauth clang-14 libclang-rt-14-dev glslang-tools)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
