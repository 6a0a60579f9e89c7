"""Writes a generated scene, or with --check fails when the committed file differs from it."""
import os
import sys


def write_or_check(path, text, argv, tool):
    name = os.path.relpath(path, os.path.join(os.path.dirname(__file__), "..", ".."))
    if "--check" in argv:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                print("%s differs from what %s writes: run it and commit" % (name, tool), file=sys.stderr)
                return 1
        return 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0
