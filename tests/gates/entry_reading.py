"""What the guard gate (tests/app/guard_gate.py) reads of one parsed unit.

Part of the one parse of code_reading.py: it walks the syntax tree of the
program's own files (those under src/) and writes down plain facts, which the
gate judges against its tables:

- `definitions`: every function and method the program defines, by its
  unified symbol (USR): its name, place, class, whether it overrides a
  virtual function that a Qt class declares (a header under Qt's include
  folder: `qt`), whether it is declared `override` or `final` in a class
  whose base depends on a template parameter (`dependent`, see below) and
  how its body stands to the guard (`summary`);
- `calls`: every call that hands a callable over: the function called (its
  qualified name, whether the program declares it) and, per argument, what
  is handed: a lambda (with its body's summary), a Guard::guarded(...), a
  member function or function of the program, a parameter of the calling
  function (which makes that function pass it on), a slot named in a text
  (SLOT(...)), a method named in a text (invokeMethod), or a callable the
  reading cannot follow;
- `fallbacks`: each Guard::answer(...) whose fallback is not a literal, an
  enumerator or a default-made value;
- `classes`: the direct bases of each class the program defines.

A body's summary (`summarize`): "constant" (empty, or only returns a
constant), "catching" (one try whose handlers end in catch (...)),
"guarded" (its guard call, and beside it only what the rule atop
src/base/Guard.h allows), "unguarded" (no guard call at all), or "broken"
with the statements outside the guard.

A class template is read as its pattern: libclang shows an instantiation
(TypedEdit<QTimeEdit>) without members. In the pattern, a base that depends
on a template parameter (`B` itself, `Mixin<B>`, `Sized<N>`) has no virtual
functions to be seen, so no override of Qt's is found there; such a method
is marked `dependent` when it is declared `override` or `final` (the mark
also stands on a definition outside the class), and the gate counts it as
a handler. In its body, `B::name(...)` (also `this->B::name`, `Mixin<B>::`
or an alias of the base) with the method's own name is the base's method.

Cursors outside src/ are never asked for their kind before their place: the
clang-14 binding raises on a cursor kind of libstdc++'s headers that it does
not know, so every kind is read through `kind_of`.
"""

import os

GUARD_CALLS = {"Guard::run", "Guard::answer"}
# Functions that make a value of their arguments: what they are handed goes
# to the constructor of the value's class, which is read as the callee.
MAKERS = {"std::make_unique", "std::make_shared", "std::vector::emplace_back",
          "std::deque::emplace_back", "std::deque::emplace_front", "std::list::emplace_back",
          "std::list::emplace_front", "std::optional::emplace"}


