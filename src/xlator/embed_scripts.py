#!/usr/bin/env python3
"""Writes the translator's scripts into a C++ source as byte arrays, in the order given.

Arguments: output file, then entries "module=file[+file]". A second file after '+' is a
package's module that the first one wraps: its text is inlined into the first at the line
"--@@EMBED@@" as the body of a function whose result the wrapper receives.
"""
import os
import sys

MARKER = b"--@@EMBED@@"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def compose(files):
    text = read(files[0])
    if len(files) == 1:
        return text
    inner = read(files[1])
    if MARKER not in text:
        sys.exit(f"{files[0]}: no {MARKER.decode()} line to take {files[1]}")
    body = b"(function(...)\n" + inner.rstrip(b"\n") + b"\nend)()"
    return text.replace(MARKER, body, 1)


def main():
    out, entries = sys.argv[1], sys.argv[2:]
    lines = [
        "// Generated at build time from the translator's scripts; do not edit.",
        '#include "xlator/EmbeddedScripts.h"',
        "",
        "namespace {",
    ]
    table = []
    for index, entry in enumerate(entries):
        module, _, files = entry.partition("=")
        data = compose(files.split("+"))
        lines.append(f"const unsigned char kScript{index}[] = {{")
        for start in range(0, len(data), 24):
            lines.append("  " + ",".join(str(b) for b in data[start:start + 24]) + ",")
        lines.append("  0};")
        table.append(f'  {{"{module}.lua", kScript{index}, {len(data)}u}},')
    lines += ["}  // namespace", "",
              "const qvxlator_EmbeddedScript qvxlator_embeddedScripts[] = {"] + table + [
              "};",
              f"const size_t qvxlator_embeddedScriptCount = {len(entries)};", ""]
    os.makedirs(os.path.dirname(out), exist_ok=True)
    content = "\n".join(lines)
    if not os.path.exists(out) or read(out) != content.encode():
        with open(out, "w") as f:
            f.write(content)


if __name__ == "__main__":
    main()
