"""The program's sources as the compiler reads them, for the gates.

One parse serves the include gates (layout_gate.py, folder_gate.py) and the
guard gate (tests/app/guard_gate.py): libclang (Debian's python3-clang-14)
parses each unit of the build folder's compile_commands.json whose file is
under src/, with that unit's own flags, in parallel. From each unit it keeps

- every error the parse met (a unit with an error gives a partial tree,
  which would read as green: the gates fail on it);
- the inclusion directives the preprocessor kept in the program's files:
  file, line, the directive as written, the name it read (after macros) and
  the file it resolved to (path made real); an include inside `#if 0` or a
  comment is no directive;
- every file it read (which files under src/ no unit reaches);
- what entry_reading.py reads for the guard gate.

A header made from a template (build/src/generated/app/Version.h from
src/app/Version.h.in) counts as its template, at the template's lines.

The parse's flags are the unit's, without -Werror and the flags of GCC's
that libclang rejects, and with Qt's annotations of signals and slots
turned on (`QT_ANNOTATE_ACCESS_SPECIFIER`, `QT_ANNOTATE_FUNCTION`): a signal
is then told from a slot in the tree.

The result is kept in <build>/gates/reading.json, per unit with the files it
read; a unit whose flags and files are unchanged is not parsed again, and
the gates that run at once wait for the one that parses (a lock beside it).
PAWTRAIL_GATE_JOBS sets how many units are parsed at once (default: the
number of processors).

The binding is Debian's, for its interpreter /usr/bin/python3 (CTest runs
the gates with it). Before reading, a gate tells what stands in the way
(`clang_problem`): the binding missing, this interpreter unable to import
the binding that Debian's has (another python3 first on PATH), or the
binding unable to load libclang.
"""

import fcntl
import hashlib
import json
import os
import re
import shlex
import sys
import time
from multiprocessing import Pool
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import entry_reading  # noqa: E402

MISSING = ("libclang's Python binding is missing: install python3-clang-14 "
           "(scripts/install-deps installs what scripts/packages.txt lists)")
# Debian's interpreter, for which python3-clang-14 installs the binding (and
# the one CTest runs the gates with).
SYSTEM_PYTHON = "/usr/bin/python3"

# GCC's flags that libclang rejects; -Werror* goes too (the parse judges no
# warnings).
GCC_ONLY = {"-fno-reorder-blocks-and-partition"}
WITH_ARGUMENT = {"-o", "-MF", "-MT", "-MQ"}
WITHOUT = {"-c", "-MD", "-MMD"}
ADDED = ["-DQT_ANNOTATE_ACCESS_SPECIFIER(x)=__attribute__((annotate(#x)))",
         "-DQT_ANNOTATE_FUNCTION(x)=__attribute__((annotate(#x)))", "-w"]
# The C and C++ files under src/: each is reached by some unit. A template
# "<name>.in" counts by the name it makes.
CODE_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".ipp", ".tpp",
                 ".c", ".cc", ".cpp", ".cxx", ".c++"}
ADAPTOR = ("src/base/Guard.h", "src/base/Guard.cpp")


def clang():
    """libclang's binding, or None when it is missing."""
    try:
        import clang.cindex as ci
        ci.Index.create()
    except Exception:
        return None
    return ci


def this_interpreter():
    """The running interpreter as started: its path, and -S when it reads no
    site folders."""
    return sys.executable + (" -S" if sys.flags.no_site else "")


def system_loads_clang():
    """Whether Debian's interpreter, started plainly, imports the binding and
    loads libclang with it."""
    import subprocess
    try:
        check = "import clang.cindex as ci; ci.Index.create()"
        return subprocess.run([SYSTEM_PYTHON, "-c", check], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=60).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def clang_problem():
    """Why the gates cannot read the code with this interpreter, or None:
    the binding is missing, this interpreter cannot import the binding that
    Debian's has (another python3 first on PATH: pyenv's, a virtual
    environment's, or python3 -S), or the binding cannot load libclang."""
    try:
        import clang.cindex as ci
    except Exception as error:
        if system_loads_clang():
            return (f"this interpreter ({this_interpreter()}) cannot import libclang's Python "
                    f"binding ({error}): run the gates with {SYSTEM_PYTHON}, which has it "
                    "(python3-clang-14)")
        return MISSING
    try:
        ci.Index.create()
    except Exception as error:
        reason = str(error).rstrip(". ")
        problem = (f"libclang's Python binding ({ci.__file__}, imported by "
                   f"{this_interpreter()}) cannot load libclang: {reason}")
        if system_loads_clang():
            return f"{problem}; run the gates with {SYSTEM_PYTHON}, whose binding loads it"
        return (f"{problem}; install python3-clang-14 and libclang1-14 (scripts/install-deps "
                "installs what scripts/packages.txt lists)")
    return None