class EntryReader:
    def __init__(self, ci, tu, name_of, adaptor, qt_root, unsaved):
        """`name_of(path)`: the program's name of a file ("src/db/Store.h"),
        None for a file that is not the program's; `adaptor(name)`: the file
        is the adaptor itself, whose calls are not judged; `qt_root`: Qt's
        include folder; `unsaved`: {path: text} of files given to the parse
        instead of the disk's."""
        self.ci = ci
        self.name_of = name_of
        self.own_file = lambda path: name_of(path) is not None
        self.unsaved = unsaved
        self.K = ci.CursorKind
        self.T = ci.TypeKind
        self.tu = tu
        self.adaptor = adaptor
        self.qt_root = qt_root.rstrip("/") + "/" if qt_root else None
        self.texts = {}
        self.real = {}
        self.names = {}
        self.callable_types = {}
        self.definitions = {}
        self.calls = []
        self.fallbacks = []
        self.classes = {}
        self.dependent_of = {}
        self.contexts = {self.K.NAMESPACE, self.K.LINKAGE_SPEC, self.K.CLASS_DECL,
                         self.K.STRUCT_DECL, self.K.UNION_DECL, self.K.CLASS_TEMPLATE,
                         self.K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION, self.K.UNEXPOSED_DECL}

    # -- small helpers ---------------------------------------------------

    def kind_of(self, cursor):
        try:
            return cursor.kind
        except ValueError:
            return None

    def file_of(self, cursor):
        location = cursor.location
        if not location.file:
            return None
        name = location.file.name
        if name not in self.real:
            self.real[name] = os.path.realpath(name)
        return self.real[name]

    def is_own(self, cursor):
        path = self.file_of(cursor)
        return bool(path) and self.own_file(path)

    def in_qt(self, cursor):
        path = self.file_of(cursor)
        return bool(self.qt_root and path and path.startswith(self.qt_root))

    def text(self, cursor):
        """The cursor's source text, on one line."""
        extent = cursor.extent
        if not extent.start.file or extent.start.file.name != extent.end.file.name:
            return ""
        name = extent.start.file.name
        if name not in self.texts and name in self.unsaved:
            self.texts[name] = self.unsaved[name].encode("utf-8")
        if name not in self.texts:
            try:
                with open(name, "rb") as f:
                    self.texts[name] = f.read()
            except OSError:
                self.texts[name] = b""
        raw = self.texts[name][extent.start.offset:extent.end.offset].decode("utf-8", "replace")
        return " ".join(raw.split())

    def place(self, cursor):
        location = cursor.location
        return [self.name_of(self.file_of(cursor)), location.line]

    def qualified(self, cursor):
        """A declaration's name with its namespaces and classes: QObject::connect,
        std::thread::thread (a constructor), QtConcurrent::run. Namespaces
        of the library's own (std::__cxx11, std::_V2) are left out."""
        if cursor is None:
            return ""
        key = (cursor.hash, cursor.spelling)
        if key in self.names:
            return self.names[key]
        parts = [cursor.spelling]
        parent = cursor.semantic_parent
        while parent is not None and self.kind_of(parent) not in (self.K.TRANSLATION_UNIT, None):
            name = parent.spelling
            if name and not (self.kind_of(parent) == self.K.NAMESPACE and name.startswith("_")):
                parts.append(name)
            parent = parent.semantic_parent
        self.names[key] = "::".join(reversed(parts))
        return self.names[key]

    def children(self, cursor):
        return list(cursor.get_children())

    def expressions(self, cursor):
        """The children that are expressions (not the references to types and
        namespaces a qualified name carries)."""
        skip = (self.K.TYPE_REF, self.K.NAMESPACE_REF, self.K.TEMPLATE_REF)
        return [c for c in cursor.get_children() if self.kind_of(c) not in skip]

    def arguments(self, call):
        return list(call.get_arguments())

    def callee(self, call):
        """The function a call calls; in a template, where the call depends
        on its parameters, the first function the name can mean."""
        functions = (self.K.FUNCTION_DECL, self.K.CXX_METHOD, self.K.CONSTRUCTOR,
                     self.K.FUNCTION_TEMPLATE, self.K.CONVERSION_FUNCTION)
        ref = call.referenced
        if ref is not None:
            return ref if self.kind_of(ref) in functions else None
        named = self.overloaded_name(call)
        if named is not None and self.ci.conf.lib.clang_getNumOverloadedDecls(named) > 0:
            first = self.ci.conf.lib.clang_getOverloadedDecl(named, 0)
            if first is not None and self.kind_of(first) in functions:
                return first
        return None

    def overloaded_name(self, call):
        """The reference to a set of overloads that names the function of a
        dependent call, if any."""
        children = self.children(call)
        todo = children[:1]
        while todo:
            cursor = todo.pop()
            if self.kind_of(cursor) == self.K.OVERLOADED_DECL_REF:
                return cursor
            if self.kind_of(cursor) in (self.K.UNEXPOSED_EXPR, self.K.DECL_REF_EXPR):
                todo.extend(self.children(cursor))
        return None

    def made(self, call, ref):
        """For a function that makes a value of its arguments (std::make_unique,
        emplace_back), the constructor of the value's class, which is what
        receives them; else None."""
        if self.qualified(ref) not in MAKERS:
            return None
        made = call.type.get_canonical()
        if made.kind in (self.T.LVALUEREFERENCE, self.T.RVALUEREFERENCE):
            made = made.get_pointee().get_canonical()
        declaration = made.get_declaration()
        if declaration is not None and declaration.spelling in ("unique_ptr", "shared_ptr"):
            made = made.get_template_argument_type(0).get_canonical()
            declaration = made.get_declaration()
        if declaration is None or self.kind_of(declaration) not in (
                self.K.CLASS_DECL, self.K.STRUCT_DECL, self.K.CLASS_TEMPLATE):
            return None
        return declaration

    def is_implicit_construction(self, call):
        """A constructor called by a conversion the code does not write: its
        extent is its one argument's."""
        ref = call.referenced
        if ref is None or self.kind_of(ref) != self.K.CONSTRUCTOR:
            return False
        args = self.arguments(call)
        if len(args) != 1:
            return False
        a, b = call.extent, args[0].extent
        return (a.start.offset, a.end.offset) == (b.start.offset, b.end.offset)

    def strip(self, expr):
        """The expression under implicit conversions, parentheses, copies and
        std::move / std::forward."""
        for _ in range(40):
            kind = self.kind_of(expr)
            if kind in (self.K.UNEXPOSED_EXPR, self.K.PAREN_EXPR):
                inner = self.expressions(expr)
                if len(inner) == 1:
                    expr = inner[0]
                    continue
                return expr
            if kind == self.K.CALL_EXPR:
                if self.is_implicit_construction(expr):
                    expr = self.arguments(expr)[0]
                    continue
                ref = self.callee(expr)
                if ref is not None and self.qualified(ref) in ("std::move", "std::forward"):
                    args = self.arguments(expr)
                    if len(args) == 1:
                        expr = args[0]
                        continue
                if ref is not None and self.kind_of(ref) == self.K.CONSTRUCTOR and \
                        self.qualified(ref) == "std::function::function":
                    args = self.arguments(expr)
                    if len(args) == 1:
                        expr = args[0]
                        continue
            if kind in (self.K.CXX_FUNCTIONAL_CAST_EXPR, self.K.CSTYLE_CAST_EXPR,
                        self.K.CXX_STATIC_CAST_EXPR):
                inner = self.expressions(expr)
                if len(inner) == 1:
                    expr = inner[0]
                    continue
            return expr
        return expr

    def is_guard_call(self, expr, names=GUARD_CALLS):
        expr = self.strip(expr)
        if self.kind_of(expr) != self.K.CALL_EXPR:
            return False
        ref = self.callee(expr)
        return ref is not None and self.qualified(ref) in names

    def constant(self, expr, known=False):
        """A literal, an enumerator or a default-made value (QRect(), {}),
        through the conversions the code does not write. `known`: also a
        constexpr variable and a value of a class not the program's made of
        known values only (QSize(kSide, kSide), {208, 400}), which the
        compiler knows as well: no code of the program's runs for it."""
        expr = self.strip(expr)
        kind = self.kind_of(expr)
        if kind in (self.K.INTEGER_LITERAL, self.K.FLOATING_LITERAL, self.K.CHARACTER_LITERAL,
                    self.K.STRING_LITERAL, self.K.CXX_BOOL_LITERAL_EXPR,
                    self.K.CXX_NULL_PTR_LITERAL_EXPR):
            return True
        if kind == self.K.UNARY_OPERATOR:
            tokens = [t.spelling for t in expr.get_tokens()]
            inner = self.expressions(expr)
            return bool(tokens) and tokens[0] in ("-", "+", "!", "~") and len(inner) == 1 and \
                self.constant(inner[0], known)
        if kind == self.K.DECL_REF_EXPR:
            ref = expr.referenced
            if ref is None:
                return False
            if self.kind_of(ref) == self.K.ENUM_CONSTANT_DECL:
                return True
            return known and self.kind_of(ref) == self.K.VAR_DECL and \
                "constexpr" in (t.spelling for t in ref.get_tokens())
        if kind == self.K.INIT_LIST_EXPR:
            values = self.expressions(expr)
            return not values or (known and all(self.constant(v, known) for v in values))
        if kind == self.K.CALL_EXPR:
            ref = expr.referenced
            if ref is None or self.kind_of(ref) != self.K.CONSTRUCTOR:
                return False
            args = self.arguments(expr)
            return not args or (known and not self.is_own(ref) and
                                all(self.constant(a, known) for a in args))
        if kind == self.K.UNEXPOSED_EXPR:
            # A value made by default of a type without a constructor: int().
            return not self.children(expr) and expr.type.kind != self.T.INVALID
        return False

    def overridden(self, method):
        """The methods that `method` overrides, directly or further up."""
        found, todo, seen = [], [method], set()
        while todo:
            for parent in overridden_cursors(self.ci, todo.pop()):
                usr = parent.get_usr()
                if usr in seen:
                    continue
                seen.add(usr)
                found.append(parent)
                todo.append(parent)
        return found

    def bases(self, record):
        """The unified symbols of the classes `record` derives from, directly
        or further up."""
        found, todo = set(), [record]
        while todo:
            current = todo.pop()
            definition = current.get_definition() or current
            for child in definition.get_children():
                if self.kind_of(child) != self.K.CXX_BASE_SPECIFIER:
                    continue
                base = child.referenced
                if base is None:
                    continue
                base = base.get_definition() or base
                usr = base.get_usr()
                if usr not in found:
                    found.add(usr)
                    todo.append(base)
        return found

    def dependent_bases(self, record):
        """The bases of `record` that depend on a template parameter, each as
        written without spaces ("B", "Mixin<B>")."""
        if record is None:
            return set()
        record = record.get_definition() or record
        usr = record.get_usr()
        if usr not in self.dependent_of:
            parameters = (self.K.TEMPLATE_TYPE_PARAMETER, self.K.TEMPLATE_TEMPLATE_PARAMETER,
                          self.K.TEMPLATE_NON_TYPE_PARAMETER)

            def depends(cursor):
                for child in cursor.get_children():
                    ref = child.referenced
                    if ref is not None and self.kind_of(ref) in parameters:
                        return True
                    if depends(child):
                        return True
                return False

            self.dependent_of[usr] = {
                "".join(child.type.spelling.split()) for child in record.get_children()
                if self.kind_of(child) == self.K.CXX_BASE_SPECIFIER and depends(child)}
        return self.dependent_of[usr]

    def declared_override(self, method):
        """`override` or `final` on the method's declaration (a definition
        outside the class carries its declaration's)."""
        marks = (self.K.CXX_OVERRIDE_ATTR, self.K.CXX_FINAL_ATTR)
        return any(self.kind_of(child) in marks
                   for declaration in (method, method.canonical)
                   for child in declaration.get_children())

    def is_callable_type(self, ctype):
        t = ctype.get_canonical()
        kind = t.kind
        if kind == self.T.MEMBERPOINTER:
            return t.get_pointee().kind in (self.T.FUNCTIONPROTO, self.T.FUNCTIONNOPROTO)
        if kind in (self.T.POINTER, self.T.LVALUEREFERENCE, self.T.RVALUEREFERENCE):
            pointee = t.get_pointee().get_canonical()
            if pointee.kind in (self.T.FUNCTIONPROTO, self.T.FUNCTIONNOPROTO):
                return True
            if kind == self.T.POINTER:
                return False
            t, kind = pointee, pointee.kind
        if kind in (self.T.FUNCTIONPROTO, self.T.FUNCTIONNOPROTO):
            return True
        if kind != self.T.RECORD:
            return False
        declaration = t.get_declaration()
        key = declaration.get_usr() or t.spelling
        if key not in self.callable_types:
            # A class made from a template shows its members in the template.
            found = False
            for record in (declaration,
                           self.ci.conf.lib.clang_getSpecializedCursorTemplate(declaration)):
                if record is None:
                    continue
                definition = record.get_definition() or record
                found = found or any(
                    child.spelling == "operator()" and
                    self.kind_of(child) in (self.K.CXX_METHOD, self.K.FUNCTION_TEMPLATE)
                    for child in definition.get_children())
            self.callable_types[key] = found
        return self.callable_types[key]

    # -- bodies ----------------------------------------------------------

    def body_of(self, function):
        for child in function.get_children():
            if self.kind_of(child) == self.K.COMPOUND_STMT:
                return child
        return None

    def contains_guard(self, cursor):
        """A guard call anywhere in `cursor`, outside lambdas of its own."""
        for child in cursor.get_children():
            kind = self.kind_of(child)
            if kind == self.K.LAMBDA_EXPR:
                continue
            if kind == self.K.CALL_EXPR and self.is_guard_call(child):
                return True
            if self.contains_guard(child):
                return True
        return False

    def catches_everything(self, statement):
        if self.kind_of(statement) != self.K.CXX_TRY_STMT:
            return False
        handlers = [c for c in statement.get_children() if self.kind_of(c) == self.K.CXX_CATCH_STMT]
        return bool(handlers) and not any(
            self.kind_of(c) == self.K.VAR_DECL or self.kind_of(c) == self.K.TYPE_REF
            for c in handlers[-1].get_children()) and len(self.children(handlers[-1])) == 1

    def calls_catching_local(self, statement):
        """`run(1);` where `run` is a lambda of the same function that is
        guarded or catches everything itself."""
        expr = self.strip(statement)
        if self.kind_of(expr) != self.K.CALL_EXPR or expr.spelling != "operator()":
            return False
        target = self.strip(self.expressions(expr)[0]) if self.expressions(expr) else None
        if target is None or self.kind_of(target) != self.K.DECL_REF_EXPR:
            return False
        variable = target.referenced
        if variable is None or self.kind_of(variable) != self.K.VAR_DECL:
            return False
        values = self.expressions(variable)
        if not values:
            return False
        value = self.strip(values[-1])
        if self.kind_of(value) != self.K.LAMBDA_EXPR:
            return False
        return self.summarize(self.body_of(value))["kind"] in ("catching", "guarded")

    def base_call(self, expr, method, overridden_usrs):
        """A call of the base class's method of the same name as `method`,
        with arguments that run no code of the program."""
        expr = self.strip(expr)
        if method is None or self.kind_of(expr) != self.K.CALL_EXPR:
            return False
        ref = self.callee(expr)
        if ref is None:
            return self.dependent_base_call(expr, method)
        if ref.spelling != method.spelling:
            return False
        usr = ref.get_usr()
        if usr not in overridden_usrs:
            parent = ref.semantic_parent
            own_class = method.semantic_parent
            if parent is None or own_class is None or \
                    parent.get_usr() not in self.bases(own_class):
                return False
        return all(self.runs_nothing(a) for a in self.arguments(expr))

    def dependent_base_call(self, call, method):
        """In a class template, `B::name(...)` (also `this->B::name(...)`) of
        a base `B` that depends on a parameter, with the method's own name
        and arguments that run no code of the program: the call depends on
        the parameter, and the tree names no function."""
        callee = self.children(call)[:1]
        while callee and self.kind_of(callee[0]) == self.K.UNEXPOSED_EXPR:
            callee = self.children(callee[0])[:1]
        if not callee or self.kind_of(callee[0]) not in (self.K.MEMBER_REF_EXPR,
                                                          self.K.DECL_REF_EXPR):
            return False
        tokens = [t.spelling for t in callee[0].get_tokens()]
        if tokens[:2] == ["this", "->"]:
            tokens = tokens[2:]
        if len(tokens) < 3 or tokens[-1] != method.spelling or tokens[-2] != "::":
            return False
        qualifiers = {"".join(tokens[:-2])}
        for child in callee[0].get_children():
            ref = child.referenced
            if self.kind_of(child) == self.K.TYPE_REF and ref is not None and \
                    self.kind_of(ref) in (self.K.TYPEDEF_DECL, self.K.TYPE_ALIAS_DECL):
                qualifiers.add("".join(ref.underlying_typedef_type.spelling.split()))
        if not qualifiers & self.dependent_bases(method.semantic_parent):
            return False
        return all(self.runs_nothing(a) for a in self.arguments(call))

    def runs_nothing(self, expr):
        """No call of the program's code and no lambda in `expr`."""
        kind = self.kind_of(expr)
        if kind == self.K.LAMBDA_EXPR:
            return False
        if kind == self.K.CALL_EXPR:
            ref = expr.referenced
            if ref is not None and self.is_own(ref) and not self.is_implicit_construction(expr):
                return False
        return all(self.runs_nothing(c) for c in expr.get_children())

    def summarize(self, body, method=None):
        """How the body `body` stands to the guard (see the module's text)."""
        if body is None:
            return {"kind": "none"}
        statements = self.children(body)
        if not statements:
            return {"kind": "constant"}
        if len(statements) == 1 and self.kind_of(statements[0]) == self.K.RETURN_STMT:
            values = self.expressions(statements[0])
            if not values or self.constant(values[0], known=True):
                return {"kind": "constant"}
        if len(statements) == 1 and self.catches_everything(statements[0]):
            return {"kind": "catching"}
        if not self.contains_guard(body):
            if all(self.calls_catching_local(s) for s in statements):
                return {"kind": "catching"}
            return {"kind": "unguarded"}
        overridden_usrs = {m.get_usr() for m in self.overridden(method)} if method else set()
        declared, outside = set(), []

        def answer(expr):
            return (self.constant(expr) or self.is_guard_call(expr, {"Guard::answer"}) or
                    self.base_call(expr, method, overridden_usrs))

        for statement in statements:
            kind = self.kind_of(statement)
            ok = False
            if kind == self.K.NULL_STMT:
                ok = True
            elif kind == self.K.DECL_STMT:
                ok = True
                for variable in self.children(statement):
                    if self.kind_of(variable) != self.K.VAR_DECL:
                        ok = False
                        continue
                    values = self.expressions(variable)
                    if values and not answer(values[-1]):
                        ok = False
                    declared.add(variable.get_usr())
            elif kind == self.K.RETURN_STMT:
                values = self.expressions(statement)
                if not values:
                    ok = True
                else:
                    value = self.strip(values[0])
                    ok = answer(value) or (
                        self.kind_of(value) == self.K.DECL_REF_EXPR and value.referenced is not None
                        and value.referenced.get_usr() in declared)
            elif self.is_guard_call(statement):
                ok = True
            else:
                ok = self.base_call(statement, method, overridden_usrs)
            if not ok:
                outside.append(self.place(statement) + [self.text(statement)])
        return {"kind": "broken", "outside": outside} if outside else {"kind": "guarded"}

    # -- what is handed over ---------------------------------------------

    def handed(self, expr, depth=0):
        """What the argument `expr` hands over, as a fact, or None when it is
        no callable of the program's."""
        inner = self.strip(expr)
        kind = self.kind_of(inner)
        text = self.text(expr)
        if kind == self.K.LAMBDA_EXPR:
            return {"what": "lambda", "summary": self.summarize(self.body_of(inner)), "text": text}
        if kind == self.K.CALL_EXPR and self.is_guard_call(inner, {"Guard::guarded"}):
            return {"what": "guarded", "text": text}
        if kind == self.K.STRING_LITERAL:
            literal = inner.spelling
            if literal.startswith('"1') and "(" in literal:
                return {"what": "slot-name", "slot": literal[2:literal.index("(")], "text": text}
            return None
        if kind == self.K.UNARY_OPERATOR:
            operands = [self.strip(c) for c in self.expressions(inner)]
            if len(operands) == 1 and self.kind_of(operands[0]) == self.K.DECL_REF_EXPR:
                inner, kind = operands[0], self.K.DECL_REF_EXPR
        if kind in (self.K.DECL_REF_EXPR, self.K.MEMBER_REF_EXPR):
            ref = inner.referenced
            ref_kind = self.kind_of(ref) if ref is not None else None
            if ref_kind in (self.K.CXX_METHOD, self.K.FUNCTION_DECL):
                if not self.is_own(ref):
                    return None  # Qt's own slot, or another library's function
                if any(self.kind_of(c) == self.K.ANNOTATE_ATTR and c.spelling == "qt_signal"
                       for c in ref.get_children()):
                    return None  # a signal passed on
                return {"what": "function", "usr": ref.get_usr(), "name": self.qualified(ref),
                        "text": text}
            if not self.is_callable_type(inner.type):
                return None
            if ref_kind == self.K.PARM_DECL:
                function = ref.semantic_parent
                params = [p.get_usr() for p in function.get_arguments()] if function else []
                usr = ref.get_usr()
                if function is not None and usr in params:
                    return {"what": "parameter", "function": function.get_usr(),
                            "index": params.index(usr), "text": text}
            if ref_kind == self.K.VAR_DECL and depth < 8 and \
                    self.kind_of(ref.semantic_parent) in (self.K.FUNCTION_DECL, self.K.CXX_METHOD,
                                                          self.K.CONSTRUCTOR, self.K.LAMBDA_EXPR):
                values = self.expressions(ref)
                if values:
                    found = self.handed(values[-1], depth + 1)
                    if found is not None:
                        found["text"] = text
                        return found
            return {"what": "unknown", "text": text}
        if expr.type.kind != self.T.INVALID and self.is_callable_type(inner.type):
            return {"what": "unknown", "text": text}
        return None

    def read_call(self, call):
        args = self.arguments(call)
        if not args:
            return
        ref = self.callee(call)
        name = self.qualified(ref) if ref is not None else call.spelling
        own = bool(ref is not None and self.is_own(ref))
        through = call.referenced
        if ref is None and through is not None and self.kind_of(through) in (
                self.K.VAR_DECL, self.K.FIELD_DECL, self.K.PARM_DECL):
            # A call through a function pointer or a functor of the
            # program's: what it calls is the program's too.
            name, own = self.qualified(through), self.is_own(through)
        if call.spelling == "operator()":
            return  # the callable called now
        made = self.made(call, ref) if ref is not None else None
        if made is not None:
            name = self.qualified(made) + "::" + made.spelling
            own = self.is_own(made)
        if name.startswith("Guard::"):
            if name == "Guard::answer" and not self.constant(args[0]):
                self.fallbacks.append(self.place(args[0]) + [self.text(args[0])])
            return
        if self.is_implicit_construction(call) or name in ("std::move", "std::forward"):
            return  # judged with the call it is an argument of
        facts = []
        for index, arg in enumerate(args):
            if self.kind_of(arg) is None or not arg.location.file:
                continue  # a default argument
            fact = self.handed(arg)
            passed = arg.type.get_canonical()
            if fact is None and name == "QMetaObject::invokeMethod" and index == 1 and \
                    passed.kind == self.T.POINTER and \
                    passed.get_pointee().get_canonical().kind in (self.T.CHAR_S, self.T.CHAR_U):
                fact = {"what": "method-name", "text": self.text(arg)}
            if fact is None:
                continue
            fact["index"] = index
            if fact["what"] == "slot-name":
                # The receiver: the last object before the name (a reply's
                # slot and an error's follow one receiver).
                declaration = None
                for before in reversed(args[:index]):
                    receiver = self.strip(before).type.get_canonical()
                    if receiver.kind == self.T.POINTER:
                        receiver = receiver.get_pointee().get_canonical()
                    if receiver.kind == self.T.RECORD:
                        declaration = receiver.get_declaration()
                        break
                fact["class"] = declaration.get_usr() if declaration is not None else ""
                fact["class_name"] = self.qualified(declaration) if declaration is not None else ""
            facts.append(fact)
        if facts:
            self.calls.append({
                "at": self.place(call), "callee": name,
                "usr": ref.get_usr() if ref is not None and made is None else "",
                "own": own,
                "handed": facts})

    def read_definition(self, function):
        body = self.body_of(function)
        if body is None:
            return
        usr = function.get_usr()
        if usr in self.definitions:
            return
        kind = self.kind_of(function)
        method = function if kind in (self.K.CXX_METHOD, self.K.DESTRUCTOR) else None
        parents = self.overridden(method) if method is not None else []
        self.definitions[usr] = {
            "name": self.qualified(function),
            "spelling": function.spelling,
            "at": self.place(function),
            "class": function.semantic_parent.get_usr() if method is not None else "",
            "qt": any(self.in_qt(p) for p in parents),
            "dependent": method is not None and self.declared_override(function) and
            bool(self.dependent_bases(function.semantic_parent)),
            "destructor": kind == self.K.DESTRUCTOR,
            "summary": self.summarize(body, method),
        }

    def read_class(self, record):
        if not record.is_definition():
            return
        bases = []
        for child in record.get_children():
            if self.kind_of(child) == self.K.CXX_BASE_SPECIFIER and child.referenced is not None:
                bases.append(child.referenced.get_usr())
        self.classes[record.get_usr()] = bases

    def visit(self, cursor, judged, contexts):
        """Reads the program's cursors under `cursor`. In a declaration context
        (`contexts`: the translation unit, a namespace, a class) each child's
        file is looked at first; inside a function all is the function's."""
        for child in cursor.get_children():
            here = judged
            if contexts:
                location = child.location
                if in_system_header(self.ci, location):
                    continue
                path = self.file_of(child)
                if path is None or not self.own_file(path):
                    continue
                here = judged and not self.adaptor(self.name_of(path))
            kind = self.kind_of(child)
            if kind is None:
                continue
            if kind in (self.K.FUNCTION_DECL, self.K.CXX_METHOD, self.K.CONSTRUCTOR,
                        self.K.DESTRUCTOR, self.K.FUNCTION_TEMPLATE) and \
                    child.is_definition() and here:
                self.read_definition(child)
            elif kind in (self.K.CLASS_DECL, self.K.STRUCT_DECL, self.K.CLASS_TEMPLATE):
                self.read_class(child)
            elif kind == self.K.CALL_EXPR and here:
                self.read_call(child)
            if kind not in (self.K.INCLUSION_DIRECTIVE, self.K.MACRO_DEFINITION,
                            self.K.MACRO_INSTANTIATION):
                self.visit(child, here, kind in self.contexts)

    def read(self):
        self.visit(self.tu.cursor, True, True)
        return {"definitions": self.definitions, "calls": self.calls,
                "fallbacks": self.fallbacks, "classes": self.classes}


