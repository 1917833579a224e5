#!/usr/bin/env python3
"""Writes the workbooks that the import tests read, and what each must give.

    make_workbooks.py OUTDIR [--quick]

Two kinds of workbooks: those written by python3-openpyxl (as Debian ships it:
inline texts, an absolute sheet target, workbook number formats from 164, no
applyNumberFormat) and those put together part by part with zipfile, for what
other programs write (shared texts with rich and phonetic runs, x: prefixes,
rows and cells without addresses, "../" targets, applyNumberFormat="true",
the whole colour scheme, a gradient fill, an unknown r:id). Then the hostile
files. OUTDIR/expected.json tells, per workbook, the preview rows (one list of
texts per row, as long as the column set) and, per hostile file, the kind of
error.
"""
import datetime
import json
import struct
import sys
import zipfile
import zlib
from pathlib import Path

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

OUT = Path(sys.argv[1])
# --quick leaves out the two slow hostile files (100,000 entries, a 20 MB sheet).
QUICK = "--quick" in sys.argv[2:]
OUT.mkdir(parents=True, exist_ok=True)
EXPECTED = {"workbooks": {}, "hostile": {}}

PET_COLUMNS = 45
PEOPLE_COLUMNS = 22
# Date columns of the animal set (0-based): birth, death, recheck, intake,
# transport, registration, rehome.
PET_DATES = {12, 14, 18, 32, 35, 40, 42}


def expect(name, rows, width=PET_COLUMNS, table="pet", worksheets=1):
    """Rows given as {column letter or index: text}; the rest is empty."""
    full = []
    for row in rows:
        texts = [""] * width
        for key, text in row.items():
            index = key if isinstance(key, int) else openpyxl.utils.column_index_from_string(key) - 1
            if index < width:
                texts[index] = text
        full.append(texts)
    EXPECTED["workbooks"][name] = {"table": table, "rows": full, "worksheets": worksheets}


# ---------------------------------------------------------------- openpyxl

def openpyxl_basic():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Tiere"
    ws.append(["Nummer", "Name", "Art"])  # a heading row becomes a record
    ws["A2"] = "2023-0001"
    ws["B2"] = "Bello's \"Freund\"; und, so"
    ws["C2"] = "Hund"
    ws["K2"] = 12.5                      # weight
    ws["M2"] = datetime.date(2020, 1, 1)  # day of birth: a date column
    ws["N2"] = datetime.date(2020, 1, 1)  # place of birth: not a date column
    ws["O2"] = datetime.datetime(2023, 3, 15, 18, 0)  # day of death, with a time
    ws["P2"] = True
    ws["Q2"] = 3
    ws["S2"] = datetime.date(2023, 3, 15)
    ws["S2"].number_format = "mm-dd-yy"   # built-in id 14
    ws["AG2"] = datetime.date(2022, 7, 4)
    ws["AG2"].number_format = "DD.MM.YYYY"  # a workbook format of its own
    ws["AH2"] = 0.125
    ws["AH2"].number_format = "0.000%"    # a workbook format, no date
    ws["AJ2"] = 45000
    ws["AJ2"].number_format = "0.000%"    # a number in a date column stays a number
    ws["AS2"] = "letzte Spalte"
    ws["AT2"] = "dropped"                 # beyond the animal set
    ws["A4"] = "nach einer Lücke"        # row 3 is not stored
    ws["C5"] = "=1+1"                     # a text that looks like a formula
    wb.save(OUT / "openpyxl_basic.xlsx")
    expect("openpyxl_basic.xlsx", [
        {"A": "Nummer", "B": "Name", "C": "Art"},
        {"A": "2023-0001", "B": "Bello's \"Freund\"; und, so", "C": "Hund", "K": "12.5",
         "M": "2020-01-01", "N": "43831", "O": "2023-03-15", "P": "1", "Q": "3",
         "S": "2023-03-15", "AG": "2022-07-04", "AH": "0.125", "AJ": "45000",
         "AS": "letzte Spalte"},
        {"A": "nach einer Lücke"},
        # openpyxl stores "=1+1" as a formula without a cached value
        {},
    ])


