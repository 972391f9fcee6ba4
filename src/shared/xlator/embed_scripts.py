#!/usr/bin/env python3
"""Writes the translator's scripts into a C++ source as byte arrays, in the order given.

Arguments: [--compiler COMMAND... --] output file, then entries "module=file[+file]". A second
file after '+' is a package's module that the first one wraps: its text is inlined into the first
at the line "--@@EMBED@@" as the body of a function whose result the wrapper receives.

With a compiler (compile_script, built for the target), each script is embedded as its bytecode,
which loads without being parsed; without one (a cross build that cannot run it), as its text. A
script that does not compile is embedded as its text, so that it fails when it is required, as
text does.
"""
import os
import subprocess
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


def compiled(compiler, chunk, text):
    result = subprocess.run(compiler + [chunk], input=text, capture_output=True)
    message = result.stderr.decode(errors="replace").strip()
    if result.returncode == 1:
        print(f"{chunk} does not compile, embedded as text: {message}", file=sys.stderr)
        return text
    if result.returncode != 0 or not result.stdout.startswith(b"\x1bLua"):
        sys.exit(f"{chunk}: compiling failed ({result.returncode}): {message}")
    return result.stdout


def main():
    args = sys.argv[1:]
    compiler = []
    if args and args[0] == "--compiler":
        end = args.index("--")
        compiler, args = args[1:end], args[end + 1:]
    out, entries = args[0], args[1:]
    lines = [
        "// Generated at build time from the translator's scripts; do not edit.",
        '#include "xlator/EmbeddedScripts.h"',
        "",
        "namespace {",
    ]
    table = []
    for index, entry in enumerate(entries):
        module, _, files = entry.partition("=")
        chunk = f"{module}.lua"
        data = compose(files.split("+"))
        if compiler:
            data = compiled(compiler, chunk, data)
        lines.append(f"const unsigned char kScript{index}[] = {{")
        for start in range(0, len(data), 24):
            lines.append("  " + ",".join(str(b) for b in data[start:start + 24]) + ",")
        lines.append("  0};")
        table.append(f'  {{"{chunk}", kScript{index}, {len(data)}u}},')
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
