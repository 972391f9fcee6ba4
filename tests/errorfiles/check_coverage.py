#!/usr/bin/env python3
"""Every status code of the device library has a text in its error-description files: the listed
codes it raises, every code literal in the sources that build it (hexadecimal or decimal), and the
platform codes. No code of these files is described again in the driver folder, which is searched
first."""
import os
import re
import sys

ROOT = sys.argv[1]
SHARE = os.path.join(ROOT, "share")
ENTRY = re.compile(r'^<qverror code="([^"]*)">', re.IGNORECASE | re.MULTILINE)


def code_of(text):
    value = int(text, 0)
    return value - (1 << 32) if value >= (1 << 31) else value


def span(first, last):
    return list(range(first, last + 1))


def codes_in_file(path):
    with open(path, "rb") as f:
        return [code_of(c) for c in ENTRY.findall(f.read().decode("latin-1"))]


LISTED = [-52000, -52002, -52003, -52005, -52006, -52007, -52018, -52027, -52029]
LISTED += [0xBFFA000C, 0xBFFA000D, 0xBFFA000F, 0xBFFA0010, 0xBFFA0014, 0xBFFA1190, 0xBFFA2003]
LISTED += [0xBFFA4001, 0xBFFA4003, 0xBFFA4009, 0xBFFA4016, 0xBFFA402A, 0xBFFA402E, 0xBFFA4074, 0xBFFA4075,
           0xBFFA40B8, 0xBFFF003C]
LISTED += span(0xBFFA8100, 0xBFFA8110) + span(0xBFFA8112, 0xBFFA8118)
LISTED += [0xBFFA811A, 0xBFFA811B, 0xBFFA811D, 0xBFFA811E, 0xBFFA8122, 0xBFFA8123, 0xBFFA8125, 0xBFFA8126,
           0xBFFA8128, 0xBFFA812D]
LISTED += span(0xBFFA8183, 0xBFFA8187) + [0xBFFA818B, 0xBFFA818C] + span(0xBFFA81C0, 0xBFFA81C3)
LISTED += [0xBFFA8300, 0xBFFA8302, 0xBFFA8303, 0xBFFA8305, 0xBFFA8306, 0xBFFA8308] + span(0xBFFA830B, 0xBFFA8311)
LISTED += [0xBFFA8313, 0xBFFA8314] + span(0xBFFA8319, 0xBFFA8326) + [0xBFFA835B]
LISTED += [0xBFFA8601, 0xBFFA8602, 0xBFFA8604, 0xBFFA8607, 0xBFFA8611]
LISTED += span(0xBFFA9028, 0xBFFA902D) + [0xBFFA9063, 0xBFFA9095, 0xBFFA90B1, 0xBFFA90E1, 0xBFFA90E7, 0xBFFA90E8,
                                           0xBFFA9126, 0xBFFA9170, 0xBFFA9171, 0xBFFA9178, 0xBFFA9184, 0xBFFA9189,
                                           0xBFFA918A]
LISTED += [0x3FFA830B, 0x3FFA830C, 0x3FFA9000, 0x3FFA9002]
LISTED = [c - (1 << 32) if c >= (1 << 31) else c for c in LISTED]


def library_folders():
    # The device-support library is built from its own folder and the code shared by all three.
    return [os.path.join(ROOT, "src", "qv7391API"), os.path.join(ROOT, "src", "shared")]


LITERAL = re.compile(r"\b0[xX](?:BFFA|3FFA|BFFF)[0-9A-Fa-f]{4}\b", re.IGNORECASE)
BASES = {code_of("0xBFFA0000"), code_of("0x3FFA0000")}
# Codes written in decimal: negative integers of five digits or more (-52003, -250156) and the IVI
# ranges spelled in decimal. Text in quotes and comments, and floating-point numbers, are not code.
DECIMAL = re.compile(r"(?<![\w.])(-?\d{5,10})(?![\w.])")
QUOTED = re.compile(r'"(?:\\.|[^"\\\n])*"' + r"|'(?:\\.|[^'\\\n])*'")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/|--[^\n]*", re.DOTALL)
# Decimal numbers in that range that are not status codes, each with what it is.
NOT_CODES = {
    -650751: "src/qv7391API/hwconfig/qvMoonriseHLConfig/MoonriseHLCommitHardware.cpp: a signed 18-bit fixed-point range word",
}


def is_decimal_code(value):
    return (value <= -10000 or code_of("0x3FFA0000") <= value <= 0x3FFFFFFF) and value not in NOT_CODES


def decimal_codes(text):
    bare = COMMENT.sub(" ", QUOTED.sub('""', text))
    return [int(v) for v in DECIMAL.findall(bare) if is_decimal_code(int(v))]


def source_codes():
    codes = {}
    for folder in library_folders():
        for dirpath, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(dirpath, name)
                with open(path, "rb") as f:
                    text = f.read().decode("latin-1")
                for literal in LITERAL.findall(text):
                    code = code_of(literal)
                    if code not in BASES:
                        codes.setdefault(code, os.path.relpath(path, ROOT))
                for code in decimal_codes(text):
                    codes.setdefault(code, os.path.relpath(path, ROOT))
    with open(os.path.join(ROOT, "src", "shared", "errors", "ApalStatus.h")) as f:
        for literal in re.findall(r"=\s*(-52\d{3})\s*;", f.read()):
            codes.setdefault(int(literal), "src/shared/errors/ApalStatus.h")
    return codes


def main():
    described = codes_in_file(os.path.join(SHARE, "Errors", "English", "qv7391API.err"))
    have = set(described)
    failures = []
    for code in LISTED:
        if code not in have:
            failures.append("listed code %d (0x%08X) has no text" % (code, code & 0xFFFFFFFF))
    for code, where in sorted(source_codes().items()):
        if code not in have:
            failures.append("code %d (0x%08X) of %s has no text" % (code, code & 0xFFFFFFFF, where))
    driver = os.path.join(SHARE, "ZQerrors")
    if os.path.isdir(driver):
        for dirpath, _, files in os.walk(driver):
            for name in files:
                for code in codes_in_file(os.path.join(dirpath, name)):
                    if code in have:
                        failures.append("code %d is described again in %s" % (code, os.path.join(dirpath, name)))
    for failure in failures:
        print(failure)
    print("%d codes described, %d failures" % (len(have), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
