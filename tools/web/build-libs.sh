#!/usr/bin/env bash
# Builds the C libraries the browser build of Hoist links, from Debian's source packages, with Debian's
# Emscripten, into a prefix cached per user:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/hoist-web/<key>/prefix
# The key changes with the recipe version below and with the compiler, so a new recipe or a new Emscripten
# rebuilds them.
# A prefix that is complete (its stamp file is there) is reused as it is; the script then does nothing.
#
#   tools/web/build-libs.sh            build when missing, print the prefix on stdout
#   tools/web/build-libs.sh --print    print the prefix only (no build)
# HOIST_JOBS caps the parallel compile jobs (default 6).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/env.sh"

JOBS=${HOIST_JOBS:-6}
[ "$JOBS" -gt 6 ] && JOBS=6
[ "$JOBS" -lt 1 ] && JOBS=1

# The source packages, by Debian name. apt-get source fetches what the archive holds for this release.
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf freetype harfbuzz libogg libvorbis flac opus libsndfile nettle)

# Bump RECIPE when a library's build options below change: the cached prefix is then built again.
RECIPE=1
key=$( { echo "recipe $RECIPE ${SOURCES[*]}"; emcc --version 2>/dev/null | head -1; } | sha256sum | cut -c1-12)
ROOT_CACHE=${XDG_CACHE_HOME:-${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}/.cache}/hoist-web
TOP=$ROOT_CACHE/$key
PREFIX=$TOP/prefix
STAMP=$PREFIX/.complete

if [ "${1:-}" = "--print" ]; then echo "$PREFIX"; exit 0; fi
if [ -f "$STAMP" ]; then echo "$PREFIX"; exit 0; fi

log() { echo "web-libs: $*" >&2; }

# One build at a time per cache: a second caller waits for the first instead of building alongside it.
mkdir -p "$ROOT_CACHE"
exec 9>"$ROOT_CACHE/.lock-$key"
if ! flock -w 3600 9; then log "another build of the libraries holds $ROOT_CACHE/.lock-$key"; exit 1; fi
if [ -f "$STAMP" ]; then echo "$PREFIX"; exit 0; fi

rm -rf "$TOP"
mkdir -p "$TOP/src" "$TOP/build" "$TOP/logs" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
LOGS=$TOP/logs
start=$(date +%s)

