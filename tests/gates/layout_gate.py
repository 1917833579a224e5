#!/usr/bin/env python3
"""Widget files stay apart from the core.

A widget file is one under src/controls/, src/dialogs/, src/mainwindow/ or a
`widgets/` folder of an area (src/app/widgets/, src/registry/widgets/ …);
every other file under src/ is core, except the program's `main.cpp`. The
gate reads src/CMakeLists.txt and the includes as the compiler reads them
(code_reading.py: one libclang parse of each unit of the build folder, shared
with folder_gate.py and the guard gate), and fails when

- a source of `pawtrail_schema` or `pawtrail_core` is a widget file, or a
  source of `pawtrail_widgets` is not;
- a core file includes a widget file's header, however the include is
  spelled (in quotes or angle brackets, through a macro, `%:include`, over
  two lines, <db/../controls/Field.h>): the file it resolves to decides; a
  header made from a template (app/Version.h from src/app/Version.h.in)
  is judged as its template, and a core header of any name (.hpp) as any;
- a core file includes a header of a widget module of Qt, by the module's
  path (<QtWidgets/QMessageBox>, <QtWidgets>) or by its bare name
  (<QMessageBox>, <qmessagebox.h>): the module is the folder under Qt's
  include folder that the include resolves to. Such an include compiles in
  the core (the folder above the modules is on every target's include
  path), so only this gate keeps it out.

An include inside `#if 0` or a comment is none. A unit that does not parse,
and a file under src/ that no unit reaches, fail the gate too: their
includes would go unread.

The widget modules are those whose name ends in "Widgets" (QtWidgets,
QtSvgWidgets, QtWebEngineWidgets, QtPdfWidgets, QtOpenGLWidgets,
QtQuickWidgets), QtPrintSupport, which is built on QtWidgets (its QPrinter
comes with the print dialogs; the core draws its reports on any paint device
and writes PDF with QtGui's QPdfWriter), and QtSvg, which only the windows
link to draw their pictures.

    layout_gate.py <project folder> <build folder>
        the check; exit status 1 lists the mixes
    layout_gate.py --self-test <project folder> <build folder>
        shows that each kind of mix in the gate's samples is found
"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import code_reading  # noqa: E402  (the one parse of the gates)

WIDGET_FOLDERS = ("controls/", "dialogs/", "mainwindow/")
CORE_TARGETS = ("pawtrail_schema", "pawtrail_core")
PROGRAM = "main.cpp"


def is_widget(path):
    """`path` is relative to src/."""
    return path.startswith(WIDGET_FOLDERS) or "/widgets/" in path


def is_widget_module(name):
    return name.startswith("Qt") and (name.endswith("Widgets") or
                                      name in ("QtPrintSupport", "QtSvg"))


def qt_module(resolved, qt_roots):
    """The folder of Qt's modules that holds `resolved`, or None."""
    for root in qt_roots:
        prefix = root.rstrip("/") + "/"
        if resolved and resolved.startswith(prefix):
            return resolved[len(prefix):].split("/", 1)[0]
    return None


def target_sources(cmake_text):
    """The listed sources of each add_library(), by target name."""
    targets = {}
    for match in re.finditer(r"add_library\((\w+)\s+STATIC(.*?)\)", cmake_text, re.DOTALL):
        name, body = match.group(1), match.group(2)
        lines = (line.split("#", 1)[0] for line in body.splitlines())
        targets[name] = [word for line in lines for word in line.split()]
    return targets


def check_targets(cmake_text):
    targets = target_sources(cmake_text)
    faults = [f"src/CMakeLists.txt: no add_library({name} STATIC …) to check"
              for name in (*CORE_TARGETS, "pawtrail_widgets") if not targets.get(name)]
    for name in CORE_TARGETS:
        faults += [f"src/{path}: a widget file in {name}" for path in targets.get(name, [])
                   if is_widget(path)]
    faults += [f"src/{path}: a core file in pawtrail_widgets (move it under a widgets/ folder)"
               for path in targets.get("pawtrail_widgets", []) if not is_widget(path)]
    return faults


