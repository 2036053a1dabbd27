#!/usr/bin/python3
"""Cuts the Chinese font down for the browser build's data pack.

    subset_font.py FONT OUTPUT ROOT

Keeps every character the game's own texts use (the files under ROOT/assets and ROOT/src), the 3755
common characters of GB 2312's first level (nearly all of everyday Chinese), and Latin, punctuation and
full-width forms: about 0.75 MB instead of 5 MB. Text outside that set draws as the font's missing-glyph
box in the browser build only. Does nothing when OUTPUT was made from the same character set.
Needs Debian's python3-fonttools.
"""
import hashlib
import os
import sys

from fontTools import subset

TEXT_FILES = ('.json', '.csv', '.txt', '.cpp', '.h')
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]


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
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font, output, root = sys.argv[1:]
    chars = set(gb2312_level1()) | game_characters(root)
    for lo, hi in RANGES:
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
    print('web: Chinese font cut to %d characters: %.2f MB (from %.2f MB)' %
          (len(chars), os.path.getsize(output) / 1048576, os.path.getsize(font) / 1048576), file=sys.stderr)


if __name__ == '__main__':
    main()
