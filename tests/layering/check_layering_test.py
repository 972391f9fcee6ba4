#!/usr/bin/env python3
"""The layering check over a fixture with one upward include: it fails, printing the file, the
line and both floors; a named exception lets that include through; the real tree passes."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..'))
CHECK = os.path.join(ROOT, 'tools', 'check_layering.py')


def run(top, table):
    done = subprocess.run([sys.executable, CHECK, top, table], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    fixture = os.path.join(HERE, 'fixture')
    code, out = run(fixture, os.path.join(fixture, 'layers.txt'))
    wanted = 'src/low/a/Low.h:6: includes "b/High.h" from floor high above its own floor low'
    if code != 1 or wanted not in out:
        failures.append('upward include not refused as expected:\n' + out)
    if 'Sibling.h' in out or 'src/high/b/High.h' in out:
        failures.append('an include on the same floor or downward was refused:\n' + out)

    with tempfile.TemporaryDirectory() as scratch:
        table = os.path.join(scratch, 'layers.txt')
        shutil.copy(os.path.join(fixture, 'layers.txt'), table)
        with open(table, 'a', encoding='utf-8') as f:
            f.write('except src/low/a/Low.h b/High.h  # the named exception of this test\n')
        code, out = run(fixture, table)
        if code != 0:
            failures.append('a named exception did not let its include through:\n' + out)

    code, out = run(ROOT, os.path.join(ROOT, 'tools', 'layers.txt'))
    if code != 0:
        failures.append('the tree has includes that point up:\n' + out)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
