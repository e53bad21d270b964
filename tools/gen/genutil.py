"""Shared steps of the table generators."""
import os


def default_root():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def write_or_check(path, text, check, generator):
    """Writes text to path, or with check compares them; returns the exit code."""
    if check:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except FileNotFoundError:
            same = False
        if not same:
            print("%s differs from its generator; run tools/gen/%s" % (path, generator))
            return 1
        return 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0
