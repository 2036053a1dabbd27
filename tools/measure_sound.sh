#!/usr/bin/env bash
# Measures what a player hears: runs the game in a window under Xvfb with OpenAL Soft's wave writer as
# the sound card, lets the autoplay bot play, and reports the silent share and the loudness of the take.
#   tools/measure_sound.sh [SECONDS] [HOIST] [-- extra hoist options]
# SECONDS defaults to 300 (five minutes), HOIST to build/release/hoist. Needs xvfb (xvfb-run), xauth and
# sox (Debian packages). The take is left in $OUT (default /tmp/hoist-take.wav) for a listen.
# "Silent" is a 50 ms window whose RMS level stays under -50 dBFS.
set -euo pipefail
SECONDS_TO_PLAY=${1:-300}
HOIST=${2:-build/release/hoist}
shift $(( $# > 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift
OUT=${OUT:-/tmp/hoist-take.wav}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cat > "$WORK/alsoft.conf" <<CONF
[general]
drivers = wave
frequency = 44100
channels = mono
[wave]
file = $OUT
CONF
# A returning player: the tutorial is done, so the bot plays the power game and the toss game in turn.
mkdir -p "$WORK/data"
printf '{\n\t"playerData": "{\\"isBeenPlayAutoArrow\\":true,\\"isBeenPlayTossUp\\":true}"\n}\n' > "$WORK/data/prefs.json"
# The wave writer runs on the wall clock, so the take is as long as the game ran: stop it after SECONDS
# (an interrupt, which the game takes as the window being closed).
ALSOFT_CONF="$WORK/alsoft.conf" timeout -s INT "$SECONDS_TO_PLAY" xvfb-run -a -s '-screen 0 1080x1920x24' \
  "$HOIST" --autoplay perfect --seed 7 --data-dir "$WORK/data" "$@" > "$WORK/log.txt" 2>&1 || true
grep '^audio:' "$WORK/log.txt" || true

python3 - "$OUT" <<'PY'
import struct, subprocess, sys, math, wave
path = sys.argv[1]
# The wave writer's header may not be final (the game ends without closing the device), so read the
# samples through sox, which copes, as raw 16-bit mono.
raw = subprocess.run(['sox', '-V1', path, '-t', 's16', '-c', '1', '-r', '44100', '-'], capture_output=True).stdout
n = len(raw) // 2
x = struct.unpack('<%dh' % n, raw[:2 * n])
win = 2205  # 50 ms
silent = total = 0
levels = []
for i in range(0, n - win + 1, win):
    s = sum(v * v for v in x[i:i + win]) / win
    rms = math.sqrt(s) / 32768.0
    db = 20 * math.log10(rms) if rms > 0 else -120.0
    total += 1
    if db < -50:
        silent += 1
    else:
        levels.append(db)
all_rms = math.sqrt(sum(v * v for v in x) / max(1, n)) / 32768.0
first = next((i for i in range(0, n - win + 1, win)
              if math.sqrt(sum(v * v for v in x[i:i + win]) / win) / 32768.0 > 10 ** (-50 / 20)), None)
print('take: %.1f s, silent share %.1f %% (50 ms windows under -50 dBFS), RMS %.1f dBFS overall, '
      'median of the sounding windows %.1f dBFS, first sound at %s'
      % (n / 44100.0, 100.0 * silent / max(1, total), 20 * math.log10(all_rms) if all_rms > 0 else -120,
         sorted(levels)[len(levels) // 2] if levels else -120,
         '%.1f s' % (first / 44100.0) if first is not None else 'never'))
PY
sox "$OUT" -n stat 2>&1 | grep -E 'Length|RMS     amp|Maximum amp' || true
