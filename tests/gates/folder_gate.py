#!/usr/bin/env python3
"""The folders of src/ include each other only as the table beside this gate allows.

A folder is a file's folder under src/ ("db", "text/strings", "mainwindow/pages";
"." for the program's main.cpp). The includes are read as the compiler reads
them (code_reading.py: one libclang parse of each unit of the build folder,
shared with layout_gate.py and the guard gate): each inclusion directive the
preprocessor kept in a file under src/, with the file it resolves to. An
include that resolves to a file under src/ (or to a header that CMake makes
from a template "<path>.in" under src/, which counts as the template) is an
edge from the includer's folder to the target's; every other include is a
header of the system or a library. The table of docs/ARCHITECTURE.md whose
header begins "| folder | may include |" is the one list of allowed edges:

    | folder | may include | wiring |
    |---|---|---|
    | `db` | `base`, `text/strings` | |
    | `app/widgets` | `app`, `base`, … | `App.cpp`, `App.h`: `dialogs`; `Errors.cpp`: `menus/widgets` |

The third column names the files that wire the program together (the
application object, the factories, the main window's frame) and the folders
they alone may include besides, in groups separated by ";". The gate fails
when

- a file under src/ includes a folder its row does not allow (a wiring
  folder counts only for the wiring files named), or an include of the
  program's file is not spelled as its path from src/ ("Store.h" beside it,
  <./db/Store.h>, <db//Store.h>, <app/../db/Store.h>);
- a folder under src/ has no row, a row names no folder, a wiring file is not
  there, or the table allows an edge that no include makes (keep the map
  exact: remove it);
- the allowed edges without the wiring form a cycle, a core folder has
  wiring or may include a widget folder (which folders are widget folders:
  layout_gate.py);
- a unit does not parse, or a file under src/ is reached by no unit (its
  includes would go unread).

Each (file, line) is judged once, however many units include the file.

    folder_gate.py <repository> <build folder>
        the check of <repository>/src against the table of
        docs/ARCHITECTURE.md; exit status 1 lists the faults
    folder_gate.py --self-test <repository> <build folder>
        shows that each kind of fault is caught
"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import code_reading  # noqa: E402  (the one parse of the gates)
from layout_gate import is_widget  # noqa: E402  (one rule for both gates)

HEADER = re.compile(r"^\|\s*folder\s*\|\s*may include\s*\|", re.IGNORECASE)
NAME = re.compile(r"`([^`]+)`")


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


def include_name(target):
    """The spelling that includes the program's file `target` ("src/…"):
    its path from src/, the made header's for a template."""
    path = target[len("src/"):]
    return path[:-len(".in")] if path.endswith(".in") else path


def check(includes, files, doc):
    """The faults of the includes ([(file, line, as written, name read, the
    program's file it resolves to or None)], files as "src/…") of the files
    `files` (every file under src/, as "src/…") against the table of `doc`."""
    rows, faults = read_table(doc)
    names = {name[len("src/"):] for name in files}
    folders = {folder_of(path) for path in names if code_reading.is_code(path)}
    used_plain, used_wiring = set(), set()
    for includer, line, written, spelling, target in includes:
        if target is None:
            continue  # a header of the system or a library
        path = includer[len("src/"):]
        source = folder_of(path)
        allowed, wiring = rows.get(source, (set(), []))
        name = path.rsplit("/", 1)[-1]
        if spelling != include_name(target):
            faults.append(f"{includer}:{line}: {written}: not a path from src/ "
                          f"(write {include_name(target)})")
        goal = folder_of(target[len("src/"):])
        if goal == source:
            continue
        if goal in allowed:
            used_plain.add((source, goal))
        elif any(name in wired and goal in targets for wired, targets in wiring):
            used_wiring.update((source, i, goal) for i, (wired, targets) in
                               enumerate(wiring) if name in wired and goal in targets)
        elif source in rows:
            faults.append(f"{includer}:{line}: {written}: {source} may not include {goal}")
    for folder in sorted(folders - rows.keys()):
        faults.append(f"src/{'' if folder == '.' else folder}: a folder without a row in the table")
    for folder, (allowed, wiring) in sorted(rows.items()):
        if folder not in folders:
            faults.append(f"table: {folder} is no folder of src/")
            continue
        for goal in sorted(allowed):
            if (folder, goal) not in used_plain:
                faults.append(f"table: {folder} may include {goal}, but no include does")
        for i, (wired, targets) in enumerate(wiring):
            for name in sorted(wired):
                if (name if folder == "." else f"{folder}/{name}") not in names:
                    faults.append(f"table: the wiring file {folder}/{name} is not there")
            for goal in sorted(targets):
                if (folder, i, goal) not in used_wiring:
                    faults.append(f"table: {folder}'s wiring {', '.join(sorted(wired))} may "
                                  f"include {goal}, but none does")
        if is_core(folder):
            if wiring:
                faults.append(f"table: {folder} is core and has wiring")
            for goal in sorted(allowed):
                if not is_core(goal) and goal != folder:
                    faults.append(f"table: {folder} is core and may include {goal}")
    found = cycle({folder: allowed for folder, (allowed, _) in rows.items()})
    if found:
        faults.append("table: the allowed edges form a cycle: " + " -> ".join(found))
    return faults


