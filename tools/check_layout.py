#!/usr/bin/env python3
"""Checks the shape of src/: layers include only downwards, files and functions stay short.

Usage: tools/check_layout.py [--only RULES] [SRC_DIR]   (default: the src/ beside this script)
       tools/check_layout.py --self-test
  RULES: a comma-separated list of includes, files, functions (default: all three)
  --self-test: checks a small tree with one breach of each rule and fails unless all
  three are found.

Exit status 0 when every rule holds, 1 with one line per breach otherwise:
  - a file in src/<layer>/ includes a project header of a higher layer
    (the order is LAYERS below; main.cpp may include every layer);
  - a source file is longer than MAX_FILE_LINES lines;
  - a function body is longer than MAX_FUNCTION_LINES lines (found by brace
    matching on the formatted code: a block opened at namespace or class level
    by a line that looks like a function header).
"""
import os
import re
import sys

LAYERS = ["base", "platform", "wad", "model", "sight", "reject", "display", "options", "driver"]
MAX_FILE_LINES = 400
MAX_FUNCTION_LINES = 60

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
CONTAINER = re.compile(r"^\s*(?:template\s*<.*>\s*)?(namespace|class|struct|union|enum)\b")
CONTROL = re.compile(r"^\s*(if|for|while|switch|else|do|try|catch|return)\b")


def strip_code(line, in_comment):
    """The line without comments, string and character literals; and whether a
    block comment is still open at its end."""
    out = []
    i = 0
    while i < len(line):
        if in_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            i = end + 2
            in_comment = False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_comment = True
            i += 2
            continue
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out), in_comment


def long_functions(path, lines):
    """(start line, length) of every function body longer than the limit."""
    found = []
    stack = []  # per open brace: ("function", start) or ("scope", 0) or ("inner", 0)
    header = []  # code lines since the last statement end at scope level
    in_comment = False
    for number, raw in enumerate(lines, 1):
        code, in_comment = strip_code(raw, in_comment)
        inside_function = any(kind == "function" for kind, _ in stack)
        if not inside_function:
            header.append(code)
        for c in code:
            if c == "{":
                if inside_function:
                    stack.append(("inner", 0))
                    continue
                text = " ".join(header)
                opener = text[: text.rfind("{")] if "{" in text else text
                is_function = (
                    "(" in opener
                    and ")" in opener
                    and not CONTAINER.match(opener.strip())
                    and not CONTROL.match(opener.strip())
                    and not re.search(r"=\s*$", opener.strip())
                )
                stack.append(("function", number) if is_function else ("scope", 0))
                inside_function = is_function
                header = []
            elif c == "}":
                if not stack:
                    continue
                kind, start = stack.pop()
                if kind == "function" and number - start - 1 > MAX_FUNCTION_LINES:
                    found.append((start, number - start - 1))
                inside_function = any(k == "function" for k, _ in stack)
                if not inside_function:
                    header = []
            elif c == ";" and not inside_function:
                header = []
    return found


def check(src, rules):
    """The breaches of `rules` in the tree `src`, one line each."""
    problems = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                problems += check_file(src, os.path.join(root, name), rules)
    return problems


def check_file(src, path, rules):
    problems = []
    rel = os.path.relpath(path, src)
    layer = rel.split(os.sep)[0] if os.sep in rel else None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if "files" in rules and len(lines) > MAX_FILE_LINES:
        problems.append(f"{rel}: {len(lines)} lines (at most {MAX_FILE_LINES})")
    if layer is not None and layer not in LAYERS:
        return problems + [f"{rel}: folder {layer}/ is not a known layer"]
    own = LAYERS.index(layer) if layer else len(LAYERS)
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if "includes" in rules and m and m.group(1) in LAYERS and LAYERS.index(m.group(1)) > own:
            problems.append(f"{rel}:{number}: includes {m.group(1)}/, a higher layer")
    if "functions" in rules:
        for start, length in long_functions(path, lines):
            problems.append(
                f"{rel}:{start}: function of {length} lines (at most {MAX_FUNCTION_LINES})")
    return problems


def self_test():
    """0 when a tree with one breach of each rule yields exactly those three."""
    import tempfile
    with tempfile.TemporaryDirectory() as src:
        os.makedirs(os.path.join(src, "sight"))
        os.makedirs(os.path.join(src, "display"))
        with open(os.path.join(src, "sight", "up.h"), "w") as f:
            f.write('#include "display/view.h"\n#include "model/map.h"\n')
        with open(os.path.join(src, "display", "long.cpp"), "w") as f:
            f.write("int Long() {\n" + "  ++x;\n" * 61 + "}\n" + "\n" * 340)
        found = check(src, {"includes", "files", "functions"})
    expected = ["sight/up.h:1: includes display/, a higher layer",
                "display/long.cpp: 403 lines (at most 400)",
                "display/long.cpp:1: function of 61 lines (at most 60)"]
    if sorted(found) != sorted(expected):
        print("self-test failed; found:\n  " + "\n  ".join(found))
        return 1
    return 0


def main():
    args = sys.argv[1:]
    if args == ["--self-test"]:
        return self_test()
    rules = {"includes", "files", "functions"}
    if len(args) >= 2 and args[0] == "--only":
        rules = set(args[1].split(","))
        args = args[2:]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    src = os.path.normpath(src)
    problems = check(src, rules)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
