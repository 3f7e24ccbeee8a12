#!/usr/bin/env python3
"""Wraps a PNG picture in a Windows icon file (.ico) as its only image.

Windows reads PNG-compressed icon images of any size up to 256 pixels and scales them
for the taskbar and Explorer, so the program's one icon picture serves every size.

usage: make_ico.py INPUT.png OUTPUT.ico
"""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], "rb") as f:
        png = f.read()
    width, height = png_size(png)
    if width > 256 or height > 256:
        raise SystemExit("icon pictures are at most 256 pixels wide and high")
    header = struct.pack("<HHH", 0, 1, 1)
    # A size of 256 is written as 0.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(sys.argv[2], "wb") as f:
        f.write(header + entry + png)


if __name__ == "__main__":
    main()