# ---- sources ----
# apt-get source needs deb-src entries: the same archive and suites as the deb entries of this machine.
have_deb_src() {
  grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
add_deb_src() {
  local list=/etc/apt/sources.list.d/hoist-deb-src.sources sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo=(sudo); else
      log "apt-get source needs deb-src entries, and adding them needs root. Add a deb-src entry for your release, then rerun."
      exit 1
    fi
  fi
  local entries
  entries=$(
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      # deb822: copy each stanza whose Types name deb, as deb-src.
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ && !/debian-security/ {gsub(/Types:[^\n]*/, "Types: deb-src"); print}' \
        /etc/apt/sources.list.d/debian.sources
    fi
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' | while read -r line; do
        echo "$line"; done
    fi)
  if [ -z "$entries" ]; then log "no deb entries found to mirror as deb-src"; exit 1; fi
  if grep -q '^deb-src ' <<<"$entries"; then list=/etc/apt/sources.list.d/hoist-deb-src.list; fi
  log "adding deb-src entries in $list"
  printf '%s\n' "$entries" | "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" apt-get update -qq >&2
}
have_deb_src || add_deb_src
command -v dpkg-source >/dev/null || { log "dpkg-source is missing (package dpkg-dev)"; exit 1; }

log "fetching sources: ${SOURCES[*]}"
( cd "$TOP/src" && apt-get source -qq "${SOURCES[@]}" ) >"$LOGS/sources.log" 2>&1 || {
  # A fresh machine may not have read the deb-src lists yet.
  if [ "$(id -u)" -eq 0 ]; then apt-get update -qq >&2 || true; fi
  ( cd "$TOP/src" && apt-get source -qq "${SOURCES[@]}" ) >"$LOGS/sources.log" 2>&1 || {
    # Status 75 (EX_TEMPFAIL): the archive's sources cannot be fetched from here, which is the machine's
    # reach, not a fault of the build; CI reports it and skips the browser test.
    tail -20 "$LOGS/sources.log" >&2; log "apt-get source failed: Debian's source packages cannot be fetched"; exit 75; }
}
srcdir() { find "$TOP/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# ---- build helpers ----
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig PKG_CONFIG_PATH=
export CFLAGS="-O2" CXXFLAGS="-O2"

# cmake_lib NAME SOURCE-NAME JOBS [cmake args...]
cmake_lib() {
  local name=$1 src; src=$(srcdir "$2"); local jobs=$3; shift 3
  local b=$TOP/build/$name t0; t0=$(date +%s)
  log "$name: configure"
  if ! emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE" -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$LOGS/$name.log" 2>&1 ||
     ! cmake --build "$b" -j "$jobs" >>"$LOGS/$name.log" 2>&1 ||
     ! cmake --install "$b" >>"$LOGS/$name.log" 2>&1; then
    tail -40 "$LOGS/$name.log" >&2; log "$name failed (log: $LOGS/$name.log)"; return 1
  fi
  log "$name: done in $(( $(date +%s) - t0 )) s"
}

# autotools_lib NAME SOURCE-NAME JOBS [configure args...]
autotools_lib() {
  local name=$1 src; src=$(srcdir "$2"); local jobs=$3; shift 3
  local b=$TOP/build/$name t0; t0=$(date +%s)
  rm -rf "$b"; cp -a "$src" "$b"
  log "$name: configure"
  if ! ( cd "$b" && emconfigure ./configure --prefix="$PREFIX" --libdir="$PREFIX/lib" --disable-shared --enable-static "$@" &&
         emmake make -j "$jobs" && make install AUTOHEADER=true AUTOCONF=true AUTOMAKE=true ACLOCAL=true ) \
       >"$LOGS/$name.log" 2>&1; then
    tail -40 "$LOGS/$name.log" >&2; log "$name failed (log: $LOGS/$name.log)"; return 1
  fi
  log "$name: done in $(( $(date +%s) - t0 )) s"
}

# ---- the libraries, in three independent chains run side by side, then SDL2_ttf ----
CHAIN_JOBS=$(( JOBS / 3 )); [ "$CHAIN_JOBS" -lt 1 ] && CHAIN_JOBS=1

chain_sdl() {
  cmake_lib SDL2 libsdl2 "$CHAIN_JOBS" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON &&
  cmake_lib SDL2_image libsdl2-image "$CHAIN_JOBS" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}
chain_font() {
  cmake_lib freetype freetype "$CHAIN_JOBS" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &&
  cmake_lib harfbuzz harfbuzz "$CHAIN_JOBS" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF &&
  autotools_lib nettle nettle "$CHAIN_JOBS" --disable-public-key --disable-assembler --disable-documentation \
    --disable-openssl --disable-fat --disable-pic
}
chain_audio() {
  cmake_lib ogg libogg "$CHAIN_JOBS" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF &&
  cmake_lib vorbis libvorbis "$CHAIN_JOBS" &&
  cmake_lib flac flac "$CHAIN_JOBS" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF \
    -DWITH_FORTIFY_SOURCE=OFF &&
  autotools_lib opus opus "$CHAIN_JOBS" --disable-extra-programs --disable-doc --disable-intrinsics \
    --disable-rtcd --disable-asm --disable-stack-protector &&
  cmake_lib sndfile libsndfile "$CHAIN_JOBS" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DBUILD_REGTEST=OFF -DINSTALL_MANPAGES=OFF \
    -DENABLE_PACKAGE_CONFIG=ON
}

pids=()
chain_sdl & pids+=($!)
chain_font & pids+=($!)
chain_audio & pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || { log "library build failed; logs in $LOGS"; exit 1; }

cmake_lib SDL2_ttf libsdl2-ttf "$JOBS" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  || { log "library build failed; logs in $LOGS"; exit 1; }

# The JSON library is header-only: the copy the desktop build uses.
if [ -d /usr/include/nlohmann ]; then cp -a /usr/include/nlohmann "$PREFIX/include/"; else
  log "nlohmann-json headers missing (/usr/include/nlohmann; package nlohmann-json3-dev)"; exit 1; fi

# Keep the prefix and the logs; the sources and build trees are large and not needed again.
rm -rf "$TOP/src" "$TOP/build"
( cd "$ROOT_CACHE" && for d in */; do [ "${d%/}" = "$key" ] || rm -rf "${d%/}"; done ) 2>/dev/null || true
echo "built $(date -u +%FT%TZ) in $(( $(date +%s) - start )) s with $JOBS jobs" > "$STAMP"
log "libraries ready in $(( $(date +%s) - start )) s ($JOBS jobs): $PREFIX"
echo "$PREFIX"
