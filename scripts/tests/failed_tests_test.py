#!/usr/bin/env python3
"""scripts/failed-tests on a recorded ctest run: a failed case far before the
end of a whole executable's output is shown, with its failure, at the end."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

script = pathlib.Path(__file__).resolve().parent.parent / "failed-tests"


def whole_run(failing_case_lines, after):
    lines = ["[==========] Running 3 tests from 1 test suite.", "[ RUN      ] Suite.First", "[       OK ] Suite.First (5 ms)"]
    lines += ["[ RUN      ] Suite.Second"] + failing_case_lines + ["[  FAILED  ] Suite.Second (7 ms)"]
    lines += ["[ RUN      ] Suite.Third"] + [f"chatter {i}" for i in range(after)] + ["[       OK ] Suite.Third (1 ms)"]
    lines += ["[  FAILED  ] 1 test, listed below:", "[  FAILED  ] Suite.Second", " 1 FAILED TEST"]
    return lines


def run(outputs):
    with tempfile.TemporaryDirectory() as folder:
        temporary = pathlib.Path(folder) / "Testing" / "Temporary"
        temporary.mkdir(parents=True)
        log = []
        for number, (name, lines) in enumerate(outputs.items(), start=1):
            log += [f"{number}/{len(outputs)} Test: {name}", "Output:", *lines, "<end of output>"]
        (temporary / "LastTest.log").write_text("\n".join(log) + "\n")
        (temporary / "LastTestsFailed.log").write_text(
            "".join(f"{number}:{name}\n" for number, name in enumerate(outputs, start=1)))
        return subprocess.run([sys.executable, str(script), folder], capture_output=True, text=True, check=True).stdout


class FailedTests(unittest.TestCase):
    def test_a_failure_long_before_the_end_is_shown_from_its_first_failure(self):
        case = [f"setting up {i}" for i in range(100)]
        case += ["Test.cpp:12: Failure", "Expected equality of these values:", "  boxes", "    Which is: { \"x\" }"]
        shown = run({"suite.whole": whole_run(case, after=500)})
        self.assertIn("===== failed: suite.whole: Suite.Second =====", shown)
        self.assertIn("Test.cpp:12: Failure\nExpected equality of these values:\n  boxes\n", shown)
        self.assertNotIn("setting up 99\n", shown)
        self.assertIn("chatter 499", shown)  # and the tail, as before
        self.assertIn("1 test(s) failed in", shown.strip().splitlines()[-1])

    def test_a_sanitizer_report_before_the_tail_is_shown(self):
        lines = ["=================================================================",
                 "==123==ERROR: LeakSanitizer: detected memory leaks", "Direct leak of 8 byte(s)"]
        lines += [f"    #{i} 0x0 in frame{i}" for i in range(200)]
        shown = run({"suite.leak": lines})
        self.assertIn("the sanitizer's report", shown)
        self.assertIn("Direct leak of 8 byte(s)", shown)
        self.assertIn("frame199", shown)

    def test_output_without_test_cases_is_shown_by_its_tail(self):
        shown = run({"tool.run": [f"line {i}" for i in range(100)]})
        self.assertIn("last 60 lines", shown)
        self.assertIn("line 99", shown)
        self.assertNotIn("line 39\n", shown)
        self.assertNotIn("===== failed: tool.run: ", shown)


if __name__ == "__main__":
    unittest.main()
