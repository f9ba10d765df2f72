#!/usr/bin/env python3
"""Draws tesselon-gui.png (64x64): four trace curves on a light tile."""
import math, struct, sys, zlib

W = H = 64
px = [[(0, 0, 0, 0)] * W for _ in range(H)]

def blend(x, y, c, a):
    if 0 <= x < W and 0 <= y < H:
        r, g, b, oa = px[y][x]
        na = a + oa * (1 - a)
        if na == 0:
            return
        mix = lambda o, n: int((n * a + o * oa * (1 - a)) / na)
        px[y][x] = (mix(r, c[0]), mix(g, c[1]), mix(b, c[2]), na)

for y in range(H):
    for x in range(W):
        dx = max(0, 10 - x, x - 53)
        dy = max(0, 10 - y, y - 53)
        d = math.hypot(dx, dy)
        if d <= 8.5:
            edge = d > 7
            blend(x, y, (58, 74, 92) if edge else (244, 246, 248), 1.0)

curves = [((17, 17, 17), 0.0, 14), ((26, 154, 26), 1.3, 10), ((208, 16, 16), 2.6, 12), ((16, 48, 216), 3.9, 16)]
for colour, phase, amp in curves:
    for i in range(0, 4400):
        t = i / 4400
        x = 8 + t * 48
        y = 50 - amp * max(0.0, math.sin(t * 6 * math.pi + phase)) ** 2
        for ox in (-0.6, 0, 0.6):
            for oy in (-0.6, 0, 0.6):
                blend(int(x + ox), int(y + oy), colour, 0.5)

raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", r, g, b, int(a * 255)) for r, g, b, a in row) for row in px)
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open(sys.argv[1] if len(sys.argv) > 1 else "tesselon-gui.png", "wb").write(png)
