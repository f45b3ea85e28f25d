#!/usr/bin/env python3
"""Each library sees only the public headers of the libraries it links.

A probe that includes one header is compiled with the flags of one of a library's own
sources, taken from the build's compile_commands.json. The table says whether it must
build; where it builds, the header must be read from the source tree, not from a copy or
link in the build tree.

Usage: include_visibility_test.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# (a source of the library, the header it includes, whether that builds)
CASES = [
    # Faces of what the library links.
    ("calculator/main_form.cpp", "linefield/line_field.h", True),
    ("calculator/main_form.cpp", "compute/operations.h", True),
    ("about/about_form.cpp", "platform/desktop.h", True),
    ("app/main.cpp", "calculator/main_form.h", True),
    ("calculator/failure_messages/failure_message.cpp", "platform/failure_buttons.h", True),
    # Faces of libraries it does not link.
    ("widgets/clickable_label.cpp", "calculator/main_form.h", False),
    ("linefield/line_field.cpp", "compute/operations.h", False),
    ("look/window_look.cpp", "about/about_form.h", False),
    ("compute/operations.cpp", "platform/desktop.h", False),
    ("calculator/failure_messages/failure_message.cpp", "platform/desktop.h", False),
    ("platform/system_desktop.cpp", "calculator/error_table.h", False),
    # Private headers, of a linked library and of another.
    ("calculator/main_form.cpp", "linefield/editable_line.h", False),
    ("app/main.cpp", "calculator/operand_side.h", False),
    ("about/about_form.cpp", "platform/compositor_keymap.h", False),
    ("linefield/line_field.cpp", "calculator/operand_side.h", False),
]


def compile_flags(commands, source):
    for entry in commands:
        if os.path.realpath(entry["file"]) == source:
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            break
    else:
        sys.exit(f"no compile command for {source}")
    flags, skip = [], False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument == source or argument.endswith((".cpp", ".c")) or argument.startswith("-MD"):
            continue
        flags.append(argument)
    return arguments[0], entry["directory"], flags


def main():
    build_dir, source_dir = (os.path.realpath(path) for path in sys.argv[1:3])
    with open(os.path.join(build_dir, "compile_commands.json")) as file:
        commands = json.load(file)
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.cpp")
        for source, header, builds in CASES:
            compiler, directory, flags = compile_flags(commands, os.path.join(source_dir, source))
            with open(probe, "w") as file:
                file.write(f'#include "{header}"\n')
            run = subprocess.run([compiler, *flags, "-fsyntax-only", "-H", probe],
                                 cwd=directory, capture_output=True, text=True)
            built = run.returncode == 0
            if built != builds:
                failures.append(f"{source} including {header}: "
                                f"{'builds' if built else 'does not build'}\n{run.stderr[-600:]}")
                continue
            if built:
                # -H lists each header read, the probe's own include first.
                first = run.stderr.splitlines()[0].lstrip(". ")
                read_from = os.path.realpath(os.path.join(directory, first))
                if not first.startswith(source_dir) or read_from != first:
                    failures.append(f"{source} reads {header} from {first}, not the source tree")
            print(f"ok  {source} {'->' if builds else '-/->'} {header}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
