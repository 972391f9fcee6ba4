#!/usr/bin/env python3
"""Every shipped error-description and message file is well-formed XML: decoded from the code page
its declaration names, it parses with a standard XML parser."""
import os
import re
import sys
import xml.etree.ElementTree as ET

# The declared names, as the files write them, and the Windows code pages they stand for.
CODECS = {"windows-1252": "cp1252", "shift_jis": "cp932", "ks_c_5601-1987": "cp949", "gbk": "cp936"}
DECLARATION = re.compile(rb'^<\?xml version="1\.0" encoding="([^"]+)"\?>')


def check(path):
    with open(path, "rb") as f:
        raw = f.read()
    declared = DECLARATION.match(raw)
    if declared is None:
        return "no XML declaration with an encoding"
    name = declared.group(1).decode("ascii").lower()
    if name not in CODECS:
        return "unknown encoding %s" % name
    try:
        root = ET.fromstring(raw.decode(CODECS[name]))
    except (UnicodeDecodeError, ET.ParseError) as error:
        return str(error)
    if root.tag != "qvdocument":
        return "root element %s" % root.tag
    return None


def main():
    share = os.path.join(sys.argv[1], "share")
    files = sorted(os.path.join(d, n) for d, _, names in os.walk(share) for n in names if n.endswith(".err"))
    failures = [(path, check(path)) for path in files]
    failures = [(path, why) for path, why in failures if why is not None]
    for path, why in failures:
        print("%s: %s" % (os.path.relpath(path, share), why))
    print("%d files read, %d not well-formed" % (len(files), len(failures)))
    return 1 if failures or not files else 0


if __name__ == "__main__":
    sys.exit(main())
