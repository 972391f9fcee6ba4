#!/usr/bin/env python3
"""Turns one register-map data file into the C++ of its generated map class.

Usage: generate_regmap.py MAP.regmap OUT.h OUT.cpp

Data file: one statement per line, words separated by blanks, '#' starts a comment. Numbers are
decimal or 0x-hex.

  map NAME                  class tNAMEWithOffset<0>
  namespace NS              default moonriseRegMaps
  file PATH                 header PATH.h, also the source file named in failures
  version TEXT OLDEST       the texts of getVersion and getOldestCompatibleVersion
  lines GET SET REFRESH SETCOMMIT COMMITONE REFRESHONE
                            the lines named in the status when getField, setField, refreshField,
                            setFieldAndCommit, commitRegister or refreshRegister refuses an
                            identifier (default: the engine's own lines)
  addressing index|byte     byte: instructions carry the address shifted right by 2 (default index)
  wait target|always        the wait flag of writes: the target's, or always 1 (default target)
  timeout fixed|target      write time-out: 1000 ms, or the target's write time-out (default fixed)
  transport target          through a qvifw::RegisterTarget (default)
  transport accessor CLASS HEADER
                            through a paged accessor (page kind in address bits 15..12)
  base CLASS HEADER         derive from CLASS instead (for map-specific operations); CLASS derives
                            from the transport's base and has its constructor's arguments
  repeat COUNT STRIDE ... end
                            the registers and fields between the two lines, COUNT times; pass k
                            adds k x STRIDE to their addresses and identifiers (a layout shared
                            by channels or output groups); not nested
  register ADDRESS WIDTH RESET ACCESS [strobe=MASK]
                            one line per register, in table order (the order of commitAll).
                            ADDRESS is bits 23..0 of its identifiers; WIDTH 8, 16, 32 or 64;
                            RESET '-' for immediate registers; ACCESS rw, ro, wo, imm (written
                            only by setFieldAndCommit) or imm-rw (imm, and refreshField reads it
                            straight from the block); strobe bits are cleared after a write.
  field ID REGISTER LOWBIT WIDTH [low] [accepts=LETTERS]
                            one line per field; REGISTER is the register's ADDRESS. 'low': a
                            one-bit field takes bit 0 of the value instead of its truth.
                            accepts= overrides the operations that take the identifier:
                            g getField, s setField, r refreshField, c setFieldAndCommit.

Whole-register identifiers (0x80000000 | ADDRESS, with bit 30 for read-only registers) are made
for every register and are not listed. By default an identifier is accepted by: rw gsrc, ro gr,
wo gsc, imm c, imm-rw rc. Every field identifier is checked against the encoding (bit 30 for a
read-only register, selector = low bit reversed in bits 29..24, register address in bits 23..0).
"""

import os
import sys

ACCESS = {
    "rw": ("readWrite", "gsrc"),
    "ro": ("readOnly", "gr"),
    "wo": ("writeOnly", "gsc"),
    "imm": ("immediate", "c"),
    "imm-rw": ("immediateReadable", "rc"),
}
ACCEPT_BITS = {"g": 1, "s": 2, "r": 4, "c": 8}


class DataError(Exception):
    pass


def number(text, what):
    try:
        return int(text, 0)
    except ValueError:
        raise DataError(f"{what}: not a number: {text!r}") from None


def selector(low_bit):
    reversed_bits = 0
    for i in range(6):
        if low_bit & (1 << i):
            reversed_bits |= 1 << (5 - i)
    return reversed_bits << 24


