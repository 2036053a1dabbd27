"""The background music loops: "Menu", a light 96 BPM loop for the menu and the force-bar games, and
"TossUp", a bouncier 128 BPM loop for the toss game. Each is 8 bars long and loops without a seam:
everything that rings past the last bar (echo tails, the last notes' release) is folded back onto
the first bar, so the end of the file runs straight into its start.

Usage: python3 loops.py OUT_DIR     (writes OUT_DIR/Menu.wav and OUT_DIR/TossUp.wav)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import (SR, echo, env_adsr, env_exp, lowpass1, make_rng, mix_into, mul, n, noise,
                   normalise, note_hz, osc, remove_dc, svf, write_wav)

BARS = 8
TAIL = 2.0  # seconds rendered past the loop's end, folded back onto its start


def pluck(freq, dur, bright=3000.0):
    """A soft plucked note: triangle plus a quiet octave sine, quick decay."""
    d = dur + 0.25
    x = osc(freq, d, 'tri')
    s = osc(freq * 2, d, 'sine')
    x = lowpass1([0.8 * x[i] + 0.2 * s[i] for i in range(len(x))], bright)
    return mul(x, mul(env_exp(d, 0.35, 0.004), env_adsr(d, 0.001, 0.0, 1.0, 0.2)))


def pad(names, dur):
    """A warm held chord: detuned triangles, slow attack and release."""
    out = []
    for name in names:
        f = note_hz(name)
        for det in (0.997, 1.003):
            mix_into(out, osc(f * det, dur, 'tri'), 0.0, 0.18)
    out = lowpass1(out, 1400.0)
    return mul(out, env_adsr(dur, 0.35, 0.2, 0.8, 0.6))


def bass(freq, dur):
    x = osc(freq, dur, 'tri')
    return mul(x, mul(env_exp(dur, 0.3, 0.004), env_adsr(dur, 0.001, 0.0, 1.0, 0.04)))


def kick(soft=False):
    d = 0.28
    x = osc(lambda t: 48.0 + (80.0 if soft else 110.0) * math.exp(-t / 0.03), d, 'sine')
    return mul(x, env_exp(d, 0.07 if soft else 0.09, 0.001))


def shaker(rng):
    d = 0.07
    x = svf(noise(d, rng), 7000.0, 0.7, 'hp')
    return mul(x, env_exp(d, 0.018, 0.004))


def clap(rng):
    d = 0.2
    x = svf(noise(d, rng), 1800.0, 0.9, 'bp')
    e = [0.0] * n(d)
    for burst in (0.0, 0.011, 0.022):  # a clap is a few quick bursts
        mix_into(e, env_exp(d - burst, 0.012 if burst < 0.02 else 0.05, 0.0005), burst, 1.0)
    return mul(x, e)


def fold(x, length):
    """The loop of `length` seconds: what rings past the end is added back onto the start."""
    loop = x[:n(length)]
    for i in range(n(length), len(x)):
        loop[i - n(length)] += x[i]
    return loop


def render_menu():
    bpm = 96.0
    beat = 60.0 / bpm
    bar = 4 * beat
    length = BARS * bar
    rng = make_rng(20261231)
    total = [0.0] * n(length + TAIL)
    keys, band, drums = [0.0] * len(total), [0.0] * len(total), [0.0] * len(total)
    chords = [('C4', 'E4', 'G4'), ('A3', 'C4', 'E4'), ('F3', 'A3', 'C4'), ('G3', 'B3', 'D4')] * 2
    roots = ['C2', 'A1', 'F1', 'G1'] * 2
    # An easy-going arpeggio over the chords, one note per eighth, a little tune on top in bars 4-7.
    arp = [0, 1, 2, 1, 2, 3, 2, 1]
    tune = {4: [(0, 'E5'), (1.5, 'G5'), (3, 'A5')], 5: [(0, 'G5'), (2, 'E5')],
            6: [(0, 'F5'), (1.5, 'A5'), (3, 'G5')], 7: [(0, 'D5'), (2, 'G5'), (3, 'B4')]}
    shakes = [shaker(rng) for _ in range(4)]
    kk = kick(True)
    for b in range(BARS):
        t0 = b * bar
        triad = [note_hz(c) for c in chords[b]] + [2 * note_hz(chords[b][0])]
        for e, k in enumerate(arp):
            mix_into(keys, pluck(triad[k] * 2, 0.3), t0 + e * beat / 2, 0.22 if e % 2 else 0.3)
        mix_into(band, pad(chords[b], bar), t0, 0.55)
        mix_into(band, bass(note_hz(roots[b]), 1.6 * beat), t0, 0.5)
        mix_into(band, bass(note_hz(roots[b]) * 1.5, 0.9 * beat), t0 + 2.5 * beat, 0.35)
        mix_into(drums, kk, t0, 0.55)
        mix_into(drums, kk, t0 + 2 * beat, 0.4)
        for e in range(8):
            mix_into(drums, shakes[e % 4], t0 + e * beat / 2, 0.16 if e % 2 else 0.1)
        for at, name in tune.get(b, []):
            mix_into(keys, pluck(note_hz(name), 0.6, 4200.0), t0 + at * beat, 0.34)
    keys = echo(keys, 0.75 * beat, 0.25, 0.3)[:len(total)]
    out = [drums[i] + band[i] + keys[i] for i in range(len(total))]
    return finish_loop(fold(out, length))


def render_tossup():
    bpm = 128.0
    beat = 60.0 / bpm
    bar = 4 * beat
    length = BARS * bar
    rng = make_rng(20261230)
    size = n(length + TAIL)
    lead, band, drums = [0.0] * size, [0.0] * size, [0.0] * size
    roots = ['F1', 'G1', 'E1', 'A1'] * 2
    chords = [('A3', 'C4', 'F4'), ('B3', 'D4', 'G4'), ('G#3', 'B3', 'E4'), ('A3', 'C4', 'E4')] * 2
    riff = [(0, 'C5'), (0.5, 'F5'), (1, 'A5'), (2, 'G5'), (2.5, 'F5'), (3, 'C5'), (3.5, 'D5')]
    kk, cl = kick(), clap(rng)
    hats = [shaker(rng) for _ in range(4)]
    for b in range(BARS):
        t0 = b * bar
        rf = note_hz(roots[b])
        for bt in (0, 1, 2, 3):
            mix_into(drums, kk, t0 + bt * beat, 0.6 if bt % 2 == 0 else 0.45)
        for bt in (1, 3):
            mix_into(drums, cl, t0 + bt * beat, 0.5)
        for e in range(8):
            mix_into(drums, hats[e % 4], t0 + e * beat / 2 + beat / 4, 0.2)
        # A bouncing octave bass on the off-beats.
        for e in range(8):
            mix_into(band, bass(rf * (2 if e % 2 else 1), 0.45 * beat), t0 + e * beat / 2, 0.4)
        for bt in (0.5, 1.5, 2.5, 3.5):
            for name in chords[b]:
                mix_into(band, pluck(note_hz(name), 0.12, 2400.0), t0 + bt * beat, 0.14)
        if b % 2 == 1:  # the riff answers every other bar, a step higher the second time
            shift = 2 ** ((2 if b >= 4 else 0) / 12.0)
            for at, name in riff:
                mix_into(lead, pluck(note_hz(name) * shift, 0.2, 5000.0), t0 + at * beat, 0.3)
    lead = echo(lead, 0.5 * beat, 0.3, 0.3)[:size]
    out = [drums[i] + band[i] + lead[i] for i in range(size)]
    return finish_loop(fold(out, length))


def finish_loop(x):
    # No fades: the loop's ends meet each other, not silence. A soft limiter keeps the peaks round.
    y = normalise(remove_dc(x), 1.0)
    return normalise([math.tanh(v * 1.2) for v in y], 0.89)


LOOPS = [
    ('Menu', 'the menu and force-bar games: 96 BPM, 8 bars in C (C Am F G twice); a plucked arpeggio, '
             'a soft pad, a triangle bass, a soft kick and shaker, a little tune in the second half',
     render_menu),
    ('TossUp', 'the toss game: 128 BPM, 8 bars (F G E Am twice); four-on-the-floor kick, claps on 2 and 4, '
               'an off-beat octave bass, plucked chord stabs and an answering riff',
     render_tossup),
]


def main(argv):
    if len(argv) != 2:
        print('usage: loops.py OUT_DIR', file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, _desc, fn in LOOPS:
        write_wav(os.path.join(argv[1], name + '.wav'), fn())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