def judged_includes(reading):
    """The reading's includes with the program's file each resolves to."""
    return [(includer, line, written, spelling, reading.places.name_of(resolved))
            for includer, line, written, spelling, resolved in reading.includes()]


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
     ['src/db/Store.cpp:1: "app/Core.h": db may not include app']),
    ("a core folder includes one it may not, in angle brackets (db -> app)",
     {"db/Store.cpp": "#include <app/Core.h>\n"}, None,
     ["src/db/Store.cpp:1: <app/Core.h>: db may not include app"]),
    ("a core folder includes a widget folder, in angle brackets (db -> dialogs)",
     {"db/Store.cpp": "#include <dialogs/Window.h>\n"}, None,
     ["src/db/Store.cpp:1: <dialogs/Window.h>: db may not include dialogs"]),
    ("a made header in angle brackets, by its template (db -> app)",
     {"db/Store.cpp": "#include <app/Version.h>\n"}, None,
     ["src/db/Store.cpp:1: <app/Version.h>: db may not include app"]),
    ("headers of the system and the libraries in angle brackets",
     {"db/Store.cpp": "#include <QString>\n#include <vector>\n#include <sqlcipher/sqlite3.h>\n"},
     None, []),
    ("a cycle allowed in the table (base <-> db)",
     {"base/Error.cpp": '#include "db/Store.h"\n'},
     ("| `base` | | |", "| `base` | `db` | |"),
     ["table: the allowed edges form a cycle: base -> db -> base"]),
    ("a widget cycle through a file that is not wiring",
     {"app/widgets/List.cpp": '#include "dialogs/Window.h"\n'}, None,
     ['src/app/widgets/List.cpp:1: "dialogs/Window.h": app/widgets may not include dialogs']),
    ("a wiring cycle made plain in the table",
     {"app/widgets/List.cpp": '#include "dialogs/Window.h"\n'},
     ("| `app/widgets` | `app` | `App.cpp`: `dialogs` |", "| `app/widgets` | `app`, `dialogs` | |"),
     ["table: the allowed edges form a cycle: app/widgets -> dialogs -> app/widgets"]),
    ("an include by a relative path",
     {"db/Other.cpp": '#include "Store.h"\n'}, None,
     ['src/db/Other.cpp:1: "Store.h": not a path from src/ (write db/Store.h)']),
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
     ['src/app/widgets/Errors.cpp:2: "dialogs/Window.h": app/widgets may not include '
      'dialogs']),
    ("a wiring file that is not there",
     {}, ("| `app/widgets` | `app` | `App.cpp`: `dialogs` |",
          "| `app/widgets` | `app` | `App.cpp`: `dialogs`; `Gone.cpp`: `db` |"),
     ["table: the wiring file app/widgets/Gone.cpp is not there",
      "table: app/widgets's wiring Gone.cpp may include db, but none does"]),
]


def sample_includes(files):
    """The includes of the table's samples, read from their text as the
    preprocessor would resolve them from src/ or beside the file (the
    samples name only files of their own)."""
    found = []
    for path, text in files.items():
        for line, written in enumerate(text.splitlines(), 1):
            m = re.match(r'#include ([<"])([^>"]+)[>"]', written)
            if not m:
                continue
            header = m.group(2)
            target = next((f"src/{name}" for name in (header, header + ".in",
                                                       f"{folder_of(path)}/{header}")
                           if name in files), None)
            found.append((f"src/{path}", line, written[len("#include "):], header, target))
    return found