def parse(path):
    m = {"namespace": "moonriseRegMaps", "addressing": "index", "wait": "target", "timeout": "fixed",
         "transport": ("target",), "registers": [], "fields": []}
    repeat = None  # (count, stride, registers, fields) inside a repeat block
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            where = f"{path}:{lineno}"
            key, args = words[0], words[1:]
            try:
                if key in ("map", "namespace", "file", "addressing", "wait", "timeout"):
                    if len(args) != 1:
                        raise DataError(f"{key} takes one word")
                    m[key] = args[0]
                elif key == "version":
                    if len(args) != 2:
                        raise DataError("version takes two texts")
                    m["version"] = tuple(args)
                elif key == "lines":
                    if len(args) != 6:
                        raise DataError("lines takes six line numbers")
                    m["lines"] = tuple(number(a, "line") for a in args)
                    if any(not 0 < n < 1 << 31 for n in m["lines"]):
                        raise DataError("lines must be positive 32-bit numbers")
                elif key == "base":
                    if len(args) != 2:
                        raise DataError("base CLASS HEADER")
                    m["base"] = tuple(args)
                elif key == "transport":
                    if args not in (["target"],) and not (len(args) == 3 and args[0] == "accessor"):
                        raise DataError("transport target | transport accessor CLASS HEADER")
                    m["transport"] = tuple(args)
                elif key == "repeat":
                    if repeat is not None or len(args) != 2:
                        raise DataError("repeat COUNT STRIDE, not nested")
                    repeat = (number(args[0], "count"), number(args[1], "stride"), [], [])
                    if repeat[0] < 1 or repeat[1] < 1:
                        raise DataError("repeat takes a positive count and stride")
                elif key == "end":
                    if repeat is None or args:
                        raise DataError("end closes a repeat")
                    expand(m, repeat)
                    repeat = None
                elif key == "register":
                    (repeat[2] if repeat else m["registers"]).append(parse_register(args))
                elif key == "field":
                    (repeat[3] if repeat else m["fields"]).append(parse_field(args))
                else:
                    raise DataError(f"unknown statement {key!r}")
            except DataError as e:
                raise DataError(f"{where}: {e}") from None
    if repeat is not None:
        raise DataError(f"{path}: repeat without end")
    for key in ("map", "file", "version"):
        if key not in m:
            raise DataError(f"{path}: missing '{key}'")
    if m["addressing"] not in ("index", "byte") or m["wait"] not in ("target", "always") \
            or m["timeout"] not in ("fixed", "target"):
        raise DataError(f"{path}: bad addressing, wait or timeout")
    check(m, path)
    return m


def expand(m, repeat):
    count, stride, registers, fields = repeat
    for k in range(count):
        step = k * stride
        m["registers"] += [dict(r, address=r["address"] + step) for r in registers]
        m["fields"] += [dict(f, id=f["id"] + step, register=f["register"] + step) for f in fields]


def options(args, allowed):
    found = {}
    for word in args:
        name, _, value = word.partition("=")
        if name not in allowed or name in found:
            raise DataError(f"unexpected {word!r}")
        found[name] = value
    return found


def parse_register(args):
    if len(args) < 4:
        raise DataError("register ADDRESS WIDTH RESET ACCESS [strobe=MASK]")
    address, width = number(args[0], "address"), number(args[1], "width")
    access = args[3]
    if access not in ACCESS:
        raise DataError(f"unknown access {access!r}")
    immediate = access.startswith("imm")
    if immediate != (args[2] == "-"):
        raise DataError("immediate registers, and only they, have reset '-'")
    reset = 0 if immediate else number(args[2], "reset")
    opts = options(args[4:], ("strobe",))
    strobe = number(opts["strobe"], "strobe") if "strobe" in opts else 0
    if width not in (8, 16, 32, 64):
        raise DataError("width must be 8, 16, 32 or 64")
    if not 0 <= address < 1 << 24:
        raise DataError("address must fit 24 bits")
    if reset >= 1 << width or strobe >= 1 << width or reset < 0 or strobe < 0:
        raise DataError("reset and strobe must fit the width")
    if strobe and immediate:
        raise DataError("immediate registers have no shadow to clear")
    return {"address": address, "width": width, "access": access, "reset": reset, "strobe": strobe}


