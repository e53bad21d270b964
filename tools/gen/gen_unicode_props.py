#!/usr/bin/env python3
"""Generates the named character classes of the regular-expression engine
(src/tarkelc/util/regx/UnicodePropsData.cpp) from two data files:

  tools/gen/data/gencat-bmp.txt   general category runs of the BMP:
                                  START..END;Cat (hex; unlisted code points are Cn)
  tools/gen/data/blocks-3.1.txt   the block names and ranges: Name;START..END[ START..END]

and from the XML 1.0 character lists of gen_xmlchar.py (letters, digits,
combining characters, extenders).

Usage: gen_unicode_props.py [--check] [--ucd DIR] [ROOT]
  --ucd DIR  first rebuild gencat-bmp.txt from DIR/UnicodeData.txt.
  --check    compare the generated file with the one on disk; exit 1 on a difference.
"""
import os
import sys

import genutil
import gen_xmlchar

# Category numbers used by XMLUniCharacter::getType.
CATEGORIES = ["Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No",
              "Zs", "Zl", "Zp", "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po",
              "Sm", "Sc", "Sk", "So", "Pi", "Pf"]


def extract(ucd):
    cats = ["Cn"] * 0x10000
    first = None
    version = "?"
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if cp > 0xFFFF:
                break
            if fields[1].endswith(", First>"):
                first = cp
                continue
            lo = first if fields[1].endswith(", Last>") else cp
            first = None
            for c in range(lo, cp + 1):
                cats[c] = fields[2]
    derived = os.path.join(ucd, "DerivedAge.txt")
    if os.path.exists(derived):
        with open(derived, encoding="utf-8") as f:
            head = f.readline()
            if head.startswith("# DerivedAge-"):
                version = head[len("# DerivedAge-"):].strip().removesuffix(".txt")
    lines = ["# General categories of the BMP, Unicode %s. START..END;Cat (Cn omitted)" % version,
             "# Derived from the Unicode Character Database, (c) Unicode, Inc.,"
             " under the Unicode License."]
    c = 0
    while c < 0x10000:
        e = c
        while e + 1 < 0x10000 and cats[e + 1] == cats[c]:
            e += 1
        if cats[c] != "Cn":
            lines.append("%04X..%04X;%s" % (c, e, cats[c]))
        c = e + 1
    return "\n".join(lines) + "\n"


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line


def read_gencat(path):
    cats = [0] * 0x10000
    for line in data_lines(path):
        rng, cat = line.split(";")
        lo, hi = (int(x, 16) for x in rng.split(".."))
        for c in range(lo, hi + 1):
            cats[c] = CATEGORIES.index(cat)
    return cats


def read_blocks(path):
    blocks = []
    for line in data_lines(path):
        name, ranges = line.split(";")
        pairs = []
        for r in ranges.split():
            lo, hi = (int(x, 16) for x in r.split(".."))
            pairs.append((lo, hi))
        blocks.append(("Is" + name, pairs))
    assert len(blocks) == 93, len(blocks)
    return blocks


def ranges_of(members):
    out = []
    for c in sorted(members):
        if out and out[-1][1] + 1 == c:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def emit_pairs(decl, pairs):
    lines = [decl + " = {"]
    row = []
    for lo, hi in pairs:
        row.append("0x%04X, 0x%04X" % (lo, hi))
        if len(row) == 6:
            lines.append("    " + ", ".join(row) + ",")
            row = []
    if row:
        lines.append("    " + ", ".join(row) + ",")
    lines.append("};")
    return "\n".join(lines)


def generate(root):
    data = os.path.join(root, "tools", "gen", "data")
    cats = read_gencat(os.path.join(data, "gencat-bmp.txt"))
    blocks = read_blocks(os.path.join(data, "blocks-3.1.txt"))
    x = gen_xmlchar
    letter = x.members(x.BASE_CHAR) | x.members(x.IDEOGRAPHIC)
    digit = x.members(x.DIGIT)
    name = (letter | digit | x.members(x.COMBINING_CHAR) | x.members(x.EXTENDER)
            | {0x2D, 0x3A, 0x2E, 0x5F})
    initial = letter | {0x3A, 0x5F}

    runs = []
    c = 0
    while c < 0x10000:
        e = c
        while e + 1 < 0x10000 and cats[e + 1] == cats[c]:
            e += 1
        runs.append((c, cats[c]))
        c = e + 1
    run_lines = ["const XMLCh kCategoryRunStart[] = {"]
    for i in range(0, len(runs), 12):
        run_lines.append("    " + ", ".join("0x%04X" % r[0] for r in runs[i:i + 12]) + ",")
    run_lines.append("};")
    run_lines.append("const unsigned char kCategoryRunType[] = {")
    for i in range(0, len(runs), 24):
        run_lines.append("    " + ", ".join("%d" % r[1] for r in runs[i:i + 24]) + ",")
    run_lines.append("};")
    run_lines.append("const XMLSize_t kCategoryRunCount = %d;" % len(runs))

    block_pairs = []
    block_rows = []
    for bname, pairs in blocks:
        block_rows.append('    {u"%s", %d, %d},' % (bname, len(block_pairs), len(pairs)))
        block_pairs.extend(pairs)

    parts = [
        "// Generated by tools/gen/gen_unicode_props.py. Do not edit.",
        "// General categories of the BMP as runs, the XML 1.0 name and digit classes,",
        "// and the block table of the regular-expression engine.",
        "#include <tarkelc/util/regx/UnicodePropsData.hpp>",
        "",
        "namespace tarkelc_3_1 {",
        "namespace regxdata {",
        "",
        "\n".join(run_lines),
        "",
        emit_pairs("const XMLInt32 kXMLNameCharRanges[]", ranges_of(name)),
        "const XMLSize_t kXMLNameCharRangeCount = %d;" % len(ranges_of(name)),
        "",
        emit_pairs("const XMLInt32 kXMLInitialNameCharRanges[]", ranges_of(initial)),
        "const XMLSize_t kXMLInitialNameCharRangeCount = %d;" % len(ranges_of(initial)),
        "",
        emit_pairs("const XMLInt32 kXMLDigitRanges[]", ranges_of(digit)),
        "const XMLSize_t kXMLDigitRangeCount = %d;" % len(ranges_of(digit)),
        "",
        emit_pairs("const XMLInt32 kBlockRanges[]", block_pairs),
        "",
        "const BlockEntry kBlocks[] = {",
        "\n".join(block_rows),
        "};",
        "const XMLSize_t kBlockCount = %d;" % len(blocks),
        "",
        "} // namespace regxdata",
        "} // namespace tarkelc_3_1",
        "",
    ]
    return "\n".join(parts)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    ucd = None
    if "--ucd" in args:
        ucd = args[args.index("--ucd") + 1]
    rest = [a for i, a in enumerate(args)
            if not a.startswith("--") and (i == 0 or args[i - 1] != "--ucd")]
    root = rest[0] if rest else genutil.default_root()
    if ucd:
        text = extract(ucd)
        with open(os.path.join(root, "tools", "gen", "data", "gencat-bmp.txt"), "w",
                  encoding="utf-8") as f:
            f.write(text)
    out = os.path.join(root, "src", "tarkelc", "util", "regx", "UnicodePropsData.cpp")
    return genutil.write_or_check(out, generate(root), check, "gen_unicode_props.py")


if __name__ == "__main__":
    sys.exit(main())
