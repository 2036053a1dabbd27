"""Checks the generated sounds by analysis: format, peak level (through `sox FILE -n stat`),
quiet ends (no clicks), sensible lengths, every clip the game asks for, and the music's tap list.

Usage: python3 check.py SOUNDS_DIR MUSIC_DIR MUSIC_NAME
Prints one line per file and exits 1 when anything is wrong.
"""
import json
import os
import struct
import subprocess
import sys
import wave

REQUIRED = {
    'Effect': ['upup', 'Dot', 'LevelUp', 'GameFinish', 'GameFail', 'HitGood', 'HitPerfect', 'HitMiss'],
    'Button': ['Click'],
}
VARIANT_GROUPS = {  # group -> least number of clips 0..n-1
    'ToughGood': 2, 'ToughPerfect': 2, 'Lift': 2, 'Cry_Neer': 2, 'Cry_Far': 2, 'TossGround': 2,
    'Figure_0': 2, 'Figure_1': 2, 'Figure_2': 2,
}
LONG_GROUPS = {'ToughGood': (5.9, 6.5), 'ToughPerfect': (7.05, 7.6)}
MAX_SHORT = 2.5
LOOPS = ['Menu', 'TossUp']  # background music, assets/sounds/Music/<name>.ogg
LOOP_MAX_BYTES = 160 * 1024
MAX_EDGE = 0.01  # first/last sample, full scale 1


def sox_stat(path):
    res = subprocess.run(['sox', path, '-n', 'stat'], capture_output=True, text=True)
    stats = {}
    for line in res.stderr.splitlines():
        if ':' in line:
            key, _, value = line.partition(':')
            try:
                stats[key.strip()] = float(value.split()[0])
            except (ValueError, IndexError):
                pass
    return stats


def check_wav(path, group):
    problems = []
    with wave.open(path, 'rb') as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, 44100):
            problems.append('not 16-bit mono 44.1 kHz')
        frames = w.readframes(w.getnframes())
    samples = struct.unpack('<%dh' % (len(frames) // 2), frames)
    length = len(samples) / 44100.0
    stats = sox_stat(path)
    peak = max(stats.get('Maximum amplitude', 1.0), -stats.get('Minimum amplitude', -1.0))
    if peak >= 1.0:
        problems.append('clips (peak %.3f)' % peak)
    if peak < 0.5:
        problems.append('too quiet (peak %.3f)' % peak)
    if samples and (abs(samples[0]) / 32768.0 > MAX_EDGE or abs(samples[-1]) / 32768.0 > MAX_EDGE):
        problems.append('starts or ends with a jump')
    lo, hi = LONG_GROUPS.get(group, (0.03, MAX_SHORT))
    if not lo <= length <= hi:
        problems.append('length %.3f s outside [%.2f, %.2f]' % (length, lo, hi))
    return length, peak, problems


def main(argv):
    if len(argv) != 4:
        print('usage: check.py SOUNDS_DIR MUSIC_DIR MUSIC_NAME', file=sys.stderr)
        return 2
    sounds, music, name = argv[1:]
    failed = []
    groups = {}
    for group in sorted(os.listdir(sounds)):
        gdir = os.path.join(sounds, group)
        if not os.path.isdir(gdir):
            continue
        for f in sorted(os.listdir(gdir)):
            if not f.endswith('.wav'):
                continue
            groups.setdefault(group, []).append(f[:-4])
            length, peak, problems = check_wav(os.path.join(gdir, f), group)
            print('%-26s %6.3f s  peak %.3f  %s' % (group + '/' + f, length, peak, '; '.join(problems) or 'ok'))
            failed += ['%s/%s: %s' % (group, f, p) for p in problems]
    for group, clips in REQUIRED.items():
        for c in clips:
            if c not in groups.get(group, []):
                failed.append('missing %s/%s' % (group, c))
    for group, least in VARIANT_GROUPS.items():
        have = groups.get(group, [])
        if sorted(have) != [str(i) for i in range(len(have))] or len(have) < least:
            failed.append('group %s should hold clips 0..n-1 (n >= %d), has %s' % (group, least, have))

    for loop in LOOPS:
        path = os.path.join(sounds, 'Music', loop + '.ogg')
        if not os.path.exists(path):
            failed.append('missing Music/%s.ogg' % loop)
            continue
        stats = sox_stat(path)
        length = stats.get('Length (seconds)', 0.0)
        peak = max(stats.get('Maximum amplitude', 1.0), -stats.get('Minimum amplitude', -1.0))
        size = os.path.getsize(path)
        print('%-26s %6.3f s  peak %.3f  %d bytes' % ('Music/' + loop + '.ogg', length, peak, size))
        if not 10.0 <= length <= 30.0:
            failed.append('loop %s length %.1f s' % (loop, length))
        if peak >= 1.0:
            failed.append('loop %s clips (peak %.3f)' % (loop, peak))
        if size >= LOOP_MAX_BYTES:
            failed.append('loop %s too big (%d bytes)' % (loop, size))

    ogg = os.path.join(music, name + '.ogg')
    stats = sox_stat(ogg)
    length = stats.get('Length (seconds)', 0.0)
    peak = max(stats.get('Maximum amplitude', 1.0), -stats.get('Minimum amplitude', -1.0))
    size = os.path.getsize(ogg)
    print('%-26s %6.3f s  peak %.3f  %d bytes' % (name + '.ogg', length, peak, size))
    if not 30.0 <= length <= 60.0:
        failed.append('music length %.1f s' % length)
    if peak >= 1.0:
        failed.append('music clips (peak %.3f)' % peak)
    if size >= 1.5 * 1024 * 1024:
        failed.append('music too big (%d bytes)' % size)
    with open(os.path.join(music, name + '.beats.json')) as f:
        beats = json.load(f)
    times = beats['beats']
    if times != sorted(times) or len(set(times)) != len(times) or not times:
        failed.append('beats not strictly increasing')
    elif times[0] < 1.0 or times[-1] > length - 1.0:
        failed.append('beats outside [1 s, length - 1 s]')
    period = 60.0 / beats['bpm']
    if any(abs(((t - beats['offset']) / period) - round((t - beats['offset']) / period)) > 1e-6 for t in times):
        failed.append('a tap is off the beat grid')
    print('%-26s %d taps, %.1f .. %.1f s at %g BPM' % (name + '.beats.json', len(times), times[0], times[-1], beats['bpm']))

    for f in failed:
        print('FAIL ' + f, file=sys.stderr)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
