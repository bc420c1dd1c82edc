#!/usr/bin/env python3
"""Reads the binary PPM frame the headless client writes (RHM_FRAME_FILE).

    frame_colours.py FRAME.ppm OUT.png           the frame as a PNG
    frame_colours.py FRAME.ppm --count X Y W H RLO RHI GLO GHI BLO BHI
                                                 pixels of the box whose channels
                                                 lie in the ranges
    frame_colours.py FRAME.ppm --moved OTHER.ppm X Y W H RLO RHI GLO GHI BLO BHI
                                                 pixels of the box in the ranges in
                                                 one frame and not in the other
    frame_colours.py FRAME.ppm --purple X Y W H  pixels of the box whose red and blue
                                                 both exceed green by more than 96 (the key
                                                 colour's magenta; the avatars' pinks at
                                                 night stay under it)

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


def in_ranges(pixels, i, ranges):
    return all(ranges[2 * c] <= pixels[i + c] <= ranges[2 * c + 1] for c in range(3))


def count_box(width, height, box, test):
    x, y, w, h = box
    count = 0
    for row in range(max(y, 0), min(y + h, height)):
        for col in range(max(x, 0), min(x + w, width)):
            if test((row * width + col) * 3):
                count += 1
    return count


def main(argv):
    width, height, pixels = read_ppm(argv[1])
    if len(argv) == 3:
        write_png(argv[2], width, height, pixels)
        return 0
    mode = argv[2] if len(argv) > 2 else ""
    if mode == "--count" and len(argv) == 13:
        values = [int(v) for v in argv[3:]]
        print(count_box(width, height, values[:4], lambda i: in_ranges(pixels, i, values[4:])))
    elif mode == "--moved" and len(argv) == 14:
        other_width, other_height, other = read_ppm(argv[3])
        if (other_width, other_height) != (width, height):
            raise ValueError("the frames differ in size")
        values = [int(v) for v in argv[4:]]
        r = values[4:]
        print(count_box(width, height, values[:4], lambda i: in_ranges(pixels, i, r) != in_ranges(other, i, r)))
    elif mode == "--purple" and len(argv) == 7:
        print(count_box(width, height, [int(v) for v in argv[3:]],
                        lambda i: pixels[i] > pixels[i + 1] + 96 and pixels[i + 2] > pixels[i + 1] + 96))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
