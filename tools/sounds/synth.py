"""A small deterministic synthesiser for Hoist's sounds (Python 3 standard library only).

Signals are plain lists of floats at 44.1 kHz mono. Everything random goes
through a seeded generator, so running the scripts twice gives identical files.
"""
import math
import random
import struct
import wave

SR = 44100
TWO_PI = 2.0 * math.pi


def n(sec):
    """Number of samples in `sec` seconds."""
    return max(0, int(round(sec * SR)))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5', flats as 'Bb3'."""
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        semis += 1
        rest = rest[1:]
    elif rest.startswith('b'):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def silence(sec):
    return [0.0] * n(sec)


def _freq_at(freq, count):
    """A frequency given as a number, a list or a function of time (s) -> per-sample list."""
    if callable(freq):
        return [freq(i / SR) for i in range(count)]
    if isinstance(freq, (list, tuple)):
        return list(freq[:count]) + [freq[-1]] * max(0, count - len(freq))
    return None


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, dur, shape='sine', width=0.5, phase=0.0):
    """An oscillator: sine, tri, saw, square (band-limited edges) or pulse of `width`."""
    count = n(dur)
    fl = _freq_at(freq, count)
    out = [0.0] * count
    ph = phase % 1.0
    f0 = freq if fl is None else 0.0
    for i in range(count):
        f = f0 if fl is None else fl[i]
        dt = f / SR
        if shape == 'sine':
            v = math.sin(TWO_PI * ph)
        elif shape == 'tri':
            v = 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
        elif shape == 'saw':
            v = 2.0 * ph - 1.0 - _blep(ph, dt)
        else:  # square / pulse
            w = 0.5 if shape == 'square' else width
            v = 1.0 if ph < w else -1.0
            v += _blep(ph, dt)
            v -= _blep((ph - w) % 1.0, dt)
        out[i] = v
        ph += dt
        if ph >= 1.0:
            ph -= math.floor(ph)
    return out


def noise(dur, rng):
    return [rng.random() * 2.0 - 1.0 for _ in range(n(dur))]


def env_adsr(dur, a=0.005, d=0.05, s=0.7, r=0.05):
    """Attack-decay-sustain-release over `dur` seconds in total (release included)."""
    count = n(dur)
    na, nd, nr = n(a), n(d), n(r)
    out = [0.0] * count
    rel_start = max(0, count - nr)
    for i in range(count):
        if i < na:
            v = i / max(1, na)
        elif i < na + nd:
            v = 1.0 - (1.0 - s) * (i - na) / max(1, nd)
        else:
            v = s
        if i >= rel_start:
            v *= 1.0 - (i - rel_start) / max(1, nr)
        out[i] = v
    return out


def env_exp(dur, decay, attack=0.002):
    """A quick attack then an exponential fall with time constant `decay` seconds."""
    count = n(dur)
    na = max(1, n(attack))
    k = math.exp(-1.0 / (decay * SR))
    out = [0.0] * count
    g = 1.0
    for i in range(count):
        if i < na:
            out[i] = i / na
        else:
            out[i] = g
            g *= k
    # Close the last 5 ms so a note cut off mid-decay does not click.
    nr = min(count, n(0.005))
    for i in range(nr):
        out[count - 1 - i] *= i / nr
    return out


def env_points(dur, points):
    """Piecewise-linear envelope through (time, value) points."""
    count = n(dur)
    out = [0.0] * count
    j = 0
    for i in range(count):
        t = i / SR
        while j < len(points) - 2 and t > points[j + 1][0]:
            j += 1
        (t0, v0), (t1, v1) = points[j], points[min(j + 1, len(points) - 1)]
        if t1 <= t0:
            out[i] = v1
        else:
            f = min(1.0, max(0.0, (t - t0) / (t1 - t0)))
            out[i] = v0 + (v1 - v0) * f
    return out


def mul(a, b):
    m = min(len(a), len(b))
    return [a[i] * b[i] for i in range(m)]


def gain(a, g):
    return [x * g for x in a]


def mix_into(dst, src, at=0.0, g=1.0):
    """Adds `src` into `dst` starting at `at` seconds, growing `dst` when needed."""
    start = n(at)
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * g
    return dst


def mix(*parts):
    """mix((signal, at, gain), ...) -> new signal."""
    out = []
    for p in parts:
        mix_into(out, p[0], p[1] if len(p) > 1 else 0.0, p[2] if len(p) > 2 else 1.0)
    return out


