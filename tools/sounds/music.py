"""The rhythm mode's music: "HoistBounce", a cheerful 120 BPM tune in C major, 20 bars (40 s)
plus a short ring-out, with a chiptune lead, off-beat chord stabs, a plucked bass and a
synthesised drum kit. Also writes the tap times (the lead's on-beat notes) for the score.

Usage: python3 music.py OUT.wav OUT.beats.json
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import (SR, echo, env_adsr, env_exp, fade, lowpass1, make_rng, mix_into, mul, n, noise,
                   normalise, note_hz, osc, remove_dc, svf, write_wav)

BPM = 120
BEAT = 60.0 / BPM
BAR = 4 * BEAT
OFFSET = 0.0          # time of the first downbeat
RING_OUT = 1.5        # seconds after the last bar

# One chord per bar: root note of the bass and the triad of the stabs.
CHORDS = {
    'C': ('C2', ('C4', 'E4', 'G4')),
    'G': ('G1', ('B3', 'D4', 'G4')),
    'Am': ('A1', ('C4', 'E4', 'A4')),
    'F': ('F1', ('C4', 'F4', 'A4')),
    'Em': ('E2', ('B3', 'E4', 'G4')),
}
PROGRESSION = (['C', 'C'] +                       # intro
               ['C', 'G', 'Am', 'F', 'C', 'G', 'Am', 'G'] +   # tune
               ['F', 'G', 'Em', 'Am'] +           # bridge
               ['C', 'G', 'F', 'G'] +             # tune again
               ['C', 'C'])                        # ending
BARS = len(PROGRESSION)

# Lead line: bar -> [(beat in bar, length in beats, note)].
LEAD = {
    2: [(0, 1, 'E5'), (1, 1, 'G5'), (2, 1.5, 'C6'), (3.5, 0.5, 'B5')],
    3: [(0, 1, 'D6'), (1, 1, 'B5'), (2, 2, 'G5')],
    4: [(0, 1, 'A5'), (1, 1, 'C6'), (2, 1, 'E6'), (3, 1, 'D6')],
    5: [(0, 1, 'C6'), (1, 1, 'A5'), (2, 1, 'F5'), (3, 1, 'G5')],
    6: [(0, 1, 'E5'), (1, 1, 'G5'), (2, 1, 'C6'), (3, 1, 'E6')],
    7: [(0, 1.5, 'D6'), (1.5, 0.5, 'C6'), (2, 1, 'B5'), (3, 1, 'G5')],
    8: [(0, 1, 'A5'), (1, 1, 'B5'), (2, 1, 'C6'), (3, 1, 'E6')],
    9: [(0, 1, 'D6'), (1, 1, 'B5'), (2, 1, 'G5'), (3, 1, 'B5')],
    10: [(0, 2, 'A5'), (2, 1, 'C6'), (3, 1, 'A5')],
    11: [(0, 2, 'B5'), (2, 1, 'D6'), (3, 1, 'B5')],
    12: [(0, 1, 'G5'), (1, 1, 'B5'), (2, 2, 'E6')],
    13: [(0, 1, 'C6'), (1, 1, 'B5'), (2, 1, 'A5'), (3, 1, 'G5')],
    14: [(0, 1, 'E5'), (1, 1, 'G5'), (2, 1.5, 'C6'), (3.5, 0.5, 'B5')],
    15: [(0, 1, 'D6'), (1, 1, 'B5'), (2, 2, 'G5')],
    16: [(0, 1, 'A5'), (1, 1, 'C6'), (2, 1, 'F6'), (3, 1, 'E6')],
    17: [(0, 1, 'D6'), (1, 1, 'C6'), (2, 1, 'B5'), (3, 1, 'D6')],
    18: [(0, 1, 'E6'), (1, 1, 'D6'), (2, 2, 'C6')],
    19: [(0, 1, 'C6')],
}
# Extra taps on the intro's kick drum, so the first notes come early.
INTRO_TAPS = [(1, 0), (1, 2)]


def t_of(bar, beat):
    return OFFSET + bar * BAR + beat * BEAT


# ---------------------------------------------------------------- instruments

def lead_note(freq, dur):
    d = dur + 0.08
    vib = lambda t: freq * (1.0 + 0.005 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t / 0.25))
    p = osc(vib, d, 'pulse', 0.25)
    tr = osc(vib, d, 'tri')
    x = lowpass1([0.4 * p[i] + 0.6 * tr[i] for i in range(len(p))], 4500.0)
    return mul(x, env_adsr(d, 0.006, 0.08, 0.6, 0.08))


def stab(names, dur=0.14, release=0.05):
    out = []
    for name in names:
        f = note_hz(name)
        x = osc(f, dur, 'saw')
        mix_into(out, x, 0.0, 0.33)
    out = lowpass1(out, 2200.0)
    return mul(out, env_adsr(dur, 0.003, 0.04, 0.5, release))


def bass_note(freq, dur):
    x = osc(freq, dur, 'tri')
    s = osc(freq * 2, dur, 'sine')
    x = [x[i] + 0.25 * s[i] for i in range(len(x))]
    return mul(x, mul(env_exp(dur, 0.25, 0.004), env_adsr(dur, 0.001, 0.0, 1.0, 0.03)))


def kick():
    d = 0.32
    x = osc(lambda t: 45.0 + 110.0 * math.exp(-t / 0.03), d, 'sine')
    return mul(x, env_exp(d, 0.09, 0.001))


def snare(rng):
    d = 0.22
    body = mul(osc(lambda t: 190.0 - 30.0 * min(1.0, t / 0.05), d, 'sine'), env_exp(d, 0.04, 0.001))
    rattle = mul(svf(noise(d, rng), 3500.0, 0.8, 'bp'), env_exp(d, 0.06, 0.001))
    out = []
    mix_into(out, body, 0.0, 0.6)
    mix_into(out, rattle, 0.0, 0.9)
    return out


def hat(rng, open_=False):
    d = 0.3 if open_ else 0.05
    x = svf(noise(d, rng), 8000.0, 0.7, 'hp')
    return mul(x, env_exp(d, 0.1 if open_ else 0.012, 0.0005))


def crash(rng):
    d = 2.2
    x = svf(noise(d, rng), 6000.0, 0.6, 'hp')
    return mul(x, env_exp(d, 0.35, 0.001))


# ---------------------------------------------------------------- arrangement

def render():
    rng = make_rng(20261223)
    total = t_of(BARS, 0) + RING_OUT
    lead, band, drums = [0.0] * n(total), [0.0] * n(total), [0.0] * n(total)
    k, hats, opens = kick(), [hat(rng) for _ in range(4)], hat(rng, True)
    snares = [snare(rng) for _ in range(3)]
    cr = crash(rng)

    for bar, chord in enumerate(PROGRESSION):
        root, triad = CHORDS[chord]
        rf = note_hz(root)
        ending = bar >= BARS - 1
        # Drums.
        if not ending:
            for beat in (0, 2):
                mix_into(drums, k, t_of(bar, beat), 1.0)
            if bar % 4 == 3 and bar > 1:
                mix_into(drums, k, t_of(bar, 2.5), 0.8)
            if bar >= 1:
                for beat in (1, 3):
                    mix_into(drums, snares[(bar + beat) % 3], t_of(bar, beat), 0.55)
            for e in range(8):
                if bar % 4 == 1 and e == 7:
                    mix_into(drums, opens, t_of(bar, e * 0.5), 0.22)
                else:
                    mix_into(drums, hats[e % 4], t_of(bar, e * 0.5), 0.28 if e % 2 else 0.18)
            if bar == 0:
                pass
            if bar == 1:  # a little fill into the tune
                for e in (3.5, 3.75):
                    mix_into(drums, snares[0], t_of(bar, e), 0.35)
        else:
            mix_into(drums, k, t_of(bar, 0), 1.0)
        if bar in (2, 10, 14, 19):
            mix_into(drums, cr, t_of(bar, 0), 0.35)

        # Bass: root, a push on the "and" of two, the fifth, then the octave.
        if not ending:
            pattern = [(0, 0.9, 1.0), (1.5, 0.45, 1.0), (2, 0.9, 1.5), (3, 0.45, 2.0), (3.5, 0.45, 1.5)]
            for beat, length, ratio in pattern:
                mix_into(band, bass_note(rf * ratio, length * BEAT + 0.05), t_of(bar, beat), 0.55)
        else:
            mix_into(band, bass_note(rf, 1.8), t_of(bar, 0), 0.6)

        # Chord stabs on the off-beats (from the tune on), a held chord at the very end.
        if 2 <= bar < BARS - 1:
            s = stab(triad)
            for beat in (0.5, 1.5, 2.5, 3.5):
                mix_into(band, s, t_of(bar, beat), 0.32)
        if ending:
            mix_into(band, stab(triad + ('C5',), 1.6, 0.9), t_of(bar, 0), 0.35)

        # Lead.
        for beat, length, name in LEAD.get(bar, []):
            hold = length * BEAT * (1.6 if ending else 0.92)
            mix_into(lead, lead_note(note_hz(name), hold), t_of(bar, beat), 0.5)

    lead = echo(lead, 0.75 * BEAT, 0.3, 0.35)[:len(drums)]
    out = [0.0] * len(drums)
    for i in range(len(out)):
        out[i] = drums[i] * 0.9 + band[i] + lead[i]
    out = [math.tanh(v * 1.1) for v in out]
    out = normalise(remove_dc(out), 0.8)
    return fade(out, 0.004, 1.0), total


def taps():
    times = [t_of(bar, beat) for bar, beat in INTRO_TAPS]
    for bar in sorted(LEAD):
        for beat, _length, _name in LEAD[bar]:
            if float(beat).is_integer():
                times.append(t_of(bar, beat))
    return sorted(round(t, 4) for t in times)


def main(argv):
    if len(argv) != 3:
        print('usage: music.py OUT.wav OUT.beats.json', file=sys.stderr)
        return 2
    x, total = render()
    write_wav(argv[1], x)
    data = {'bpm': BPM, 'offset': OFFSET, 'beats': taps(), 'length': round(len(x) / SR, 4),
            'beatsPerBar': 4, 'bars': BARS}
    with open(argv[2], 'w') as f:
        json.dump(data, f)
        f.write('\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
