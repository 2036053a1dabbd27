#!/usr/bin/env python3
"""Writes the figure rigs under assets/sprites/figures/ (our own drawings, authored as SVG text here so the
five skins of a figure share one joint layout exactly). Run from the repo root: python3 tools/art/figures.py

Rig (all figures, all skins): body 300x320 (feet at the bottom centre), head 260x260 and arms 120x280 with
their joint at the sprite centre. See docs/art.md for the pivots and attach points.
"""
import os

INK = "#2b2340"
OUT = "assets/sprites/figures"


def svg(w, h, body, defs=""):
    d = f"  <defs>\n{defs}  </defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{d}{body}</svg>\n')


def lin(id_, top, bottom):
    return (f'    <linearGradient id="{id_}" x1="0%" y1="0%" x2="0%" y2="100%">\n'
            f'      <stop offset="0%" stop-color="{top}"/>\n      <stop offset="100%" stop-color="{bottom}"/>\n'
            f'    </linearGradient>\n')


def ln(s):
    return "  " + s + "\n"


def st(w=6):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- shared pieces

def crown(cx, top, w=84):
    h = w * 0.55
    x0, x1 = cx - w / 2, cx + w / 2
    b = top + h
    p = (f"M{x0:.0f} {b:.0f} L{x0 - 4:.0f} {top + 6:.0f} L{cx - w / 4:.0f} {top + h * 0.5:.0f} L{cx:.0f} {top - 4:.0f} "
         f"L{cx + w / 4:.0f} {top + h * 0.5:.0f} L{x1 + 4:.0f} {top + 6:.0f} L{x1:.0f} {b:.0f} Z")
    s = ln(f'<path d="{p}" fill="url(#gold)" {st(5)}/>')
    s += ln(f'<rect x="{x0:.0f}" y="{b - 12:.0f}" width="{w:.0f}" height="14" rx="5" fill="#ffb01f" {st(5)}/>')
    s += ln(f'<circle cx="{cx:.0f}" cy="{b - 5:.0f}" r="6" fill="#ec3b4a" {st(3)}/>')
    for dx in (-w / 2 - 4, w / 2 + 4, 0):
        yy = top + 6 if dx else top - 4
        s += ln(f'<circle cx="{cx + dx:.0f}" cy="{yy:.0f}" r="6" fill="#6fd0ff" {st(3)}/>')
    return s


GOLD = lin("gold", "#fff07a", "#ffb01f")


