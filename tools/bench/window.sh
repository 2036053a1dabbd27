#!/usr/bin/env bash
# The game in a paced window against the smallest sample, side by side in one run: CPU of the process
# (user + system, every thread: the software GL's too), wall time, frames per second, peak memory, and the
# textures held at the end. Runs under xvfb-run with Mesa's software GL, so no display or GPU is needed.
#
#   tools/bench/window.sh [FRAMES] [WINDOW] [BINARY]     (defaults: 2400 frames, 540x960, build/release/hoist)
#
# FRAMES of the game (a new player: the autoplay bot plays the first game, then the menu and the modes), of the
# same first game paused after four seconds (a still screen), and of samples/hello.json, each in a fresh data folder. Needs xvfb (Debian package xvfb).
#
# Memory over time: the game's resident memory is read every second; when the run lasts more than 75 s the
# last lines compare it after the first minute with the end (the highest reading of the last 10 s), and the
# textures of a second game of one minute's frames (at the frame rate the long run kept) with those at the
# end, and give the highest reading of each minute.
set -euo pipefail
cd "$(dirname "$0")/../.."
FRAMES=${1:-2400}
WINDOW=${2:-540x960}
BIN=${3:-build/release/hoist}
command -v xvfb-run >/dev/null || { echo "window.sh: needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
[ -x "$BIN" ] || { echo "window.sh: no $BIN (./dev exec hoist --help builds it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program under /usr/bin/time, with its process id written down for the memory sampler.
printf '#!/usr/bin/env bash\necho $$ >"$HOIST_PID_FILE"\nexec "$@"\n' >"$work/wrap.sh"
chmod +x "$work/wrap.sh"

sample_rss() {  # pid file, output file: "seconds rss_kB" every second while the process lives
  local pidfile=$1 out=$2 pid t=0
  : >"$out"
  for _ in $(seq 400); do [ -s "$pidfile" ] && break; sleep 0.05; done
  pid=$(cat "$pidfile" 2>/dev/null) || return 0
  while [ -r "/proc/$pid/status" ]; do
    awk -v t="$t" '/^VmRSS:/{print t, $2}' "/proc/$pid/status" >>"$out" 2>/dev/null || true
    sleep 1
    t=$((t + 1))
  done
}

run() {  # name, frames, then the game's arguments
  local name=$1 frames=$2; shift 2
  local data="$work/$name-data"; mkdir -p "$data"
  local start end sampler
  rm -f "$work/$name.pid"
  sample_rss "$work/$name.pid" "$work/$name.rss" &
  sampler=$!
  start=$(date +%s.%N)
  HOIST_PID_FILE="$work/$name.pid" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x2048x24" /usr/bin/time -f "%U %S %M" -o "$work/$name.time" \
    "$work/wrap.sh" "$BIN" --window "$WINDOW" --seed 7 --data-dir "$data" \
    --frames "$frames" --dump-state "$work/$name.json" "$@" >"$work/$name.log" 2>&1 || {
      echo "window.sh: $name failed:" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
  end=$(date +%s.%N)
  wait "$sampler" 2>/dev/null || true
  # The game process alone (its threads included); the X server's own work is not counted.
  read -r user sys rss <"$work/$name.time"
  python3 - "$name" "$user" "$sys" "$start" "$end" "$frames" "$work/$name.json" "${rss:-0}" <<'PY'
import json, sys
name, user, sys_, start, end, frames, dump, rss = sys.argv[1:]
cpu = float(user) + float(sys_); wall = float(end) - float(start)
d = json.load(open(dump))
print(f"{name} {cpu:.2f} {wall:.2f} {int(frames)/wall:.1f} {int(rss)/1024:.1f} {d.get('textureBytes', 0)/2**20:.1f} {d.get('overdraw')} {d.get('meanOverdraw')}")
PY
}

sample=$(run sample "$FRAMES" --scene samples/hello.json)
game=$(run game "$FRAMES" --autoplay perfect)
# A still screen: the new player's first game, paused after four seconds.
printf 'hoist-replay 1\nseed 7\ndt 0.0125\n4 key Escape\n' >"$work/pause.replay"
paused=$(run paused "$FRAMES" --replay "$work/pause.replay")
python3 - "$sample" "$game" "$FRAMES" "$WINDOW" "$paused" <<'PY'
import sys
s = sys.argv[1].split(); g = sys.argv[2].split(); p = sys.argv[5].split()
print(f"window {sys.argv[4]}, {sys.argv[3]} frames, software GL under xvfb")
print(f"{'':8}{'CPU s':>8}{'wall s':>8}{'fps':>7}{'peak MB':>9}{'tex MB':>8}{'overdraw':>10}{'mean od':>9}")
for row in (s, g, p):
    print(f"{row[0]:8}{float(row[1]):8.2f}{float(row[2]):8.2f}{float(row[3]):7.1f}{float(row[4]):9.1f}{float(row[5]):8.1f}{row[6]:>10}{row[7]:>9}")
print(f"game / sample: CPU {float(g[1]) / max(float(s[1]), 1e-9):.2f}x, peak memory +{float(g[4]) - float(s[4]):.1f} MB")
print(f"paused / sample: CPU {float(p[1]) / max(float(s[1]), 1e-9):.2f}x, peak memory +{float(p[4]) - float(s[4]):.1f} MB")
PY

# After the first minute against the end: resident memory from the same run, textures from a game of one
# minute's frames. "The end" is the highest reading of the last 10 s: the very last one may fall in the
# program's shutdown, when most of its memory is already freed. The highest reading of each minute shows
# whether memory is flat.
read -r rss1 rssEnd minuteFrames < <(python3 - "$work/game.rss" "$game" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if len(l.split()) == 2]
fps = float(sys.argv[2].split()[3])
if rows and int(rows[-1][0]) > 75:
    at = next(kb for t, kb in rows if int(t) >= 60)
    last = int(rows[-1][0])
    end = max(int(kb) for t, kb in rows if int(t) >= last - 10)
    print(at, end, int(fps * 60))
PY
) || true
perMinute=$(python3 - "$work/game.rss" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if len(l.split()) == 2]
if rows and int(rows[-1][0]) > 75:
    top = {}
    for t, kb in rows:
        m = int(t) // 60
        top[m] = max(top.get(m, 0), int(kb))
    print(" ".join(f"{top[m] / 1024:.1f}" for m in sorted(top)))
PY
) || true
if [ -n "${minuteFrames:-}" ]; then
  minute=$(run minute "$minuteFrames" --autoplay perfect)
  python3 - "$rss1" "$rssEnd" "$minute" "$game" "$minuteFrames" <<'PY'
import sys
rss1, rssEnd = int(sys.argv[1]) / 1024, int(sys.argv[2]) / 1024
m = sys.argv[3].split(); g = sys.argv[4].split()
print(f"after the first minute ({sys.argv[5]} frames) -> the end: RSS {rss1:.1f} -> {rssEnd:.1f} MB, "
      f"textures {float(m[5]):.1f} -> {float(g[5]):.1f} MB")
PY
  echo "game RSS, highest in each minute (MB): $perMinute"
fi
