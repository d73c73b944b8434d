#!/usr/bin/env python3
"""Reads every PNG picture of a screen-dump folder with a decoder of its own (Python's zlib and
struct, nothing of the program's) and compares its pixels with a reference picture of the same
name in another folder (binary PPM, P6), drawn by the program's raster from the same screen.

    check_png_dumps.py DUMP_DIR REFERENCE_DIR

Every NAME.txt of the dump folder must have its NAME.png, and every picture its NAME.ppm. Exits
0 when all agree; otherwise 1, saying which picture differs and where."""

import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class BadPicture(Exception):
    pass


def chunks(data):
    if data[:8] != SIGNATURE:
        raise BadPicture("not a PNG file (signature)")
    at = 8
    while at < len(data):
        if at + 12 > len(data):
            raise BadPicture("a chunk is cut short")
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 4:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(body) != crc:
            raise BadPicture(f"chunk {kind!r}: wrong CRC")
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IEND":
            if at != len(data):
                raise BadPicture("bytes after IEND")
            return
    raise BadPicture("no IEND chunk")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, height, stride):
    """The rows without their filter bytes, each filter undone (one byte a pixel step)."""
    rows, previous = [], bytearray(stride - 1)
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        if kind == 1:
            for i in range(1, len(line)):
                line[i] = (line[i] + line[i - 1]) & 0xFF
        elif kind == 2:
            line = bytearray((v + u) & 0xFF for v, u in zip(line, previous))
        elif kind == 3:
            for i in range(len(line)):
                left = line[i - 1] if i else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(len(line)):
                left, up_left = (line[i - 1], previous[i - 1]) if i else (0, 0)
                line[i] = (line[i] + paeth(left, previous[i], up_left)) & 0xFF
        elif kind != 0:
            raise BadPicture(f"row {y}: unknown filter {kind}")
        rows.append(bytes(line))
        previous = line
    return rows


def decode(data):
    """(width, height, RGB bytes) of a palette PNG."""
    header, palette, idat = None, None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            if len(body) % 3 or not body:
                raise BadPicture("PLTE is not whole entries")
            palette = body
        elif kind == b"IDAT":
            idat += body
    if header is None or palette is None:
        raise BadPicture("IHDR or PLTE missing")
    width, height, depth, colour, method, filtering, interlace = header
    if colour != 3 or depth not in (1, 2, 4, 8) or method or filtering or interlace:
        raise BadPicture(f"not a plain palette picture: IHDR {header}")
    raw = zlib.decompress(idat)  # checks the Adler-32 too
    stride = 1 + (width * depth + 7) // 8
    if len(raw) != stride * height:
        raise BadPicture(f"{len(raw)} bytes of rows, {stride * height} wanted")
    per_byte, mask = 8 // depth, (1 << depth) - 1
    # The pixels of the k-th place in each byte, for every byte value at once.
    places = [bytes((v >> (8 - depth * (k + 1))) & mask for v in range(256)) for k in range(per_byte)]
    indices = bytearray()
    for row in unfilter(raw, height, stride):
        line = bytearray(len(row) * per_byte)
        for k, table in enumerate(places):
            line[k::per_byte] = row.translate(table)
        indices += line[:width]
    colours = len(palette) // 3
    if indices and max(indices) >= colours:
        raise BadPicture(f"a pixel names colour {max(indices)} of a palette of {colours}")
    rgb = bytearray(3 * len(indices))
    for channel in range(3):
        table = bytes(palette[3 * (i if i < colours else 0) + channel] for i in range(256))
        rgb[channel::3] = indices.translate(table)
    return width, height, bytes(rgb)


def read_ppm(path):
    data = path.read_bytes()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise BadPicture(f"{path.name}: not a binary PPM of 8-bit channels")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def check(dumps, references):
    problems = []
    pictures = sorted(dumps.glob("*.png"))
    for text in sorted(dumps.glob("*.txt")):
        if not text.with_suffix(".png").exists():
            problems.append(f"{text.name} has no picture beside it")
    for png in pictures:
        reference = references / (png.stem + ".ppm")
        try:
            if not reference.exists():
                raise BadPicture("no reference picture")
            width, height, rgb = decode(png.read_bytes())
            want_width, want_height, want = read_ppm(reference)
            if (width, height) != (want_width, want_height):
                raise BadPicture(f"{width} x {height}, the screen is {want_width} x {want_height}")
            if rgb != want:
                at = next(i for i in range(len(rgb)) if rgb[i] != want[i]) // 3
                raise BadPicture(
                    f"pixel {at % width},{at // width} is #{rgb[3 * at:3 * at + 3].hex()}, "
                    f"the screen shows #{want[3 * at:3 * at + 3].hex()}")
        except (BadPicture, zlib.error, struct.error) as e:
            problems.append(f"{png.name}: {e}")
    if not pictures:
        problems.append("no pictures in the folder")
    return len(pictures), problems


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    count, problems = check(Path(argv[1]), Path(argv[2]))
    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{count} pictures, each the screen of its dump")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