def face_human(hx, hy, kind, r, lash=False):
    """Eyes and mouth on a round face centred at (hx, hy)."""
    s = ""
    ex, ey = r * 0.36, hy - r * 0.05
    if kind == "default":
        for sx in (-1, 1):
            s += ln(f'<ellipse cx="{hx + sx * ex:.0f}" cy="{ey:.0f}" rx="{r * 0.11:.1f}" ry="{r * 0.15:.1f}" fill="{INK}"/>')
            s += ln(f'<circle cx="{hx + sx * ex + 3:.0f}" cy="{ey - 4:.0f}" r="{r * 0.05:.1f}" fill="#ffffff"/>')
        my = hy + r * 0.38
        s += ln(f'<path d="M{hx - r * 0.3:.0f} {my - 4:.0f} Q{hx:.0f} {my + r * 0.32:.0f} {hx + r * 0.3:.0f} {my - 4:.0f} Z" '
                f'fill="#c2334a" {st(5)}/>')
        s += ln(f'<path d="M{hx - r * 0.14:.0f} {my + r * 0.12:.0f} Q{hx:.0f} {my + r * 0.04:.0f} {hx + r * 0.14:.0f} {my + r * 0.12:.0f}" '
                f'fill="none" stroke="#ff8a9a" stroke-width="5" stroke-linecap="round"/>')
    elif kind == "hard":
        for sx in (-1, 1):
            x = hx + sx * ex
            s += ln(f'<path d="M{x - sx * 10:.0f} {ey - 9:.0f} L{x + sx * 8:.0f} {ey:.0f} L{x - sx * 10:.0f} {ey + 9:.0f}" '
                    f'fill="none" {st(6)}/>')
        my = hy + r * 0.36
        w = r * 0.34
        s += ln(f'<rect x="{hx - w:.0f}" y="{my - 9:.0f}" width="{2 * w:.0f}" height="20" rx="8" fill="#ffffff" {st(5)}/>')
        s += ln(f'<path d="M{hx - w + 4:.0f} {my + 1:.0f} L{hx + w - 4:.0f} {my + 1:.0f} M{hx - w / 3:.0f} {my - 8:.0f} L{hx - w / 3:.0f} {my + 10:.0f} '
                f'M{hx + w / 3:.0f} {my - 8:.0f} L{hx + w / 3:.0f} {my + 10:.0f}" stroke="{INK}" stroke-width="3"/>')
        # sweat drop
        sx_, sy_ = hx + r * 0.78, hy - r * 0.55
        s += ln(f'<path d="M{sx_:.0f} {sy_:.0f} Q{sx_ + 10:.0f} {sy_ + 16:.0f} {sx_:.0f} {sy_ + 20:.0f} Q{sx_ - 10:.0f} {sy_ + 16:.0f} {sx_:.0f} {sy_:.0f} Z" '
                f'fill="#6fd0ff" {st(3)}/>')
        # strain marks
        s += ln(f'<path d="M{hx - r * 0.85:.0f} {hy - r * 0.6:.0f} l-8 -8 M{hx - r * 0.7:.0f} {hy - r * 0.78:.0f} l-4 -11" fill="none" {st(4)}/>')
    else:  # fail: dizzy swirls and a wobbly mouth
        for sx in (-1, 1):
            x = hx + sx * ex
            q = r * 0.13
            s += ln(f'<path d="M{x:.0f} {ey:.0f} m0 -3 a3 3 0 1 1 -3 3 a6 6 0 1 1 6 6 a9 9 0 1 1 -9 -9 a{q:.0f} {q:.0f} 0 0 1 {q:.0f} {q * 0.6:.0f}" '
                    f'fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
        my = hy + r * 0.45
        w = r * 0.3
        s += ln(f'<path d="M{hx - w:.0f} {my:.0f} q{w / 4:.0f} -10 {w / 2:.0f} 0 t{w / 2:.0f} 0 t{w / 2:.0f} 0 t{w / 2:.0f} 0" fill="none" {st(5)}/>')
        # little dizzy stars
        for dx, dy in ((-r * 0.9, -r * 0.95), (r * 0.6, -r * 1.15)):
            x, y = hx + dx, hy + dy
            s += ln(f'<path d="M{x:.0f} {y - 9:.0f} L{x + 3:.0f} {y - 3:.0f} L{x + 9:.0f} {y:.0f} L{x + 3:.0f} {y + 3:.0f} L{x:.0f} {y + 9:.0f} '
                    f'L{x - 3:.0f} {y + 3:.0f} L{x - 9:.0f} {y:.0f} L{x - 3:.0f} {y - 3:.0f} Z" fill="#fff07a" {st(3)}/>')
    return s


def cheeks(hx, hy, r, kind):
    col = "#ff6b6b" if kind == "hard" else "#ff9a9a"
    op = "0.75" if kind == "hard" else "0.5"
    if kind == "fail":
        col, op = "#8fa8ff", "0.35"
    return "".join(ln(f'<ellipse cx="{hx + sx * r * 0.62:.0f}" cy="{hy + r * 0.2:.0f}" rx="{r * 0.16:.0f}" ry="{r * 0.1:.0f}" fill="{col}" opacity="{op}"/>')
                   for sx in (-1, 1))


# ---------------------------------------------------------------- arms (one piece per side, joint at the centre)

def arm(side, k, skin, skin_dark, sleeve=None, band=None, glove=None, thick=1.0, metal=False):
    """side -1 = the figure's right (screen left), +1 = the figure's left. Arm hangs down; hand at (60, 250)."""
    cx, top = 60, 140
    wu = (30 + 7 * k) * thick          # upper arm width
    wf = (26 + 5 * k) * thick          # forearm width
    hr = 17 + 1.6 * k                  # hand radius
    elbow = 196
    s = ""
    col = skin
    # upper arm + forearm as capsules
    s += ln(f'<rect x="{cx - wu / 2:.0f}" y="{top - wu / 2 + 4:.0f}" width="{wu:.0f}" height="{elbow - top + wu / 2:.0f}" rx="{wu / 2:.0f}" fill="{col}" {st()}/>')
    s += ln(f'<rect x="{cx - wf / 2:.0f}" y="{elbow - wf / 2:.0f}" width="{wf:.0f}" height="{250 - elbow + wf / 2 - hr:.0f}" rx="{wf / 2:.0f}" fill="{col}" {st()}/>')
    if k >= 1 and not metal:
        # biceps bulge on the outer side
        bx = cx + side * wu * 0.18
        s += ln(f'<ellipse cx="{bx:.0f}" cy="{top + 32:.0f}" rx="{wu * 0.42:.0f}" ry="{18 + 4 * k:.0f}" fill="{col}" {st(5)}/>')
        s += ln(f'<path d="M{bx - side * wu * 0.1:.0f} {top + 22:.0f} q{side * wu * 0.25:.0f} 8 {side * wu * 0.2:.0f} {22 + 2 * k:.0f}" fill="none" stroke="{skin_dark}" stroke-width="4" stroke-linecap="round"/>')
    if metal:
        s += ln(f'<circle cx="{cx}" cy="{elbow}" r="{wf * 0.45:.0f}" fill="{skin_dark}" {st(5)}/>')
        s += ln(f'<rect x="{cx - wu / 2 + 8:.0f}" y="{top + 16:.0f}" width="6" height="{elbow - top - 34:.0f}" rx="3" fill="#ffffff" opacity="0.5"/>')
    if sleeve:
        s += ln(f'<path d="M{cx - wu / 2 - 5:.0f} {top + 28:.0f} L{cx - wu / 2 - 2:.0f} {top - 12:.0f} Q{cx:.0f} {top - wu / 2 - 12:.0f} {cx + wu / 2 + 2:.0f} {top - 12:.0f} '
                f'L{cx + wu / 2 + 5:.0f} {top + 28:.0f} Z" fill="{sleeve}" {st()}/>')
    else:
        s += ln(f'<circle cx="{cx}" cy="{top:.0f}" r="{wu * 0.55:.0f}" fill="{col}" {st(5)}/>')
        if metal:
            s += ln(f'<circle cx="{cx}" cy="{top:.0f}" r="{wu * 0.3:.0f}" fill="{skin_dark}"/>')
    if band:
        s += ln(f'<rect x="{cx - wf / 2 - 4:.0f}" y="{226 - hr:.0f}" width="{wf + 8:.0f}" height="18" rx="6" fill="{band}" {st(5)}/>')
    hc = glove or col
    s += ln(f'<circle cx="{cx}" cy="250" r="{hr:.0f}" fill="{hc}" {st()}/>')
    s += ln(f'<path d="M{cx - side * hr * 0.9:.0f} {250 - hr * 0.3:.0f} q{-side * 8:.0f} 2 {-side * 4:.0f} 14" fill="{hc}" {st(5)}/>')
    if not metal:
        s += ln(f'<ellipse cx="{cx - 4:.0f}" cy="{top + 8:.0f}" rx="{wu * 0.2:.0f}" ry="8" fill="#ffffff" opacity="0.35"/>')
    return svg(120, 280, s, GOLD)


# ---------------------------------------------------------------- Muscle: the strongman

MUSCLE_SKIN, MUSCLE_DARK = "#f2b48a", "#c77e55"
MUSCLE_LOOK = [
    # shirt, shirt_dark, shorts, shoe, belt, band
    dict(shirt="#ffffff", trim="#c9d3e6", shorts="#2f8cf0", shoe="#ec3b4a", belt=None, band=None),
    dict(shirt="#ec3b4a", trim="#a51f35", shorts="#3a2e63", shoe="#ffffff", belt=None, band="#ffffff"),
    dict(shirt="#ff9a3c", trim="#c2541a", shorts="#ff9a3c", shoe="#2b2340", belt="#3a2e63", band="#ec3b4a"),
    dict(shirt="#2f8cf0", trim="#1c56a8", shorts="#2f8cf0", shoe="#ffd23a", belt="url(#gold)", band="#ffd23a"),
    dict(shirt="#8a4ce0", trim="#ffd23a", shorts="#8a4ce0", shoe="url(#gold)", belt="url(#gold)", band="url(#gold)"),
]


def torso_path(cx, ws, ww, neck=26, top=80, waist=200):
    return (f"M{cx - neck:.0f} {top} Q{cx - ws:.0f} {top + 2} {cx - ws:.0f} {top + 34} L{cx - ww:.0f} {waist} "
            f"L{cx + ww:.0f} {waist} L{cx + ws:.0f} {top + 34} Q{cx + ws:.0f} {top + 2} {cx + neck:.0f} {top} Z")


def legs(cx, k, color, shorts, shoe, leg_w, gap, pants_len=238, skin=None):
    s = ""
    for sx in (-1, 1):
        x = cx + sx * gap
        s += ln(f'<rect x="{x - leg_w / 2:.0f}" y="196" width="{leg_w:.0f}" height="104" rx="{leg_w / 2.4:.0f}" fill="{skin or color}" {st()}/>')
        s += ln(f'<path d="M{x - leg_w / 2 - 14 + sx * 4:.0f} 316 Q{x - leg_w / 2 - 14 + sx * 4:.0f} 290 {x:.0f} 290 Q{x + leg_w / 2 + 14 + sx * 4:.0f} 290 '
                f'{x + leg_w / 2 + 14 + sx * 4:.0f} 316 Z" fill="{shoe}" {st()}/>')
        s += ln(f'<rect x="{x - leg_w / 3:.0f}" y="295" width="{leg_w * 0.5:.0f}" height="6" rx="3" fill="#ffffff" opacity="0.5"/>')
    hw = gap + leg_w / 2 + 4
    s += ln(f'<path d="M{cx - hw:.0f} 180 L{cx + hw:.0f} 180 L{cx + hw + 2:.0f} {pants_len} L{cx + 4:.0f} {pants_len} L{cx:.0f} 222 L{cx - 4:.0f} {pants_len} '
            f'L{cx - hw - 2:.0f} {pants_len} Z" fill="{shorts}" {st()}/>')
    return s


def cape(cx, k, color, dark):
    return (ln(f'<path d="M{cx - 60:.0f} 86 Q{cx - 150:.0f} 220 {cx - 142:.0f} 312 Q{cx:.0f} 290 {cx + 142:.0f} 312 Q{cx + 150:.0f} 220 {cx + 60:.0f} 86 Z" '
               f'fill="{color}" {st()}/>')
            + ln(f'<path d="M{cx - 100:.0f} 300 Q{cx - 90:.0f} 210 {cx - 50:.0f} 120 M{cx + 100:.0f} 300 Q{cx + 90:.0f} 210 {cx + 50:.0f} 120" fill="none" stroke="{dark}" stroke-width="6" stroke-linecap="round"/>'))


def muscle_body(k):
    L = MUSCLE_LOOK[k]
    cx = 150
    ws, ww = 66 + 7 * k, 44 + 3 * k
    s = ""
    if k == 4:
        s += cape(cx, k, "#ec3b4a", "#a51f35")
    s += legs(cx, k, MUSCLE_SKIN, L["shorts"], L["shoe"], 38 + 4 * k, 28 + 2 * k, skin=MUSCLE_SKIN)
    # neck + bare torso
    s += ln(f'<rect x="{cx - 24 - 2 * k}" y="56" width="{48 + 4 * k}" height="40" rx="12" fill="{MUSCLE_SKIN}" {st()}/>')
    s += ln(f'<path d="{torso_path(cx, ws, ww)}" fill="{MUSCLE_SKIN}" {st()}/>')
    # tank top / singlet
    if k <= 1:
        p = (f"M{cx - ws + 20:.0f} 86 L{cx - ws + 30:.0f} 86 Q{cx:.0f} 130 {cx + ws - 30:.0f} 86 L{cx + ws - 20:.0f} 86 "
             f"L{cx + ws - 12:.0f} 114 L{cx + ww:.0f} 200 L{cx - ww:.0f} 200 L{cx - ws + 12:.0f} 114 Z")
    else:  # strongman singlet with straps, more chest shown
        p = (f"M{cx - ws + 26:.0f} 84 L{cx - ws + 40:.0f} 84 L{cx - 30:.0f} 146 Q{cx:.0f} 154 {cx + 30:.0f} 146 L{cx + ws - 40:.0f} 84 "
             f"L{cx + ws - 26:.0f} 84 L{cx + ws - 14:.0f} 120 L{cx + ww:.0f} 200 L{cx - ww:.0f} 200 L{cx - ws + 14:.0f} 120 Z")
    s += ln(f'<path d="{p}" fill="{L["shirt"]}" {st()}/>')
    if k >= 2:  # pecs visible above the singlet
        s += ln(f'<path d="M{cx - 34:.0f} 108 Q{cx - 18:.0f} 124 {cx - 2:.0f} 112 M{cx + 34:.0f} 108 Q{cx + 18:.0f} 124 {cx + 2:.0f} 112" '
                f'fill="none" stroke="{MUSCLE_DARK}" stroke-width="4" stroke-linecap="round"/>')
    if k >= 1:  # abs lines through the shirt
        for yy in (160, 178):
            s += ln(f'<path d="M{cx - 16:.0f} {yy} q16 6 32 0" fill="none" stroke="{L["trim"]}" stroke-width="4" stroke-linecap="round"/>')
        s += ln(f'<path d="M{cx} 150 L{cx} 194" stroke="{L["trim"]}" stroke-width="4" stroke-linecap="round"/>')
    if k == 3:
        s += ln(star_path(cx, 126, 14, "url(#gold)"))
    if k == 4:
        s += ln(f'<path d="M{cx - 30:.0f} 146 Q{cx:.0f} 154 {cx + 30:.0f} 146" fill="none" stroke="#ffd23a" stroke-width="6" stroke-linecap="round"/>')
    if L["belt"]:
        s += ln(f'<rect x="{cx - ww - 6:.0f}" y="184" width="{2 * ww + 12:.0f}" height="24" rx="8" fill="{L["belt"]}" {st()}/>')
        if k >= 3:
            s += ln(f'<ellipse cx="{cx}" cy="196" rx="{20 + 3 * k}" ry="{17 + k}" fill="url(#gold)" {st(5)}/>')
            s += ln(f'<circle cx="{cx}" cy="196" r="7" fill="{"#ec3b4a" if k == 4 else "#6fd0ff"}" {st(3)}/>')
    # highlight
    s += ln(f'<ellipse cx="{cx - ws * 0.55:.0f}" cy="106" rx="10" ry="16" fill="#ffffff" opacity="0.35"/>')
    return svg(300, 320, s, GOLD)


def star_path(cx, cy, r, fill):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.0f} {cy + rr * math.sin(a):.0f}")
    return f'<path d="M{" L".join(pts)} Z" fill="{fill}" {st(4)}/>'