def check_includes(reading):
    """The includes of core files that reach the widgets' side."""
    faults = []
    roots = reading.qt_roots()
    for includer, line, written, _, resolved in reading.includes():
        path = includer[len("src/"):]
        if is_widget(path) or path == PROGRAM:
            continue
        target = reading.places.name_of(resolved)
        module = qt_module(resolved, roots)
        if target is not None and is_widget(target[len("src/"):]):
            faults.append(f"{includer}:{line}: {written}: a core file includes the widget "
                          f"header {target}")
        elif module is not None and is_widget_module(module):
            faults.append(f"{includer}:{line}: {written}: a core file includes a header of "
                          f"{module}, a widget module of Qt")
    return faults


# -- the gate's own check ------------------------------------------------

SELF_TEST_CMAKE = """
add_library(pawtrail_schema STATIC db/Schema.cpp)
add_library(pawtrail_core STATIC
    db/Store.cpp db/Store.h
    controls/Stray.cpp # a widget file among the core's
    reports/Page.cpp)
add_library(pawtrail_widgets STATIC
    controls/Field.cpp
    db/Lost.cpp)
"""
SELF_TEST_TARGET_FAULTS = [
    "src/controls/Stray.cpp: a widget file in pawtrail_core",
    "src/db/Lost.cpp: a core file in pawtrail_widgets (move it under a widgets/ folder)",
]

# Samples given to the parse over a real unit's flags, with the files they
# include that are not on disk (a core header named .hpp, the template's
# made header).
SAMPLE_CORE = r"""#include "db/GateSample.hpp"
#include <./controls/ErrorProvider.h>
#include <controls//ErrorProvider.h>
#include <db/../controls/ErrorProvider.h>
#define WIDGET_HEADER <controls/ErrorProvider.h>
#include WIDGET_HEADER
#include /**/ <QtWidgets/QMessageBox>
#include \
    <QPushButton>
%:include <QMessageBox>
#include <qmessagebox.h>
#include <QtWidgets>
#include <QPrinter>
#include <QtPrintSupport/QPrintDialog>
#include <QtSvg/QSvgRenderer>
#include <QtSvgWidgets/QSvgWidget>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtPdfWidgets/QPdfView>
#include <app/Version.h>
#if 0
#include <controls/ErrorProvider.h>
#endif
// #include <QMessageBox>
/* #include <QMessageBox>
*/
#include <QAction>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <vector>
"""
SAMPLE_HPP = "#pragma once\n#include <QtWidgets/QWidget>\n"
SAMPLE_TEMPLATE = ("#pragma once\n#include <controls/ErrorProvider.h>\n"
                   "#include <QtWidgets/QMessageBox>\n#include <QMenu>\n")
SAMPLE_WIDGET = "#include <controls/ErrorProvider.h>\n#include <QMessageBox>\n"
SAMPLE_BROKEN = "#include <QString>\nint gateSample() { return 0 }\n"
SAMPLE_MISSING = "#include <db/GateSampleGone.h>\n"

SAMPLE_UNITS = [
    ("src/db/GateSample.cpp",
     {"src/db/GateSample.cpp": SAMPLE_CORE, "src/db/GateSample.hpp": SAMPLE_HPP,
      "build/src/generated/app/Version.h": SAMPLE_TEMPLATE}, "QtWebEngineWidgets"),
    ("src/controls/GateSample.cpp", {"src/controls/GateSample.cpp": SAMPLE_WIDGET},
     "QtWebEngineWidgets"),
    ("src/db/GateSampleBroken.cpp", {"src/db/GateSampleBroken.cpp": SAMPLE_BROKEN}, "QtCore"),
    ("src/db/GateSampleMissing.cpp", {"src/db/GateSampleMissing.cpp": SAMPLE_MISSING},
     "QtCore"),
]

