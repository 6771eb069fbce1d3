#!/usr/bin/env bash
# Builds the libraries the web build links (Bullet, FreeType, PCRE2, OpenSSL's
# libcrypto, Recast/Detour when its source can be had) from Debian source
# packages with Emscripten, once, into a cache folder. Header-only libraries
# come from the -dev packages. Idempotent: a library already built is skipped.
# Usage: scripts/web-deps.sh            (prints the prefix on its last line)
#   MARKSMAN_WEB_CACHE overrides the cache folder (~/.cache/marksman-web).
set -euo pipefail

cache="${MARKSMAN_WEB_CACHE:-$HOME/.cache/marksman-web}"
src="$cache/src"
prefix="$cache/prefix"
jobs="${MARKSMAN_WEB_JOBS:-4}"
mkdir -p "$src" "$prefix"

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# The toolchain, the header-only libraries, and the browser the web test plays in.
need=(emscripten binaryen node-acorn dpkg-dev cmake ninja-build libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
      fonts-wqy-microhei chromium)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "web-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's node does not look in /usr/share/nodejs by itself; emcc needs acorn from there.
export NODE_PATH=/usr/share/nodejs

# Source packages need a deb-src entry beside the binary one.
srclist=/etc/apt/sources.list.d/marksman-web-src.sources
if [[ ! -f $srclist ]]; then
  echo "web-deps: adding the Debian source entry $srclist"
  "${sudo_cmd[@]}" tee "$srclist" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  "${sudo_cmd[@]}" apt-get update -qq
fi

# fetch PACKAGE: unpacks the Debian source once; prints its folder (empty when it cannot be had).
fetch() {
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [[ -z $dir ]]; then
    (cd "$src" && apt-get source -qq "$pkg/bookworm" >&2) || (cd "$src" && apt-get source -qq --download-only "$pkg/bookworm" >&2) || true
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
    if [[ -z $dir ]]; then
      # Without the Debian patches the upstream tarball still builds.
      local orig
      orig=$(find "$src" -maxdepth 1 -name "${pkg}_*.orig.tar.*" ! -name '*.asc' ! -name '*-*.tar.*' | head -1)
      if [[ -n $orig ]]; then
        mkdir -p "$src/$pkg-orig" && tar -xf "$orig" -C "$src/$pkg-orig"
        dir=$(find "$src/$pkg-orig" -mindepth 1 -maxdepth 1 -type d | head -1)
        mv "$dir" "$src/$pkg-0-upstream" && rmdir "$src/$pkg-orig"
        dir="$src/$pkg-0-upstream"
      fi
    fi
  fi
  echo "$dir"
}

cmake_dep() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "web-deps: building $name"
  nice emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1
  nice cmake --build "$cache/build/$name" -j"$jobs" >>"$cache/build-$name.log" 2>&1
  nice cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1
  touch "$prefix/.$name.done"
}

if [[ ! -f $prefix/.bullet.done ]]; then
  d=$(fetch bullet)
  # The desktop links Debian's single-precision library; the web one matches it.
  cmake_dep bullet "$d" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF
fi

if [[ ! -f $prefix/.freetype.done ]]; then
  d=$(fetch freetype)
  cmake_dep freetype "$d" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if [[ ! -f $prefix/.pcre2.done ]]; then
  d=$(fetch pcre2)
  cmake_dep pcre2 "$d" -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF
fi

if [[ ! -f $prefix/.recastnavigation.done && ! -f $prefix/.recastnavigation.missing ]]; then
  d=$(fetch recastnavigation)
  if [[ -n $d && -f $d/CMakeLists.txt ]]; then
    cmake_dep recastnavigation "$d" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  else
    echo "web-deps: the recastnavigation source package cannot be fetched; the web build goes without navigation meshes"
    touch "$prefix/.recastnavigation.missing"
  fi
fi

if [[ ! -f $prefix/.openssl.done ]]; then
  d=$(fetch openssl)
  echo "web-deps: building openssl (libcrypto only)"
  log="$cache/build-openssl.log"
  (
    cd "$d"
    make distclean >/dev/null 2>&1 || true
    # The game only ciphers and encodes with libcrypto: no sockets, threads, engines or assembler.
    nice ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock \
      no-tests no-ui-console no-afalgeng no-async --prefix="$prefix" --libdir=lib \
      CC=emcc AR=emar RANLIB=emranlib
    nice make -j"$jobs" build_generated
    nice make -j"$jobs" libcrypto.a
    mkdir -p "$prefix/lib" "$prefix/include"
    cp libcrypto.a "$prefix/lib/"
    cp -r include/openssl "$prefix/include/"
  ) >"$log" 2>&1
  touch "$prefix/.openssl.done"
fi

# Header-only libraries, each in a folder of its own (the whole of /usr/include
# would shadow Emscripten's system headers).
inc="$prefix/include"
for h in glm nlohmann CLI stb; do
  [[ -e $inc/$h ]] || ln -s "/usr/include/$h" "$inc/$h"
done
echo "$prefix"
