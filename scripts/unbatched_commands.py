#!/usr/bin/env python3
"""The compilation database of a build with each weighed batch (cmake/weighed_batches.cmake) in
place of the sources it includes: unbatched_commands.py BUILD_DIR OUT_DIR

Writes OUT_DIR/compile_commands.json. A source of a batch gets the command it compiles with on
its own: the batch's, less what only the batch needs (the source root's include folder, and the
warning g++ gives of a class holding a type of a later source's anonymous namespace), naming the
source and its own object. Tools that read one source at a time (clang-tidy) read this
database, and their view of a source does not depend on the batch it is compiled in.
"""
import json
import os
import re
import shlex
import sys

# A batch's object: [<target's folder>/]CMakeFiles/<target>.dir/batches/<name>.o.
BATCH_OBJECT = re.compile(r"((.*/)?CMakeFiles/[^/]+\.dir/)batches/\S+\.o")
MEMBER = re.compile(r'^#include "([^"]+)"$', re.MULTILINE)


def unbatched(entry, root):
    args = shlex.split(entry["command"])
    batch_object = next((m for m in map(BATCH_OBJECT.fullmatch, args) if m), None)
    if not batch_object:
        return [entry]
    with open(entry["file"], encoding="utf-8") as f:
        members = MEMBER.findall(f.read())
    if not members:
        sys.exit(f"{entry['file']}: a batch that includes no source")
    out = []
    for member in members:
        path = os.path.join(root, member)
        # A target of a sub-folder names its objects from that folder.
        folder = batch_object.group(2) or ""
        if not member.startswith(folder):
            sys.exit(f"{entry['file']}: {member} is not below its target's folder {folder}")
        own_object = batch_object.group(1) + member[len(folder):] + ".o"
        member_args = []
        for arg in args:
            if arg in ("-I" + root, "-Wno-subobject-linkage"):
                continue
            if arg == entry["file"]:
                arg = path
            member_args.append(arg.replace(batch_object.group(0), own_object))
        out.append({"directory": entry["directory"], "file": path,
                    "command": " ".join(shlex.quote(a) for a in member_args)})
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: unbatched_commands.py BUILD_DIR OUT_DIR")
    build, out_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        root = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.MULTILINE).group(1)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    result = [e for entry in entries for e in unbatched(entry, root)]
    os.makedirs(out_dir, exist_ok=True)
    target = os.path.join(out_dir, "compile_commands.json")
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        json.dump(result, f, indent=2)
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
