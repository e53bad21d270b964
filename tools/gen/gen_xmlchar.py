#!/usr/bin/env python3
"""Generates the XML 1.0 and XML 1.1 character-class flag tables
(src/tarkelc/util/XMLCharTables.cpp) from the character productions below.

Every BMP code unit gets one flag byte; the bits are those of XMLChar.hpp.

Usage: gen_xmlchar.py [--check] [ROOT]
  --check  compare the generated file with the one on disk; exit 1 on a difference.
"""
import os
import sys

import genutil

NCNAME, FIRST_NAME, NAME, PLAIN, SPECIAL_START_TAG, CONTROL, XMLCHAR, WS = (
    0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80)

# XML 1.0 character classes (the Letter/Digit/CombiningChar/Extender lists of
# the XML 1.0 recommendation, BMP only). Single characters are (c, c).
BASE_CHAR = """
0041-005A 0061-007A 00C0-00D6 00D8-00F6 00F8-00FF 0100-0131 0134-013E
0141-0148 014A-017E 0180-01C3 01CD-01F0 01F4-01F5 01FA-0217 0250-02A8
02BB-02C1 0386 0388-038A 038C 038E-03A1 03A3-03CE 03D0-03D6 03DA 03DC 03DE
03E0 03E2-03F3 0401-040C 040E-044F 0451-045C 045E-0481 0490-04C4 04C7-04C8
04CB-04CC 04D0-04EB 04EE-04F5 04F8-04F9 0531-0556 0559 0561-0586 05D0-05EA
05F0-05F2 0621-063A 0641-064A 0671-06B7 06BA-06BE 06C0-06CE 06D0-06D3 06D5
06E5-06E6 0905-0939 093D 0958-0961 0985-098C 098F-0990 0993-09A8 09AA-09B0
09B2 09B6-09B9 09DC-09DD 09DF-09E1 09F0-09F1 0A05-0A0A 0A0F-0A10 0A13-0A28
0A2A-0A30 0A32-0A33 0A35-0A36 0A38-0A39 0A59-0A5C 0A5E 0A72-0A74 0A85-0A8B
0A8D 0A8F-0A91 0A93-0AA8 0AAA-0AB0 0AB2-0AB3 0AB5-0AB9 0ABD 0AE0 0B05-0B0C
0B0F-0B10 0B13-0B28 0B2A-0B30 0B32-0B33 0B36-0B39 0B3D 0B5C-0B5D 0B5F-0B61
0B85-0B8A 0B8E-0B90 0B92-0B95 0B99-0B9A 0B9C 0B9E-0B9F 0BA3-0BA4 0BA8-0BAA
0BAE-0BB5 0BB7-0BB9 0C05-0C0C 0C0E-0C10 0C12-0C28 0C2A-0C33 0C35-0C39
0C60-0C61 0C85-0C8C 0C8E-0C90 0C92-0CA8 0CAA-0CB3 0CB5-0CB9 0CDE 0CE0-0CE1
0D05-0D0C 0D0E-0D10 0D12-0D28 0D2A-0D39 0D60-0D61 0E01-0E2E 0E30 0E32-0E33
0E40-0E45 0E81-0E82 0E84 0E87-0E88 0E8A 0E8D 0E94-0E97 0E99-0E9F 0EA1-0EA3
0EA5 0EA7 0EAA-0EAB 0EAD-0EAE 0EB0 0EB2-0EB3 0EBD 0EC0-0EC4 0F40-0F47
0F49-0F69 10A0-10C5 10D0-10F6 1100 1102-1103 1105-1107 1109 110B-110C
110E-1112 113C 113E 1140 114C 114E 1150 1154-1155 1159 115F-1161 1163 1165
1167 1169 116D-116E 1172-1173 1175 119E 11A8 11AB 11AE-11AF 11B7-11B8 11BA
11BC-11C2 11EB 11F0 11F9 1E00-1E9B 1EA0-1EF9 1F00-1F15 1F18-1F1D 1F20-1F45
1F48-1F4D 1F50-1F57 1F59 1F5B 1F5D 1F5F-1F7D 1F80-1FB4 1FB6-1FBC 1FBE
1FC2-1FC4 1FC6-1FCC 1FD0-1FD3 1FD6-1FDB 1FE0-1FEC 1FF2-1FF4 1FF6-1FFC 2126
212A-212B 212E 2180-2182 3041-3094 30A1-30FA 3105-312C AC00-D7A3
"""

IDEOGRAPHIC = "4E00-9FA5 3007 3021-3029"

COMBINING_CHAR = """
0300-0345 0360-0361 0483-0486 0591-05A1 05A3-05B9 05BB-05BD 05BF 05C1-05C2
05C4 064B-0652 0670 06D6-06DC 06DD-06DF 06E0-06E4 06E7-06E8 06EA-06ED
0901-0903 093C 093E-094C 094D 0951-0954 0962-0963 0981-0983 09BC 09BE 09BF
09C0-09C4 09C7-09C8 09CB-09CD 09D7 09E2-09E3 0A02 0A3C 0A3E 0A3F 0A40-0A42
0A47-0A48 0A4B-0A4D 0A70-0A71 0A81-0A83 0ABC 0ABE-0AC5 0AC7-0AC9 0ACB-0ACD
0B01-0B03 0B3C 0B3E-0B43 0B47-0B48 0B4B-0B4D 0B56-0B57 0B82-0B83 0BBE-0BC2
0BC6-0BC8 0BCA-0BCD 0BD7 0C01-0C03 0C3E-0C44 0C46-0C48 0C4A-0C4D 0C55-0C56
0C82-0C83 0CBE-0CC4 0CC6-0CC8 0CCA-0CCD 0CD5-0CD6 0D02-0D03 0D3E-0D43
0D46-0D48 0D4A-0D4D 0D57 0E31 0E34-0E3A 0E47-0E4E 0EB1 0EB4-0EB9 0EBB-0EBC
0EC8-0ECD 0F18-0F19 0F35 0F37 0F39 0F3E 0F3F 0F71-0F84 0F86-0F8B 0F90-0F95
0F97 0F99-0FAD 0FB1-0FB7 0FB9 20D0-20DC 20E1 302A-302F 3099 309A
"""