# Samples given to the parse over a real unit's flags (against the real
# table: db may include base and text/strings), with the files they
# include that are not on disk.
SAMPLE_DB = r"""#include "db/Database.h"
#include "GateSample.hpp"
#include <./controls/ErrorProvider.h>
#include <controls//ErrorProvider.h>
#include <db/../controls/ErrorProvider.h>
#define WIDGET_HEADER <controls/ErrorProvider.h>
#include WIDGET_HEADER
#include /**/ <app/AppCore.h>
#include \
    <app/PasswordHash.h>
%:include <app/AppCore.h>
#include <app/Version.h>
#if 0
#include <app/AppCore.h>
#endif
// #include <app/AppCore.h>
/* #include <app/AppCore.h> */
#include <QString>
"""
SAMPLE_HPP = "#pragma once\n#include <controls/ErrorProvider.h>\n"
SAMPLE_TEMPLATE = "#pragma once\n#include <controls/ErrorProvider.h>\n"
SAMPLE_UNITS = [
    ("src/db/GateSample.cpp",
     {"src/db/GateSample.cpp": SAMPLE_DB, "src/db/GateSample.hpp": SAMPLE_HPP,
      "build/src/generated/app/Version.h": SAMPLE_TEMPLATE}, "QtWidgets"),
]
NOT_A_PATH = "not a path from src/ (write controls/ErrorProvider.h)"
SAMPLE_FAULTS = [
    "src/app/Version.h.in:2: <controls/ErrorProvider.h>: app may not include controls",
    'src/db/GateSample.cpp:2: "GateSample.hpp": not a path from src/ (write db/GateSample.hpp)',
    "src/db/GateSample.cpp:3: <./controls/ErrorProvider.h>: " + NOT_A_PATH,
    "src/db/GateSample.cpp:3: <./controls/ErrorProvider.h>: db may not include controls",
    "src/db/GateSample.cpp:4: <controls//ErrorProvider.h>: " + NOT_A_PATH,
    "src/db/GateSample.cpp:4: <controls//ErrorProvider.h>: db may not include controls",
    "src/db/GateSample.cpp:5: <db/../controls/ErrorProvider.h>: " + NOT_A_PATH,
    "src/db/GateSample.cpp:5: <db/../controls/ErrorProvider.h>: db may not include controls",
    "src/db/GateSample.cpp:7: WIDGET_HEADER (<controls/ErrorProvider.h>): db may not "
    "include controls",
    "src/db/GateSample.cpp:8: <app/AppCore.h>: db may not include app",
    "src/db/GateSample.cpp:9: <app/PasswordHash.h>: db may not include app",
    "src/db/GateSample.cpp:11: <app/AppCore.h>: db may not include app",
    "src/db/GateSample.cpp:12: <app/Version.h>: db may not include app",
    "src/db/GateSample.hpp:2: <controls/ErrorProvider.h>: db may not include controls",
]
UNREACHED = "reached by no unit of the build (include it where it is used, or remove it)"
SAMPLE_UNREACHED = (
    ["src/db/A.h", "src/db/B.cpp", "src/db/C.hpp", "src/app/Version.h.in", "src/app/Old.h.in",
     "src/CMakeLists.txt", "src/text/translations/db_de.ts"],
    {"src/db/B.cpp", "src/app/Version.h.in"},
    [f"src/app/Old.h.in: {UNREACHED}", f"src/db/A.h: {UNREACHED}", f"src/db/C.hpp: {UNREACHED}"])


def self_test(project, build):
    failed = 0

    def judge(files, doc):
        return check(sample_includes(files), [f"src/{p}" for p in files], doc)

    clean = judge(SELF_TEST_FILES, SELF_TEST_DOC)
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
        faults = judge(files, doc)
        if faults != expected:
            print(f"The sample '{what}' gives:\n  " + "\n  ".join(faults or ["nothing"]))
            print("  expected:\n  " + "\n  ".join(expected))
            failed += 1
    files, reached, expected = SAMPLE_UNREACHED
    found = code_reading.unreached(files, reached)
    if found != expected:
        print("The sample of unreached files gives:\n  " + "\n  ".join(found or ["nothing"]))
        failed += 1
    reading = code_reading.read_samples(project, build, SAMPLE_UNITS)
    doc = (Path(project) / "docs" / "ARCHITECTURE.md").read_text(encoding="utf-8")
    files = code_reading.tree_files(project) + ["src/db/GateSample.cpp", "src/db/GateSample.hpp"]
    samples = ("src/db/GateSample", "src/app/Version.h.in")
    found = sorted(f for f in reading.faults() + check(judged_includes(reading), files, doc)
                   if f.startswith(samples))
    if found != sorted(SAMPLE_FAULTS):
        print("The spelled samples give:\n  " + "\n  ".join(found or ["nothing"]))
        print("  expected:\n  " + "\n  ".join(sorted(SAMPLE_FAULTS)))
        failed += 1
    if failed:
        return 1
    print(f"The gate passes its clean sample and finds what each of its "
          f"{len(SELF_TEST_SAMPLES) + len(SAMPLE_FAULTS) + 1} other samples holds, and "
          f"nothing else ({reading.stats}).")
    return 0


def judge(reading, project):
    table = Path(project) / "docs" / "ARCHITECTURE.md"
    faults = check(judged_includes(reading), code_reading.tree_files(project),
                   table.read_text(encoding="utf-8"))
    return (faults, f"The folders' includes differ from the table of {table}:",
            "Include another folder only where its row allows it (wiring only from the files "
            "named there), by its path from src/, and keep the table exact.",
            "The includes keep the folders' table")


if __name__ == "__main__":
    sys.exit(code_reading.run_gate(sys.argv, __doc__, self_test, judge))
