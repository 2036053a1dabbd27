#!/usr/bin/python3
"""Cuts a font down for the browser build's download.

    subset_font.py FONT OUTPUT ROOT [latin]

The Chinese font (no fourth argument):
Keeps every character the game's own texts use (the files under ROOT/assets and ROOT/src), the 3755
common characters of GB 2312's first level (nearly all of everyday Chinese), and Latin, punctuation and
full-width forms: about 0.75 MB instead of 5 MB. Text outside that set draws as the font's missing-glyph
box in the browser build only.
With "latin" (the Latin fonts): every character of the game's own texts, and Latin, Latin-1, Latin
Extended-A, punctuation, arrows and common symbols; DejaVu Sans is then about 0.1 MB instead of 0.7 MB.
Hinting and layout tables stay, so the kept characters draw exactly as from the whole font.
Does nothing when OUTPUT was made from the same font and character set.
Needs Debian's python3-fonttools.
"""
import hashlib
import os
import sys

from fontTools import subset

TEXT_FILES = ('.json', '.csv', '.txt', '.cpp', '.h')
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]
LATIN_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2100, 0x21FF),
                (0x2200, 0x22FF), (0x25A0, 0x25FF), (0x2600, 0x26FF), (0xFFFD, 0xFFFD)]


def gb2312_level1():
    out = []
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            try:
                out.append(bytes([hi, lo]).decode('gb2312'))
            except UnicodeDecodeError:
                pass  # the unused cells at the end of row 0xD7
    return out


def game_characters(root):
    seen = set()
    for top in ('assets', 'src'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith(TEXT_FILES):
                    continue
                with open(os.path.join(folder, name), encoding='utf-8', errors='ignore') as f:
                    seen.update(ch for ch in f.read() if ord(ch) >= 0x80)
    return seen


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != 'latin'):
        sys.exit(__doc__)
    font, output, root = sys.argv[1:4]
    latin = len(sys.argv) == 5
    chars = game_characters(root) | (set() if latin else set(gb2312_level1()))
    for lo, hi in (LATIN_RANGES if latin else RANGES):
        chars.update(chr(c) for c in range(lo, hi + 1))
    text = ''.join(sorted(chars))
    key = hashlib.sha256((font + '\n' + text).encode('utf-8')).hexdigest()
    stamp = output + '.key'
    if os.path.exists(output) and os.path.exists(stamp) and open(stamp).read() == key:
        return
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ['*']
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(loaded)
    subset.save_font(loaded, output, options)
    with open(stamp, 'w') as f:
        f.write(key)
    print('web: %s cut to %d characters: %.2f MB (from %.2f MB)' %
          (os.path.basename(font), len(chars), os.path.getsize(output) / 1048576, os.path.getsize(font) / 1048576), file=sys.stderr)


if __name__ == '__main__':
    main()
