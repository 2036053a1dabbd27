#!/usr/bin/env bash
# The browser build of Hoist (called by ./dev web, which installs the packages first).
#   tools/web/web.sh build      libraries (cached per user) and the game, into build/web/
#   tools/web/web.sh serve      build, then serve build/web/ on http://127.0.0.1:PORT/ (HOIST_WEB_PORT, 8080)
#   tools/web/web.sh test       build, then check the game in headless Chromium (tools/web/test.js)
# HOIST_JOBS caps parallel jobs (at most 6 here).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
cd "$ROOT"
. "$HERE/env.sh"

JOBS=${HOIST_JOBS:-6}
[ "$JOBS" -gt 6 ] && JOBS=6
OUT=$ROOT/build/web
CMAKE_DIR=$ROOT/build/web-cmake

log() { echo "web: $*" >&2; }
now() { date +%s; }

build() {
  local t0 t1 t2 prefix
  t0=$(now)
  prefix=$(HOIST_JOBS=$JOBS "$HERE/build-libs.sh")
  t1=$(now)
  # Warnings stay warnings here: clang (Emscripten's compiler) flags things the desktop's GCC does not.
  local args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DHOIST_TESTS=OFF -DHOIST_BENCH=OFF -DHOIST_PCH=ON -DHOIST_WERROR=OFF
    -DHOIST_WEB_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE" -DCMAKE_MAKE_PROGRAM="$(command -v ninja)")
  if command -v ccache >/dev/null 2>&1; then
    args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  # The Chinese font, cut down to the characters the game can show (HOIST_WEB_FULL_CJK=1 packs all of it).
  local cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  if [ "${HOIST_WEB_FULL_CJK:-0}" != 1 ]; then
    /usr/bin/python3 "$HERE/subset_font.py" "$cjk" "$ROOT/build/web-fonts/wqy-microhei-web.ttf" "$ROOT"
    cjk=$ROOT/build/web-fonts/wqy-microhei-web.ttf
  fi
  args+=(-DHOIST_WEB_CJK_FONT="$cjk")
  local stamp="$CMAKE_DIR/.web-args"
  if [ ! -f "$CMAKE_DIR/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${args[*]}" ]; then
    emcmake cmake -S "$ROOT" -B "$CMAKE_DIR" "${args[@]}" >&2
    echo "${args[*]}" > "$stamp"
  fi
  # The data pack is made when the program links: link again when an asset, a font or the page's script
  # changed since (the build itself only follows the sources).
  if [ -f "$CMAKE_DIR/hoist.data" ] &&
     [ -n "$(find "$ROOT/assets" "$HERE/pre.js" "$cjk" -newer "$CMAKE_DIR/hoist.data" -print -quit)" ]; then
    rm -f "$CMAKE_DIR/hoist.js"
  fi
  cmake --build "$CMAKE_DIR" --target hoist -j "$JOBS" >&2
  mkdir -p "$OUT"
  rm -f "$OUT"/hoist.* "$OUT/index.html"
  cp "$CMAKE_DIR/hoist.js" "$CMAKE_DIR/hoist.wasm" "$CMAKE_DIR/hoist.data" "$OUT/"
  cp "$HERE/index.html" "$OUT/index.html"
  t2=$(now)
  log "built $OUT: libraries $((t1 - t0)) s (cached when 0), game $((t2 - t1)) s"
  sizes
}

sizes() {
  local f total=0 gz=0 b g
  for f in index.html hoist.js hoist.wasm hoist.data; do
    b=$(stat -c %s "$OUT/$f")
    g=$(gzip -9c "$OUT/$f" | wc -c)
    total=$((total + b)); gz=$((gz + g))
    awk -v f="$f" -v b="$b" -v g="$g" 'BEGIN { printf "web:   %-11s %6.2f MB (%5.2f MB gzipped)\n", f, b / 1048576, g / 1048576 }' >&2
  done
  awk -v b="$total" -v g="$gz" 'BEGIN { printf "web:   download    %6.2f MB (%5.2f MB gzipped)\n", b / 1048576, g / 1048576 }' >&2
}

cmd=${1:-build}
[ $# -gt 0 ] && shift
case "$cmd" in
  build) build ;;
  serve)
    build
    port=${HOIST_WEB_PORT:-8080}
    log "serving $OUT on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec "$NODE" "$HERE/serve.js" "$OUT" "$port"
    ;;
  test)
    build
    # Its last line is the count ("N passed, N failed").
    exec "$NODE" "$HERE/test.js" "$OUT" "$@"
    ;;
  *) echo "usage: ./dev web [build|serve|test]" >&2; exit 2 ;;
esac
