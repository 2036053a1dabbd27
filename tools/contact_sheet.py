#!/usr/bin/env python3
"""Puts screenshots side by side, each scaled to the same height, with no library beyond Python's own.

  tools/contact_sheet.py OUT.png HEIGHT IN1.png IN2.png ...

Reads the game's screenshots (8-bit RGB or RGBA PNGs, not interlaced) and writes one RGB PNG: a row per
eight pictures, each scaled (nearest pixel) to HEIGHT pixels high, on a dark grey ground.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG')
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, color, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise SystemExit(f'{path}: only 8-bit RGB/RGBA PNGs without interlace')
            bpp = 4 if color == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + r for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    out, height, inputs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    pictures = []
    for p in inputs:
        w, h, bpp, rows = read_png(p)
        sw = max(1, w * height // h)
        scaled = []
        for y in range(height):
            src = rows[y * h // height]
            line = bytearray()
            for x in range(sw):
                i = (x * w // sw) * bpp
                line += src[i:i + 3]
            scaled.append(bytes(line))
        pictures.append((sw, scaled))
    gap, per_row = 12, 8
    lines = [pictures[i:i + per_row] for i in range(0, len(pictures), per_row)]
    width = max(sum(sw for sw, _ in line) + gap * (len(line) + 1) for line in lines)
    ground = bytes([40, 40, 48])
    rows = []
    for line in lines:
        rows += [ground * width] * gap
        for y in range(height):
            r = bytearray(ground * gap)
            for sw, scaled in line:
                r += scaled[y] + ground * gap
            r += ground * (width - len(r) // 3)
            rows.append(bytes(r))
    rows += [ground * width] * gap
    write_png(out, width, len(rows), rows)


if __name__ == '__main__':
    main()
