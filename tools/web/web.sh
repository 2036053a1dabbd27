#!/usr/bin/env bash
# The browser build of Hoist (called by ./dev web, which installs the packages first).
#   tools/web/web.sh build      libraries (cached per user) and the game, into build/web/
#   tools/web/web.sh serve      build, then serve build/web/ on http://127.0.0.1:PORT/ (HOIST_WEB_PORT, 8080);
#                               serve --lan --https CERT KEY: over HTTPS on the local network (a phone)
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
  # Fonts: the Latin ones cut down to what the game's texts and Latin scripts use, in the data pack; the
  # Chinese one cut down to the characters the game can show (HOIST_WEB_FULL_CJK=1 keeps all of it) and the
  # Thai ones as they are, beside the pack in fonts/, fetched only when the game shows that language.
  local fonts=$ROOT/build/web-fonts f
  for f in DejaVuSans DejaVuSans-Bold; do
    /usr/bin/python3 "$HERE/subset_font.py" "/usr/share/fonts/truetype/dejavu/$f.ttf" "$fonts/$f.ttf" "$ROOT" latin
  done
  local cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  if [ "${HOIST_WEB_FULL_CJK:-0}" != 1 ]; then
    /usr/bin/python3 "$HERE/subset_font.py" "$cjk" "$fonts/wqy-microhei-web.ttf" "$ROOT"
    cjk=$fonts/wqy-microhei-web.ttf
  fi
  stage_assets
  args+=(-DHOIST_WEB_FONT_DIR="$fonts" -DHOIST_WEB_ASSETS="$STAGE")
  local stamp="$CMAKE_DIR/.web-args"
  if [ ! -f "$CMAKE_DIR/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${args[*]}" ]; then
    emcmake cmake -S "$ROOT" -B "$CMAKE_DIR" "${args[@]}" >&2
    echo "${args[*]}" > "$stamp"
  fi
  # The data pack is made when the program links: link again when an asset, a font or the page's script
  # changed since (the build itself only follows the sources).
  if [ -f "$CMAKE_DIR/hoist.data" ] &&
     [ -n "$(find "$STAGE" "$fonts" "$HERE/pre.js" -newer "$CMAKE_DIR/hoist.data" -print -quit)" ]; then
    rm -f "$CMAKE_DIR/hoist.js"
  fi
  cmake --build "$CMAKE_DIR" --target hoist -j "$JOBS" >&2
  mkdir -p "$OUT"
  rm -rf "$OUT"/hoist.* "$OUT/index.html" "$OUT/fonts"
  cp "$CMAKE_DIR/hoist.js" "$CMAKE_DIR/hoist.wasm" "$CMAKE_DIR/hoist.data" "$OUT/"
  mkdir -p "$OUT/fonts"
  cp "$cjk" "$OUT/fonts/wqy-microhei.ttc"
  cp /usr/share/fonts/truetype/tlwg/Loma.ttf /usr/share/fonts/truetype/tlwg/Loma-Bold.ttf "$OUT/fonts/"
  # The installable app: its manifest, its icons drawn from the game's art, and the service worker, which
  # keeps this build for offline play under a version made of the served files' content.
  /usr/bin/python3 "$HERE/make_icons.py" "$ROOT/assets" "$ROOT/build/web-icons"
  rm -rf "$OUT/icons" "$OUT/sw.js" "$OUT/manifest.webmanifest"
  mkdir -p "$OUT/icons"
  cp "$ROOT/build/web-icons"/icon-*.png "$OUT/icons/"
  cp "$HERE/manifest.webmanifest" "$OUT/"
  local version
  version=$( { cat "$HERE/index.html" "$HERE/sw.js"; cd "$OUT" && cat hoist.js hoist.wasm hoist.data manifest.webmanifest fonts/* icons/*; } |
             sha256sum | cut -c1-16)
  sed "s/@HOIST_BUILD@/$version/" "$HERE/index.html" > "$OUT/index.html"
  sed "s/@HOIST_BUILD@/$version/" "$HERE/sw.js" > "$OUT/sw.js"
  log "build $version"
  t2=$(now)
  log "built $OUT: libraries $((t1 - t0)) s (cached when 0), game $((t2 - t1)) s"
  sizes
}

# The assets as the browser gets them, in build/web-assets: the same files, with each WAV sound encoded as
# Ogg Vorbis (the game finds "x.ogg" for a sound named "x.wav"; libsndfile decodes both). Encoded sounds
# are kept in build/web-sounds and made again only when their WAV changes.
STAGE=$ROOT/build/web-assets
stage_assets() {
  local cache=$ROOT/build/web-sounds rel ogg n=0
  mkdir -p "$cache"
  rm -rf "$STAGE.new"
  cp -a "$ROOT/assets" "$STAGE.new"
  while IFS= read -r -d '' rel; do
    rel=${rel#./}
    ogg=$cache/${rel%.wav}.ogg
    if [ ! -f "$ogg" ] || [ "$ROOT/assets/$rel" -nt "$ogg" ]; then
      mkdir -p "$(dirname "$ogg")"
      oggenc -Q -q 3 -o "$ogg.tmp" "$ROOT/assets/$rel" && mv "$ogg.tmp" "$ogg"
      n=$((n + 1))
    fi
    cp -p "$ogg" "$STAGE.new/${rel%.wav}.ogg"
    rm "$STAGE.new/$rel"
  done < <(cd "$ROOT/assets" && find . -name '*.wav' -print0)
  # Only a changed stage replaces the old one: its unchanged times keep the data pack from being made again.
  if [ -d "$STAGE" ] && diff -rq "$STAGE" "$STAGE.new" >/dev/null 2>&1; then rm -rf "$STAGE.new"; else
    rm -rf "$STAGE"; mv "$STAGE.new" "$STAGE"; fi
  [ "$n" -gt 0 ] && log "encoded $n sounds as Ogg Vorbis"
  return 0
}

# What a player downloads, gzipped as a web server sends it: the first load of a player in English, then
# what a Chinese or Thai player fetches besides (their fonts) and what the service worker keeps.
sizes() {
  local f total=0 gz=0 b g
  for f in index.html hoist.js hoist.wasm hoist.data manifest.webmanifest sw.js icons/icon-192.png; do
    b=$(stat -c %s "$OUT/$f")
    g=$(gzip -9c "$OUT/$f" | wc -c)
    total=$((total + b)); gz=$((gz + g))
    awk -v f="$f" -v b="$b" -v g="$g" 'BEGIN { printf "web:   %-22s %6.2f MB (%5.2f MB gzipped)\n", f, b / 1048576, g / 1048576 }' >&2
  done
  awk -v b="$total" -v g="$gz" 'BEGIN { printf "web:   first load (English) %6.2f MB (%5.2f MB gzipped)\n", b / 1048576, g / 1048576 }' >&2
  for f in fonts/wqy-microhei.ttc fonts/Loma.ttf fonts/Loma-Bold.ttf; do
    b=$(stat -c %s "$OUT/$f")
    g=$(gzip -9c "$OUT/$f" | wc -c)
    awk -v f="$f" -v b="$b" -v g="$g" 'BEGIN { printf "web:   + %-20s %6.2f MB (%5.2f MB gzipped), for that language only\n", f, b / 1048576, g / 1048576 }' >&2
  done
}

cmd=${1:-build}
[ $# -gt 0 ] && shift
case "$cmd" in
  build) build ;;
  serve)
    # Arguments after "serve" go to serve.js: --lan (every address, for a phone), --https CERT KEY.
    build
    port=${HOIST_WEB_PORT:-8080}
    log "serving $OUT on port $port (Ctrl-C stops)"
    exec "$NODE" "$HERE/serve.js" "$OUT" "$port" "$@"
    ;;
  test)
    build
    # Its last line is the count ("N passed, N failed").
    exec "$NODE" "$HERE/test.js" "$OUT" "$@"
    ;;
  *) echo "usage: ./dev web [build|serve|test]" >&2; exit 2 ;;
esac