def openpyxl_1904():
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws["A1"] = "1904"
    ws["M1"] = datetime.date(2020, 1, 1)
    ws["N1"] = datetime.date(2020, 1, 1)
    wb.save(OUT / "openpyxl_1904.xlsx")
    # 2020-01-01 is serial 42369 in the 1904 system.
    expect("openpyxl_1904.xlsx", [{"A": "1904", "M": "2020-01-01", "N": "42369"}])


def openpyxl_hidden_three():
    wb = openpyxl.Workbook()
    hidden = wb.active
    hidden.title = "Versteckt"
    hidden.sheet_state = "hidden"
    hidden["A1"] = "aus dem versteckten Blatt"
    second = wb.create_sheet("Zwei")
    second["A1"] = "zwei"
    third = wb.create_sheet("Drei")
    third["A1"] = "drei"
    wb.active = 1
    wb.save(OUT / "openpyxl_hidden_three.xlsx")
    expect("openpyxl_hidden_three.xlsx", [{"A": "aus dem versteckten Blatt"}], worksheets=3)


def openpyxl_merges():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws["A1"] = "oben links"
    ws["C1"] = "rechts"
    ws.merge_cells("A1:B2")
    ws["A3"] = "unten"
    ws.merge_cells("A3:XFD3")
    wb.save(OUT / "openpyxl_merges.xlsx")
    # Row 2, covered by the first range, is stored without cells.
    expect("openpyxl_merges.xlsx", [{"A": "oben links", "C": "rechts"}, {}, {"A": "unten"}])


def openpyxl_people():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Frau", "Dr.", "Erika", "Mustermann", "Gabler", "Heidestraße 17", "DE",
               "51147", "Köln", "Mitglied", "Spender", "Pate", "", "Tierärztin", "L01X00T47",
               "ledig", datetime.date(1964, 8, 12), "Berlin", "", "", "50.9", "7.1", "W"])
    wb.save(OUT / "openpyxl_people.xlsx")
    row = {i: t for i, t in enumerate(["Frau", "Dr.", "Erika", "Mustermann", "Gabler",
                                       "Heidestraße 17", "DE", "51147", "Köln", "Mitglied",
                                       "Spender", "Pate", "", "Tierärztin", "L01X00T47",
                                       "ledig", "1964-08-12", "Berlin", "", "", "50.9", "7.1"])}
    expect("openpyxl_people.xlsx", [row], width=PEOPLE_COLUMNS, table="people")


# ---------------------------------------------------------------- zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
DRAW = "http://schemas.openxmlformats.org/drawingml/2006/main"

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""
ROOT_RELS = f"""<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>"""

THEME = f"""<?xml version="1.0" encoding="UTF-8"?>
<a:theme xmlns:a="{DRAW}" name="Office"><a:themeElements><a:clrScheme name="Office">
<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>
<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>
<a:dk2><a:srgbClr val="1F497D"/></a:dk2>
<a:lt2><a:srgbClr val="EEECE1"/></a:lt2>
<a:accent1><a:srgbClr val="4472C4"/></a:accent1>
<a:accent2><a:srgbClr val="ED7D31"/></a:accent2>
<a:accent3><a:srgbClr val="A5A5A5"/></a:accent3>
<a:accent4><a:srgbClr val="FFC000"/></a:accent4>
<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5>
<a:accent6><a:srgbClr val="70AD47"/></a:accent6>
<a:hlink><a:srgbClr val="0563C1"/></a:hlink>
<a:folHlink><a:srgbClr val="954F72"/></a:folHlink>
</a:clrScheme></a:themeElements></a:theme>"""

# Fills: pattern none, pattern gray125, a gradient, then a solid red one that
# a cell format names by its position 3. Format 1: a workbook date format with
# applyNumberFormat="true"; format 2: "0.00%" under id 165; format 3: the fill
# behind the gradient and a font coloured with theme 11.
STYLES = f"""<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="{MAIN}">
<numFmts count="2"><numFmt numFmtId="165" formatCode="0.00%"/><numFmt numFmtId="170" formatCode="[$-407]dd/mm/yyyy;@"/></numFmts>
<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="10.5"/><color theme="11"/><name val="Arial"/></font></fonts>
<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><gradientFill degree="90"><stop position="0"><color theme="0"/></stop><stop position="1"><color theme="4"/></stop></gradientFill></fill>
<fill><patternFill patternType="SOLID"><fgColor rgb="FFFF0000"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>
<xf numFmtId="170" fontId="0" fillId="0" borderId="0" applyNumberFormat="true"/>
<xf numFmtId="165" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/>
<xf numFmtId="0" fontId="1" fillId="3" borderId="0" applyFont="true" applyFill="1"/></cellXfs>
</styleSheet>"""