def is_code(name):
    if name.endswith(".in"):
        name = name[:-3]
    return os.path.splitext(name)[1] in CODE_SUFFIXES


def tree_files(project):
    """Every file under src/ of `project`, as "src/…"."""
    src = Path(project) / "src"
    return ["src/" + p.relative_to(src).as_posix() for p in src.rglob("*") if p.is_file()]


def unreached(files, reached):
    """The faults of the C and C++ files among `files` (as "src/…") that no
    unit reached."""
    return [f"{name}: reached by no unit of the build (include it where it is used, or "
            "remove it)" for name in sorted(files) if is_code(name) and name not in reached]


class Places:
    """The program's names of files: "src/db/Store.h" for a file under src/,
    the template "src/app/Version.h.in" for a header made from it."""

    def __init__(self, project, build):
        self.src = os.path.realpath(os.path.join(project, "src")) + "/"
        self.generated = os.path.realpath(os.path.join(build, "src", "generated")) + "/"

    def name_of(self, path):
        if not path:
            return None
        if path.startswith(self.src):
            return "src/" + path[len(self.src):]
        if path.startswith(self.generated):
            return "src/" + path[len(self.generated):] + ".in"
        return None


def parse_flags(entry):
    words = entry.get("arguments") or shlex.split(entry["command"])
    if os.path.basename(words[0]) in ("ccache", "sccache"):
        words = words[1:]  # the compiler after its launcher
    words = words[1:]
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    flags, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in WITH_ARGUMENT:
            skip = True
        elif word in WITHOUT or word in GCC_ONLY or word.startswith("-Werror"):
            pass
        elif not word.startswith("-") and \
                os.path.realpath(os.path.join(entry["directory"], word)) == source:
            pass
        else:
            flags.append(word)
    return flags + ADDED


def qt_root(flags):
    """Qt's include folder: the one that holds the QtCore folder of the flags."""
    for i, flag in enumerate(flags):
        path = None
        if flag in ("-isystem", "-I") and i + 1 < len(flags):
            path = flags[i + 1]
        elif flag.startswith("-I") and len(flag) > 2:
            path = flag[2:]
        if path and os.path.basename(path.rstrip("/")) == "QtCore":
            return os.path.realpath(os.path.dirname(path.rstrip("/")))
    return None


# -- one unit, in a worker process ---------------------------------------

_texts = {}


def source_text(name, unsaved):
    if name in unsaved:
        return unsaved[name].encode("utf-8")
    if name not in _texts:
        try:
            _texts[name] = Path(name).read_bytes()
        except OSError:
            _texts[name] = b""
    return _texts[name]


DIRECTIVE = re.compile(r"(?:#|%:)\s*include\s*", re.DOTALL)
COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)


def as_written(text, extent):
    """An inclusion directive's header as the source writes it (<a/b.h>,
    "a/b.h", or the macro that names it), from the directive's text."""
    raw = text[extent.start.offset:extent.end.offset + 1].decode("utf-8", "replace")
    raw = raw.replace("\\\n", "")
    m = DIRECTIVE.match(raw)
    if not m:
        return None
    rest = COMMENT.sub(" ", raw[m.end():]).strip()
    for opening, closing in (("<", ">"), ('"', '"')):
        if rest.startswith(opening):
            end = rest.find(closing, 1)
            return rest[:end + 1] if end > 0 else rest
    return rest.split("//", 1)[0].split()[0] if rest.split() else None


_index = None


def read_unit(task):
    """The facts of one unit: task = (file, flags, directory, project, build,
    unsaved {path: text})."""
    global _index
    path, flags, directory, project, build, unsaved = task
    unsaved = {os.path.realpath(k): v for k, v in unsaved.items()}
    ci = clang()
    places = Places(project, build)
    started = time.monotonic()
    began = time.time_ns()
    os.chdir(directory)
    if _index is None:
        _index = ci.Index.create()
    tu = _index.parse(path, args=flags, unsaved_files=list(unsaved.items()),
                      options=ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD)
    real_paths = {}

    def real(name):
        if name not in real_paths:
            real_paths[name] = os.path.realpath(name)
        return real_paths[name]

    errors = []
    for d in tu.diagnostics:
        if d.severity >= ci.Diagnostic.Error:
            where = d.location
            name = where.file.name if where.file else path
            shown = places.name_of(real(name)) or name
            errors.append(f"{shown}:{where.line}:{where.column}: {d.spelling}")
    read = {real(path)}
    for inclusion in tu.get_includes():
        read.add(real(inclusion.include.name))
    includes = []
    for cursor in tu.cursor.get_children():
        # The place first: the binding raises on the kind of some cursors
        # of the system's headers.
        location = cursor.location
        if not location.file:
            continue
        includer = places.name_of(real(location.file.name))
        if includer is None:
            continue
        try:
            if cursor.kind != ci.CursorKind.INCLUSION_DIRECTIVE:
                continue
        except ValueError:
            continue
        written = as_written(source_text(location.file.name, unsaved), cursor.extent) or \
            cursor.spelling
        try:
            resolved = real(cursor.get_included_file().name)
        except AssertionError:
            resolved = None  # not found: the parse has its error
        includes.append([includer, location.line, written, cursor.spelling, resolved])
    root = qt_root(flags)
    entries = entry_reading.EntryReader(
        ci, tu, places.name_of, lambda name: name in ADAPTOR, root,
        unsaved).read()
    facts = {"errors": errors, "includes": includes, "qt": root, "entries": entries,
             "seconds": round(time.monotonic() - started, 2)}
    # Each file read with its stamp; one changed since the parse began
    # has none, so that the next run parses the unit again.
    stamped = []
    for name in sorted(read):
        now = stamp(name)
        stamped.append([name, now if now and now[0] < began else None])
    return path, facts, stamped


