#!/usr/bin/env python3
"""The folders of src/ include each other only as the table beside this gate allows.

A folder is a file's folder under src/ ("db", "text/strings", "mainwindow/pages";
"." for the program's main.cpp). Each quoted include is read by its path from
src/, and so is one in angle brackets that names a file under src/ (or one made
from its template "<path>.in"): <app/AppCore.h> compiles too, src/ being an
include folder of every target. Other includes in angle brackets are the
system's and the libraries' headers. An include of another folder is an edge. The table of
docs/ARCHITECTURE.md whose header begins "| folder | may include |" is the one
list of allowed edges:

    | folder | may include | wiring |
    |---|---|---|
    | `db` | `base`, `text/strings` | |
    | `app/widgets` | `app`, `base`, … | `App.cpp`, `App.h`: `dialogs`; `Errors.cpp`: `menus/widgets` |

The third column names the files that wire the program together (the
application object, the factories, the main window's frame) and the folders
they alone may include besides, in groups separated by ";". The gate fails
when

- a file under src/ includes a folder its row does not allow (a wiring
  folder counts only for the wiring files named), or a quoted include is not
  a path from src/ (a header that CMake makes from a template "<path>.in"
  under src/ counts as a file of the template's folder);
- a folder under src/ has no row, a row names no folder, a wiring file is not
  there, or the table allows an edge that no include makes (keep the map
  exact: remove it);
- the allowed edges without the wiring form a cycle, a core folder has
  wiring or may include a widget folder (which folders are widget folders:
  layout_gate.py).

    folder_gate.py <repository>    the check of <repository>/src against
                                   the table of docs/ARCHITECTURE.md; exit status 1
                                   lists the faults
    folder_gate.py --self-test     shows that each kind of fault is caught
"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_gate import is_widget  # noqa: E402  (one rule for both gates)

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
HEADER = re.compile(r"^\|\s*folder\s*\|\s*may include\s*\|", re.IGNORECASE)
NAME = re.compile(r"`([^`]+)`")
SOURCES = (".h", ".cpp", ".inc")


def folder_of(path):
    """The folder of a path relative to src/: "." for a file at the top."""
    return path.rsplit("/", 1)[0] if "/" in path else "."


def is_core(folder):
    return folder != "." and not is_widget(folder + "/")


def read_table(doc):
    """{folder: (allowed folders, [(wiring files, their folders)])} and faults."""
    rows, faults = {}, []
    lines = doc.splitlines()
    start = next((i for i, line in enumerate(lines) if HEADER.match(line)), None)
    if start is None:
        return rows, ["the map: no table headed '| folder | may include |'"]
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        cells += [""] * (3 - len(cells))
        names = NAME.findall(cells[0])
        if not names:
            faults.append(f"the map: a row without a folder: {line}")
            continue
        wiring = []
        for group in filter(None, (g.strip() for g in cells[2].split(";"))):
            files, _, targets = group.rpartition(":")
            wiring.append((set(NAME.findall(files)), set(NAME.findall(targets))))
        rows[names[0]] = (set(NAME.findall(cells[1])), wiring)
    return rows, faults


def cycle(edges):
    """One cycle of the graph {folder: set of folders} as a list, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def check(files, doc):
    """The faults of `files` ({path under src/: text}) against the table of `doc`."""
    rows, faults = read_table(doc)
    folders = {folder_of(path) for path in files if path.endswith(SOURCES)}
    used_plain, used_wiring = set(), set()
    for path, text in sorted(files.items()):
        if not path.endswith(SOURCES):
            continue
        source = folder_of(path)
        allowed, wiring = rows.get(source, (set(), []))
        name = path.rsplit("/", 1)[-1]
        for quoted, angled in INCLUDE.findall(text):
            header = quoted or angled
            if header not in files and header + ".in" not in files:
                if quoted:
                    faults.append(f"src/{path}: \"{header}\" is not a path from src/")
                continue  # a header of the system or a library
            target = folder_of(header)
            if target == source:
                continue
            if target in allowed:
                used_plain.add((source, target))
            elif any(name in names and target in targets for names, targets in wiring):
                used_wiring.update((source, i, target) for i, (names, targets) in
                                   enumerate(wiring) if name in names and target in targets)
            elif source in rows:
                faults.append(f"src/{path}: includes {header}; {source} may not include {target}")
    for folder in sorted(folders - rows.keys()):
        faults.append(f"src/{'' if folder == '.' else folder}: a folder without a row in the table")
    for folder, (allowed, wiring) in sorted(rows.items()):
        if folder not in folders:
            faults.append(f"table: {folder} is no folder of src/")
            continue
        for target in sorted(allowed):
            if (folder, target) not in used_plain:
                faults.append(f"table: {folder} may include {target}, but no include does")
        for i, (names, targets) in enumerate(wiring):
            for name in sorted(names):
                if (name if folder == "." else f"{folder}/{name}") not in files:
                    faults.append(f"table: the wiring file {folder}/{name} is not there")
            for target in sorted(targets):
                if (folder, i, target) not in used_wiring:
                    faults.append(f"table: {folder}'s wiring {', '.join(sorted(names))} may "
                                  f"include {target}, but none does")
        if is_core(folder):
            if wiring:
                faults.append(f"table: {folder} is core and has wiring")
            for target in sorted(allowed):
                if not is_core(target) and target != folder:
                    faults.append(f"table: {folder} is core and may include {target}")
    found = cycle({folder: allowed for folder, (allowed, _) in rows.items()})
    if found:
        faults.append("table: the allowed edges form a cycle: " + " -> ".join(found))
    return faults