def muscle_head(k, kind):
    hx, hy, r = 130, 86, 52
    s = ""
    # ears
    for sx in (-1, 1):
        s += ln(f'<ellipse cx="{hx + sx * r * 0.98:.0f}" cy="{hy + 4}" rx="11" ry="15" fill="{MUSCLE_SKIN}" {st(5)}/>')
    # jaw: a slightly square chin for the strongman
    s += ln(f'<path d="M{hx - r:.0f} {hy - 6:.0f} Q{hx - r:.0f} {hy - r - 4:.0f} {hx:.0f} {hy - r - 4:.0f} Q{hx + r:.0f} {hy - r - 4:.0f} {hx + r:.0f} {hy - 6:.0f} '
            f'L{hx + r - 6:.0f} {hy + 30:.0f} Q{hx + r - 16:.0f} {hy + r + 4:.0f} {hx:.0f} {hy + r + 4:.0f} Q{hx - r + 16:.0f} {hy + r + 4:.0f} {hx - r + 6:.0f} {hy + 30:.0f} Z" '
            f'fill="{MUSCLE_SKIN}" {st()}/>')
    # hair quiff
    s += ln(f'<path d="M{hx - r + 2:.0f} {hy - 20:.0f} Q{hx - r:.0f} {hy - r - 8:.0f} {hx - 6:.0f} {hy - r - 10:.0f} Q{hx + 30:.0f} {hy - r - 26:.0f} {hx + r - 2:.0f} {hy - r + 6:.0f} '
            f'Q{hx + r + 2:.0f} {hy - 26:.0f} {hx + r - 2:.0f} {hy - 20:.0f} Q{hx + 20:.0f} {hy - 44:.0f} {hx - 4:.0f} {hy - 34:.0f} Q{hx - 30:.0f} {hy - 44:.0f} {hx - r + 2:.0f} {hy - 20:.0f} Z" fill="#5a3a2a" {st()}/>')
    s += ln(f'<path d="M{hx - 10:.0f} {hy - r - 8:.0f} Q{hx + 16:.0f} {hy - r - 18:.0f} {hx + 30:.0f} {hy - r - 6:.0f}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.4"/>')
    s += cheeks(hx, hy, r, kind)
    s += face_human(hx, hy, kind, r)
    # moustache
    my = hy + r * 0.22
    s += ln(f'<path d="M{hx:.0f} {my:.0f} Q{hx - 18:.0f} {my - 10:.0f} {hx - 32:.0f} {my + 2:.0f} Q{hx - 16:.0f} {my + 4:.0f} {hx:.0f} {my + 2:.0f} '
            f'Q{hx + 16:.0f} {my + 4:.0f} {hx + 32:.0f} {my + 2:.0f} Q{hx + 18:.0f} {my - 10:.0f} {hx:.0f} {my:.0f} Z" fill="#5a3a2a" {st(4)}/>')
    # eyebrows
    tilt = {"default": 0, "hard": 8, "fail": -8}[kind]
    for sx in (-1, 1):
        x = hx + sx * r * 0.36
        s += ln(f'<path d="M{x - sx * 13:.0f} {hy - 20 - tilt:.0f} L{x + sx * 13:.0f} {hy - 20 + tilt * 0.3:.0f}" stroke="#5a3a2a" stroke-width="7" stroke-linecap="round"/>')
    L = MUSCLE_LOOK[k]
    if 1 <= k <= 3:  # headband
        s += ln(f'<path d="M{hx - r - 2:.0f} {hy - 24:.0f} Q{hx:.0f} {hy - 40:.0f} {hx + r + 2:.0f} {hy - 24:.0f} L{hx + r + 1:.0f} {hy - 10:.0f} Q{hx:.0f} {hy - 26:.0f} {hx - r - 1:.0f} {hy - 10:.0f} Z" '
                f'fill="{L["band"]}" {st(5)}/>')
        s += ln(f'<path d="M{hx + r - 2:.0f} {hy - 18:.0f} l18 10 l-4 12 z M{hx + r - 2:.0f} {hy - 18:.0f} l22 -2 l-2 12 z" fill="{L["band"]}" {st(4)}/>')
    if k == 4:
        s += crown(hx, 14, 80)
    return svg(260, 260, s, GOLD)


