#!/usr/bin/env python3
"""Checks that no two sources of one target define the same file-local name.

usage: check_file_local_names.py [ROOT]   (ROOT: the tree to check; by default this script's
repository)

The builds compile each target's sources in batches (cmake/unity_build.cmake in the sanitizer
builds, cmake/weighed_batches.cmake in the others), where the sources of a batch share one file
scope, and the batches shift whenever a source is added or the weights change.
So a name that a source gives at namespace scope without external linkage (in an anonymous
namespace, `static`, a `const` variable, a type, an alias, a file-scope using-declaration) must
not be defined differently by another source of its target, nor by a header in its namespace
(a namespace of that name too).
Using-declarations and aliases that name one and the same entity may repeat; a source may add
an overload of other parameter types to a function that a header declares.

The reading is lexical: comments, strings and preprocessor lines are dropped and the braces of
namespaces followed, which the tree's format (clang-format) keeps plain. Prints every problem as
"path:line: text" and exits 1 when there is one.
"""

import os
import re
import sys
from collections import defaultdict

ID = r"[A-Za-z_]\w*"
# Folders below src/ and tests/ that are no target's sources.
SKIPPED = ("tests/include_layers", "tests/file_local_names", "tests/fuzz")


def strip(text):
    """The text without comments and with empty string and character literals; lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i) and not (i > 0 and (text[i - 1].isalnum()
                                                        or text[i - 1] == "_")):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def drop_preprocessor(text):
    lines, continued = [], False
    for line in text.split("\n"):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.rstrip().endswith("\\")
        lines.append("" if directive else line)
    return "\n".join(lines)


def skip_template_head(head):
    while head.startswith("template"):
        depth = 0
        for k, ch in enumerate(head):
            if ch == "<":
                depth += 1
            elif ch == ">":
                depth -= 1
                if depth == 0:
                    head = head[k + 1:].strip()
                    break
        else:
            return ""
    return head


def declared(head, has_body):
    """(name, kind, detail) of a statement at namespace scope, or None."""
    head = skip_template_head(" ".join(head.split()))
    if not head or re.match(r"^[A-Z][A-Z0-9_]*\s*\(", head):  # a macro: TEST, JSON_RECORD_DEFINE
        return None
    if head.startswith(("static_assert", "friend", "extern template", "template ")):
        return None
    m = re.match(r"^using\s+namespace\b", head)
    if m:
        return None
    m = re.match(r"^using\s+(" + ID + r")\s*=\s*(.*)$", head)
    if m:
        return m.group(1), "alias", m.group(2)
    m = re.match(r"^using\s+(?:typename\s+)?((?:::)?(?:" + ID + r"\s*::\s*)+)(" + ID + r")$", head)
    if m:
        return m.group(2), "using", m.group(1).replace(" ", "")
    m = re.match(r"^namespace\s+(" + ID + r")\s*=\s*(.*)$", head)
    if m:
        return m.group(1), "alias", m.group(2)
    m = re.match(r"^(?:(?:static|inline|constexpr)\s+)*"
                 r"(?:class|struct|union|enum(?:\s+class|\s+struct)?)"
                 r"\s+(?:\[\[.*?\]\]\s*)?(" + ID + r")\s*(?:final\b)?\s*(?::(?!:).*)?$", head)
    if m:
        return (m.group(1), "type", "") if has_body else None  # else a declaration
    if re.search(r"\boperator\b", head):
        return None
    depth, cut = 0, len(head)
    for k, ch in enumerate(head):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and ch in "(=[{":
            cut = k
            break
    m = re.search(r"((?:" + ID + r"\s*::\s*)*)(" + ID + r")\s*$", head[:cut])
    if not m or m.group(1) or not head[:m.start()].strip():
        return None  # qualified: it defines what a header declares; or no declaration at all
    if cut < len(head) and head[cut] == "(":
        return m.group(2), "function", head[:m.start()].strip(), parameter_types(head[cut:])
    return m.group(2), "variable", head[:m.start()].strip()


def parameter_types(text):
    """The parameter types of "(int32_t a, int32_t b) noexcept": "int32_t,int32_t"."""
    depth, params, current = 0, [], ""
    for ch in text[1:]:
        if ch in "(<[{":
            depth += 1
        elif ch in ")>]}":
            if depth == 0:
                break
            depth -= 1
        if ch == "," and depth == 0:
            params.append(current)
            current = ""
        else:
            current += ch
    params.append(current)
    types = []
    for param in params:
        param = param.split("=")[0].strip()
        param = re.sub(r"(?<=[\w&*>\s])\s*\b" + ID + r"$", "", param) if " " in param else param
        types.append(" ".join(param.split()))
    return ",".join(t for t in types if t)


def internal(kind, detail, anonymous):
    if anonymous or kind in ("type", "alias", "using"):
        return True
    if re.match(r"^static\b", detail):
        return True
    return (kind == "variable" and re.search(r"\b(const|constexpr)\b", detail)
            and not re.search(r"\b(extern|inline)\b", detail))


def scan(path, text, found, namespaces):
    """Adds (namespace, name) -> [(path, line, kind, detail, internal, parameter types)] of one
    file to found."""
    text = drop_preprocessor(strip(text))
    stack, head, start = [], [], None
    i, n = 0, len(text)

    def note(has_body):
        r = declared("".join(head), has_body)
        if not r:
            return
        name, kind, detail = r[:3]
        signature = r[3] if len(r) > 3 else None
        ns = "::".join(part for part in stack if isinstance(part, str) and part)
        anonymous = "" in stack
        line = text.count("\n", 0, start if start is not None else i) + 1
        found[(ns, name)].append(
            (path, line, kind, detail, internal(kind, detail, anonymous), signature))

    while i < n:
        c = text[i]
        at_namespace_scope = None not in stack
        if c == "{":
            words = " ".join("".join(head).split())
            m = re.match(r"^(?:inline\s+)?namespace\s*([\w:]*)\s*$", words)
            if at_namespace_scope and m:
                parts = m.group(1).split("::") if m.group(1) else [""]
                for part in parts:
                    if part:  # a namespace's name is a name of its enclosing one
                        outer = "::".join(p for p in stack if isinstance(p, str) and p)
                        line = text.count("\n", 0, i) + 1
                        found[(outer, part)].append((path, line, "namespace", "", False, None))
                    stack.append(part)
                namespaces.add("::".join(p for p in stack if isinstance(p, str) and p))
                stack.append(("close", len(parts)))
                head, start = [], None
                i += 1
                continue
            if at_namespace_scope and words.startswith('extern ""'):
                stack.append(("close", 0))
                head, start = [], None
                i += 1
                continue
            if at_namespace_scope:
                note(True)
            depth, j = 1, i + 1
            while j < n and depth:
                depth += {"{": 1, "}": -1}.get(text[j], 0)
                j += 1
            i = j
            # A function's body ends its statement; a class's or an initializer's goes on to ';'.
            if re.search(r"\)\s*(const|noexcept|override|final|mutable|->[^;]*|\s)*$", words):
                head, start = [], None
            else:
                head = ["__body__ "]
            continue
        if c == "}":
            if stack and isinstance(stack[-1], tuple):
                count = stack.pop()[1]
                del stack[len(stack) - count:]
            head, start = [], None
            i += 1
            continue
        if c == ";":
            if at_namespace_scope and not "".join(head).startswith("__body__"):
                note(False)
            head, start = [], None
            i += 1
            continue
        if start is None and not c.isspace():
            start = i
        head.append(c)
        i += 1


def target_of(path):
    """The library or test executable a source of the tree is compiled in (a coarse key)."""
    parts = path.split("/")
    depth = 3 if len(parts) > 3 and parts[1] in ("platform", "apps") else 2
    key = "/".join(parts[:depth])
    if parts[0] == "tests" and path.endswith("_test.cc"):
        key += " tests"
    return key


def resolve(namespace, qualifier, name, found, namespaces, seen=()):
    """The entity that `using qualifier name;` in namespace names, through headers' using-s."""
    if qualifier.startswith("::"):
        candidates = [qualifier[2:].rstrip(":")]
    else:
        q = qualifier.rstrip(":")
        scopes = namespace.split("::") if namespace else []
        candidates = ["::".join(scopes[:k] + [q]) for k in range(len(scopes), -1, -1)]
    target = next((c for c in candidates if c in namespaces), candidates[-1])
    key = (target, name)
    if key in seen:
        return "::".join(key)
    for path, _, kind, detail, _, _ in found.get(key, []):
        if kind == "using" and path.endswith(".h"):
            return resolve(target, detail, name, found, namespaces, seen + (key,))
    return "::".join(key)