# The samples of the self-test: a core of three folders, widgets with wiring.
SELF_TEST_DOC = """
| folder | may include | wiring |
|---|---|---|
| `base` | | |
| `db` | `base` | |
| `app` | `base`, `db` | |
| `app/widgets` | `app` | `App.cpp`: `dialogs` |
| `dialogs` | `app`, `app/widgets` | |
| `.` | `app/widgets` | |
"""
SELF_TEST_FILES = {
    "base/Error.h": "#pragma once\n",
    "db/Store.h": '#include "base/Error.h"\n#include <QString>\n',
    "app/Core.cpp": '#include "app/Core.h"\n#include "db/Store.h"\n#include "base/Error.h"\n',
    "app/Core.h": '#include "app/Version.h"\n',
    "app/Version.h.in": "constexpr int kMajor = @PROJECT_VERSION_MAJOR@;\n",
    "app/widgets/App.cpp": '#include "app/Core.h"\n#include "dialogs/Window.h"\n',
    "app/widgets/List.cpp": '#include "app/Core.h"\n',
    "dialogs/Window.h": '#include "app/Core.h"\n#include "app/widgets/List.h"\n',
    "app/widgets/List.h": '#include "app/Core.h"\n',
    "main.cpp": '#include "app/widgets/App.h"\n',
    "app/widgets/App.h": "#pragma once\n",
}
# Each sample: what it changes, and the one fault the gate must find.
SELF_TEST_SAMPLES = [
    ("a core folder includes one it may not (db -> app)",
     {"db/Store.cpp": '#include "app/Core.h"\n'}, None,
     ["src/db/Store.cpp: includes app/Core.h; db may not include app"]),
    ("a core folder includes one it may not, in angle brackets (db -> app)",
     {"db/Store.cpp": "#include <app/Core.h>\n"}, None,
     ["src/db/Store.cpp: includes app/Core.h; db may not include app"]),
    ("a core folder includes a widget folder, in angle brackets (db -> dialogs)",
     {"db/Store.cpp": "#include <dialogs/Window.h>\n"}, None,
     ["src/db/Store.cpp: includes dialogs/Window.h; db may not include dialogs"]),
    ("a made header in angle brackets, by its template (db -> app)",
     {"db/Store.cpp": "#include <app/Version.h>\n"}, None,
     ["src/db/Store.cpp: includes app/Version.h; db may not include app"]),
    ("headers of the system and the libraries in angle brackets",
     {"db/Store.cpp": "#include <QString>\n#include <vector>\n#include <sqlcipher/sqlite3.h>\n"},
     None, []),
    ("a cycle allowed in the table (base <-> db)",
     {"base/Error.cpp": '#include "db/Store.h"\n'},
     ("| `base` | | |", "| `base` | `db` | |"),
     ["table: the allowed edges form a cycle: base -> db -> base"]),
    ("a widget cycle through a file that is not wiring",
     {"app/widgets/List.cpp": '#include "dialogs/Window.h"\n'}, None,
     ["src/app/widgets/List.cpp: includes dialogs/Window.h; app/widgets may not include dialogs"]),
    ("a wiring cycle made plain in the table",
     {"app/widgets/List.cpp": '#include "dialogs/Window.h"\n'},
     ("| `app/widgets` | `app` | `App.cpp`: `dialogs` |", "| `app/widgets` | `app`, `dialogs` | |"),
     ["table: the allowed edges form a cycle: app/widgets -> dialogs -> app/widgets"]),
    ("an include by a relative path",
     {"db/Other.cpp": '#include "Store.h"\n'}, None,
     ['src/db/Other.cpp: "Store.h" is not a path from src/']),
    ("a made header without its template",
     {"db/Other.cpp": '#include "db/Version.h"\n'}, None,
     ['src/db/Other.cpp: "db/Version.h" is not a path from src/']),
    ("a new folder without a row",
     {"reports/Report.cpp": '#include "db/Store.h"\n'}, None,
     ["src/reports: a folder without a row in the table"]),
    ("an allowed edge that no include makes",
     {"db/Store.h": "#include <QString>\n"}, None,
     ["table: db may include base, but no include does"]),
    ("a core folder with wiring",
     {}, ("| `db` | `base` | |", "| `db` | `base` | `Store.h`: `app` |"),
     ["table: db's wiring Store.h may include app, but none does",
      "table: db is core and has wiring"]),
    ("a wiring file includes what only another wiring file may",
     {"app/widgets/Errors.cpp": '#include "db/Store.h"\n#include "dialogs/Window.h"\n'},
     ("| `app/widgets` | `app` | `App.cpp`: `dialogs` |",
      "| `app/widgets` | `app` | `App.cpp`: `dialogs`; `Errors.cpp`: `db` |"),
     ["src/app/widgets/Errors.cpp: includes dialogs/Window.h; app/widgets may not include dialogs"]),
    ("a wiring file that is not there",
     {}, ("| `app/widgets` | `app` | `App.cpp`: `dialogs` |",
          "| `app/widgets` | `app` | `App.cpp`: `dialogs`; `Gone.cpp`: `db` |"),
     ["table: the wiring file app/widgets/Gone.cpp is not there",
      "table: app/widgets's wiring Gone.cpp may include db, but none does"]),
]


