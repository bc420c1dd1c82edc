#!/usr/bin/env python3
"""Reads the binary PPM frame the headless client writes (RHM_FRAME_FILE).

    frame_colours.py FRAME.ppm OUT.png           the frame as a PNG
    frame_colours.py FRAME.ppm --count X Y W H RLO RHI GLO GHI BLO BHI
                                                 pixels of the box whose channels
                                                 lie in the ranges

Only the standard library."""
import struct
import sys
import zlib


def read_ppm(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not a binary 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    if len(pixels) < width * height * 3:
        raise ValueError("the frame is cut short")
    return width, height, pixels


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main(argv):
    width, height, pixels = read_ppm(argv[1])
    if len(argv) == 3:
        write_png(argv[2], width, height, pixels)
        return 0
    if len(argv) != 13 or argv[2] != "--count":
        print(__doc__, file=sys.stderr)
        return 2
    x, y, w, h, *ranges = (int(v) for v in argv[3:])
    count = 0
    for row in range(max(y, 0), min(y + h, height)):
        for col in range(max(x, 0), min(x + w, width)):
            i = (row * width + col) * 3
            if all(ranges[2 * c] <= pixels[i + c] <= ranges[2 * c + 1] for c in range(3)):
                count += 1
    print(count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
