"""Writes docs/sounds.md: how the sounds are organised and a table of every generated file.

Usage: python3 docs.py SOUNDS_DIR MUSIC_DIR MUSIC_NAME > docs/sounds.md
"""
import json
import os
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from effects import CLIPS  # noqa: E402
import music  # noqa: E402
from loops import LOOPS  # noqa: E402

HEADER = """# Sounds and music

Every sound of Hoist is synthesised by our own scripts; nothing is recorded or downloaded.
`tools/make_sounds.sh` regenerates all of it (about half a minute) and then checks it; the output is
the same on every run, so a change shows up in `git diff` only when a script changed.
`tools/make_sounds.sh --check` regenerates into a temporary folder and fails when the committed
files differ from what the scripts make, or when a check fails.

- `tools/sounds/synth.py`: the synthesiser (band-limited oscillators, envelopes, state-variable
  filters, echo and a small reverb, 16-bit WAV output), Python 3 standard library only.
- `tools/sounds/voice.py`: cartoon vocalisations by formant synthesis (a glottal buzz and breath noise
  through three gliding vowel resonances).
- `tools/sounds/effects.py`: every effect, button click and voice; one function per clip, each with its
  own fixed random seed.
- `tools/sounds/music.py`: the rhythm mode's music and its tap list.
- `tools/sounds/loops.py`: the background music loops (menu, TossUp).
- `tools/sounds/check.py`: the checks by analysis (`sox FILE -n stat` peak below 1.0, 16-bit mono
  44.1 kHz, first and last sample within 1 % of zero, length limits, every required clip present,
  the music's length, size and tap grid).
- `tools/sounds/docs.py`: writes this page.

## How the game finds them

A clip lives at `assets/sounds/<Group>/<Clip>.wav` (16-bit PCM, mono, 44.1 kHz, peak 0.89 unless
noted, faded in over 4 ms and out over 20 ms, 300 ms for the long lifting sounds). In the scene's
voice containers the group is the folder name and the clip (pack) name is the file name without
".wav", so ("Effect", "LevelUp") is `sounds/Effect/LevelUp.wav`.

- Groups played by name: "Effect" ("upup", "Dot", "LevelUp", "GameFinish", "GameFail", and the rhythm hits "HitGood", "HitPerfect", "HitMiss") and "Button".
- Groups played as a random pick: "ToughGood", "ToughPerfect", "Lift", "Cry_Neer", "Cry_Far",
  "TossGround", and the figure voice groups. Their clips are numbered `0.wav`, `1.wav`, ... with no gaps;
  list them in that order in the group.
- Figure voice groups `Figure_0`, `Figure_1`, `Figure_2` belong in the game controller's `figureVoice`
  team, one group per figure: clip 0 is a "hup!", 1 a "ha!", 2 an "oof". The three figures differ in
  pitch and head size (formant scale): Figure_0 mid and friendly, Figure_1 deep and big, Figure_2 high
  and small.
- Button clicks (group "Button"): "Click" is the default for any button; "Open" and "Close" for panels
  and popups, "Switch" for the sound and vibration toggles, "Buy" for a purchase, "Start" for the start
  control, "Deny" for a button that refuses (not enough money, locked). A scene button passes one of
  these names to `PlayButtonVoice`.
- "ToughGood" clips last about 6.1 s and "ToughPerfect" clips 7.2 s: they cover the whole 6 s and
  6.4 s lifting shows plus the 0.64 s fade at the end of the perfect one. Their throb follows the
  figure's lifting wave (it speeds up the same way).
- "Lift" is the toss whoosh; it plays together with a "Cry_Neer" (a short close cry, low tosses) or a
  "Cry_Far" (a long cry with an echo, high tosses).

## Background music

Two loops play behind the game, cross-faded over 1.2 s when the screen changes; the rhythm game's own
music replaces them, and they follow the sound switch. They are small on purpose (the browser build
loads them before the first screen): Ogg Vorbis at quality 0 (`sox -R ... -C 0`, mono 44.1 kHz), no
fade at either end, because everything that rings past the last bar is folded back onto the first.
They play at 0.3 of the effects' gain (`AudioManager.musicVolume`): about 11 dB under the effects'
level (the menu loop at -27 dBFS RMS, the TossUp loop at -24, the effects at -11 to -18), so an effect
always sits on top; while a game is paused they drop to 40 % of that.

{loops}
## Music

`assets/MusicClip/{name}.ogg` ("{title}"): {bpm} BPM in 4/4, {bars} bars in C major plus a ring-out,
{length:.1f} s, Ogg Vorbis (`sox -R ... -C 4`, mono 44.1 kHz, {size} bytes). The music resource is
"MusicClip\\{name}", so its score's `name` is "{name}.ogg". Sections: two bars of drums and bass,
eight bars of the tune, a four-bar bridge, the tune again for four bars, a two-bar ending. Lead: a
soft pulse and triangle voice with an echo; chords: off-beat saw stabs; bass: a plucked triangle;
drums: a sine-sweep kick on beats 1 and 3, a noise snare on 2 and 4, closed hats on every eighth.

`assets/MusicClip/{name}.beats.json` lists where a player would tap:
`{{"bpm": {bpm}, "offset": {offset}, "beats": [...], "length": {length}, "beatsPerBar": 4, "bars": {bars}}}`.
`offset` is the time of the first downbeat (seconds from the start of the file) and every entry of
`beats` is `offset` plus a whole number of beats ({period} s), in seconds from the start of the
file: the two kicks of the second intro bar and every lead note that starts on a beat ({count} taps, {first} s
to {last} s). The times are musical: the moment the player should tap.

Turning a tap into a score cell: the rhythm mode creates a note 1 s before its cell's time, the note
reaches the judgement point 1/1.32 s (0.758 s) later and expires at the cell's time. So a note that
should reach the point on the tap t needs its cell at t + 0.242 s, not at t (a cell at t would expire
exactly when the player taps). With `timeInterval` {quarter} that is one cell after the beat:
cell = (t - offset) / {quarter} + 1 (the note then reaches the point 8 ms after the beat), and the cell
count is ceil({length} / {quarter}) = {cells}.

## Files

| File | Group | Clip | Length (s) | How it is made |
|---|---|---|---|---|
"""


