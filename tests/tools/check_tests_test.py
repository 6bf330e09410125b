#!/usr/bin/env python3
"""tools/check-tests on small trees made here: it passes a tree that registers every test its
sources declare, and fails one whose executable lacks a test, one with a suite folder that no
registered executable holds, and one that registers nothing.

    check_tests_test.py PATH_OF_CHECK_TESTS
"""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
failures = []


def write(path, text, mode="w"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode) as f:
        f.write(text)


def make_tree(root, sources, executables):
    """A source folder with test files {relative path: text} and a build tree configured from
    it whose discoveries register executables {name: [texts in the executable]}."""
    source = os.path.join(root, "source")
    build = os.path.join(root, "build")
    for path, text in sources.items():
        write(os.path.join(source, path), text)
    write(os.path.join(build, "CMakeCache.txt"), "CMAKE_HOME_DIRECTORY:INTERNAL=%s\n" % source)
    for name, texts in executables.items():
        exe = os.path.join(build, "tests", name + ".exe")
        write(exe, b"MZ\0" + b"".join(t.encode() + b"\0" for t in texts), "wb")
        write(os.path.join(build, "tests", name + "[1]_include.cmake"),
              "gtest_discover_tests_impl(TEST_EXECUTABLE [==[%s]==] TEST_EXECUTOR [==[%s]==])\n"
              % (exe, sys.executable))
    return build


def check(what, sources, executables, passes, says=()):
    with tempfile.TemporaryDirectory() as root:
        build = make_tree(root, sources, executables)
        run = subprocess.run([sys.executable, CHECK, build], capture_output=True, text=True)
    if (run.returncode == 0) != passes:
        failures.append("%s: exit code %d\n%s" % (what, run.returncode, run.stderr))
    for text in says:
        if text not in run.stderr:
            failures.append("%s: says no %r in\n%s" % (what, text, run.stderr))


SOURCES = {
    "tests/a/one_test.cpp": "TEST(Alpha, First)\n{\n}\n\nTEST_F(Alpha,\n       Second)\n{\n}\n",
    "tests/b/two_test.cpp": "// TEST(Commented, Out) is no test\nTEST_P(Beta, Third)\n{\n}\n",
}
check("every test registered", SOURCES,
      {"test_a": ["Alpha", "First", "Second"], "test_b": ["Beta", "Third"]}, True)
check("a test missing from its executable", SOURCES,
      {"test_a": ["Alpha", "First"], "test_b": ["Beta", "Third"]}, False,
      ["registers 2 of the 3 tests", "tests/a/one_test.cpp: Alpha.Second is in no registered test executable"])
check("a suite folder without a registered executable", SOURCES,
      {"test_a": ["Alpha", "First", "Second"]}, False,
      ["registers 2 of the 3 tests", "Beta.Third is in no registered test executable"])
check("no tests at all", SOURCES, {}, False, ["registers no tests"])

for line in failures:
    print(line, file=sys.stderr)
sys.exit(1 if failures else 0)
