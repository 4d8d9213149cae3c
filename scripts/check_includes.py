#!/usr/bin/env python3
"""Checks the #include "..." lines of src/, tests/ and bench/ against the layer order below.

usage: check_includes.py [ROOT]   (ROOT: the tree to check; by default this script's repository)

Each quoted include is resolved as the compiler finds it (beside the including file, then under
src/, then under tests/); includes that resolve outside the tree are not checked. The rules:
- a file includes its own layer and layers of a lower rank; layers of one rank never include
  each other;
- models never include view models or views, view models never include views (the KIND column),
  across core and game alike;
- nothing in src/ includes tests/; a test under tests/ takes the layer of the src/ folder it
  mirrors (tests/core/app is checked as src/core/app) and may include the test support library;
- the folders of src/ never include each other in a cycle;
- the local server never includes the client's gameplay model (FORBIDDEN).
Prints every problem as "path:line: text" and exits 1 when there is one.
"""

import os
import sys

# The layers from the bottom up: (name, rank, kind, folders). A folder belongs to the entry with
# the longest matching prefix; a folder of src/ that matches none is an error, so a new folder of
# the top levels gets its row here first.
LAYERS = [
    ("base", 0, None, ["src/base"]),
    ("json", 1, None, ["src/json"]),
    ("platform/http", 1, None, ["src/platform/http"]),
    ("platform/engine", 2, None, ["src/platform/engine"]),  # its web request is an HTTP client
    ("logging", 3, None, ["src/logging"]),  # the engine logger writes to the engine's console
    ("core/app", 4, None, ["src/core/app"]),
    ("core/models", 5, "models", ["src/core/models"]),
    ("core/view_models", 6, "view_models", ["src/core/view_models"]),
    ("core/views", 7, "views", ["src/core/views"]),
    # the platform's social-login SDKs, which the maker's plugins wrap
    ("platform/social_logins", 7, None, ["src/platform/social_logins"]),
    # the platform store's billing class, which the payments plugin wraps
    ("platform/billing", 7, None, ["src/platform/billing"]),
    ("bundles", 8, None, ["src/bundles"]),
    ("plugins", 8, None, ["src/plugins"]),
    ("platform", 8, None, ["src/platform"]),  # the facilities other than engine and http
    ("game/models", 9, "models", ["src/game/models"]),
    ("game/view_models", 10, "view_models", ["src/game/view_models"]),
    ("game/views", 11, "views", ["src/game/views"]),
    ("game/apps", 12, None, ["src/game/apps"]),
    ("apps", 13, None, ["src/apps"]),
    ("test support", 14, None, ["tests/support"]),
    ("fuzz targets", 15, None, ["tests/fuzz"]),
    ("benchmarks", 15, None, ["bench"]),  # may drive the loopback servers of the test support
]
KINDS = ["models", "view_models", "views"]  # each may include only the kinds before it
KIND_RULES = {
    ("models", "view_models"): "models never include view models",
    ("models", "views"): "models never include views",
    ("view_models", "views"): "view models never include views",
}

# Folder cycles that are known and not yet untangled: a cycle entirely inside one row's folders
# (a folder and what lies below it; several folders separated by spaces) is reported as a note,
# not a failure. Remove a row once its cycles are gone (the check fails on a row that no longer
# matches a cycle).
TOLERATED_CYCLES = {
    "src/json": "the library's root headers (value, record, json_main) and its sub-folders "
    "include each other",
    "src/game/models/gameplay src/game/models/protocol": "the envelopes carry the gameplay "
    "records and the gameplay wrappers read and fill the envelopes, until the gameplay records "
    "get a folder of their own below the protocol",
}

# Includes refused whatever the layers allow: (including folder, included folder, why).
FORBIDDEN = [
    ("src/apps/local_server", "src/game/models/gameplay",
     "the local server is a second implementation of the game's rules, never the client's model"),
]

# Not part of the tree: the planted faults of this check and of check_file_local_names.py.
SKIPPED = ["tests/include_layers", "tests/file_local_names"]

SOURCE_ROOTS = ["src", "tests", "bench"]
INCLUDE_ROOTS = ["src", "tests"]  # the compiler's -I order
EXTENSIONS = (".h", ".hh", ".hpp", ".inc", ".inl", ".ipp", ".cc", ".cpp", ".cxx")
TEST_SUPPORT = "tests/support"


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


_PREFIXES = sorted(
    ((folder, (name, rank, kind)) for name, rank, kind, folders in LAYERS for folder in folders),
    key=lambda entry: -len(entry[0]))


def layer_of(folder):
    """The layer of a folder (repository-relative, "/"-separated), or None."""
    for prefix, layer in _PREFIXES:
        if under(folder, prefix):
            return layer
    if under(folder, "tests"):
        mirrored = "src" + folder[len("tests"):]
        if mirrored != "src":
            return layer_of(mirrored)
    return None


