#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while the bot plays and saves, and checks after
# every kill that the saved record is whole and never went back (each figure's level and experience only
# grow while the bot plays).
#   tools/kill_soak.sh [KILLS] [HOIST]     (defaults: 200, build/release/hoist)
set -euo pipefail
kills=${1:-200}
hoist=${2:-build/release/hoist}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
torn=0 back=0 saved=0
last=""
for ((i = 1; i <= kills; i++)); do
  "$hoist" --headless --seed "$i" --autoplay perfect --data-dir "$dir" --frames 100000000 >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.15 + (r % 1000) / 800.0 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -f "$dir/prefs.json" ] || continue
  now=$(python3 - "$dir/prefs.json" <<'PY' || echo torn
import json, sys
outer = json.load(open(sys.argv[1]))
rec = json.loads(outer["playerData"]) if "playerData" in outer else None
if rec is None:
    print("0")
else:
    figs = rec["figureDatas"]
    print(rec["money"], " ".join(f'{f["level"]}:{f["exp"]}' for f in figs))
PY
)
  if [ "$now" = torn ]; then torn=$((torn + 1)); echo "kill $i: torn file" >&2; cp "$dir/prefs.json" "/tmp/torn-$i.json"; continue; fi
  saved=$((saved + 1))
  if [ -n "$last" ] && python3 -c "
import sys
a, b = sys.argv[1].split(), sys.argv[2].split()
lv = lambda s: [tuple(map(int, x.split(':'))) for x in s[1:]]
# a figure's (level, experience) never goes back
sys.exit(0 if any(n < o for n, o in zip(lv(b), lv(a))) else 1)" "$last" "$now"; then
    back=$((back + 1)); echo "kill $i: stepped back: $last -> $now" >&2
  fi
  last=$now
done
echo "kills $kills, saves read $saved, torn $torn, stepped back $back, last: $last"
[ "$torn" -eq 0 ] && [ "$back" -eq 0 ]
