#!/usr/bin/env python3
"""Every #include points down: a folder may include only folders on its own floor or below.

The floors, bottom first, and the named exceptions are in tools/layers.txt. Each floor lists the
include roots it holds; a quoted include is resolved against the including file's folder, then
against every root, as the compiler's search does.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.c', '.cpp', '.inc')


def read_table(path):
    floors, exceptions = [], set()
    with open(path, encoding='utf-8') as table:
        for raw in table:
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == 'except':
                # except <including file> <included path>
                exceptions.add((words[1], words[2]))
            else:
                floors.append((words[0], words[1:]))
    return floors, exceptions


def main(argv):
    top = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    table = argv[2] if len(argv) > 2 else os.path.join(top, 'tools', 'layers.txt')
    floors, exceptions = read_table(table)
    roots = []  # (absolute root, floor index, floor name)
    for index, (name, folders) in enumerate(floors):
        for folder in folders:
            roots.append((os.path.join(top, folder), index, name))

    def floor_of(path):
        best = None
        for root, index, name in roots:
            if path.startswith(root + os.sep) and (best is None or len(root) > len(best[0])):
                best = (root, index, name)
        return best

    failures = 0
    for root, index, name in roots:
        for folder, _, files in os.walk(root):
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                path = os.path.join(folder, file)
                if floor_of(path)[0] != root:
                    continue  # a root nested in this one owns the file
                with open(path, encoding='utf-8', errors='replace') as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        wanted = match.group(1)
                        candidates = [os.path.normpath(os.path.join(folder, wanted))]
                        candidates += [os.path.join(r, wanted) for r, _, _ in roots]
                        target = next((c for c in candidates if os.path.isfile(c)), None)
                        if target is None:
                            continue  # generated or outside the tree
                        owner = floor_of(target)
                        if owner is None or owner[1] <= index:
                            continue
                        rel = os.path.relpath(path, top)
                        if (rel, wanted) in exceptions:
                            continue
                        print(f'{rel}:{number}: includes "{wanted}" from floor {owner[2]} above its own floor {name}')
                        failures += 1
    if failures:
        print(f'{failures} include(s) point up; see tools/layers.txt for the floors', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
