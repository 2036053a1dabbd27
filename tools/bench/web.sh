#!/usr/bin/env bash
# The browser build in headless Chromium against a minimal SDL page, side by side in one run: frames per
# second on the menu and in every mode, and the CPU of all the browser's processes per second of play.
#
#   tools/bench/web.sh [--quiet] [--seconds S] [--busy N] [--shots DIR] [--pages minimal,menu,...] [--query Q]
#
# With N busy threads beside the browser (default 8: `sh` loops, ended on exit); --quiet adds a pass
# without them first. Each page is measured for S seconds (default 10) after 3 s of warm-up, on Chromium's
# phone emulation (390x844 at pixel ratio 3, drawn at 2). Builds build/web (./dev web) only when it is
# missing; the minimal page (bench/web/minimal.c) is built with Debian's emcc against the SDL2 the game's
# browser build compiled. Needs chromium and node-ws (./dev web test installs them). Takes 2-4 minutes a pass.
# --pages measures only those (minimal, TossUp, menu, AutoArrow, Arrow, Rhythm_0, WheelSurf; the first named
# is the yardstick of the ratio column). --query adds options to the game's address: ratio=2 keeps the
# canvas at pixel ratio 2 (no stepping down when the browser cannot keep up).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
QUIET=0 SECONDS_EACH=10 BUSY=8 SHOTS= PAGES= QUERY=
while [ $# -gt 0 ]; do
  case "$1" in
    --quiet) QUIET=1 ;;
    --seconds) SECONDS_EACH=$2; shift ;;
    --busy) BUSY=$2; shift ;;
    --shots) SHOTS=$(realpath -m "$2"); shift ;;
    --pages) PAGES=$2; shift ;;
    --query) QUERY=$2; shift ;;
    *) echo "usage: tools/bench/web.sh [--quiet] [--seconds S] [--busy N] [--shots DIR] [--pages P,Q] [--query Q]" >&2; exit 2 ;;
  esac
  shift
done
. tools/web/env.sh
missing=()
[ -x /usr/bin/chromium ] || [ -n "${HOIST_CHROMIUM:-}" ] || missing+=(chromium)
[ -d /usr/share/nodejs/ws ] || missing+=(node-ws)
command -v emcc >/dev/null || missing+=(emscripten)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: needs ${missing[*]} (Debian packages; ./dev web test installs them)" >&2
  exit 1
fi
if [ ! -f build/web/index.html ]; then
  echo "web.sh: no build/web: building it (./dev web)" >&2
  ./dev web >&2
fi
# The SDL2 the game's browser build was made with (the prefix tools/web/build-libs.sh keeps).
prefix=$(sed -n 's/^HOIST_WEB_PREFIX:[A-Z]*=//p' build/web-cmake/CMakeCache.txt 2>/dev/null || true)
[ -f "$prefix/lib/libSDL2.a" ] || prefix=$(tools/web/build-libs.sh)
out=build/web-bench
mkdir -p "$out"
if [ ! -f "$out/minimal.wasm" ] || [ bench/web/minimal.c -nt "$out/minimal.wasm" ] || [ "$prefix/lib/libSDL2.a" -nt "$out/minimal.wasm" ]; then
  emcc -O2 bench/web/minimal.c -I"$prefix/include/SDL2" -I"$prefix/include" "$prefix/lib/libSDL2.a" -sENVIRONMENT=web \
    "-sEXPORTED_RUNTIME_METHODS=['ccall']" -o "$out/minimal.js"
fi
cp bench/web/minimal.html "$out/"

work=$(mktemp -d)
busy_pids=()
stop_busy() {
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  busy_pids=()
}
trap 'stop_busy; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

pass() {  # label
  "$NODE" tools/bench/web.js pass "$ROOT/build/web" "$ROOT/$out" "$work/$1.json" --label "$1" --seconds "$SECONDS_EACH" \
    ${SHOTS:+--shots "$SHOTS"} ${PAGES:+--pages "$PAGES"} ${QUERY:+--query "$QUERY"}
}
files=()
if [ "$QUIET" = 1 ]; then
  pass quiet
  files+=("$work/quiet.json")
fi
if [ "$BUSY" -gt 0 ]; then
  for _ in $(seq "$BUSY"); do
    sh -c 'while :; do :; done' &
    busy_pids+=($!)
  done
  pass "busy$BUSY"
  stop_busy
  files+=("$work/busy$BUSY.json")
fi
[ ${#files[@]} -gt 0 ] || { echo "web.sh: nothing to measure (--busy 0 without --quiet)" >&2; exit 2; }
"$NODE" tools/bench/web.js table "${files[@]}"