def self_test():
    failed = 0
    clean = check(SELF_TEST_FILES, SELF_TEST_DOC)
    if clean:
        print("The clean sample fails:\n  " + "\n  ".join(clean))
        failed += 1
    for what, changes, edit, expected in SELF_TEST_SAMPLES:
        files = dict(SELF_TEST_FILES, **changes)
        doc = SELF_TEST_DOC.replace(*edit) if edit else SELF_TEST_DOC
        if edit and doc == SELF_TEST_DOC:
            print(f"The sample '{what}' changes nothing of the table")
            failed += 1
            continue
        faults = check(files, doc)
        if faults != expected:
            print(f"The sample '{what}' gives:\n  " + "\n  ".join(faults or ["nothing"]))
            print("  expected:\n  " + "\n  ".join(expected))
            failed += 1
    if failed:
        return 1
    print(f"The gate passes its clean sample and finds what each of its "
          f"{len(SELF_TEST_SAMPLES)} other samples holds, and nothing else.")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    src = Path(argv[1]) / "src"
    files = {p.relative_to(src).as_posix(): p.read_text(encoding="utf-8")
             for p in sorted(src.rglob("*")) if p.is_file()}
    table = Path(argv[1]) / "docs" / "ARCHITECTURE.md"
    faults = check(files, table.read_text(encoding="utf-8"))
    if faults:
        print(f"The folders' includes differ from the table of {table}:")
        print("\n".join("  " + f for f in faults))
        print("Include another folder only where its row allows it (wiring only from the "
              "files named there), and keep the table exact.")
        return 1
    print(f"The includes of {len(files)} files keep the folders' table.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
