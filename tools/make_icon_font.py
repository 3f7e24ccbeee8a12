#!/usr/bin/python3
"""Cuts the toolbar's symbols out of a large symbol font into a tiny icon font.

Dear ImGui as Debian builds it stores characters in 16 bits, so the emoji above U+FFFF
that the toolbar and panel labels use cannot reach it as they are. The drawing code maps
each of them to a private-use code point (see src/ui/glyph_map.h); this script gives those
code points the emoji's glyphs. The symbols that live in the Basic Multilingual Plane keep
their own code points.

usage: make_icon_font.py SOURCE_FONT OUTPUT_FONT
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Keep in step with kPrivateUseIcons in src/ui/glyph_map.h.
PRIVATE_USE = {
    0x1F4C1: 0xE000,  # file folder
    0x1F4BE: 0xE001,  # floppy disk
    0x1F5D1: 0xE002,  # wastebasket
    0x1F4DD: 0xE003,  # memo
    0x1F4F7: 0xE004,  # camera
    0x1F3AC: 0xE005,  # clapper board
    0x1F4CB: 0xE006,  # clipboard
    0x1F50D: 0xE007,  # magnifying glass
    0x1F4DA: 0xE008,  # books
}
OWN_CODE_POINTS = [0x2699, 0x2139]  # gear, information source


def main(source, output):
    font = TTFont(source)
    cmap = font.getBestCmap()
    wanted = {}
    for emoji, private in PRIVATE_USE.items():
        if emoji not in cmap:
            sys.exit(f"{source} has no glyph for U+{emoji:04X}")
        wanted[private] = cmap[emoji]
    for code_point in OWN_CODE_POINTS:
        if code_point not in cmap:
            sys.exit(f"{source} has no glyph for U+{code_point:04X}")
        wanted[code_point] = cmap[code_point]

    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(wanted.values())))
    subsetter.subset(font)

    # One plain BMP table that names exactly the code points above.
    from fontTools.ttLib.tables._c_m_a_p import cmap_format_4
    table = cmap_format_4(4)
    table.platformID, table.platEncID, table.language = 3, 1, 0
    table.cmap = dict(wanted)
    font["cmap"].tables = [table]
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