def write_zip(name, parts, order=None):
    with zipfile.ZipFile(OUT / name, "w", zipfile.ZIP_DEFLATED) as z:
        for part in order or parts:
            z.writestr(part, parts[part])


def package(sheets, shared=None, styles=STYLES, theme=THEME, workbook_extra="",
            rel_targets=None, prefix=""):
    """The parts of a workbook; `sheets` is a list of (name, xml, rid)."""
    p = prefix + ":" if prefix else ""
    ns = f'xmlns:{prefix}="{MAIN}"' if prefix else f'xmlns="{MAIN}"'
    sheet_list = "".join(
        f'<{p}sheet name="{name}" sheetId="{i + 1}" r:id="{rid}"/>' for i, (name, _, rid) in
        enumerate(sheets))
    workbook = (f'<?xml version="1.0" encoding="UTF-8"?><{p}workbook {ns} xmlns:r="{REL}">'
                f'{workbook_extra}<{p}sheets>{sheet_list}</{p}sheets></{p}workbook>')
    targets = rel_targets or {}
    rels = "".join(
        f'<Relationship Id="{rid}" Type="{REL}/worksheet" '
        f'Target="{targets.get(rid, f"worksheets/sheet{i + 1}.xml")}"/>'
        for i, (_, _, rid) in enumerate(sheets) if rid != "rIdUnknown")
    rels += f'<Relationship Id="rIdS" Type="{REL}/styles" Target="styles.xml"/>'
    parts = {
        "[Content_Types].xml": CONTENT_TYPES,
        "_rels/.rels": ROOT_RELS,
        "xl/workbook.xml": workbook,
        "xl/_rels/workbook.xml.rels": f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">{rels}</Relationships>',
    }
    if styles is not None:
        parts["xl/styles.xml"] = styles
    if theme is not None:
        parts["xl/theme/theme1.xml"] = theme
    if shared is not None:
        parts["xl/sharedStrings.xml"] = shared
    for i, (_, xml, rid) in enumerate(sheets):
        if xml is not None:
            parts[f"xl/worksheets/sheet{i + 1}.xml"] = xml
    return parts


def sheet(body, prefix="", extra=""):
    p = prefix + ":" if prefix else ""
    ns = f'xmlns:{prefix}="{MAIN}"' if prefix else f'xmlns="{MAIN}"'
    return (f'<?xml version="1.0" encoding="UTF-8"?><{p}worksheet {ns}>'
            f'<{p}sheetData>{body}</{p}sheetData>{extra}</{p}worksheet>')


def zip_shared_rich():
    shared = f"""<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="{MAIN}" count="6" uniqueCount="6">
<si><t>Minka</t></si>
<si><r><rPr><b/></rPr><t>Rich</t></r><r><t xml:space="preserve"> text</t></r></si>
<si><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh><phoneticPr fontId="1"/></si>
<si/>
<si><t></t></si>
<si><r><t>Kater</t></r><rPh sb="0" eb="1"><t>x</t></rPh></si>
</sst>"""
    body = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c>'
            '<c r="F1" t="s"><v>5</v></c></row>'
            # a workbook date format with applyNumberFormat="true": a date
            '<row r="2"><c r="M2" s="1"><v>44927</v></c><c r="N2" s="1"><v>44927</v></c>'
            # "0.00%" under id 165: no date, even in a date column
            '<c r="O2" s="2"><v>0.5</v></c>'
            # a text typed into a date-formatted cell stays text
            '<c r="S2" s="1" t="s"><v>0</v></c>'
            # the format behind the gradient fill and with a theme 11 font
            '<c r="T2" s="3"><v>7</v></c></row>')
    parts = package([("Blatt1", sheet(body), "rId1")], shared=shared,
                    rel_targets={"rId1": "worksheets/../worksheets/./sheet1.xml"})
    # The relationship Ids differ from the sheet list's in letter case.
    parts["xl/workbook.xml"] = parts["xl/workbook.xml"].replace('r:id="rId1"', 'r:id="RID1"')
    # Styles before the shared texts in the archive.
    order = ["[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
             "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/theme/theme1.xml",
             "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"]
    write_zip("zip_shared_rich.xlsx", parts, order)
    expect("zip_shared_rich.xlsx", [
        {"A": "Minka", "B": "Rich text", "C": "東京", "D": "", "E": "", "F": "Kater"},
        {"M": "2023-01-01", "N": "44927", "O": "0.5", "S": "Minka", "T": "7"},
    ])


