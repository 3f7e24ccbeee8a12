#!/usr/bin/env python3
"""Turns the WHATWG encoding indexes into the C++ tables of src/core/codec_tables.{h,cpp}.

Source: lib/encoding-indexes.js of Debian's package node-text-encoding (a dev-time tool,
`apt-get install node-text-encoding`; the build never needs it or Node.js).

Indexes read: jis0208, gb18030, gb18030-ranges, big5, euc-kr, and the single-byte
windows-1251 and windows-1252. Nothing else in the file is used.

Decode tables are arrays indexed by pointer holding the code point, 0 for no code point
(U+0000 is in none of these indexes). The gb18030 ranges stay a small sorted array that is
searched both ways.

Encode tables hold code point -> pointer for the Basic Multilingual Plane as a two-level
page table, so encoding a character is two array reads. 0xFFFF means no pointer (every
pointer of these indexes is below it). The encoders' rules for choosing among duplicate
code points are applied here, once:
  - Shift_JIS: pointers 8272..8835 (the NEC selection of IBM extensions) are skipped, so
    those characters encode to their IBM extension pointers; otherwise the first pointer.
  - Big5: pointers below (0xA1 - 0x81) * 157 (the Hong Kong extensions) are skipped; for
    U+2550, U+255E, U+2561, U+256A, U+5341 and U+5345 the last pointer is used, for every
    other code point the first.
  - gb18030 (with the gbk flag) and EUC-KR: the first pointer.
Big5 alone maps code points above U+FFFF; those go to a sorted (code point, pointer) list.

A single-byte index holds the code points of bytes 0x80..0xFF; its encode table is the
sorted list of those code points with their bytes (128 entries: a binary search is as
quick as a page table and far smaller).

Usage: tools/gen_codec_tables.py [path/to/encoding-indexes.js]
"""

import json
import os
import sys

DEFAULT_SOURCE = "/usr/share/nodejs/text-encoding/lib/encoding-indexes.js"
SOURCE_NAME = "lib/encoding-indexes.js of Debian's package node-text-encoding"
PAGE_BITS = 6  # 64 code points a page: small enough that sparse pages waste little
NO_POINTER = 0xFFFF

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "..", "src", "core")


def load_indexes(path):
    text = open(path, encoding="utf-8").read()
    marker = 'global["encoding-indexes"] ='
    start = text.index(marker) + len(marker)
    indexes, _ = json.JSONDecoder().raw_decode(text[start:].lstrip())
    return {name: indexes[name] for name in ("jis0208", "gb18030", "gb18030-ranges", "big5", "euc-kr", "windows-1251", "windows-1252")}


def first_pointers(index, skip=lambda pointer: False):
    result = {}
    for pointer, code_point in enumerate(index):
        if code_point is None or skip(pointer):
            continue
        result.setdefault(code_point, pointer)
    return result


def big5_pointers(index):
    skip_below = (0xA1 - 0x81) * 157
    result = first_pointers(index, lambda pointer: pointer < skip_below)
    for code_point in (0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345):
        last = [p for p, c in enumerate(index) if c == code_point and p >= skip_below]
        result[code_point] = last[-1]
    return result


def page_table(pointer_of):
    """BMP code point -> pointer as (page of each page number, concatenated pages)."""
    page_size = 1 << PAGE_BITS
    pages = [[NO_POINTER] * page_size]  # page 0 is the empty page
    page_of = [0] * (0x10000 >> PAGE_BITS)
    for code_point in sorted(c for c in pointer_of if c <= 0xFFFF):
        number = code_point >> PAGE_BITS
        if page_of[number] == 0:
            page_of[number] = len(pages)
            pages.append([NO_POINTER] * page_size)
        pages[page_of[number]][code_point & (page_size - 1)] = pointer_of[code_point]
    return page_of, [value for page in pages for value in page]


