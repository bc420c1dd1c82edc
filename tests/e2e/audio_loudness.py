#!/usr/bin/env python3
"""Loudness of the wave file OpenAL Soft's wave writer fills while the client runs.

    audio_loudness.py FILE layout                     where the sound starts in the file
                                                      and its bytes a second
    audio_loudness.py FILE seconds                    seconds of sound written so far
    audio_loudness.py FILE rms START END              the RMS of [START, END) seconds
    audio_loudness.py FILE windows START END WIDTH    the RMS of each WIDTH-second window
                                                      of [START, END), one line
    audio_loudness.py FILE peak START END WIDTH       the loudest of those windows
    audio_loudness.py FILE first START END WIDTH above|below LIMIT
                                                      where the first of those windows
                                                      above (below) LIMIT starts; nothing
                                                      when none is

RMS is of every channel's samples together, as a fraction of full scale. The writer
leaves its sizes open until the device closes: the data runs to the end of the file.
Only the standard library."""
import array
import math
import struct
import sys

PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE


def read_wave(path, layout=False):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF wave")
    pos, fmt = 12, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:]
        if chunk == b"fmt ":
            tag, channels, rate, _, align, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == EXTENSIBLE:
                tag = struct.unpack("<H", body[24:26])[0]  # the sub-format's first word
            fmt = (tag, channels, rate, align, bits)
        elif chunk == b"data":
            if not fmt:
                raise ValueError("data before its format")
            tag, channels, rate, align, bits = fmt
            if layout:
                return pos + 8, rate * align
            usable = len(body) if size == 0xFFFFFFFF else min(size, len(body))
            usable -= usable % align
            if tag == PCM and bits == 16:
                samples, scale = array.array("h"), 32768.0
            elif tag == FLOAT and bits == 32:
                samples, scale = array.array("f"), 1.0
            else:
                raise ValueError(f"unsupported sample format {tag}/{bits}")
            samples.frombytes(body[:usable])
            if sys.byteorder != "little":
                samples.byteswap()
            return rate, channels, samples, scale
        pos += 8 + size + (size & 1)
    raise ValueError("no data chunk yet")


def rms(wave, start, end):
    rate, channels, samples, scale = wave
    first = max(0, int(start * rate)) * channels
    last = min(len(samples), int(end * rate) * channels)
    if last <= first:
        raise ValueError(f"no sound between {start} and {end} s")
    part = samples[first:last]
    return math.sqrt(sum(float(x) * x for x in part) / len(part)) / scale


def windows(wave, start, end, width):
    out, t = [], start
    while t + width <= end + 1e-9:
        out.append(rms(wave, t, t + width))
        t += width
    return out


def first(wave, start, end, width, side, limit):
    for i, v in enumerate(windows(wave, start, end, width)):
        if (v > limit) if side == "above" else (v < limit):
            return start + i * width
    return None


def main(argv):
    if argv[2] == "layout":
        print(*read_wave(argv[1], layout=True))
        return
    wave = read_wave(argv[1])
    what = argv[2]
    if what == "first":
        at = first(wave, float(argv[3]), float(argv[4]), float(argv[5]), argv[6], float(argv[7]))
        if at is not None:
            print(f"{at:.3f}")
        return
    args = [float(a) for a in argv[3:]]
    if what == "seconds":
        rate, channels, samples, _ = wave
        print(f"{len(samples) / channels / rate:.3f}")
    elif what == "rms":
        print(f"{rms(wave, *args):.5f}")
    elif what == "windows":
        print(" ".join(f"{v:.5f}" for v in windows(wave, *args)))
    elif what == "peak":
        print(f"{max(windows(wave, *args)):.5f}")
    else:
        raise SystemExit(f"unknown question {what}")


if __name__ == "__main__":
    main(sys.argv)