def scan(root):
    """The source files of the tree and their quoted includes, (file, line, text), sorted."""
    sources, found = [], []
    for top in SOURCE_ROOTS:
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(directory, root).replace(os.sep, "/")
            subdirs[:] = sorted(d for d in subdirs
                                if not any(under(rel_dir + "/" + d, s) for s in SKIPPED))
            for name in sorted(files):
                if not name.endswith(EXTENSIONS):
                    continue
                rel = rel_dir + "/" + name
                sources.append(rel)
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        stripped = text.strip()
                        if not stripped.startswith("#"):
                            continue
                        directive = stripped[1:].lstrip()
                        if not directive.startswith("include"):
                            continue
                        rest = directive[len("include"):].lstrip()
                        if rest.startswith('"') and '"' in rest[1:]:
                            found.append((rel, number, rest[1:rest.index('"', 1)]))
    return sources, found


def resolve(root, including, text):
    """The repository-relative path an include names, or None when it lies outside the tree."""
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, text)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def folder_of(path):
    return path.rsplit("/", 1)[0]


def check_include(source, target):
    """Why an include of target from source breaks the layering, or None."""
    source_dir, target_dir = folder_of(source), folder_of(target)
    if under(source, "src") and under(target, "tests"):
        return "nothing in src/ includes tests/"
    if under(target, TEST_SUPPORT) and under(source, "tests"):
        return None  # tests build on their support library
    for including, included, why in FORBIDDEN:
        if under(source, including) and under(target, included):
            return why
    a, b = layer_of(source_dir), layer_of(target_dir)
    if a is None or b is None:
        return None  # reported once per folder
    if a[2] and b[2] and KINDS.index(b[2]) > KINDS.index(a[2]):
        return KIND_RULES[(a[2], b[2])]
    if a == b:
        return None
    if b[1] > a[1]:
        return f"{b[0]} lies above {a[0]}"
    if b[1] == a[1]:
        return f"{a[0]} and {b[0]} are of one rank and never include each other"
    return None


def strongly_connected(graph):
    """The strongly connected components of graph (node -> set of nodes), Tarjan's algorithm."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(graph.get(node, ())):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            components.append(sorted(component))

    sys.setrecursionlimit(max(sys.getrecursionlimit(), 10000))
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def check(root):
    """Prints the problems of the tree at root; returns how many there are."""
    sources, includes = scan(root)
    problems = []
    unplaced = {}  # folder -> its first file
    for path in sources:
        if layer_of(folder_of(path)) is None:
            unplaced.setdefault(folder_of(path), path)
    edges = {}  # (from folder, to folder) -> the includes that make the edge, in file order
    for source, line, text in includes:
        target = resolve(root, source, text)
        if target is None:
            continue
        reason = check_include(source, target)
        if reason:
            a, b = (layer_of(folder_of(path)) for path in (source, target))
            if under(target, "tests") and not under(target, TEST_SUPPORT):
                b = ("tests",)
            names = f'{a[0] if a else "?"} includes {b[0] if b else "?"} ("{text}")'
            problems.append(f"{source}:{line}: {names}: {reason}")
        if under(source, "src") and under(target, "src") and folder_of(source) != folder_of(target):
            edges.setdefault((folder_of(source), folder_of(target)), []).append((source, line, text))
    for folder, path in sorted(unplaced.items()):
        problems.append(f"{path}: {folder} is in no layer of scripts/check_includes.py")

    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    used = set()
    for component in strongly_connected(graph):
        if len(component) < 2:
            continue
        tolerated = next((p for p in TOLERATED_CYCLES
                          if all(any(under(f, q) for q in p.split()) for f in component)), None)
        if tolerated:
            used.add(tolerated)
            print(f"note: tolerated include cycle among {len(component)} folders of {tolerated}: "
                  f"{TOLERATED_CYCLES[tolerated]}")
            continue
        lines = [f"include cycle among {', '.join(component)}:"]
        members = set(component)
        for (a, b), made_by in sorted(edges.items()):
            if a in members and b in members:
                source, line, text = made_by[0]
                more = f" (and {len(made_by) - 1} more such)" if len(made_by) > 1 else ""
                lines.append(f'  {source}:{line}: includes "{text}"{more}')
        problems.append("\n".join(lines))
    for prefix in sorted(set(TOLERATED_CYCLES) - used):
        if not all(os.path.isdir(os.path.join(root, q)) for q in prefix.split()):
            continue  # a tree without these folders (the planted faults)
        problems.append(f"scripts/check_includes.py: {prefix} no longer has an include cycle: "
                        f"remove it from TOLERATED_CYCLES")

    for problem in problems:
        print(problem)
    if problems:
        print(f"include check: {len(problems)} problem{'s' if len(problems) > 1 else ''}")
    else:
        print(f"include check: the {len(includes)} includes of {len(sources)} files follow the "
              f"layer order")
    return len(problems)


def main(argv):
    if len(argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(__file__), "..")
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check_includes.py: {root} has no src/ folder", file=sys.stderr)
        return 2
    return 1 if check(root) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