def lowpass1(x, fc):
    a = 1.0 - math.exp(-TWO_PI * fc / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass1(x, fc):
    lp = lowpass1(x, fc)
    return [x[i] - lp[i] for i in range(len(x))]


def svf(x, fc, q=0.707, mode='lp', step=16):
    """Zavalishin state-variable filter; `fc` may be a number or a function of time (s).

    mode: 'lp', 'bp' (unity peak gain), 'hp'. Coefficients are refreshed every `step` samples.
    """
    out = [0.0] * len(x)
    ic1 = ic2 = 0.0
    k = 1.0 / q
    g = a1 = a2 = a3 = 0.0
    for i, v in enumerate(x):
        if i % step == 0:
            f = fc(i / SR) if callable(fc) else fc
            f = min(max(f, 10.0), SR * 0.45)
            g = math.tan(math.pi * f / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v3 = v - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == 'lp':
            out[i] = v2
        elif mode == 'bp':
            out[i] = v1 * k
        else:
            out[i] = v - k * v1 - v2
    return out


def echo(x, delay, feedback, wet, tail=0.0):
    """A feedback delay line (a room or a far-away echo)."""
    d = max(1, n(delay))
    y = list(x) + [0.0] * n(tail)
    buf = [0.0] * len(y)
    for i in range(len(y)):
        fb = buf[i - d] if i >= d else 0.0
        buf[i] = y[i] + fb * feedback
    return [y[i] + wet * (buf[i] - y[i]) for i in range(len(y))]


def reverb(x, wet=0.25, size=1.0, tail=0.6):
    """A small Schroeder reverb: four combs in parallel, two all-passes in series."""
    y = list(x) + [0.0] * n(tail)
    combs = [0.0297, 0.0371, 0.0411, 0.0437]
    acc = [0.0] * len(y)
    for c in combs:
        d = max(1, n(c * size))
        buf = [0.0] * len(y)
        fbk = 0.78
        lp = 0.0
        for i in range(len(y)):
            fb = buf[i - d] if i >= d else 0.0
            lp += 0.6 * (fb - lp)
            buf[i] = y[i] + lp * fbk
            acc[i] += fb
    for ap in (0.005, 0.0017):
        d = max(1, n(ap * size))
        buf = [0.0] * len(acc)
        out = [0.0] * len(acc)
        for i in range(len(acc)):
            bd = buf[i - d] if i >= d else 0.0
            buf[i] = acc[i] + 0.5 * bd
            out[i] = bd - 0.5 * buf[i]
        acc = out
    return [y[i] + wet * 0.25 * acc[i] for i in range(len(y))]


def soft_clip(x, drive=1.0):
    return [math.tanh(v * drive) for v in x]


def fade(x, fade_in=0.004, fade_out=0.02):
    """Fades both ends so a clip never starts or stops with a click."""
    out = list(x)
    fi, fo = min(n(fade_in), len(out)), min(n(fade_out), len(out))
    for i in range(fi):
        out[i] *= math.sin(0.5 * math.pi * i / fi) ** 2
    for i in range(fo):
        out[len(out) - 1 - i] *= math.sin(0.5 * math.pi * i / fo) ** 2
    return out


def remove_dc(x):
    return highpass1(x, 20.0)


def trim_tail(x, threshold=1e-4):
    """Drops the near-silent end of a signal (keeps at least one sample)."""
    end = len(x)
    while end > 1 and abs(x[end - 1]) < threshold:
        end -= 1
    return x[:end]


def normalise(x, peak=0.89):
    m = max((abs(v) for v in x), default=0.0)
    if m <= 0.0:
        return list(x)
    g = peak / m
    return [v * g for v in x]


def finish(x, peak=0.89, fade_in=0.004, fade_out=0.02):
    """The common last steps of every clip: no DC, trimmed tail, normalised, faded ends."""
    y = trim_tail(normalise(remove_dc(x), 1.0), 2e-3)
    return normalise(fade(y, fade_in, fade_out), peak)


def write_wav(path, x):
    """16-bit PCM mono 44.1 kHz."""
    frames = bytearray()
    pack = struct.Struct('<h').pack
    for v in x:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += pack(s)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def make_rng(seed):
    return random.Random(seed)