def muscle():
    for k in range(5):
        L = MUSCLE_LOOK[k]
        write(f"muscle_{k}_body.svg", muscle_body(k))
        band = L["band"] if k >= 2 else None
        for side, nm in ((-1, "r"), (1, "l")):
            write(f"muscle_{k}_arm_{nm}.svg", arm(side, k, MUSCLE_SKIN, MUSCLE_DARK, band=band))
        for kind, suffix in (("default", "default"), ("hard", "hard"), ("fail", "fail")):
            write(f"muscle_{k}_head_{suffix}.svg", muscle_head(k, kind))


# ---------------------------------------------------------------- Bao: the round cheerful kid

BAO_SKIN, BAO_DARK = "#ffd9b8", "#e8a77e"
BAO_LOOK = [
    dict(shirt="#ffd23a", trim="#e29a00", pants="#2f8cf0", shoe="#ec3b4a", sleeve=True),
    dict(shirt="#ffffff", trim="#c9d3e6", pants="#38b83a", shoe="#ff9a3c", sleeve=True, overalls="#38b83a"),
    dict(shirt="#ec3b4a", trim="#a51f35", pants="#ffffff", shoe="#2f8cf0", sleeve=True, stripe="#ffffff"),
    dict(shirt="#ffffff", trim="#c9d3e6", pants="#ffffff", shoe="#3a2e63", sleeve=True, gi="#2b2340"),
    dict(shirt="url(#gold)", trim="#e29a00", pants="#ec3b4a", shoe="url(#gold)", sleeve=True, gi="#ec3b4a"),
]


