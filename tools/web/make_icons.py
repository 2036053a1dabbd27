#!/usr/bin/python3
"""Draws the browser build's app icons from the game's own art.

    make_icons.py ASSETS OUTPUT_DIR

The first figure's head (sprites/figures/bao_0_head_default.svg) on the game's sky gradient:
icon-192.png and icon-512.png (rounded square, the head large) and icon-maskable-512.png (full square,
the head inside the middle 80 % that every launcher's mask keeps). Needs rsvg-convert (librsvg2-bin).
Does nothing when the icons were drawn from the same picture already.
"""
import hashlib
import os
import re
import subprocess
import sys

HEAD = 'sprites/figures/bao_0_head_default.svg'
SKY = ('#b8476a', '#f08a5d')  # the loading cover's colours
CROP = (48, 2, 164, 152)      # where the head is drawn in its picture (x, y, width, height)


def icon_svg(head, size, maskable):
    m = re.search(r'<svg[^>]*viewBox="([^"]+)"[^>]*>(.*)</svg>', head, re.S)
    if not m:
        sys.exit('make_icons.py: %s has no viewBox' % HEAD)
    vx, vy, vw, vh = CROP
    body = m.group(2)
    # The head fills 78 % of a plain icon, 56 % of a maskable one (the safe circle is 80 % wide).
    share = 0.56 if maskable else 0.78
    scale = size * share / max(vw, vh)
    tx = (size - vw * scale) / 2 - vx * scale
    ty = (size - vh * scale) / 2 - vy * scale - size * 0.03
    radius = 0 if maskable else size * 0.18
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs><linearGradient id="hoist-sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            '<rect width="%d" height="%d" rx="%.1f" fill="url(#hoist-sky)"/>'
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#2a1f3d" opacity="0.25"/>'
            '<g transform="translate(%.2f %.2f) scale(%.4f)">%s</g></svg>') % (
        size, size, size, size, SKY[0], SKY[1], size, size, radius,
        size / 2, size * (0.5 + share * 0.5), size * share * 0.3, size * share * 0.05,
        tx, ty, scale, body)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1:]
    with open(os.path.join(assets, HEAD), encoding='utf-8') as f:
        head = f.read()
    icons = [('icon-192.png', 192, False), ('icon-512.png', 512, False), ('icon-maskable-512.png', 512, True)]
    key = hashlib.sha256((head + repr(icons) + repr(SKY) + open(__file__).read()).encode()).hexdigest()
    stamp = os.path.join(out, '.icons-key')
    if all(os.path.exists(os.path.join(out, n)) for n, _, _ in icons) and os.path.exists(stamp) \
            and open(stamp).read() == key:
        return
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in icons:
        svg = icon_svg(head, size, maskable)
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', os.path.join(out, name)],
                       input=svg.encode('utf-8'), check=True)
    with open(stamp, 'w') as f:
        f.write(key)


if __name__ == '__main__':
    main()
