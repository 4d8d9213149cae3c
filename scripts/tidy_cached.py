#!/usr/bin/env python3
"""Runs clang-tidy 14 over every unit of a compilation database, skipping the units whose exact
input was found clean before: tidy_cached.py BUILD_DIR JOBS [REGEX]

With REGEX, only the units whose file name it matches (re.search) are checked.

A unit's key is clang-tidy's version, this script, every .clang-tidy file of the tree, the unit's
compile command and the unit's text after clang's preprocessor, so every header it reads, as
clang-tidy reads it. The source root's path is taken out of the key, so another clone of the same
code finds the same keys. Only clean results are kept (under $GAMECLIENT_TIDY_CACHE, default
~/.cache/gameclient/clang-tidy); a finding is reported on every run until it is fixed.

The tree also carries the keys of its units found clean (.ci/tidy-clean-keys, sorted): a run over
all units writes there the key of every unit it found clean, so a commit records which inputs were
checked, and a clone on a machine with an empty cache checks only the units whose input has
changed since. A key stands for the unit's whole input, so a listed key is as good as a result of
the local cache.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

TIDY = "clang-tidy-14"
CLANG = "clang++-14"


def tree_config(root):
    files = subprocess.run(["git", "ls-files", "*.clang-tidy", ".clang-tidy"], cwd=root,
                           capture_output=True, text=True, check=True).stdout.split()
    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode() + b"\0")
        with open(os.path.join(root, name), "rb") as f:
            digest.update(f.read() + b"\0")
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True,
                             check=True).stdout
    digest.update(version.encode())
    # How this script runs clang-tidy is part of every result.
    with open(os.path.abspath(__file__), "rb") as f:
        digest.update(f.read())
    return digest.hexdigest()


def preprocess_command(args):
    """The unit's compile command made into clang's preprocessor run to standard output."""
    out, skip = [CLANG], False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg == "-c":
            continue
        out.append(arg)
    return out + ["-E", "-Wno-unknown-warning-option", "-o", "-"]


def key_of(entry, root, config):
    args = shlex.split(entry["command"])
    pre = subprocess.run(preprocess_command(args), cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None  # clang-tidy reports why
    digest = hashlib.sha256(config.encode())
    rel = lambda text: text.replace(root.encode(), b"<root>")
    # clang-tidy always runs with -Werror (below), so the build's own choice is no part of the key,
    # nor is the object's name (the job pool a unit compiles in names its folder).
    kept = [a for i, a in enumerate(args)
            if a != "-Werror" and a != "-o" and (i == 0 or args[i - 1] != "-o")]
    command = " ".join(shlex.quote(a) for a in kept)
    digest.update(rel(command.encode()) + b"\0")
    digest.update(rel(pre.stdout))
    return digest.hexdigest()


KEYS_FILE = os.path.join(".ci", "tidy-clean-keys")


def read_keys(path):
    try:
        with open(path, encoding="utf-8") as f:
            return {l.strip() for l in f if re.fullmatch(r"[0-9a-f]{64}\s*", l)}
    except FileNotFoundError:
        return set()


def write_keys(path, keys):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# The units of this tree that clang-tidy found clean (scripts/tidy_cached.py).\n")
        for key in sorted(keys):
            f.write(key + "\n")


def check(entry, build, root, config, cache, known):
    key = key_of(entry, root, config)
    marker = os.path.join(cache, key[:2], key) if key else None
    if key and (key in known or os.path.exists(marker)):
        return entry["file"], key, True, 0, ""
    # The commands are gcc's: a warning option clang does not know is no finding. A compiler
    # warning is one, whether the build makes warnings errors or not.
    run = subprocess.run([TIDY, "-p", build, "-quiet", "--extra-arg=-Werror",
                          "--extra-arg=-Wno-unknown-warning-option", entry["file"]],
                         capture_output=True, text=True)
    text = (run.stdout + run.stderr).strip()
    # clang-tidy prints "N warnings generated." for the suppressed ones even when clean.
    lines = [l for l in text.splitlines() if not l.strip().endswith("warnings generated.")
             and not l.strip().endswith("warning generated.")]
    clean = run.returncode == 0 and not any(": warning:" in l or ": error:" in l for l in lines)
    if clean and marker:
        os.makedirs(os.path.dirname(marker), exist_ok=True)
        with open(marker, "w", encoding="utf-8") as f:
            f.write(entry["file"] + "\n")
    return entry["file"], key if clean else None, False, 0 if clean else 1, "\n".join(lines)


def main():
    build, jobs = sys.argv[1], int(sys.argv[2])
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True).stdout.strip()
    cache = os.environ.get("GAMECLIENT_TIDY_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "gameclient",
        "clang-tidy")
    config = tree_config(root)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        # The compile-fail sources are meant not to compile.
        entries = [e for e in json.load(f) if "/compile_fail/" not in e["file"]]
    whole = len(sys.argv) <= 3
    if not whole:
        entries = [e for e in entries if re.search(sys.argv[3], e["file"])]
    build = os.path.abspath(build)
    keys_path = os.path.join(root, KEYS_FILE)
    known = read_keys(keys_path)
    failed, reused, clean_keys = [], 0, set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(check, e, build, root, config, cache, known) for e in entries]
        for future in concurrent.futures.as_completed(futures):
            name, key, hit, code, text = future.result()
            reused += hit
            if key:
                clean_keys.add(key)
            if code:
                failed.append(name)
                print(text, flush=True)
    if whole:
        write_keys(keys_path, clean_keys)
    print(f"clang-tidy: {len(entries)} units, {reused} clean before and unchanged, "
          f"{len(entries) - reused - len(failed)} checked clean, {len(failed)} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
