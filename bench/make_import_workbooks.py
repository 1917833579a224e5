#!/usr/bin/env python3
"""Workbooks for bench_import, and the reference reading time of openpyxl.

    make_import_workbooks.py write OUTDIR [ROWS]
    make_import_workbooks.py openpyxl FILE

write: OUTDIR/openpyxl.xlsx (python3-openpyxl, inline texts), OUTDIR/shared.xlsx
(the same rows with shared texts, put together with zipfile), OUTDIR/merged.xlsx
(shared.xlsx with A1:XFD1048576 merged, a hundred times over), OUTDIR/merged_one.xlsx
(one cell under A1:XFD1048576) and OUTDIR/bomb.xlsx (a sheet of 1 GiB of blanks, packed).
ROWS rows of 45 columns: texts, numbers and dates in the date columns.

openpyxl: load_workbook(read_only=True) over every value of FILE; prints the
seconds and the peak resident set in KiB.
"""
import datetime
import random
import resource
import sys
import time
import zipfile
import zlib
from pathlib import Path

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
DATES = {12, 14, 18, 32, 35, 40, 42}
WORDS = ("Hund Katze Kaninchen Meerschweinchen Wellensittich Labrador Mischling schwarz weiß "
         "getigert kastriert verträglich ruhig verspielt Tierheim Fundtier Abgabe Pflegestelle "
         "Bello Minka Rex Luna Felix Emma Max Nala Balu Lilly Sammy Kira").split()


def rows(count):
    rng = random.Random(7)
    base = datetime.date(2015, 1, 1)
    for i in range(count):
        row = []
        for c in range(45):
            if c == 0:
                row.append(f"2023-{i:05d}")
            elif c in DATES:
                row.append(base + datetime.timedelta(days=rng.randrange(3000)))
            elif c == 10:
                row.append(round(rng.uniform(0.2, 60), 1))
            elif c % 7 == 3:
                row.append(rng.randrange(1000))
            else:
                row.append(" ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 4))))
        yield row


def column(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


def write_openpyxl(path, count):
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Tiere")
    for row in rows(count):
        ws.append(row)
    wb.save(path)


def package(sheet_xml, shared_xml):
    workbook = (f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{MAIN}" xmlns:r="{REL}">'
                f'<sheets><sheet name="Tiere" sheetId="1" r:id="rId1"/></sheets></workbook>')
    rels = (f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">'
            f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
            f'</Relationships>')
    styles = (f'<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="{MAIN}">'
              '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
              '<cellXfs count="2"><xf numFmtId="0" fillId="0"/><xf numFmtId="14" fillId="0" '
              'applyNumberFormat="1"/></cellXfs></styleSheet>')
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
             'package/2006/content-types"><Default Extension="rels" ContentType="application/'
             'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
             '"application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/'
             'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName='
             '"/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
             'officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" '
             'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
             '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.'
             'openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    root = (f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}"><Relationship '
            f'Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    rels = rels.replace("</Relationships>",
                        f'<Relationship Id="rId2" Type="{REL}/styles" Target="styles.xml"/>'
                        f'<Relationship Id="rId3" Type="{REL}/sharedStrings" '
                        f'Target="sharedStrings.xml"/></Relationships>')
    return {"[Content_Types].xml": types, "_rels/.rels": root,
            "xl/workbook.xml": workbook, "xl/_rels/workbook.xml.rels": rels,
            "xl/styles.xml": styles, "xl/sharedStrings.xml": shared_xml,
            "xl/worksheets/sheet1.xml": sheet_xml}


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def shared_sheet(count, merge=None, repeat=1):
    strings = {}
    body = []
    epoch = datetime.date(1899, 12, 30)
    for r, row in enumerate(rows(count), start=1):
        cells = []
        for c, value in enumerate(row):
            ref = f"{column(c)}{r}"
            if isinstance(value, datetime.date):
                cells.append(f'<c r="{ref}" s="1"><v>{(value - epoch).days}</v></c>')
            elif isinstance(value, (int, float)):
                cells.append(f'<c r="{ref}"><v>{value}</v></c>')
            else:
                index = strings.setdefault(value, len(strings))
                cells.append(f'<c r="{ref}" t="s"><v>{index}</v></c>')
        body.append(f'<row r="{r}">{"".join(cells)}</row>')
    merges = (f'<mergeCells count="{repeat}">' + f'<mergeCell ref="{merge}"/>' * repeat +
              '</mergeCells>') if merge else ""
    sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}"><sheetData>'
             f'{"".join(body)}</sheetData>{merges}</worksheet>')
    items = "".join(f"<si><t>{text}</t></si>" for text in strings)
    shared = f'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{MAIN}">{items}</sst>'
    return sheet, shared


def write_bomb(path):
    # An honest zip bomb: the archive declares the gigabyte it unpacks to.
    head = f'<?xml version="1.0"?><worksheet xmlns="{MAIN}"><sheetData>'.encode()
    tail = b"</sheetData></worksheet>"
    parts = package("", f'<sst xmlns="{MAIN}"/>')
    del parts["xl/worksheets/sheet1.xml"]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)
        info = zipfile.ZipInfo("xl/worksheets/sheet1.xml")
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w", force_zip64=True) as sheet:
            sheet.write(head)
            block = b" " * (1 << 20)
            for _ in range(1024):
                sheet.write(block)
            sheet.write(tail)


def main():
    if sys.argv[1] == "openpyxl":
        import openpyxl
        start = time.perf_counter()
        wb = openpyxl.load_workbook(sys.argv[2], read_only=True)
        values = 0
        for ws in wb.worksheets:
            for row in ws.iter_rows(values_only=True):
                values += sum(1 for v in row if v is not None)
        seconds = time.perf_counter() - start
        peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        print(f"{seconds:.3f} {peak} {values}")
        return
    out = Path(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    out.mkdir(parents=True, exist_ok=True)
    write_openpyxl(out / "openpyxl.xlsx", count)
    sheet, shared = shared_sheet(count)
    write_zip(out / "shared.xlsx", package(sheet, shared))
    # The same range a hundred times: one merge's cost rises above the noise.
    sheet, shared = shared_sheet(count, "A1:XFD1048576", repeat=100)
    write_zip(out / "merged.xlsx", package(sheet, shared))
    sheet, shared = shared_sheet(1, "A1:XFD1048576")
    write_zip(out / "merged_one.xlsx", package(sheet, shared))
    write_bomb(out / "bomb.xlsx")


if __name__ == "__main__":
    main()
