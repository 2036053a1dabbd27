"""Every sound effect and voice of Hoist, written to assets/sounds/<Group>/<Clip>.wav.

Usage: python3 effects.py OUT_DIR [GROUP ...]
Each clip is a function of its own seeded random generator, so the files are the same on every run.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import (SR, env_adsr, env_exp, env_points, finish, gain, lowpass1, make_rng, mix,
                   mix_into, mul, n, noise, note_hz, osc, reverb, echo, svf, soft_clip, write_wav)
from voice import fricative, vocalise

CLIPS = []  # (group, clip, description, maker)


PEAKS = {}  # (group, clip) -> peak level when not the usual 0.89


def clip(group, name, description, peak=0.89):
    def register(fn):
        CLIPS.append((group, name, description, fn))
        PEAKS[(group, name)] = peak
        return fn
    return register


def tone(freq, dur, shape='sine', decay=None, a=0.003, r=0.02, s=0.8, d=0.04):
    """A tone with either an exponential decay or an ADSR."""
    x = osc(freq, dur, shape)
    e = env_exp(dur, decay, a) if decay else env_adsr(dur, a, d, s, r)
    return mul(x, e)


def bell(freq, dur, decay):
    """A small bright bell: a sine with two inharmonic partials."""
    return mix((tone(freq, dur, decay=decay),),
               (tone(freq * 2.76, dur, decay=decay * 0.5), 0.0, 0.25),
               (tone(freq * 5.4, dur, decay=decay * 0.25), 0.0, 0.1))


def chip(freq, dur, width=0.25, decay=None, cutoff=5000.0, **kw):
    """A soft chiptune voice: a pulse wave mixed with a triangle, gently low-passed."""
    p = osc(freq, dur, 'pulse', width)
    t = osc(freq, dur, 'tri')
    x = lowpass1([0.45 * p[i] + 0.55 * t[i] for i in range(len(p))], cutoff)
    e = env_exp(dur, decay, kw.get('a', 0.003)) if decay else env_adsr(dur, kw.get('a', 0.004), kw.get('d', 0.05), kw.get('s', 0.7), kw.get('r', 0.04))
    return mul(x, e)


# ---------------------------------------------------------------- Effect

@clip('Effect', 'upup', 'coin tick: two quick bright notes (B5 then E6), square and sine')
def upup(rng):
    a = chip(note_hz('B5'), 0.05, 0.5, a=0.001, d=0.02, s=0.8, r=0.008, cutoff=7000)
    b = mix((chip(note_hz('E6'), 0.16, 0.5, decay=0.05, cutoff=7000),),
            (tone(note_hz('E6'), 0.16, decay=0.06), 0.0, 0.6))
    return mix((a, 0.0, 0.8), (b, 0.045))


@clip('Effect', 'Dot', 'soft blip: a sine gliding up from A5 to E6, quick decay')
def dot(rng):
    x = osc(lambda t: 880.0 + 440.0 * min(1.0, t / 0.02), 0.11, 'sine')
    h = osc(lambda t: 1760.0 + 880.0 * min(1.0, t / 0.02), 0.11, 'sine')
    e = env_exp(0.11, 0.03, 0.003)
    return mul([x[i] + 0.12 * h[i] for i in range(len(x))], e)


@clip('Effect', 'LevelUp', 'rising fanfare: C major arpeggio up two octaves, a held shimmering chord with sparkles')
def level_up(rng):
    out = []
    notes = ['C5', 'E5', 'G5', 'C6', 'E6']
    for k, name in enumerate(notes):
        mix_into(out, chip(note_hz(name), 0.16, 0.25, decay=0.08), k * 0.065, 0.7)
    t0 = len(notes) * 0.065
    for name, g in (('C6', 0.5), ('E6', 0.4), ('G6', 0.35), ('C5', 0.4)):
        f = note_hz(name)
        x = osc(lambda t, f=f: f * (1.0 + 0.004 * math.sin(2 * math.pi * 6.0 * t)), 0.8, 'pulse', 0.3)
        x = lowpass1(x, 6000)
        mix_into(out, mul(x, env_adsr(0.8, 0.01, 0.15, 0.55, 0.45)), t0, g)
    for k in range(9):
        f = 2000.0 + rng.random() * 3000.0
        mix_into(out, bell(f, 0.25, 0.05), t0 + 0.05 + k * 0.07 + rng.random() * 0.03, 0.18)
    return reverb(out, 0.35, 1.0, 0.5)


@clip('Effect', 'GameFinish', 'win jingle: G5 E5 G5 C6, D6 then a held E6 over a C major bass, a cymbal at the end')
def game_finish(rng):
    out = []
    beat = 0.11
    melody = [('G5', 0, 1), ('E5', 1, 1), ('G5', 2, 1), ('C6', 3, 2), ('D6', 5, 1), ('E6', 6, 7)]
    for name, at, length in melody:
        d = length * beat + 0.12
        mix_into(out, chip(note_hz(name), d, 0.25, a=0.004, d=0.05, s=0.65, r=0.1), at * beat, 0.6)
        mix_into(out, chip(note_hz(name) / 2 ** (4 / 12), d, 0.5, a=0.004, d=0.05, s=0.5, r=0.1), at * beat, 0.2)
    for name, at, length in (('C3', 0, 3), ('G3', 3, 3), ('C3', 6, 7)):
        d = length * beat
        mix_into(out, tone(note_hz(name), d + 0.1, 'tri', a=0.005, d=0.05, s=0.7, r=0.1), at * beat, 0.5)
    crash = svf(noise(1.0, rng), 7000.0, 0.8, 'hp')
    mix_into(out, mul(crash, env_exp(1.0, 0.25)), 6 * beat, 0.12)
    for name in ('C5', 'E5', 'G5'):
        mix_into(out, chip(note_hz(name), 0.9, 0.5, a=0.01, d=0.1, s=0.5, r=0.5), 6 * beat, 0.15)
    return reverb(out, 0.3, 1.0, 0.5)


@clip('Effect', 'GameFail', 'sad descending: four muted-brass notes G4, F#4, F4, then a long wobbling E4')
def game_fail(rng):
    out = []
    notes = [('G4', 0.0, 0.3), ('F#4', 0.32, 0.3), ('F4', 0.64, 0.3), ('E4', 0.96, 0.85)]
    for k, (name, at, d) in enumerate(notes):
        f = note_hz(name)
        last = k == len(notes) - 1
        x = osc(lambda t, f=f, last=last: f * (1.0 + (0.02 * math.sin(2 * math.pi * 5.0 * t) * min(1.0, t / 0.2) if last else 0.0)), d, 'saw')
        # A closing "wah": the brightness opens then closes with each note.
        x = svf(x, lambda t, d=d: 400.0 + 1600.0 * math.sin(math.pi * min(1.0, t / d)) ** 0.7, 2.0, 'lp')
        mix_into(out, mul(x, env_adsr(d, 0.03, 0.08, 0.8, 0.12 if not last else 0.4)), at, 0.7)
        mix_into(out, tone(f / 4, d, 'tri', a=0.02, d=0.05, s=0.7, r=0.1), at, 0.3)
    return reverb(out, 0.25, 1.0, 0.4)


@clip('Effect', 'HitGood', 'rhythm "Good": a dry woodblock tick (A5) with a touch of noise', peak=0.8)
def hit_good(rng):
    body = tone(lambda t: note_hz('A5') * (1.0 - 0.08 * min(1.0, t / 0.03)), 0.08, decay=0.018)
    knock = mul(svf(noise(0.02, rng), 3000.0, 2.0, 'bp'), env_exp(0.02, 0.004, 0.0005))
    return mix((body,), (knock, 0.0, 0.5))


@clip('Effect', 'HitPerfect', 'rhythm "Perfect": a bright clap over a high tick (E6)')
def hit_perfect(rng):
    d = 0.16
    x = svf(noise(d, rng), 2000.0, 1.0, 'bp')
    e = []
    for burst in (0.0, 0.009, 0.018):  # a clap is a few quick bursts
        mix_into(e, env_exp(d - burst, 0.01 if burst < 0.015 else 0.04, 0.0005), burst, 1.0)
    clap = mul(x, e)
    tick = tone(note_hz('E6'), 0.1, decay=0.025)
    return mix((clap, 0.0, 0.9), (tick, 0.0, 0.5))


@clip('Effect', 'HitMiss', 'rhythm "Miss": a soft low bump, falling from 220 Hz', peak=0.6)
def hit_miss(rng):
    x = osc(lambda t: 220.0 - 90.0 * min(1.0, t / 0.12), 0.16, 'tri')
    return mul(lowpass1(x, 900.0), env_adsr(0.16, 0.01, 0.05, 0.6, 0.06))


# ---------------------------------------------------------------- Button

@clip('Button', 'Click', 'default button click: a short high pop with a tiny tick of noise')
def click(rng):
    x = osc(lambda t: 1500.0 * (1.0 - 0.35 * min(1.0, t / 0.03)), 0.05, 'sine')
    tick = mul(svf(noise(0.01, rng), 4000.0, 1.0, 'bp'), env_exp(0.01, 0.002, 0.0005))
    return mix((mul(x, env_exp(0.05, 0.012, 0.001)),), (tick, 0.0, 0.5))


@clip('Button', 'Open', 'opening a panel or popup: two rising soft blips (E5, B5)')
def open_(rng):
    return mix((chip(note_hz('E5'), 0.07, 0.5, decay=0.025),), (chip(note_hz('B5'), 0.1, 0.5, decay=0.035), 0.055))


@clip('Button', 'Close', 'closing a panel or popup: two falling soft blips (B5, E5)')
def close(rng):
    return mix((chip(note_hz('B5'), 0.07, 0.5, decay=0.025),), (chip(note_hz('E5'), 0.1, 0.5, decay=0.035), 0.055))


@clip('Button', 'Switch', 'a toggle (sound, vibration): a hollow wooden tock')
def switch(rng):
    body = tone(lambda t: 820.0 - 120.0 * min(1.0, t / 0.04), 0.07, decay=0.015)
    knock = mul(svf(noise(0.03, rng), 1800.0, 3.0, 'bp'), env_exp(0.03, 0.006, 0.0005))
    return mix((body,), (knock, 0.0, 0.8))


@clip('Button', 'Buy', 'a purchase: a click and two bright bells (G6, C7), like a till')
def buy(rng):
    c = click(rng)
    return mix((c, 0.0, 0.6), (bell(note_hz('G6'), 0.3, 0.08), 0.03, 0.5), (bell(note_hz('C7'), 0.4, 0.12), 0.1, 0.5))


@clip('Button', 'Start', 'the start control: an upward sweep into a bright C major stab')
def start(rng):
    sweep = mul(osc(lambda t: 300.0 * 2 ** (t / 0.12 * 1.5), 0.12, 'tri'), env_adsr(0.12, 0.01, 0.02, 0.8, 0.02))
    out = mix((sweep, 0.0, 0.5))
    for name in ('C5', 'E5', 'G5', 'C6'):
        mix_into(out, chip(note_hz(name), 0.3, 0.25, decay=0.09), 0.11, 0.3)
    return out


@clip('Button', 'Deny', 'a refused button (not enough money, locked): a low double buzz', peak=0.55)
def deny(rng):
    a = mul(lowpass1(osc(185.0, 0.09, 'square'), 1500), env_adsr(0.09, 0.004, 0.02, 0.8, 0.02))
    return mix((a,), (a, 0.12))


# ---------------------------------------------------------------- AutoArrow lifting effects

def strain(rng, dur, acc0, acc_rate, t_div, root, bright):
    """The lifting effort: a rumble and a rising drone that throb with the figure's lifting wave.

    The figure sways with vale = 0.5 - 0.5 cos(t * acc), t = seconds / t_div and acc growing by
    acc_rate per second from acc0, so the throb follows the same ever faster wave.
    """
    count = n(dur)
    rumble = svf(noise(dur, rng), 140.0, 0.9, 'lp')
    drone_f = lambda t: root * 2 ** (t / dur)  # one octave up over the effort
    drone = osc(drone_f, dur, 'saw')
    drone = svf(drone, lambda t: 300.0 + 1400.0 * (t / dur) * bright, 1.4, 'lp')
    fifth = osc(lambda t: drone_f(t) * 1.5, dur, 'tri')
    out = [0.0] * count
    for i in range(count):
        s = i / SR
        phase = (s / t_div) * (acc0 + acc_rate * s)
        throb = 0.5 - 0.5 * math.cos(phase)
        rise = min(1.0, s / 0.4)
        end = min(1.0, (dur - s) / 0.35)
        out[i] = (rumble[i] * 2.2 * (0.35 + 0.65 * throb) + drone[i] * 0.35 * (0.6 + 0.4 * throb)
                  + fifth[i] * 0.12) * rise * end
    return out


for _k, (_root, _bright) in enumerate(((55.0, 0.8), (61.7, 1.0))):
    @clip('ToughGood', str(_k), 'lifting strain for a "good" stop, 6 s: a throbbing rumble and a drone rising one octave (root %.0f Hz), throb synced to the lifting wave' % _root)
    def tough_good(rng, root=_root, bright=_bright):
        return strain(rng, 6.1, 160.0, 24.0, 6.0, root, bright)

for _k, (_root, _chord) in enumerate(((65.4, ('C6', 'E6', 'G6', 'C7')), (73.4, ('D6', 'F#6', 'A6', 'D7')))):
    @clip('ToughPerfect', str(_k), 'lifting strain for a "perfect" stop, 7.2 s: a faster, brighter throb (root %.0f Hz) with a rising major arpeggio of sparkles on top' % _root)
    def tough_perfect(rng, root=_root, chord=_chord):
        dur = 7.2
        out = strain(rng, dur, 240.0, 32.0, 7.0, root, 1.3)
        out = gain(out, 0.8)
        k = 0
        t = 0.3
        while t < dur - 0.5:
            f = note_hz(chord[k % 4]) * (0.5 if (k // 4) % 2 == 0 else 1.0)
            mix_into(out, bell(f, 0.35, 0.08), t, 0.12 + 0.1 * t / dur)
            k += 1
            t += 0.16 - 0.06 * t / dur
        return reverb(out, 0.25, 1.0, 0.1)[:n(dur)]


# ---------------------------------------------------------------- TossUp

def whoosh(rng, dur, f_lo, f_hi, peak_at):
    """Air rushing past: band-passed noise sweeping up with a swell."""
    x = svf(noise(dur, rng), lambda t: f_lo * (f_hi / f_lo) ** min(1.0, t / dur), 2.5, 'bp')
    e = env_points(dur, [(0.0, 0.0), (peak_at, 1.0), (dur, 0.0)])
    return mul(x, e)


for _k, (_lo, _hi, _dur) in enumerate(((300.0, 2600.0, 0.42), (380.0, 3200.0, 0.36), (260.0, 2200.0, 0.5))):
    @clip('Lift', str(_k), 'the toss: a rising whoosh (%.0f to %.0f Hz) with a soft effort thump at the start' % (_lo, _hi))
    def lift(rng, lo=_lo, hi=_hi, dur=_dur):
        w = whoosh(rng, dur, lo, hi, dur * 0.45)
        thump = tone(lambda t: 140.0 - 60.0 * min(1.0, t / 0.06), 0.12, decay=0.03)
        return mix((w, 0.0, 1.0), (thump, 0.0, 0.35))


@clip('Cry_Neer', '0', 'a short cartoon "whoa!" (mid voice), close and dry: the item only went a little way')
def cry_near_0(rng):
    return vocalise(0.5, [(0, 300), (0.08, 380), (0.3, 340), (0.5, 260)],
                    [(0, 'u'), (0.1, 'o'), (0.25, 'a'), (0.5, 'a')],
                    [(0, 0), (0.04, 1), (0.35, 0.8), (0.5, 0)], [(0, 0.3), (0.05, 0.05), (0.5, 0)], rng,
                    size=1.1, vibrato=(0.02, 7.0))


@clip('Cry_Neer', '1', 'a short cartoon "hey!" (higher), close and dry')
def cry_near_1(rng):
    return vocalise(0.42, [(0, 360), (0.1, 460), (0.42, 380)],
                    [(0, 'e'), (0.2, 'e'), (0.3, 'i'), (0.42, 'i')],
                    [(0, 0), (0.06, 1), (0.3, 0.85), (0.42, 0)], [(0, 0.5), (0.06, 0.05), (0.42, 0)], rng,
                    size=1.15, vibrato=(0.015, 6.0))


@clip('Cry_Far', '0', 'a long cartoon "wheee-ooo" rising then falling, with a far-away echo: the item flew high')
def cry_far_0(rng):
    v = vocalise(1.1, [(0, 320), (0.35, 560), (0.7, 520), (1.1, 300)],
                 [(0, 'u'), (0.1, 'i'), (0.6, 'i'), (0.9, 'u'), (1.1, 'u')],
                 [(0, 0), (0.1, 1), (0.8, 0.8), (1.1, 0)], [(0, 0.4), (0.08, 0.05), (1.1, 0)], rng,
                 size=1.15, vibrato=(0.03, 6.5))
    return reverb(echo(lowpass1(v, 3500), 0.18, 0.35, 0.6, 0.6), 0.4, 1.3, 0.5)


@clip('Cry_Far', '1', 'a long cartoon "yaaa-hoo" cheer fading into the distance')
def cry_far_1(rng):
    v1 = vocalise(0.55, [(0, 330), (0.2, 430), (0.55, 400)],
                  [(0, 'i'), (0.08, 'ae'), (0.55, 'a')],
                  [(0, 0), (0.06, 1), (0.45, 0.8), (0.55, 0)], [(0, 0.1), (0.55, 0)], rng, size=1.1, vibrato=(0.025, 6.0))
    v2 = vocalise(0.6, [(0, 520), (0.15, 600), (0.6, 420)],
                  [(0, 'u'), (0.6, 'u')],
                  [(0, 0), (0.05, 1), (0.4, 0.7), (0.6, 0)], [(0, 0.5), (0.05, 0.05), (0.6, 0)], rng, size=1.1, vibrato=(0.03, 6.0))
    v = mix((v1,), (v2, 0.5))
    return reverb(echo(lowpass1(v, 3500), 0.2, 0.35, 0.6, 0.6), 0.4, 1.3, 0.5)


for _k, (_f, _clatter) in enumerate(((95.0, 1400.0), (80.0, 1100.0), (110.0, 1800.0))):
    @clip('TossGround', str(_k), 'the item hits the ground: a low thud from %.0f Hz down, a burst of dull noise and a small clatter' % _f)
    def toss_ground(rng, f=_f, clatter=_clatter):
        body = tone(lambda t: f * (1.0 - 0.5 * min(1.0, t / 0.15)), 0.45, decay=0.11, a=0.001)
        dust = mul(svf(noise(0.3, rng), 300.0, 0.7, 'lp'), env_exp(0.3, 0.05, 0.001))
        rattle = []
        for j in range(3):
            hit = mul(svf(noise(0.04, rng), clatter * (1 + 0.2 * j), 4.0, 'bp'), env_exp(0.04, 0.008, 0.0005))
            mix_into(rattle, hit, 0.09 + 0.07 * j + rng.random() * 0.02, 0.5 / (j + 1))
        return soft_clip(mix((body, 0.0, 1.2), (dust, 0.0, 1.5), (rattle, 0.0, 0.6)), 1.2)


# ---------------------------------------------------------------- figure voices

FIGURES = [
    # name, base pitch (Hz), formant size, harshness, description
    ('Figure_0', 210.0, 1.0, 0.2, 'mid, friendly voice'),
    ('Figure_1', 125.0, 0.86, 0.5, 'deep, big voice'),
    ('Figure_2', 330.0, 1.22, 0.0, 'high, small voice'),
]


def hup(rng, p, size, buzz):
    v = vocalise(0.3, [(0, p * 0.9), (0.09, p * 1.1), (0.2, p * 1.15)],
                 [(0, 'uh'), (0.2, 'uh'), (0.22, 'u')],
                 [(0, 0), (0.05, 0), (0.08, 1), (0.19, 0.9), (0.21, 0), (0.3, 0)],
                 [(0, 0), (0.01, 0.7), (0.06, 0.5), (0.09, 0.02), (0.2, 0), (0.23, 0.25), (0.26, 0), (0.3, 0)],
                 rng, size, (0.01, 6.0), buzz)
    return v


def ha(rng, p, size, buzz):
    return vocalise(0.38, [(0, p * 1.2), (0.38, p * 0.85)],
                    [(0, 'a'), (0.38, 'a')],
                    [(0, 0), (0.06, 0), (0.09, 1), (0.25, 0.7), (0.38, 0)],
                    [(0, 0), (0.01, 0.8), (0.07, 0.6), (0.1, 0.05), (0.3, 0.08), (0.38, 0)],
                    rng, size, (0.012, 5.0), buzz)


def oof(rng, p, size, buzz):
    v = vocalise(0.42, [(0, p * 1.05), (0.28, p * 0.72)],
                 [(0, 'oo'), (0.15, 'oo'), (0.28, 'u')],
                 [(0, 0), (0.03, 1), (0.2, 0.8), (0.3, 0), (0.42, 0)],
                 [(0, 0.2), (0.03, 0.05), (0.42, 0)], rng, size, (0.01, 5.0), buzz)
    f = fricative(0.42, [(0, 0), (0.24, 0), (0.29, 0.5), (0.36, 0.35), (0.42, 0)], rng, 4200.0 * size, 1.0)
    return mix((v,), (lowpass1(f, 6000.0 * size), 0.0, 0.12))


for _name, _p, _size, _buzz, _desc in FIGURES:
    for _k, (_fn, _word) in enumerate(((hup, 'hup!'), (ha, 'ha!'), (oof, 'oof'))):
        @clip(_name, str(_k), 'a cartoon "%s", %s (%.0f Hz)' % (_word, _desc, _p))
        def figure_voice(rng, fn=_fn, p=_p, size=_size, buzz=_buzz):
            return fn(rng, p, size, buzz)


# ---------------------------------------------------------------- output

def seed_of(group, name):
    """A stable seed per clip (Python's own hash() changes between runs)."""
    s = 0
    for ch in group + '/' + name:
        s = (s * 131 + ord(ch)) % 2147483647
    return s


def render(group, name, maker):
    x = maker(make_rng(seed_of(group, name)))
    long_clip = group in ('ToughGood', 'ToughPerfect')
    return finish(x, PEAKS[(group, name)], 0.004, 0.3 if long_clip else 0.02)


def main(argv):
    if len(argv) < 2:
        print('usage: effects.py OUT_DIR [GROUP ...]', file=sys.stderr)
        return 2
    out_dir = argv[1]
    only = set(argv[2:])
    for group, name, _desc, maker in CLIPS:
        if only and group not in only:
            continue
        os.makedirs(os.path.join(out_dir, group), exist_ok=True)
        path = os.path.join(out_dir, group, name + '.wav')
        write_wav(path, render(group, name, maker))
        print(path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
