#!/usr/bin/env python3
"""Widget files stay apart from the core.

A widget file is one under src/controls/, src/dialogs/, src/mainwindow/ or a
`widgets/` folder of an area (src/app/widgets/, src/registry/widgets/ …);
every other file under src/ is core, except the program's `main.cpp`. The
gate reads src/CMakeLists.txt and fails when

- a source of `pawtrail_schema` or `pawtrail_core` is a widget file, or a
  source of `pawtrail_widgets` is not;
- a core file includes a widget file's header, in quotes or in angle
  brackets (<controls/Field.h> compiles too: src/ is an include folder of
  every target);
- a core file includes a header of a widget module of Qt, by the module's
  path (<QtWidgets/QMessageBox>, <QtWidgets>) or by its bare name
  (<QMessageBox>, <qmessagebox.h>). Such an include compiles in the core (the
  folder above the modules is on every target's include path), so only this
  gate keeps it out.

The widget modules are those whose name ends in "Widgets" (QtWidgets,
QtSvgWidgets, QtWebEngineWidgets, QtPdfWidgets, QtOpenGLWidgets,
QtQuickWidgets), QtPrintSupport, which is built on QtWidgets (its QPrinter
comes with the print dialogs; the core draws its reports on any paint device
and writes PDF with QtGui's QPdfWriter), and QtSvg, which only the windows
link to draw their pictures. The bare names are read from the installed
modules' folders; a name that another module also has (QtWidgets keeps a
qaction.h beside QtGui's) is not a widget header.

    layout_gate.py <project folder> <Qt include folder>
        the check; exit status 1 lists the mixes
    layout_gate.py --self-test <Qt include folder>
        shows that each kind of mix in the gate's samples is found
"""

import re
import sys
from pathlib import Path

WIDGET_FOLDERS = ("controls/", "dialogs/", "mainwindow/")
CORE_TARGETS = ("pawtrail_schema", "pawtrail_core")
PROGRAM = "main.cpp"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# Modules the program builds its windows with: without their folders the
# gate cannot know their headers' bare names.
REQUIRED_MODULES = ("QtWidgets", "QtPrintSupport", "QtSvg")


def is_widget(path):
    return path.startswith(WIDGET_FOLDERS) or "/widgets/" in path


def is_widget_module(name):
    return name.startswith("Qt") and (name.endswith("Widgets") or
                                      name in ("QtPrintSupport", "QtSvg"))


class QtHeaders:
    """The headers of Qt's widget modules, read from Qt's include folder."""

    def __init__(self, include_folder):
        root = Path(include_folder)
        modules = sorted(p for p in root.iterdir() if p.is_dir()) if root.is_dir() else []
        self.modules = {p.name for p in modules if is_widget_module(p.name)}
        self.missing = [m for m in REQUIRED_MODULES if m not in self.modules]

        def names(module):
            return {f.name for f in module.iterdir() if f.is_file()}

        others = set()
        for module in modules:
            if not is_widget_module(module.name):
                others |= names(module)
        self.bare = set()
        for module in modules:
            if is_widget_module(module.name):
                self.bare |= names(module) - others

    def is_widget_header(self, header):
        first = header.split("/", 1)[0]
        return is_widget_module(first) or header in self.bare


def target_sources(cmake_text):
    """The listed sources of each add_library(), by target name."""
    targets = {}
    for match in re.finditer(r"add_library\((\w+)\s+STATIC(.*?)\)", cmake_text, re.DOTALL):
        name, body = match.group(1), match.group(2)
        lines = (line.split("#", 1)[0] for line in body.splitlines())
        targets[name] = [word for line in lines for word in line.split()]
    return targets


def project_header(quote, header, project):
    """The include names a file of the program: in quotes, or in angle
    brackets a file under src/ (or one made from its template "<path>.in")."""
    return quote == '"' or header in project or header + ".in" in project


def check(cmake_text, files, qt, project=None):
    """The faults of the sources `files` ({path under src/: text}) built by
    `cmake_text` (src/CMakeLists.txt); `project`: the paths of all files
    under src/ (those of `files` when not given)."""
    project = set(files if project is None else project)
    targets = target_sources(cmake_text)
    faults = [f"src/CMakeLists.txt: no add_library({name} STATIC …) to check"
              for name in (*CORE_TARGETS, "pawtrail_widgets") if not targets.get(name)]
    for name in CORE_TARGETS:
        faults += [f"{path}: a widget file in {name}" for path in targets.get(name, [])
                   if is_widget(path)]
    faults += [f"{path}: a core file in pawtrail_widgets (move it under a widgets/ folder)"
               for path in targets.get("pawtrail_widgets", []) if not is_widget(path)]

    for path, text in sorted(files.items()):
        if is_widget(path) or path == PROGRAM:
            continue
        for quote, header in INCLUDE.findall(text):
            if project_header(quote, header, project) and is_widget(header):
                shown = header if quote == '"' else f"<{header}>"
                faults.append(f"{path}: a core file includes the widget header {shown}")
            elif qt.is_widget_header(header):
                faults.append(f"{path}: a core file includes {header} of a widget module of Qt")
    return faults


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

