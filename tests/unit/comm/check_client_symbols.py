#!/usr/bin/python3
"""Checks that libDavUvavX.so carries no client code.

Every function the library defines must belong to the library itself, to the encryption
primitives, to the platform layers, or to the identity module of the client foundation (the
application record and version information it reads when it is loaded).

Usage: check_client_symbols.py <nm> <library> <identity folder>
"""
import pathlib
import re
import subprocess
import sys

ALLOWED = ("vek::comm::", "vek::crypto::", "vek::platform::")


def strip_templates(text):
    out, depth = [], 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">":
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(c)
    return "".join(out)


def entity(symbol):
    """The qualified name of what a demangled symbol defines, without templates or arguments."""
    s = symbol.replace("(anonymous namespace)", "anon")
    s = strip_templates(s)
    s = s.split("(", 1)[0]
    return s.split()[-1] if s.split() else s


def main():
    nm, library, identity = sys.argv[1:4]
    names = set()
    for header in sorted(pathlib.Path(identity).glob("*.[hc]*")):
        names.update(re.findall(r"\b([A-Za-z_]\w*)\s*[(<{]", header.read_text()))
        names.update(re.findall(r"\b(?:struct|class|enum class|enum)\s+([A-Za-z_]\w*)", header.read_text()))
        names.update(re.findall(r"constexpr\s+[\w:<>]+\s+([A-Za-z_]\w*)", header.read_text()))
    out = subprocess.run([nm, "-C", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    seen, foreign = 0, []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3 or "vek::" not in parts[2]:
            continue
        seen += 1
        name = entity(parts[2])
        if not name.startswith("vek::") or name.startswith(ALLOWED):
            continue
        m = re.match(r"vek::common::(?:anon::)?(\w+)", name)
        if m and m.group(1) in names:
            continue
        foreign.append(parts[2])
    if foreign:
        print(f"libDavUvavX.so defines {len(foreign)} client symbols, among them:")
        for s in foreign[:20]:
            print("  " + s)
        return 1
    print(f"libDavUvavX.so: {seen} project symbols, none of them client code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
