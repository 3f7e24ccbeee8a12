#!/usr/bin/python3
"""Cuts the web page's interface font out of a CJK font collection: every character that the
given source files hold (the interface texts of all five languages, the board's words),
with the Latin, kana and punctuation ranges a user's own text most often needs. The page
ships this small font and fetches the whole collection only when a text needs a character
the cut lacks.

usage: make_interface_font.py SOURCE_FONT_COLLECTION OUTPUT_FONT SOURCE_FILE...
"""
import sys

RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x017F),  # Latin-1 and Latin Extended-A
    (0x2000, 0x206F),  # general punctuation
    (0x2190, 0x21FF),  # arrows
    (0x25A0, 0x25FF),  # geometric shapes
    (0x3000, 0x30FF),  # CJK punctuation, hiragana, katakana
    (0xFF00, 0xFFEF),  # full-width forms
]


def wanted_code_points(source_files):
    wanted = set()
    for first, last in RANGES:
        wanted.update(range(first, last + 1))
    for name in source_files:
        with open(name, encoding="utf-8") as text:
            wanted.update(ord(c) for c in text.read() if ord(c) >= 0x80)
    return wanted


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    from fontTools import subset
    from fontTools.ttLib import TTCollection

    collection = TTCollection(sys.argv[1])
    font = collection.fonts[0]  # the Japanese face; the page's fallback order starts with it
    cmap = font.getBestCmap()
    code_points = sorted(c for c in wanted_code_points(sys.argv[3:]) if c in cmap)

    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=code_points)
    subsetter.subset(font)
    font.save(sys.argv[2])


if __name__ == "__main__":
    main()