DIGIT = """
0030-0039 0660-0669 06F0-06F9 0966-096F 09E6-09EF 0A66-0A6F 0AE6-0AEF
0B66-0B6F 0BE7-0BEF 0C66-0C6F 0CE6-0CEF 0D66-0D6F 0E50-0E59 0ED0-0ED9
0F20-0F29
"""

EXTENDER = "00B7 02D0 02D1 0387 0640 0E46 0EC6 3005 3031-3035 309D-309E 30FC-30FE"

# XML 1.1 NameStartChar and the extra NameChar ranges, BMP part.
NAME_START_1_1 = """
003A 0041-005A 005F 0061-007A 00C0-00D6 00D8-00F6 00F8-02FF 0370-037D
037F-1FFF 200C-200D 2070-218F 2C00-2FEF 3001-D7FF F900-FDCF FDF0-FFFD
"""
NAME_EXTRA_1_1 = "002D-002E 0030-0039 00B7 0300-036F 203F-2040"

# Classes shared by both versions, then the ones that differ.
XMLCHAR_1_0 = "0009 000A 000D 0020-D7FF E000-FFFD"
XMLCHAR_1_1 = "0009 000A 000D 0020-007E 0085 00A0-D7FF E000-FFFD"
WS_1_0 = "0009 000A 000D 0020"
WS_1_1 = "0009 000A 000D 0020 0085 2028"
SPECIAL_1_0 = "0000 0009 000A 000D 0020 0022 0027 002F 003C 003E"
SPECIAL_1_1 = SPECIAL_1_0 + " 0085 2028"
CONTROL_1_1 = "0001-001F 007F-009F"
# Plain content: legal characters other than LF, CR, '&', '<', ']' (and in
# XML 1.1 none of the C1 controls, DEL or LSEP).
PLAIN_EXCLUDED_1_0 = "000A 000D 0026 003C 005D"
PLAIN_EXCLUDED_1_1 = PLAIN_EXCLUDED_1_0 + " 007F-009F 2028"


def parse(text):
    out = []
    for item in text.split():
        lo, _, hi = item.partition("-")
        lo = int(lo, 16)
        hi = int(hi, 16) if hi else lo
        assert lo <= hi, item
        out.append((lo, hi))
    return out


def members(text):
    s = set()
    for lo, hi in parse(text):
        s.update(range(lo, hi + 1))
    return s


def build(name_first, name_chars, xmlchar, ws, special, control, plain_excluded):
    table = [0] * 0x10000
    xml = members(xmlchar)
    excluded = members(plain_excluded)
    for c in name_first:
        table[c] |= FIRST_NAME
    for c in name_chars:
        table[c] |= NAME
        if c != 0x3A:
            table[c] |= NCNAME
    for c in xml:
        table[c] |= XMLCHAR
        if c not in excluded:
            table[c] |= PLAIN
    for c in members(ws):
        table[c] |= WS
    for c in members(special):
        table[c] |= SPECIAL_START_TAG
    for c in members(control):
        table[c] |= CONTROL
    return table


def tables():
    letter = members(BASE_CHAR) | members(IDEOGRAPHIC)
    first_1_0 = letter | {0x5F, 0x3A}
    name_1_0 = (letter | members(DIGIT) | members(COMBINING_CHAR) | members(EXTENDER)
                | {0x2E, 0x2D, 0x5F, 0x3A})
    first_1_1 = members(NAME_START_1_1)
    name_1_1 = first_1_1 | members(NAME_EXTRA_1_1)
    t10 = build(first_1_0, name_1_0, XMLCHAR_1_0, WS_1_0, SPECIAL_1_0, "", PLAIN_EXCLUDED_1_0)
    t11 = build(first_1_1, name_1_1, XMLCHAR_1_1, WS_1_1, SPECIAL_1_1, CONTROL_1_1,
                PLAIN_EXCLUDED_1_1)
    return t10, t11


def emit_table(decl, table):
    lines = [decl + " = {"]
    for row in range(0, 0x10000, 32):
        lines.append("    " + ",".join("0x%02X" % b for b in table[row:row + 32]) + ",")
    lines.append("};")
    return "\n".join(lines)


def generate():
    t10, t11 = tables()
    parts = [
        "// Generated by tools/gen/gen_xmlchar.py. Do not edit.",
        "// One flag byte per BMP code unit; the bits are those of XMLChar.hpp.",
        "#include <tarkelc/util/XMLChar.hpp>",
        "",
        "namespace tarkelc_3_1 {",
        "",
        emit_table("XMLByte XMLChar1_0::fgCharCharsTable1_0[0x10000]", t10),
        "",
        emit_table("XMLByte XMLChar1_1::fgCharCharsTable1_1[0x10000]", t11),
        "",
        "} // namespace tarkelc_3_1",
        "",
    ]
    return "\n".join(parts)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = args[0] if args else genutil.default_root()
    path = os.path.join(root, "src", "tarkelc", "util", "XMLCharTables.cpp")
    return genutil.write_or_check(path, generate(), check, "gen_xmlchar.py")


if __name__ == "__main__":
    sys.exit(main())
