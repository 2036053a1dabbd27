"""Cartoon vocalisations by formant synthesis: a buzzing glottal source and breath noise
shaped by three moving resonances (the vowel), with a pitch contour and an amplitude envelope."""
import math

from synth import SR, env_points, lowpass1, n, osc, svf

# First three formants (Hz) of the vowels our figures use.
VOWELS = {
    'a': (730, 1090, 2440),    # "ha"
    'uh': (640, 1190, 2390),   # "hup"
    'oo': (440, 1020, 2240),   # "oof" (as in "foot")
    'u': (300, 870, 2240),     # closing "oo"
    'i': (300, 2200, 2960),    # "whee"
    'e': (530, 1840, 2480),    # "heh"
    'o': (570, 840, 2410),     # "whoa"
    'ae': (660, 1720, 2410),   # "yay"
}
FORMANT_GAINS = (1.0, 0.55, 0.25)
FORMANT_Q = (6.0, 8.0, 10.0)


def _track(points, scale=1.0):
    """A function of time through (time, value) points, linear in between."""
    pts = sorted(points)

    def at(t):
        if t <= pts[0][0]:
            return pts[0][1] * scale
        for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
            if t <= t1:
                f = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
                return (v0 + (v1 - v0) * f) * scale
        return pts[-1][1] * scale
    return at


def vocalise(dur, pitch, vowels, amp, breath, rng, size=1.0, vibrato=(0.0, 5.5), buzz=0.0):
    """One vocal gesture.

    pitch:  (time, Hz) points of the voice's pitch contour
    vowels: (time, vowel name) points; the formants glide between them
    amp:    (time, level) points of the voiced part
    breath: (time, level) points of the breath noise (an "h", an "f")
    size:   formant scale: above 1 a smaller head, below 1 a bigger one
    buzz:   extra harshness of the source (0..1)
    """
    # The resonances keep ringing after the voice stops: give them room so nothing is cut off.
    dur += 0.08
    count = n(dur)
    depth, rate = vibrato
    ptrack = _track(pitch)

    def f0(t):
        return ptrack(t) * (1.0 + depth * math.sin(2 * math.pi * rate * t))

    src = osc(f0, dur, 'saw')
    # Glottal tilt: soften the buzz so it sounds like a throat, not a synth.
    src = lowpass1(src, 2600.0 + 2500.0 * buzz)
    src = [v * 0.6 for v in src]
    breath_noise = [rng.random() * 2.0 - 1.0 for _ in range(count)]
    # Breath is soft and dark; white noise would hiss.
    breath_noise = svf(breath_noise, 3200.0 * size, 0.6, 'lp')
    a_env = env_points(dur, amp)
    b_env = env_points(dur, breath)
    excite = [src[i] * a_env[i] + breath_noise[i] * b_env[i] * 0.5 for i in range(count)]

    vpts = sorted(vowels)
    out = [0.0] * count
    for k in range(3):
        track = _track([(t, VOWELS[v][k]) for t, v in vpts], size)
        band = svf(excite, track, FORMANT_Q[k], 'bp')
        g = FORMANT_GAINS[k]
        for i in range(count):
            out[i] += band[i] * g
    nr = n(0.005)
    for i in range(nr):
        out[count - 1 - i] *= i / nr
    return out


def fricative(dur, env, rng, centre=4500.0, q=1.2):
    """An "f" or "s": band-passed hiss under an envelope."""
    count = n(dur)
    hiss = [rng.random() * 2.0 - 1.0 for _ in range(count)]
    e = env_points(dur, env)
    band = svf(hiss, centre, q, 'bp')
    return [band[i] * e[i] for i in range(count)]