_overridden = None
_system = None


def in_system_header(ci, location):
    """clang_Location_isInSystemHeader, which the binding does not offer."""
    global _system
    if _system is None:
        _system = ci.conf.lib.clang_Location_isInSystemHeader
        _system.argtypes = [ci.SourceLocation]
        import ctypes
        _system.restype = ctypes.c_int
    return _system(location) != 0


def overridden_cursors(ci, cursor):
    """clang_getOverriddenCursors, which the binding does not offer."""
    global _overridden
    import ctypes
    lib = ci.conf.lib
    if _overridden is None:
        lib.clang_getOverriddenCursors.argtypes = [
            ci.Cursor, ctypes.POINTER(ctypes.POINTER(ci.Cursor)), ctypes.POINTER(ctypes.c_uint)]
        lib.clang_getOverriddenCursors.restype = None
        lib.clang_disposeOverriddenCursors.argtypes = [ctypes.POINTER(ci.Cursor)]
        lib.clang_disposeOverriddenCursors.restype = None
        _overridden = True
    found = ctypes.POINTER(ci.Cursor)()
    count = ctypes.c_uint()
    lib.clang_getOverriddenCursors(cursor, ctypes.byref(found), ctypes.byref(count))
    result = []
    for i in range(count.value):
        copy = ci.Cursor.from_buffer_copy(found[i])
        copy._tu = cursor._tu
        result.append(copy)
    if count.value:
        lib.clang_disposeOverriddenCursors(found)
    return result