def wav_length(path):
    with wave.open(path, 'rb') as w:
        return w.getnframes() / float(w.getframerate())


def main(argv):
    sounds, music_dir, name = argv[1:4]
    with open(os.path.join(music_dir, name + '.beats.json')) as f:
        beats = json.load(f)
    ogg = os.path.join(music_dir, name + '.ogg')
    period = 60.0 / beats['bpm']
    loop_lines = []
    for loop, desc, _fn in LOOPS:
        path = os.path.join(sounds, 'Music', loop + '.ogg')
        loop_lines.append('- `assets/sounds/Music/%s.ogg` ("%s", %d bytes): %s.\n' % (loop, loop, os.path.getsize(path), desc))
    out = [HEADER.format(loops=''.join(loop_lines), name=name, title=name, bpm=beats['bpm'], bars=beats['bars'], length=beats['length'],
                         size=os.path.getsize(ogg), offset=beats['offset'], period=period, half=period / 2,
                         count=len(beats['beats']), quarter=period / 2,
                         cells=int(-(-beats['length'] // (period / 2))), first=beats['beats'][0], last=beats['beats'][-1])]
    for group, clip, desc, _fn in CLIPS:
        path = os.path.join(sounds, group, clip + '.wav')
        out.append('| `assets/sounds/%s/%s.wav` | %s | %s | %.3f | %s |\n'
                   % (group, clip, group, clip, wav_length(path), desc.replace('|', '/')))
    out.append('| `assets/MusicClip/%s.ogg` | MusicClip | %s | %.3f | the rhythm music, `tools/sounds/music.py` then sox to Ogg Vorbis |\n'
               % (name, name, beats['length']))
    out.append('| `assets/MusicClip/%s.beats.json` | | | | tap times of the music, `tools/sounds/music.py` |\n' % name)
    sys.stdout.write(''.join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
