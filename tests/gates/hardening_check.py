#!/usr/bin/env python3
"""The program is built hardened: a position-independent executable whose
relocations are read-only after loading (RELRO, bound at once), with the stack
protector and, in an optimised build, the checked buffer functions of the C
library.

    hardening_check.py <readelf> <program> [--fortify]
"""

import re
import subprocess
import sys


def readelf(tool, program, *options):
    return subprocess.run([tool, "--wide", *options, program], capture_output=True, text=True,
                          check=True).stdout


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        sys.exit(__doc__)
    tool, program = args
    fortify = "--fortify" in sys.argv
    header = readelf(tool, program, "--file-header")
    segments = readelf(tool, program, "--program-headers")
    dynamic = readelf(tool, program, "--dynamic")
    symbols = readelf(tool, program, "--dyn-syms")

    missing = []
    if not re.search(r"Type:\s+DYN\b", header) or not re.search(r"\bPIE\b", dynamic):
        missing.append("position-independent executable (PIE)")
    if "GNU_RELRO" not in segments:
        missing.append("read-only relocations (-z relro)")
    if not re.search(r"\(FLAGS\)\s+.*\bBIND_NOW\b", dynamic) and \
            not re.search(r"\(FLAGS_1\)\s+.*\bNOW\b", dynamic):
        missing.append("immediate binding (-z now)")
    if "__stack_chk_fail" not in symbols:
        missing.append("stack protector (-fstack-protector-strong)")
    if fortify and not re.search(r"\b__\w+_chk\b", symbols.replace("__stack_chk_fail", "")):
        missing.append("checked buffer functions (_FORTIFY_SOURCE)")
    if missing:
        print(f"{program} lacks:")
        for what in missing:
            print("   ", what)
        sys.exit(1)
    print(f"{program} is hardened" + (" (with _FORTIFY_SOURCE)" if fortify else ""))


if __name__ == "__main__":
    main()
