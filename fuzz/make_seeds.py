#!/usr/bin/env python3
"""Seeds for fuzz_workbook: the test workbooks, hostile ones included, with
every entry stored uncompressed, so that the fuzzer's changes reach the XML
instead of breaking the compression.

    make_seeds.py FIXTURES CORPUS

FIXTURES is a folder written by tests/exchange/make_workbooks.py.
"""
import sys
import zipfile
from pathlib import Path

source, target = Path(sys.argv[1]), Path(sys.argv[2])
target.mkdir(parents=True, exist_ok=True)
for path in sorted(source.glob("*.xlsx")):
    if path.stat().st_size > 64 * 1024:
        continue
    try:
        with zipfile.ZipFile(path) as original, \
                zipfile.ZipFile(target / path.name, "w", zipfile.ZIP_STORED) as stored:
            for info in original.infolist():
                stored.writestr(info.filename, original.read(info))
    except Exception:  # not a zip, or damaged on purpose: keep it as it is
        (target / path.name).write_bytes(path.read_bytes())