def parse_field(args):
    if len(args) < 4:
        raise DataError("field ID REGISTER LOWBIT WIDTH [low] [accepts=LETTERS]")
    field = {"id": number(args[0], "id"), "register": number(args[1], "register"),
             "low": number(args[2], "low bit"), "width": number(args[3], "width"),
             "from_low_bit": False, "accepts": None}
    rest = args[4:]
    if rest and rest[0] == "low":
        field["from_low_bit"] = True
        rest = rest[1:]
    opts = options(rest, ("accepts",))
    if "accepts" in opts:
        letters = opts["accepts"]
        if any(c not in ACCEPT_BITS for c in letters) or len(set(letters)) != len(letters):
            raise DataError(f"accepts takes letters of 'gsrc', got {letters!r}")
        field["accepts"] = letters
    return field


def check(m, path):
    regs = m["registers"]
    if not regs:
        raise DataError(f"{path}: no registers")
    by_address = {}
    for r in regs:
        if r["address"] in by_address:
            raise DataError(f"{path}: register 0x{r['address']:X} listed twice")
        by_address[r["address"]] = r
    ids = set()
    for f in m["fields"]:
        name = f"{path}: field 0x{f['id']:08X}"
        reg = by_address.get(f["register"])
        if reg is None:
            raise DataError(f"{name}: no register 0x{f['register']:X}")
        if f["id"] & 0x80000000:
            raise DataError(f"{name}: whole-register identifiers are made, not listed")
        if f["id"] & 0xFFFFFF != f["register"]:
            raise DataError(f"{name}: bits 23..0 are not the register's address")
        if bool(f["id"] & 0x40000000) != (reg["access"] == "ro"):
            raise DataError(f"{name}: bit 30 must mark exactly the fields of read-only registers")
        if f["width"] < 1 or f["low"] < 0 or f["low"] + f["width"] > reg["width"]:
            raise DataError(f"{name}: bits {f['low']}..{f['low'] + f['width'] - 1} outside the register")
        if f["id"] & 0x3F000000 != selector(f["low"]):
            raise DataError(f"{name}: selector does not encode low bit {f['low']}")
        if f["from_low_bit"] and f["width"] != 1:
            raise DataError(f"{name}: 'low' is for one-bit fields")
        if f["id"] in ids:
            raise DataError(f"{name}: listed twice")
        ids.add(f["id"])


def accept_bits(letters):
    return sum(ACCEPT_BITS[c] for c in letters)


def rows(m):
    index = {r["address"]: i for i, r in enumerate(m["registers"])}
    out = []
    for i, r in enumerate(m["registers"]):
        whole = 0x80000000 | (0x40000000 if r["access"] == "ro" else 0) | r["address"]
        out.append((whole, i, 0, r["width"], accept_bits(ACCESS[r["access"]][1]), 0))
    for f in m["fields"]:
        reg = m["registers"][index[f["register"]]]
        letters = f["accepts"] if f["accepts"] is not None else ACCESS[reg["access"]][1]
        out.append((f["id"], index[f["register"]], f["low"], f["width"], accept_bits(letters),
                    1 if f["from_low_bit"] else 0))
    return sorted(out)


def base_and_argument(m):
    if m["transport"][0] == "target":
        base, argument = "moonriseRegMaps::TargetRegisterMap", "qvifw::RegisterTarget* target"
    else:
        accessor = m["transport"][1]
        base, argument = f"moonriseRegMaps::PagedAccessorRegisterMap<{accessor}>", f"{accessor}* accessor"
    return (m["base"][0] if "base" in m else base), argument