WIDGET_HEADER = "a core file includes the widget header src/controls/ErrorProvider.h"
SELF_TEST_FAULTS = [
    "src/app/Version.h.in:2: <controls/ErrorProvider.h>: " + WIDGET_HEADER,
    "src/app/Version.h.in:3: <QtWidgets/QMessageBox>: a core file includes a header of "
    "QtWidgets, a widget module of Qt",
    "src/app/Version.h.in:4: <QMenu>: a core file includes a header of QtWidgets, a widget "
    "module of Qt",
    "src/db/GateSample.cpp:2: <./controls/ErrorProvider.h>: " + WIDGET_HEADER,
    "src/db/GateSample.cpp:3: <controls//ErrorProvider.h>: " + WIDGET_HEADER,
    "src/db/GateSample.cpp:4: <db/../controls/ErrorProvider.h>: " + WIDGET_HEADER,
    "src/db/GateSample.cpp:6: WIDGET_HEADER (<controls/ErrorProvider.h>): " + WIDGET_HEADER,
]
SELF_TEST_FAULTS += [
    f"src/db/GateSample.cpp:{line}: {written}: a core file includes a header of {module}, "
    "a widget module of Qt" for line, written, module in [
        (7, "<QtWidgets/QMessageBox>", "QtWidgets"),
        (8, "<QPushButton>", "QtWidgets"),
        (10, "<QMessageBox>", "QtWidgets"),
        (11, "<qmessagebox.h>", "QtWidgets"),
        (12, "<QtWidgets>", "QtWidgets"),
        (13, "<QPrinter>", "QtPrintSupport"),
        (14, "<QtPrintSupport/QPrintDialog>", "QtPrintSupport"),
        (15, "<QtSvg/QSvgRenderer>", "QtSvg"),
        (16, "<QtSvgWidgets/QSvgWidget>", "QtSvgWidgets"),
        (17, "<QtWebEngineWidgets/QWebEngineView>", "QtWebEngineWidgets"),
        (18, "<QtPdfWidgets/QPdfView>", "QtPdfWidgets"),
    ]]
SELF_TEST_FAULTS += [
    "src/db/GateSample.hpp:2: <QtWidgets/QWidget>: a core file includes a header of "
    "QtWidgets, a widget module of Qt",
]
SELF_TEST_UNREADABLE = [
    "src/db/GateSampleBroken.cpp:2:28: expected ';' after return statement",
    "src/db/GateSampleMissing.cpp:1:10: 'db/GateSampleGone.h' file not found",
]


def self_test(project, build):
    failed = 0
    targets = check_targets(SELF_TEST_CMAKE)
    if targets != SELF_TEST_TARGET_FAULTS:
        print("The targets' sample gives:\n  " + "\n  ".join(targets or ["nothing"]))
        failed += 1
    reading = code_reading.read_samples(project, build, SAMPLE_UNITS)
    found = sorted(check_includes(reading))
    expected = sorted(SELF_TEST_FAULTS)
    if found != expected:
        print("The samples' includes give:\n  " + "\n  ".join(found or ["nothing"]))
        print("Expected:\n  " + "\n  ".join(expected))
        failed += 1
    unreadable = [f.split(": src/", 1)[0] for f in reading.faults()]
    if unreadable != SELF_TEST_UNREADABLE:
        print("The sample that does not parse gives:\n  " + "\n  ".join(unreadable or
                                                                      ["nothing"]))
        failed += 1
    if failed:
        return 1
    print(f"The gate finds all {len(targets) + len(found) + len(unreadable)} faults of its "
          f"samples and none else ({reading.stats}).")
    return 0


def judge(reading, project):
    src = Path(project).resolve() / "src"
    faults = check_targets((src / "CMakeLists.txt").read_text(encoding="utf-8"))
    return (faults + check_includes(reading), "Widget and core files are mixed:",
            "Widget files live under src/controls/, src/dialogs/, src/mainwindow/ or an area's "
            "widgets/ folder and are built into pawtrail_widgets; the core never includes them "
            "or a header of Qt's widget modules (move the code that needs them to the widgets' "
            "side, or hand the core what it needs).",
            "Widget files and core files are apart")


if __name__ == "__main__":
    sys.exit(code_reading.run_gate(sys.argv, __doc__, self_test, judge))