def bao_body(k):
    L = BAO_LOOK[k]
    cx = 150
    s = ""
    if k == 4:
        s += cape(cx, k, "#2f8cf0", "#1c56a8")
    s += legs(cx, k, L["pants"], L["pants"], L["shoe"], 44 + 4 * k, 30 + 2 * k, pants_len=300)
    # round belly body
    bw = 78 + 7 * k
    s += ln(f'<path d="M{cx - 40:.0f} 80 Q{cx - bw:.0f} 84 {cx - bw:.0f} 150 Q{cx - bw:.0f} 214 {cx:.0f} 214 Q{cx + bw:.0f} 214 {cx + bw:.0f} 150 Q{cx + bw:.0f} 84 {cx + 40:.0f} 80 Z" '
            f'fill="{L["shirt"]}" {st()}/>')
    if "overalls" in L:
        s += ln(f'<path d="M{cx - 46:.0f} 128 L{cx + 46:.0f} 128 L{cx + bw - 6:.0f} 170 Q{cx + bw - 20:.0f} 212 {cx:.0f} 212 Q{cx - bw + 20:.0f} 212 {cx - bw + 6:.0f} 170 Z" fill="{L["overalls"]}" {st()}/>')
        for sx in (-1, 1):
            s += ln(f'<path d="M{cx + sx * 38:.0f} 130 L{cx + sx * 50:.0f} 84" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>')
            s += ln(f'<path d="M{cx + sx * 38:.0f} 130 L{cx + sx * 50:.0f} 84" stroke="{L["overalls"]}" stroke-width="8" stroke-linecap="round"/>')
            s += ln(f'<circle cx="{cx + sx * 38:.0f}" cy="134" r="6" fill="#ffd23a" {st(3)}/>')
        s += ln(f'<rect x="{cx - 18:.0f}" y="150" width="36" height="26" rx="6" fill="#2fa83a" {st(4)}/>')
    if "stripe" in L:
        s += ln(f'<path d="M{cx - bw + 4:.0f} 150 L{cx + bw - 4:.0f} 150 L{cx + bw - 6:.0f} 168 L{cx - bw + 6:.0f} 168 Z" fill="{L["stripe"]}" {st(4)}/>')
        s += ln(star_path(cx, 116, 16, "#ffd23a"))
    if "gi" in L:
        # crossed collar and a belt
        s += ln(f'<path d="M{cx - 40:.0f} 82 L{cx + 20:.0f} 160 M{cx + 40:.0f} 82 L{cx - 6:.0f} 140" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
        belt = "#2b2340" if k == 3 else "url(#gold)"
        s += ln(f'<path d="M{cx - bw + 6:.0f} 160 Q{cx:.0f} 172 {cx + bw - 6:.0f} 160 L{cx + bw - 10:.0f} 180 Q{cx:.0f} 192 {cx - bw + 10:.0f} 180 Z" fill="{belt}" {st(5)}/>')
        s += ln(f'<path d="M{cx + 8:.0f} 178 l-14 30 l12 2 z M{cx + 8:.0f} 178 l14 28 l-12 4 z" fill="{belt}" {st(4)}/>')
        if k == 4:
            s += ln(f'<path d="M{cx - 40:.0f} 82 L{cx + 20:.0f} 160" stroke="#ec3b4a" stroke-width="4"/>')
    # collar / neck shadow
    s += ln(f'<path d="M{cx - 34:.0f} 82 Q{cx:.0f} 104 {cx + 34:.0f} 82" fill="{BAO_SKIN}" {st(5)}/>')
    s += ln(f'<ellipse cx="{cx - bw * 0.55:.0f}" cy="118" rx="12" ry="22" fill="#ffffff" opacity="0.4"/>')
    return svg(300, 320, s, GOLD)


def bao_head(k, kind):
    hx, hy, r = 130, 84, 62
    s = ""
    L = BAO_LOOK[k]
    # top knot (the little bun)
    if k != 1 and k != 4:
        s += ln(f'<circle cx="{hx}" cy="{hy - r + 2}" r="18" fill="#3a2a2a" {st()}/>')
    for sx in (-1, 1):
        s += ln(f'<circle cx="{hx + sx * r * 0.96:.0f}" cy="{hy + 8}" r="14" fill="{BAO_SKIN}" {st(5)}/>')
    s += ln(f'<circle cx="{hx}" cy="{hy}" r="{r}" fill="{BAO_SKIN}" {st()}/>')
    # fringe
    s += ln(f'<path d="M{hx - r + 2:.0f} {hy - 8:.0f} Q{hx - r:.0f} {hy - r:.0f} {hx:.0f} {hy - r:.0f} Q{hx + r:.0f} {hy - r:.0f} {hx + r - 2:.0f} {hy - 8:.0f} '
            f'Q{hx + 30:.0f} {hy - 34:.0f} {hx + 10:.0f} {hy - 22:.0f} Q{hx - 4:.0f} {hy - 36:.0f} {hx - 22:.0f} {hy - 22:.0f} Q{hx - 40:.0f} {hy - 30:.0f} {hx - r + 2:.0f} {hy - 8:.0f} Z" '
            f'fill="#3a2a2a" {st()}/>')
    s += ln(f'<path d="M{hx - 30:.0f} {hy - r + 10:.0f} Q{hx - 10:.0f} {hy - r + 2:.0f} {hx + 10:.0f} {hy - r + 6:.0f}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.35"/>')
    s += cheeks(hx, hy + 6, r, kind)
    s += face_human(hx, hy + 6, kind, r * 0.9)
    if k == 1:  # cap
        s += ln(f'<path d="M{hx - r + 2:.0f} {hy - 18:.0f} Q{hx - r + 6:.0f} {hy - r - 18:.0f} {hx:.0f} {hy - r - 16:.0f} Q{hx + r - 6:.0f} {hy - r - 18:.0f} {hx + r - 2:.0f} {hy - 18:.0f} Z" fill="#ff9a3c" {st()}/>')
        s += ln(f'<path d="M{hx - 10:.0f} {hy - 22:.0f} Q{hx + 60:.0f} {hy - 34:.0f} {hx + r + 30:.0f} {hy - 14:.0f} Q{hx + 40:.0f} {hy - 4:.0f} {hx - 10:.0f} {hy - 14:.0f} Z" fill="#ff9a3c" {st(5)}/>')
        s += ln(f'<circle cx="{hx}" cy="{hy - r - 14}" r="7" fill="#ffd23a" {st(4)}/>')
    if k in (2, 3):  # sweatband / headband
        col = "#ffffff" if k == 2 else "#ec3b4a"
        s += ln(f'<path d="M{hx - r + 1:.0f} {hy - 26:.0f} Q{hx:.0f} {hy - 46:.0f} {hx + r - 1:.0f} {hy - 26:.0f} L{hx + r + 2:.0f} {hy - 12:.0f} Q{hx:.0f} {hy - 32:.0f} {hx - r - 2:.0f} {hy - 12:.0f} Z" fill="{col}" {st(5)}/>')
        if k == 3:
            s += ln(f'<circle cx="{hx}" cy="{hy - 30}" r="8" fill="#ffffff" {st(3)}/>')
    if k == 4:
        s += crown(hx, 2, 86)
    return svg(260, 260, s, GOLD)


def bao():
    for k in range(5):
        L = BAO_LOOK[k]
        write(f"bao_{k}_body.svg", bao_body(k))
        sleeve = L["shirt"]
        band = "url(#gold)" if k == 4 else ("#ffffff" if k == 2 else None)
        for side, nm in ((-1, "r"), (1, "l")):
            write(f"bao_{k}_arm_{nm}.svg", arm(side, k, BAO_SKIN, BAO_DARK, sleeve=sleeve, band=band, thick=1.12))
        for kind in ("default", "hard", "fail"):
            write(f"bao_{k}_head_{kind}.svg", bao_head(k, kind))


# ---------------------------------------------------------------- Bolt: the robot

BOLT_LOOK = [
    dict(plate="#c9d3e6", dark="#8d97b0", accent="#6fd0ff"),
    dict(plate="#6fb8ff", dark="#2f6fc0", accent="#ffd23a"),
    dict(plate="#ff9a3c", dark="#c2541a", accent="#7ee35a"),
    dict(plate="#ec3b4a", dark="#a51f35", accent="#ffd23a"),
    dict(plate="url(#gold)", dark="#c27a00", accent="#ff5ad2"),
]


def bolt_body(k):
    L = BOLT_LOOK[k]
    cx = 150
    s = ""
    if k == 4:
        s += cape(cx, k, "#8a4ce0", "#5a2ea8")
    # legs: pistons and big boots
    for sx in (-1, 1):
        x = cx + sx * (30 + 2 * k)
        lw = 30 + 3 * k
        s += ln(f'<rect x="{x - lw / 2:.0f}" y="196" width="{lw:.0f}" height="100" rx="8" fill="#8d97b0" {st()}/>')
        s += ln(f'<rect x="{x - lw / 2 + 6:.0f}" y="206" width="{lw - 12:.0f}" height="10" rx="4" fill="#5a6480"/>')
        s += ln(f'<rect x="{x - lw / 2 - 10:.0f}" y="274" width="{lw + 20:.0f}" height="42" rx="12" fill="{L["plate"]}" {st()}/>')
        s += ln(f'<rect x="{x - lw / 2 - 2:.0f}" y="282" width="{lw:.0f}" height="8" rx="4" fill="#ffffff" opacity="0.5"/>')
    # hips
    s += ln(f'<rect x="{cx - 56 - 3 * k:.0f}" y="180" width="{112 + 6 * k:.0f}" height="36" rx="12" fill="{L["dark"]}" {st()}/>')
    # neck
    s += ln(f'<rect x="{cx - 16}" y="56" width="32" height="36" rx="6" fill="#8d97b0" {st()}/>')
    # torso box, wider each level
    tw = 74 + 8 * k
    s += ln(f'<rect x="{cx - tw:.0f}" y="80" width="{2 * tw:.0f}" height="114" rx="{26 + 2 * k}" fill="{L["plate"]}" {st()}/>')
    s += ln(f'<rect x="{cx - tw + 14:.0f}" y="90" width="{2 * tw - 28:.0f}" height="16" rx="8" fill="#ffffff" opacity="0.4"/>')
    # chest panel with a light core
    s += ln(f'<rect x="{cx - 36:.0f}" y="114" width="72" height="56" rx="14" fill="#3a2e63" {st(5)}/>')
    core = 12 + 3 * k
    s += ln(f'<circle cx="{cx}" cy="142" r="{core}" fill="{L["accent"]}" {st(4)}/>')
    s += ln(f'<circle cx="{cx - core * 0.3:.0f}" cy="{142 - core * 0.3:.0f}" r="{core * 0.3:.0f}" fill="#ffffff" opacity="0.8"/>')
    for sx in (-1, 1):  # rivets
        for yy in (112, 176):
            s += ln(f'<circle cx="{cx + sx * (tw - 14):.0f}" cy="{yy}" r="5" fill="{L["dark"]}"/>')
    if k >= 2:  # shoulder pads
        for sx in (-1, 1):
            s += ln(f'<path d="M{cx + sx * (tw - 30):.0f} 84 Q{cx + sx * (tw + 20 + 4 * k):.0f} 70 {cx + sx * (tw + 16 + 4 * k):.0f} 120 L{cx + sx * (tw - 10):.0f} 110 Z" fill="{L["dark"]}" {st()}/>')
    if k >= 3:
        s += ln(star_path(cx - tw + 26, 190, 10, L["accent"]))
    return svg(300, 320, s, GOLD)


def bolt_head(k, kind):
    L = BOLT_LOOK[k]
    hx, hy = 130, 88
    w, h = 116 + 4 * k, 96
    s = ""
    # antenna
    s += ln(f'<path d="M{hx} {hy - h / 2:.0f} L{hx} {hy - h / 2 - 26:.0f}" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>')
    s += ln(f'<path d="M{hx} {hy - h / 2:.0f} L{hx} {hy - h / 2 - 26:.0f}" stroke="#8d97b0" stroke-width="5" stroke-linecap="round"/>')
    if k < 4:
        s += ln(f'<circle cx="{hx}" cy="{hy - h / 2 - 30:.0f}" r="10" fill="{L["accent"]}" {st(5)}/>')
    # ear bolts
    for sx in (-1, 1):
        s += ln(f'<rect x="{hx + sx * (w / 2 + 6) - 10:.0f}" y="{hy - 18:.0f}" width="20" height="36" rx="6" fill="{L["dark"]}" {st(5)}/>')
    s += ln(f'<rect x="{hx - w / 2:.0f}" y="{hy - h / 2:.0f}" width="{w:.0f}" height="{h}" rx="26" fill="{L["plate"]}" {st()}/>')
    # face screen
    sw, sh = w - 28, h - 30
    s += ln(f'<rect x="{hx - sw / 2:.0f}" y="{hy - sh / 2 + 2:.0f}" width="{sw:.0f}" height="{sh}" rx="16" fill="#2b2340" {st(4)}/>')
    s += ln(f'<rect x="{hx - w / 2 + 14:.0f}" y="{hy - h / 2 + 6:.0f}" width="{w * 0.4:.0f}" height="7" rx="3" fill="#ffffff" opacity="0.5"/>')
    glow = {"default": "#6fffe0", "hard": "#ffd23a", "fail": "#ff6b7a"}[kind]
    ey = hy - 4
    for sx in (-1, 1):
        x = hx + sx * 22
        if kind == "default":
            s += ln(f'<path d="M{x - 10} {ey + 4} Q{x} {ey - 12} {x + 10} {ey + 4}" fill="none" stroke="{glow}" stroke-width="7" stroke-linecap="round"/>')
        elif kind == "hard":
            s += ln(f'<path d="M{x - sx * 9} {ey - 8} L{x + sx * 7} {ey} L{x - sx * 9} {ey + 8}" fill="none" stroke="{glow}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
        else:
            s += ln(f'<path d="M{x - 8} {ey - 8} L{x + 8} {ey + 8} M{x + 8} {ey - 8} L{x - 8} {ey + 8}" stroke="{glow}" stroke-width="6" stroke-linecap="round"/>')
    my = hy + 18
    if kind == "default":
        s += ln(f'<path d="M{hx - 16} {my - 2} Q{hx} {my + 12} {hx + 16} {my - 2}" fill="none" stroke="{glow}" stroke-width="6" stroke-linecap="round"/>')
    elif kind == "hard":
        s += ln(f'<path d="M{hx - 20} {my} l8 -6 l8 6 l8 -6 l8 6 l8 -6" fill="none" stroke="{glow}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
        s += ln(f'<path d="M{hx + w / 2 - 4:.0f} {hy - h / 2 - 4:.0f} l10 -10 M{hx + w / 2 + 6:.0f} {hy - h / 2 + 8:.0f} l12 -4" fill="none" {st(5)}/>')
    else:
        s += ln(f'<path d="M{hx - 16} {my + 6} Q{hx} {my - 8} {hx + 16} {my + 6}" fill="none" stroke="{glow}" stroke-width="6" stroke-linecap="round"/>')
        s += ln(f'<path d="M{hx - w / 2 - 6:.0f} {hy - h / 2 - 8:.0f} q6 -10 14 -2 M{hx + w / 2:.0f} {hy - h / 2 - 14:.0f} q8 -6 12 4" fill="none" stroke="#8d97b0" stroke-width="5" stroke-linecap="round"/>')
    if k == 4:
        s += crown(hx, 0, 76)
    return svg(260, 260, s, GOLD)


def bolt():
    for k in range(5):
        L = BOLT_LOOK[k]
        write(f"bolt_{k}_body.svg", bolt_body(k))
        glove = L["plate"]
        for side, nm in ((-1, "r"), (1, "l")):
            write(f"bolt_{k}_arm_{nm}.svg", arm(side, k, "#a9b3c9", L["dark"], glove=glove, thick=0.95, metal=True,
                                               band=L["accent"] if k >= 1 else None))
        for kind in ("default", "hard", "fail"):
            write(f"bolt_{k}_head_{kind}.svg", bolt_head(k, kind))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    muscle()
    bao()
    bolt()