def class_name(m):
    return f"t{m['map']}WithOffset"


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def header(m, source_name):
    cls = class_name(m)
    transport = m["transport"]
    lines = [f"// Generated by generate_regmap.py from {source_name}; do not edit.", "#pragma once", "",
             "#include <cstdint>", ""]
    base, ctor_arg = base_and_argument(m)
    if "base" in m:
        lines.append(f'#include "{m["base"][1]}"')
    elif transport[0] == "target":
        lines.append('#include "moonriseRegMaps/TargetRegisterMap.h"')
    else:
        lines.append('#include "moonriseRegMaps/PagedAccessorRegisterMap.h"')
    if transport[0] == "accessor":
        accessor = transport[1]
        scope, _, short = accessor.rpartition("::")
        lines += ["", f"namespace {scope} {{" if scope else "", f"class {short};", "}" if scope else ""]
    lines += ["", f"namespace {m['namespace']} {{", "",
              "template <uint32_t kOffset>", f"class {cls};", "",
              "template <>", f"class {cls}<0> final : public {base} {{", " public:",
              f"  static constexpr uint32_t kRegisterCount = {len(m['registers'])};",
              "  static const moonriseRegMaps::MapDescription kDescription;", "",
              f"  explicit {cls}({ctor_arg});", f"  ~{cls}() override;", "", " private:",
              "  tRegister registers_[kRegisterCount];", "};", "",
              f"}}  // namespace {m['namespace']}", ""]
    return "\n".join(lines)


def source(m, source_name):
    cls = class_name(m)
    regs = m["registers"]
    fields = rows(m)
    by_address = sorted(range(len(regs)), key=lambda i: regs[i]["address"])
    lines = [f"// Generated by generate_regmap.py from {source_name}; do not edit.",
             f'#include "{m["file"]}.h"', ""]
    if m["transport"][0] == "accessor":
        lines += [f'#include "{m["transport"][2]}"', ""]
    lines += [f"namespace {m['namespace']} {{", "", "namespace {", "",
              "using moonriseRegMaps::RegisterAccess;", "",
              "constexpr moonriseRegMaps::RegisterDescription kRegisters[] = {"]
    for r in regs:
        lines.append(f"    {{0x{r['address']:X}u, {r['width']}, RegisterAccess::{ACCESS[r['access']][0]}, "
                     f"0x{r['reset']:X}ull, 0x{r['strobe']:X}ull}},")
    lines += ["};", "", "constexpr uint16_t kRegistersByAddress[] = {"]
    lines += [f"    {', '.join(str(i) for i in by_address[k:k + 16])}," for k in range(0, len(by_address), 16)]
    lines += ["};", "", "constexpr moonriseRegMaps::FieldDescription kFields[] = {"]
    for fid, reg, low, width, accepts, from_low in fields:
        lines.append(f"    {{0x{fid:08X}u, {reg}, {low}, {width}, {accepts}, {from_low}}},")
    wait = "always" if m["wait"] == "always" else "targetFlag"
    timeout = "targetWriteTimeout" if m["timeout"] == "target" else "fixed"
    base, ctor_arg = base_and_argument(m)
    lines += ["};", "", "}  // namespace", "",
              f"const moonriseRegMaps::MapDescription {cls}<0>::kDescription = {{",
              f"    {cpp_string(m['file'])},",
              f"    {cpp_string(m['version'][0])},",
              f"    {cpp_string(m['version'][1])},",
              f"    kRegisters,",
              f"    {len(regs)},",
              "    kRegistersByAddress,",
              "    kFields,",
              f"    {len(fields)},",
              f"    {'true' if m['addressing'] == 'byte' else 'false'},",
              f"    moonriseRegMaps::WaitPolicy::{wait},",
              f"    moonriseRegMaps::TimeoutPolicy::{timeout},"]
    if "lines" in m:
        lines.append(f"    {{{', '.join(str(n) for n in m['lines'])}}},")
    lines += ["};", "",
              f"{cls}<0>::{cls}({ctor_arg})",
              f"    : {base}(kDescription, registers_, {ctor_arg.split('* ')[1]}) {{",
              "  bindRegisters();", "}", "",
              f"{cls}<0>::~{cls}() = default;", "",
              f"}}  // namespace {m['namespace']}", ""]
    return "\n".join(lines)


def write(path, text):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 4:
        print(__doc__.splitlines()[2], file=sys.stderr)
        return 2
    try:
        m = parse(argv[1])
    except (DataError, OSError) as e:
        print(f"generate_regmap: {e}", file=sys.stderr)
        return 1
    name = os.path.basename(argv[1])
    write(argv[2], header(m, name))
    write(argv[3], source(m, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