def problems(root):
    found, namespaces = defaultdict(list), set()
    for top in ("src", "tests"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            rel_folder = os.path.relpath(folder, root)
            dirs[:] = sorted(d for d in dirs if d != "compile_fail"
                             and os.path.join(rel_folder, d) not in SKIPPED)
            for name in sorted(files):
                if name.endswith((".cc", ".h")):
                    path = os.path.join(rel_folder, name)
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                        scan(path, f.read(), found, namespaces)

    def meaning(ns, name, entry):
        path, _, kind, detail, _, _ = entry
        if kind == "using":
            return "entity " + resolve(ns, detail, name, found, namespaces)
        if kind == "alias":
            return "alias " + " ".join(detail.split())
        return None  # a definition of its own

    out = []
    for (ns, name), entries in sorted(found.items()):
        sources = [e for e in entries if e[0].endswith(".cc") and e[4]]
        if not sources:
            continue
        # A header's function clashes with a source's of the same parameter types; another
        # overload is the header's set grown by one.
        signatures = {e[5] for e in sources if e[2] == "function"}
        headers = [e for e in entries if e[0].endswith(".h") and e[2] != "using"
                   and (e[2] != "function" or e[5] in signatures)]
        spaces = [e for e in entries if e[0].endswith(".cc") and e[2] == "namespace"]
        by_target = defaultdict(list)
        for e in sources:
            by_target[target_of(e[0])].append(e)
        for target, group in by_target.items():
            group = group + [e for e in spaces if target_of(e[0]) == target] + headers
            seen = set()
            group = [e for e in group if not (e[0] in seen or seen.add(e[0]))]
            if len(group) < 2:
                continue
            meanings = {meaning(ns, name, e) for e in group}
            if None not in meanings and len(meanings) == 1:
                continue  # one entity, declared again
            first = group[0]
            others = ", ".join(f"{e[0]}:{e[1]}" for e in group[1:4])
            if len(group) > 4:
                others += f" and {len(group) - 4} more"
            qualified = f"{ns}::{name}" if ns else name
            out.append(f"{first[0]}:{first[1]}: {qualified} is also defined at {others}: "
                       "sources compiled in one batch would clash; give each a name of its own "
                       "in its file")
    return out


def main(argv):
    if len(argv) > 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(__file__), "..")
    found = problems(root)
    for line in found:
        print(line)
    print(f"file-local names: {len(found)} problems" if found
          else "file-local names: each is unique in its target")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