def zip_inline_prefixed():
    # Office libraries write every element with a prefix; rows and cells
    # without addresses follow the one before; an ISO date cell; 1904 dates.
    body = ('<x:row><x:c t="inlineStr"><x:is><x:t>Erste</x:t></x:is></x:c>'
            '<x:c t="inlineStr"><x:is><x:r><x:t>Inline </x:t></x:r><x:r><x:rPr><x:i/></x:rPr>'
            '<x:t>rich</x:t></x:r></x:is></x:c></x:row>'
            '<x:row><x:c r="C2"><x:v>42</x:v></x:c><x:c><x:v>43</x:v></x:c>'
            '<x:c r="M2" t="d"><x:v>2021-05-06T07:08:09</x:v></x:c>'
            '<x:c t="d"><x:v>2021-05-07</x:v></x:c>'
            '<x:c r="O2" s="1"><x:v>0</x:v></x:c></x:row>'
            '<x:row r="5"><x:c r="B5" t="b"><x:v>0</x:v></x:c><x:c r="b5" t="e"><x:v>#DIV/0!</x:v></x:c></x:row>'
            '<x:row><x:c r="A6" t="str"><x:f>A1&amp;"!"</x:f><x:v>Erste!</x:v></x:c></x:row>')
    styles = STYLES.replace("<", "<x:").replace("<x:/", "</x:").replace("<x:?xml", "<?xml")
    styles = styles.replace("<x:styleSheet xmlns=", "<x:styleSheet xmlns:x=")
    parts = package([("Prefixed", sheet(body, prefix="x"), "rId1")], styles=styles,
                    prefix="x", workbook_extra='<x:workbookPr date1904="true"/>',
                    rel_targets={"rId1": "/xl/worksheets/sheet1.xml"})
    write_zip("zip_inline_prefixed.xlsx", parts)
    expect("zip_inline_prefixed.xlsx", [
        {"A": "Erste", "B": "Inline rich"},
        {"C": "42", "D": "43", "M": "2021-05-06", "N": "2021-05-07", "O": "1904-01-01"},
        {"B": "#DIV/0!"},  # the later of two cells for column B wins
        {"A": "Erste!"},
    ])