SELF_TEST = {
    "db/Schema.cpp": """
        #include "db/Schema.h"
        #include <QString>
        // #include <QMessageBox> in a comment
    """,
    "db/Store.h": """
        #include <QtWidgets/QMessageBox>
        #include <QMessageBox>
        #include <qmessagebox.h>
        #include <QtWidgets>
    """,
    "db/Store.cpp": """
        #include "db/Store.h"
        #include "controls/Field.h"
        #include <controls/Field.h>
        #include <reports/widgets/Preview.h>
        #include <app/Core.h>
        #include <vector>
        #include <QPrinter>
        #include <QtPrintSupport/QPrintDialog>
        #include <QSvgWidget>
        #include <QSvgRenderer>
        #include <QtSvg/QSvgGenerator>
        #include <QtWebEngineWidgets/QWebEngineView>
        #include <QWebEngineView>
        #  include <QPdfView>
    """,
    "reports/Page.cpp": """
        #include <QAction>
        #include <QPainter>
        #include <QPdfDocument>
        #include <QPdfWriter>
        #include <QWebEnginePage>
        #include <qaction.h>
    """,
    "controls/Field.h": "#pragma once\n",
    "reports/widgets/Preview.h.in": "#pragma once\n",
    "app/Core.h": "#pragma once\n",
    "controls/Field.cpp": """
        #include "controls/Field.h"
        #include <QMessageBox>
        #include <QPrinter>
    """,
    "main.cpp": """
        #include "app/widgets/App.h"
        #include <QApplication>
    """,
}

SELF_TEST_FAULTS = [
    "controls/Stray.cpp: a widget file in pawtrail_core",
    "db/Lost.cpp: a core file in pawtrail_widgets (move it under a widgets/ folder)",
    "db/Store.cpp: a core file includes the widget header controls/Field.h",
    "db/Store.cpp: a core file includes the widget header <controls/Field.h>",
    "db/Store.cpp: a core file includes the widget header <reports/widgets/Preview.h>",
    "db/Store.cpp: a core file includes QPrinter of a widget module of Qt",
    "db/Store.cpp: a core file includes QtPrintSupport/QPrintDialog of a widget module of Qt",
    "db/Store.cpp: a core file includes QSvgWidget of a widget module of Qt",
    "db/Store.cpp: a core file includes QSvgRenderer of a widget module of Qt",
    "db/Store.cpp: a core file includes QtSvg/QSvgGenerator of a widget module of Qt",
    "db/Store.cpp: a core file includes QtWebEngineWidgets/QWebEngineView of a widget module of Qt",
    "db/Store.cpp: a core file includes QWebEngineView of a widget module of Qt",
    "db/Store.cpp: a core file includes QPdfView of a widget module of Qt",
    "db/Store.h: a core file includes QtWidgets/QMessageBox of a widget module of Qt",
    "db/Store.h: a core file includes QMessageBox of a widget module of Qt",
    "db/Store.h: a core file includes qmessagebox.h of a widget module of Qt",
    "db/Store.h: a core file includes QtWidgets of a widget module of Qt",
]


def missing_modules(qt):
    if qt.missing:
        print("The Qt include folder has no " + ", ".join(qt.missing) + ": its headers are unknown.")
    return bool(qt.missing)


def self_test(qt):
    if missing_modules(qt):
        return 1
    # The samples name modules that a machine may lack (QtPdfWidgets,
    # QtWebEngineWidgets): their faults are expected only where installed.
    expected = [f for f in SELF_TEST_FAULTS
                if not (("QPdfView" in f and "QtPdfWidgets" not in qt.modules) or
                        ("QWebEngineView" in f and "QtWebEngineWidgets" not in qt.modules))]
    faults = check(SELF_TEST_CMAKE, SELF_TEST, qt)
    if faults != expected:
        print("The gate's own check failed. Found:\n  " + "\n  ".join(faults))
        print("Expected:\n  " + "\n  ".join(expected))
        return 1
    print(f"The gate finds all {len(expected)} mixes of its samples and none else "
          f"({len(qt.bare)} bare names of {len(qt.modules)} widget modules of Qt).")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(QtHeaders(argv[2]))
    if len(argv) != 3:
        print(__doc__)
        return 2
    qt = QtHeaders(argv[2])
    if missing_modules(qt):
        return 1
    src = Path(argv[1]).resolve() / "src"
    every = [f for f in sorted(src.rglob("*")) if f.is_file()]
    files = {f.relative_to(src).as_posix(): f.read_text(encoding="utf-8")
             for f in every if f.suffix in (".cpp", ".h", ".inc")}
    faults = check((src / "CMakeLists.txt").read_text(encoding="utf-8"), files, qt,
                   [f.relative_to(src).as_posix() for f in every])
    if faults:
        print("Widget and core files are mixed:", *faults, sep="\n  ")
        print("Widget files live under src/controls/, src/dialogs/, src/mainwindow/ or an "
              "area's widgets/ folder and are built into pawtrail_widgets; the core never "
              "includes them or a header of Qt's widget modules.")
        return 1
    print(f"Widget files and core files are apart ({len(files)} files).")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
