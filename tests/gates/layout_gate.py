#!/usr/bin/env python3
"""Widget files stay apart from the core.

A widget file is one under src/controls/, src/dialogs/, src/mainwindow/ or a
`widgets/` folder of an area (src/app/widgets/, src/registry/widgets/ …);
every other file under src/ is core, except the program's `main.cpp`. The
gate reads src/CMakeLists.txt and fails when

- a source of `pawtrail_schema` or `pawtrail_core` is a widget file, or a
  source of `pawtrail_widgets` is not;
- a core file includes a widget file's header.

    layout_gate.py <source folder>
"""

import re
import sys
from pathlib import Path

WIDGET_FOLDERS = ("controls/", "dialogs/", "mainwindow/")
CORE_TARGETS = ("pawtrail_schema", "pawtrail_core")
PROGRAM = "main.cpp"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def is_widget(path):
    return path.startswith(WIDGET_FOLDERS) or "/widgets/" in path


def target_sources(cmake_text):
    """The listed sources of each add_library(), by target name."""
    targets = {}
    for match in re.finditer(r"add_library\((\w+)\s+STATIC(.*?)\)", cmake_text, re.DOTALL):
        name, body = match.group(1), match.group(2)
        lines = (line.split("#", 1)[0] for line in body.splitlines())
        targets[name] = [word for line in lines for word in line.split()]
    return targets


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = Path(sys.argv[1]).resolve() / "src"
    targets = target_sources((src / "CMakeLists.txt").read_text(encoding="utf-8"))
    faults = [f"src/CMakeLists.txt: no add_library({name} STATIC …) to check"
              for name in (*CORE_TARGETS, "pawtrail_widgets") if not targets.get(name)]
    for name in CORE_TARGETS:
        faults += [f"{path}: a widget file in {name}" for path in targets.get(name, [])
                   if is_widget(path)]
    faults += [f"{path}: a core file in pawtrail_widgets (move it under a widgets/ folder)"
               for path in targets.get("pawtrail_widgets", []) if not is_widget(path)]

    for file in sorted(src.rglob("*")):
        if file.suffix not in (".cpp", ".h", ".inc") or not file.is_file():
            continue
        path = file.relative_to(src).as_posix()
        if is_widget(path) or path == PROGRAM:
            continue
        for header in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if is_widget(header):
                faults.append(f"{path}: a core file includes the widget header {header}")

    if faults:
        print("Widget and core files are mixed:", *faults, sep="\n  ")
        print("Widget files live under src/controls/, src/dialogs/, src/mainwindow/ or an "
              "area's widgets/ folder and are built into pawtrail_widgets; the core never "
              "includes them.")
        return 1
    print("Widget files and core files are apart.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