def zip_unknown_rid():
    sheets = [("Eins", sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>eins</t></is></c></row>'), "rId1"),
              ("Verloren", sheet('<row r="1"><c r="A1"><v>2</v></c></row>'), "rIdUnknown"),
              ("Drei", sheet('<row r="1"><c r="A1"><v>3</v></c></row>'), "rId3")]
    parts = package(sheets, styles=None, theme=None)
    write_zip("zip_unknown_rid.xlsx", parts)
    expect("zip_unknown_rid.xlsx", [{"A": "eins"}], worksheets=2)


# ---------------------------------------------------------------- hostile

def hostile(name, kind, data):
    (OUT / name).write_bytes(data)
    EXPECTED["hostile"][name] = kind


def valid_bytes(parts):
    path = OUT / "_tmp.xlsx"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts.items():
            z.writestr(part, text)
    data = path.read_bytes()
    path.unlink()
    return data


def simple(body='<row r="1"><c r="A1"><v>1</v></c></row>', **kw):
    return package([("S", sheet(body), "rId1")], **kw)


def patch_sizes(data, entry, uncompressed):
    """Makes the archive declare `uncompressed` bytes for one entry."""
    data = bytearray(data)
    name = entry.encode()
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        length = struct.unpack_from("<H", data, at + 28)[0]
        if bytes(data[at + 46:at + 46 + length]) == name:
            struct.pack_into("<I", data, at + 24, uncompressed)
            local = struct.unpack_from("<I", data, at + 42)[0]
            struct.pack_into("<I", data, local + 22, uncompressed)
        at = data.find(b"PK\x01\x02", at + 4)
    return bytes(data)


def hostile_files():
    good = valid_bytes(simple())
    hostile("not_a_zip.xlsx", "NotZip", b"Name;Art\nBello;Hund\n")
    hostile("empty.xlsx", "NotZip", b"")
    hostile("old_format.xlsx", "OldFormat", b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 1000)
    hostile("truncated.xlsx", "Damaged", good[: len(good) // 2])
    damaged = bytearray(good)
    sheet_at = damaged.find(b"xl/worksheets/sheet1.xml") + len("xl/worksheets/sheet1.xml")
    for i in range(sheet_at + 2, sheet_at + 12):
        damaged[i] ^= 0x5A
    hostile("crc_damaged.xlsx", "Damaged", bytes(damaged))

    # A sheet that declares a gigabyte: refused before anything is unpacked.
    hostile("bomb_declared.xlsx", "Limit",
            patch_sizes(good, "xl/worksheets/sheet1.xml", 1 << 30))
    # 20 MB of blanks in a sheet, packed about a thousand times.
    if not QUICK:
        blank = sheet('<row r="1"><c r="A1"><v>1</v></c></row>' + " " * (20 << 20))
        hostile("bomb_ratio.xlsx", "Limit",
                valid_bytes(simple(body="") | {"xl/worksheets/sheet1.xml": blank}))
    # The same blanks, but the archive claims the sheet is small.
    lying = valid_bytes(simple(body="") | {"xl/worksheets/sheet1.xml": sheet(" " * (4 << 20))})
    hostile("bomb_lying.xlsx", "Damaged", patch_sizes(lying, "xl/worksheets/sheet1.xml", 4096))

    if not QUICK:
        path = OUT / "entries_100000.xlsx"
        with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
            for part, text in simple().items():
                z.writestr(part, text)
            for i in range(100_000):
                z.writestr(f"xl/media/e{i}", b"")
        EXPECTED["hostile"]["entries_100000.xlsx"] = "Limit"

    hostile("malformed_sheet.xlsx", "Malformed",
            valid_bytes(simple(body='<row r="1"><c r="A1"><v>1</v></row>')))
    hostile("malformed_styles.xlsx", "Malformed", valid_bytes(simple(styles="<styleSheet><cellXfs>")))
    hostile("malformed_shared.xlsx", "Malformed",
            valid_bytes(simple(shared=f'<sst xmlns="{MAIN}"><si><t>a</si></sst>')))
    hostile("undeclared_prefix.xlsx", "Malformed",
            valid_bytes(simple() | {"xl/worksheets/sheet1.xml":
                                    '<x:worksheet><x:sheetData/></x:worksheet>'}))
    laughs = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">'
              '<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>'
              f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1" t="inlineStr">'
              '<is><t>&lol2;</t></is></c></row></sheetData></worksheet>')
    hostile("dtd.xlsx", "Dtd", valid_bytes(simple() | {"xl/worksheets/sheet1.xml": laughs}))

    missing_workbook = simple()
    del missing_workbook["xl/workbook.xml"]
    hostile("missing_workbook.xlsx", "MissingPart", valid_bytes(missing_workbook))
    missing_rels = simple()
    del missing_rels["xl/_rels/workbook.xml.rels"]
    hostile("missing_rels.xlsx", "MissingPart", valid_bytes(missing_rels))
    missing_sheet = simple()
    del missing_sheet["xl/worksheets/sheet1.xml"]
    hostile("missing_sheet.xlsx", "MissingPart", valid_bytes(missing_sheet))
    hostile("no_sheets.xlsx", "NoWorksheet", valid_bytes(package([])))
    hostile("empty_sheet.xlsx", "EmptySheet", valid_bytes(simple(body="")))

    hostile("bad_shared_index.xlsx", "SharedString",
            valid_bytes(simple(body='<row r="1"><c r="A1" t="s"><v>5</v></c></row>',
                               shared=f'<sst xmlns="{MAIN}"><si><t>a</t></si><si><t>b</t></si></sst>')))
    hostile("shared_without_table.xlsx", "SharedString",
            valid_bytes(simple(body='<row r="1"><c r="A1" t="s"><v>0</v></c></row>')))
    hostile("huge_row.xlsx", "Limit",
            valid_bytes(simple(body='<row r="4294967297"><c><v>1</v></c></row>')))
    if not QUICK:
        # 2,600,000 cells in 160 rows of 16,384 cells each, 10 MB of XML.
        hostile("too_many_cells.xlsx", "Limit",
                valid_bytes(simple(body=('<row>' + '<c/>' * 16384 + '</row>') * 160)))
    hostile("huge_column.xlsx", "Limit",
            valid_bytes(simple(body='<row r="1"><c r="XFE1"><v>1</v></c></row>')))


# ---------------------------------------------------------------- changed bytes

def crc_parts():
    """A workbook with a shared text, a long first sheet and a second sheet,
    each text below standing once in the whole archive."""
    shared = f'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{MAIN}"><si><t>Bello</t></si></sst>'
    rows = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>4711</v></c></row>' +
            "".join(f'<row r="{i}"><c r="A{i}"><v>{i}</v></c></row>' for i in range(2, 2001)))
    second = sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>Zweitblatt</t></is></c></row>')
    return package([("Tiere", sheet(rows), "rId1"), ("Zwei", second, "rId2")], shared=shared)


def crc_bytes(parts, part, stored):
    """The archive with `part` stored, or deflated at level 0 (the deflate
    stream's stored blocks), so that its text stands in the archive as it is;
    the other parts deflated."""
    path = OUT / "_tmp.xlsx"
    with zipfile.ZipFile(path, "w") as z:
        for name, text in parts.items():
            if name == part:
                z.writestr(name, text, zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED, 0)
            else:
                z.writestr(name, text, zipfile.ZIP_DEFLATED)
    data = path.read_bytes()
    path.unlink()
    return data


def crc_changed():
    """One byte changed inside a part, where the XML stays well-formed and
    only the part's checksum tells: a shared text, a cell value, a style,
    the workbook's sheet name, a second sheet's text; each part once stored
    and once deflated."""
    parts = crc_parts()
    intact = crc_bytes(parts, "xl/worksheets/sheet1.xml", False)
    (OUT / "crc_intact.xlsx").write_bytes(intact)
    expect("crc_intact.xlsx", [{"A": "Bello", "B": "4711"}] +
           [{"A": str(i)} for i in range(2, 2001)], worksheets=2)
    changes = {
        "shared": ("xl/sharedStrings.xml", "Bello", "Bellp"),
        "sheet": ("xl/worksheets/sheet1.xml", "4711", "4712"),
        "styles": ("xl/styles.xml", "Arial", "Ariam"),
        "workbook": ("xl/workbook.xml", "Tiere", "Tierf"),
        "second_sheet": ("xl/worksheets/sheet2.xml", "Zweitblatt", "Zweitblatz"),
    }
    for label, (part, before, after) in changes.items():
        for stored in (True, False):
            data = bytearray(crc_bytes(parts, part, stored))
            at = data.find(before.encode())
            assert at >= 0 and data.find(before.encode(), at + 1) < 0, (label, stored)
            data[at:at + len(after)] = after.encode()
            name = f"crc_{label}_{'stored' if stored else 'deflated'}.xlsx"
            hostile(name, "Damaged", bytes(data))


openpyxl_basic()
openpyxl_1904()
openpyxl_hidden_three()
openpyxl_merges()
openpyxl_people()
zip_shared_rich()
zip_inline_prefixed()
zip_unknown_rid()
hostile_files()
crc_changed()
(OUT / "expected.json").write_text(json.dumps(EXPECTED, ensure_ascii=False, indent=1), encoding="utf-8")
