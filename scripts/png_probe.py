#!/usr/bin/env python3
"""Prints or checks pixels of a PNG (8-bit RGB or RGBA, not interlaced), without libraries.

    png_probe.py FILE X Y                  prints "r g b" of the pixel (origin top-left)
    png_probe.py FILE --near X Y R G B D   exits 1 unless some pixel within 12 px of (X, Y) is
                                           within D of the colour in each channel
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB/RGBA, non-interlaced PNG files are read")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if kind == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main():
    args = sys.argv[1:]
    width, height, bpp, rows = read(args[0])
    pixel = lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])
    if args[1] != "--near":
        print(*pixel(int(args[1]), int(args[2])))
        return
    x0, y0, r, g, b, d = map(int, args[2:8])
    for y in range(max(0, y0 - 12), min(height, y0 + 13)):
        for x in range(max(0, x0 - 12), min(width, x0 + 13)):
            if all(abs(p - q) <= d for p, q in zip(pixel(x, y), (r, g, b))):
                return
    sys.exit(f"{args[0]}: no pixel near ({x0}, {y0}) has the colour {r} {g} {b} (+-{d}); "
             f"the one there is {' '.join(map(str, pixel(x0, y0)))}")


main()
