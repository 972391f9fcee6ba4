#!/usr/bin/env bash
# ./run's package installation waits for a package lock that another installation holds, with a
# line saying so, instead of failing at once. The package tools are stand-ins on PATH.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
tool() {  # name, body
  printf '#!/bin/sh\n%s\n' "$2" > "$work/bin/$1"
  chmod +x "$work/bin/$1"
}
tool dpkg-query 'exit 1'  # every package missing
tool apt-get "echo \"\$*\" >> '$work/apt-get.log'"
tool id 'echo 0'
tool lslocks "cat '$work/locks' 2>/dev/null || true"

# The installation as ./run defines it.
eval "$(sed -n '/^PACKAGES=(/,/^)/p; /^APT_LOCK_WAIT=/p; /^install_missing() {/,/^}/p' "$root/run")"
fail() { echo "FAIL: $*"; cat "$work/out" "$work/apt-get.log" 2>/dev/null; exit 1; }

echo /var/lib/dpkg/lock-frontend > "$work/locks"
PATH="$work/bin:$PATH" install_missing > "$work/out"
grep -q "waiting for another package installation" "$work/out" || fail "no line about the lock"
[ "$(grep -c 'DPkg::Lock::Timeout=600' "$work/apt-get.log")" -eq 2 ] || fail "apt-get does not wait for the lock"

# Nothing holds the lock: no such line, and apt still waits should one be taken meanwhile.
rm "$work/locks" "$work/apt-get.log"
PATH="$work/bin:$PATH" install_missing > "$work/out"
! grep -q "waiting for another" "$work/out" || fail "a line about a lock nobody holds"
[ "$(grep -c 'DPkg::Lock::Timeout=600' "$work/apt-get.log")" -eq 2 ] || fail "apt-get does not wait for the lock"
echo "ok"
