#!/usr/bin/env bash
# Regenerates every sound effect, voice, the background loops and the rhythm music of Hoist, then checks them.
#   tools/make_sounds.sh          write assets/sounds/, assets/MusicClip/ and docs/sounds.md
#   tools/make_sounds.sh --check  regenerate into a temporary folder and compare with the committed files
# Needs python3 and sox (Debian). The output is the same on every run.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
cd "$(dirname "$0")/.."
ROOT=$(pwd)
NAME=HoistBounce
MODE=${1:-write}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

if [ "$MODE" = "--check" ]; then
  SOUNDS=$TMP/sounds MUSIC=$TMP/MusicClip DOC=$TMP/sounds.md
else
  SOUNDS=$ROOT/assets/sounds MUSIC=$ROOT/assets/MusicClip DOC=$ROOT/docs/sounds.md
  # Start clean so a clip that was dropped from the scripts does not linger.
  find "$SOUNDS" -name '*.wav' -delete 2>/dev/null || true
  find "$SOUNDS" -mindepth 1 -type d -empty -delete 2>/dev/null || true
fi
mkdir -p "$SOUNDS" "$MUSIC"

python3 tools/sounds/effects.py "$SOUNDS" > "$TMP/effects.log" &
EFFECTS=$!
python3 tools/sounds/loops.py "$TMP/loops" > "$TMP/loops.log" &
LOOPS=$!
python3 tools/sounds/music.py "$TMP/$NAME.wav" "$MUSIC/$NAME.beats.json"
# -R: repeatable output (sox otherwise picks a random Ogg stream serial number).
sox -R "$TMP/$NAME.wav" -C 4 "$MUSIC/$NAME.ogg"
wait "$LOOPS"
# The background loops are small (the browser build loads them up front): quality 0, about 40 kbit/s.
mkdir -p "$SOUNDS/Music"
for LOOP in Menu TossUp; do
  sox -R "$TMP/loops/$LOOP.wav" -C 0 "$SOUNDS/Music/$LOOP.ogg"
done
wait "$EFFECTS"

python3 tools/sounds/check.py "$SOUNDS" "$MUSIC" "$NAME"
python3 tools/sounds/docs.py "$SOUNDS" "$MUSIC" "$NAME" > "$DOC"

if [ "$MODE" = "--check" ]; then
  diff -r "$SOUNDS" "$ROOT/assets/sounds"
  cmp "$MUSIC/$NAME.ogg" "$ROOT/assets/MusicClip/$NAME.ogg"
  cmp "$MUSIC/$NAME.beats.json" "$ROOT/assets/MusicClip/$NAME.beats.json"
  diff "$DOC" "$ROOT/docs/sounds.md"
  echo "make_sounds: committed sounds are up to date"
fi