# -- the whole reading ---------------------------------------------------

def jobs():
    try:
        return max(1, int(os.environ.get("PAWTRAIL_GATE_JOBS", "")))
    except ValueError:
        return os.cpu_count() or 1


def version():
    """What the cached facts were read with: the code that reads them."""
    import inspect
    digest = hashlib.sha256()
    digest.update((Path(__file__).resolve().parent / "entry_reading.py").read_bytes())
    for part in (read_unit, parse_flags, qt_root, Places):
        digest.update(inspect.getsource(part).encode("utf-8"))
    digest.update(repr(ADDED).encode("utf-8"))
    return digest.hexdigest()


def stamp(path):
    try:
        st = os.stat(path)
    except OSError:
        return None
    return [st.st_mtime_ns, st.st_size]


def parse_all(tasks):
    """{file: (facts, files read)} of the tasks, parsed in parallel."""
    if not tasks:
        return {}
    with Pool(min(jobs(), len(tasks))) as pool:
        return {path: (facts, read) for path, facts, read in
                pool.imap_unordered(read_unit, tasks, chunksize=1)}


class Reading:
    """The facts of every unit under src/ of one build folder."""

    def __init__(self, project, build, units, stats):
        self.project = os.path.realpath(project)
        self.build = os.path.realpath(build)
        self.places = Places(project, build)
        self.units = units  # {file: facts}
        self.stats = stats  # a line on how the reading went
        self.read = set()
        self.samples = False

    def faults(self):
        """A unit that does not parse, and a file under src/ that no unit
        reaches: either leaves code that no gate reads."""
        faults = []
        for path, facts in sorted(self.units.items()):
            for error in facts["errors"]:
                name = self.places.name_of(os.path.realpath(path)) or path
                faults.append(f"{error}: {name} does not parse (an error leaves its "
                              "syntax tree partial: build it and mend what the compiler says)")
        if self.samples:
            return faults
        return faults + unreached(tree_files(self.project),
                                  {self.places.name_of(p) for p in self.read})

    def includes(self):
        """Each inclusion directive of the program's files once: (file, line,
        as written, name read, file resolved to). An include through a macro
        is written as the macro with the name it gives: H (<a/b.h>)."""
        found = set()
        for facts in self.units.values():
            for includer, line, written, spelling, resolved in facts["includes"]:
                if not written.startswith(("<", '"')):
                    written = f"{written} (<{spelling}>)"
                found.add((includer, line, written, spelling, resolved))
        return sorted(found, key=lambda i: (i[0], i[1], i[2], i[3], i[4] or ""))

    def qt_roots(self):
        return {facts["qt"] for facts in self.units.values() if facts["qt"]}


def entries_of(build):
    path = Path(build) / "compile_commands.json"
    if not path.is_file():
        return None
    return json.loads(path.read_text(encoding="utf-8"))


def own_units(project, build):
    """The entries of compile_commands.json whose file is under src/."""
    entries = entries_of(build)
    if entries is None:
        return None
    src = os.path.realpath(os.path.join(project, "src")) + "/"
    units = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(src):
            units[path] = (parse_flags(entry), entry["directory"])
    return units