def format_array(values, per_line=16):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ",".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def package_version(source):
    """The version of the package the indexes came from, when its package.json is beside lib/."""
    manifest = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(source))), "package.json")
    for candidate in (manifest, "/usr/share/nodejs/text-encoding/package.json"):
        if os.path.exists(candidate):
            return json.load(open(candidate, encoding="utf-8")).get("version", "unknown")
    return "unknown"


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    idx = load_indexes(source)
    origin = f"{SOURCE_NAME} {package_version(source)}"

    decode = [
        ("kJis0208", "std::uint16_t", idx["jis0208"]),
        ("kGb18030", "std::uint16_t", idx["gb18030"]),
        ("kBig5", "std::uint32_t", idx["big5"]),
        ("kEucKr", "std::uint16_t", idx["euc-kr"]),
    ]
    encode = [
        ("kShiftJisEncode", first_pointers(idx["jis0208"], lambda p: 8272 <= p <= 8835)),
        ("kGbkEncode", first_pointers(idx["gb18030"])),
        ("kBig5Encode", big5_pointers(idx["big5"])),
        ("kEucKrEncode", first_pointers(idx["euc-kr"])),
    ]
    for name, pointer_of in encode:
        if name != "kBig5Encode":
            assert all(c <= 0xFFFF for c in pointer_of), name
    big5_astral = sorted((c, p) for c, p in encode[2][1].items() if c > 0xFFFF)
    ranges = idx["gb18030-ranges"]
    assert ranges == sorted(ranges) and [c for _, c in ranges] == sorted(c for _, c in ranges)

    header = [
        "// Generated by tools/gen_codec_tables.py from " + origin + ".",
        "// Do not edit; run the generator again instead.",
        "//",
        "// Decode tables: pointer -> code point, 0 = no code point. Encode tables: a BMP code",
        "// point's pointer is kXxxEncodeCells[kXxxEncodePage[cp >> kEncodePageBits] *",
        "// kEncodePageSize + (cp & (kEncodePageSize - 1))], kNoPointer = none.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace morvane::codec_tables {",
        "",
        f"inline constexpr int kEncodePageBits = {PAGE_BITS};",
        "inline constexpr std::uint32_t kEncodePageSize = 1u << kEncodePageBits;",
        f"inline constexpr std::uint16_t kNoPointer = 0x{NO_POINTER:X};",
        "",
    ]
    body = [
        "// Generated by tools/gen_codec_tables.py from " + origin + ".",
        "// Do not edit; run the generator again instead.",
        '#include "core/codec_tables.h"',
        "",
        "namespace morvane::codec_tables {",
        "",
    ]
    for name, ctype, index in decode:
        size_name = name + "Size"
        header.append(f"inline constexpr std::size_t {size_name} = {len(index)};")
        header.append(f"extern const {ctype} {name}[{size_name}];")
        body.append(f"const {ctype} {name}[{size_name}] = {{")
        body.append(format_array([0 if c is None else c for c in index]))
        body.append("};")
        body.append("")
    header.append("")
    header.append("struct RangeEntry {")
    header.append("  std::uint32_t pointer;")
    header.append("  std::uint32_t code_point;")
    header.append("};")
    header.append(f"inline constexpr std::size_t kGb18030RangesSize = {len(ranges)};")
    header.append("extern const RangeEntry kGb18030Ranges[kGb18030RangesSize];  // sorted both ways")
    header.append("")
    body.append("const RangeEntry kGb18030Ranges[kGb18030RangesSize] = {")
    body.append(format_array(["{%d,%d}" % (p, c) for p, c in ranges], per_line=8))
    body.append("};")
    body.append("")

    for name, pointer_of in encode:
        page_of, cells = page_table(pointer_of)
        header.append(f"extern const std::uint16_t {name}Page[{len(page_of)}];")
        header.append(f"inline constexpr std::size_t {name}CellsSize = {len(cells)};")
        header.append(f"extern const std::uint16_t {name}Cells[{name}CellsSize];")
        body.append(f"const std::uint16_t {name}Page[{len(page_of)}] = {{")
        body.append(format_array(page_of, per_line=32))
        body.append("};")
        body.append(f"const std::uint16_t {name}Cells[{name}CellsSize] = {{")
        body.append(format_array(cells))
        body.append("};")
        body.append("")

    header.append("")
    header.append("// Big5 code points above U+FFFF, sorted, with their pointers.")
    header.append(f"inline constexpr std::size_t kBig5AstralSize = {len(big5_astral)};")
    header.append("extern const std::uint32_t kBig5AstralCodePoints[kBig5AstralSize];")
    header.append("extern const std::uint16_t kBig5AstralPointers[kBig5AstralSize];")
    body.append("const std::uint32_t kBig5AstralCodePoints[kBig5AstralSize] = {")
    body.append(format_array([c for c, _ in big5_astral]))
    body.append("};")
    body.append("const std::uint16_t kBig5AstralPointers[kBig5AstralSize] = {")
    body.append(format_array([p for _, p in big5_astral]))
    body.append("};")
    body.append("")

    for name, index_name in (("kWindows1251", "windows-1251"), ("kWindows1252", "windows-1252")):
        index = idx[index_name]
        assert len(index) == 128 and all(c is None or c <= 0xFFFF for c in index), index_name
        pairs = sorted((c, 0x80 + p) for c, p in first_pointers(index).items())
        header.append("")
        header.append(f"// {index_name}: bytes 0x80..0xFF -> code point (0 = none); its code points, sorted, with their bytes.")
        header.append(f"extern const std::uint16_t {name}[128];")
        header.append(f"inline constexpr std::size_t {name}EncodeSize = {len(pairs)};")
        header.append(f"extern const std::uint16_t {name}EncodeCodePoints[{name}EncodeSize];")
        header.append(f"extern const std::uint8_t {name}EncodeBytes[{name}EncodeSize];")
        body.append(f"const std::uint16_t {name}[128] = {{")
        body.append(format_array([0 if c is None else c for c in index]))
        body.append("};")
        body.append(f"const std::uint16_t {name}EncodeCodePoints[{name}EncodeSize] = {{")
        body.append(format_array([c for c, _ in pairs]))
        body.append("};")
        body.append(f"const std::uint8_t {name}EncodeBytes[{name}EncodeSize] = {{")
        body.append(format_array([b for _, b in pairs]))
        body.append("};")
        body.append("")

    header.append("")
    header.append("}  // namespace morvane::codec_tables")
    body.append("}  // namespace morvane::codec_tables")

    with open(os.path.join(OUT_DIR, "codec_tables.h"), "w", encoding="utf-8") as f:
        f.write("\n".join(header) + "\n")
    with open(os.path.join(OUT_DIR, "codec_tables.cpp"), "w", encoding="utf-8") as f:
        f.write("\n".join(body) + "\n")


if __name__ == "__main__":
    main()
