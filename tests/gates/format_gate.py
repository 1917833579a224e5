#!/usr/bin/env python3
"""The C++ sources keep the project's .clang-format.

Reads every .cpp and .h under src/, tests/ and bench/ of the folder given and
lets clang-format-14 judge them without changing anything. Exit status 1 lists
the files that are off and shows how to put them right.

    format_gate.py <clang-format-14> <source folder>
"""

import subprocess
import sys
from pathlib import Path

FOLDERS = ("src", "tests", "bench")
SUFFIXES = {".cpp", ".h"}
BATCH = 50


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tool, root = sys.argv[1], Path(sys.argv[2]).resolve()
    files = list(sources(root))
    if not files:
        sys.exit(f"no sources under {root}")
    off = []
    for start in range(0, len(files), BATCH):
        batch = files[start:start + BATCH]
        result = subprocess.run([tool, "--dry-run", "--Werror", *map(str, batch)],
                                capture_output=True, text=True)
        if result.returncode == 0:
            continue
        # One file at a time to name exactly the ones that are off.
        for path in batch:
            single = subprocess.run([tool, "--dry-run", "--Werror", str(path)],
                                    capture_output=True, text=True)
            if single.returncode != 0:
                off.append(path)
                sys.stderr.write(single.stderr)
    if off:
        print(f"{len(off)} of {len(files)} files are off the project's .clang-format:")
        for path in off:
            print("   ", path.relative_to(root))
        print(f"Put them right with: {tool} -i <files>")
        sys.exit(1)
    print(f"{len(files)} files keep the project's .clang-format")


if __name__ == "__main__":
    main()