def read(project, build):
    """The reading of the build folder `build` of the sources in `project`,
    from the cache where it holds. None when the folder has no
    compile_commands.json."""
    project, build = os.path.realpath(project), os.path.realpath(build)
    units = own_units(project, build)
    if units is None:
        return None
    folder = Path(build) / "gates"
    folder.mkdir(exist_ok=True)
    started = time.monotonic()
    with open(folder / "reading.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        cache_path = folder / "reading.json"
        try:
            cache = json.loads(cache_path.read_text(encoding="utf-8"))
            if cache.get("version") != version():
                cache = {}
        except (OSError, ValueError):
            cache = {}
        cached = cache.get("units", {})
        paths = cache.get("paths", [])
        current = {}

        def unchanged(entry):
            for index, recorded in entry["read"]:
                path = paths[index]
                if path not in current:
                    current[path] = stamp(path)
                if current[path] != recorded:
                    return False
            return True

        kept, tasks = {}, []
        for path, (flags, directory) in sorted(units.items()):
            entry = cached.get(path)
            if entry and entry["flags"] == flags and unchanged(entry):
                kept[path] = entry
            else:
                tasks.append((path, flags, directory, project, build, {}))
        parsed = parse_all(tasks)
        table = {path: i for i, path in enumerate(paths)}
        for path, (facts, read_files) in parsed.items():
            listed = []
            for name, stamped in read_files:
                if name not in table:
                    table[name] = len(paths)
                    paths.append(name)
                listed.append([table[name], stamped])
            kept[path] = {"flags": units[path][0], "facts": facts, "read": listed}
        if parsed:
            text = json.dumps({"version": version(), "paths": paths, "units": kept})
            temporary = cache_path.with_suffix(".tmp")
            temporary.write_text(text, encoding="utf-8")
            os.replace(temporary, cache_path)
    seconds = time.monotonic() - started
    if parsed:
        cpu = sum(facts["seconds"] for facts, _ in parsed.values())
        stats = (f"{len(parsed)} of {len(units)} units parsed in {seconds:.0f} s, "
                 f"{min(jobs(), len(parsed))} at once ({cpu:.0f} s for each in turn)")
        if len(parsed) < len(units):
            stats += f", the others as kept in {cache_path}"
    else:
        stats = f"{len(units)} units, as kept in {cache_path} ({seconds:.1f} s)"
    reading = Reading(project, build, {p: e["facts"] for p, e in kept.items()}, stats)
    reading.read = {paths[i] for e in kept.values() for i, _ in e["read"]}
    return reading


def read_samples(project, build, units):
    """The reading of sample units, for the gates' own checks: units =
    [(file, {path: text} given instead of the disk's, a folder of Qt's
    modules)]; each is parsed with the flags of the first unit under src/
    whose include folders hold that module (QtWidgets, QtWebEngineCore).
    Paths are relative to the project, or to the build folder for
    "build/…". Nothing is cached."""
    project, build = os.path.realpath(project), os.path.realpath(build)
    flags_of = own_units(project, build)
    if flags_of is None:
        raise SystemExit(no_build(build))

    def real(name):
        if name.startswith("build/"):
            return os.path.join(build, name[len("build/"):])
        return os.path.join(project, name)

    def like(module):
        for path, (flags, directory) in sorted(flags_of.items()):
            if any(f.rstrip("/").endswith("/" + module) for f in flags):
                return flags, directory
        raise SystemExit(f"no unit under src/ is built with Qt's {module}")

    tasks = []
    for path, texts, module in units:
        flags, directory = like(module)
        tasks.append((real(path), flags, directory, project, build,
                      {real(name): text for name, text in texts.items()}))
    started = time.monotonic()
    parsed = parse_all(tasks)
    stats = f"{len(tasks)} sample units parsed in {time.monotonic() - started:.1f} s"
    reading = Reading(project, build, {p: facts for p, (facts, _) in parsed.items()}, stats)
    reading.read = {name for _, read_files in parsed.values() for name, _ in read_files}
    reading.samples = True
    return reading


def no_build(build):
    return (f"{build} has no compile_commands.json: configure the build folder first "
            "(scripts/build; the top CMakeLists.txt turns on CMAKE_EXPORT_COMPILE_COMMANDS)")


def run_gate(argv, usage, self_test, judge):
    """A gate's command line: `<project> <build folder>` judges the reading
    of the build folder, `--self-test <project> <build folder>` runs
    `self_test(project, build)`. `judge(reading, project)` gives (the
    faults, the line above them, the advice below them, the line that says
    all is well)."""
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[1] != "--self-test"):
        print(usage)
        return 2
    problem = clang_problem()
    if problem is not None:
        print(problem)
        return 1
    if len(argv) == 4:
        return self_test(argv[2], argv[3])
    reading = read(argv[1], argv[2])
    if reading is None:
        print(no_build(argv[2]))
        return 1
    faults, heading, advice, passed = judge(reading, argv[1])
    faults = reading.faults() + faults
    if faults:
        print(heading)
        print("\n".join("  " + f for f in faults))
        print(advice)
        return 1
    print(f"{passed} ({reading.stats}).")
    return 0
