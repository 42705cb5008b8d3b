"""Adds up the JUnit XML files of a test run and prints one line: N passed, N failed."""

import pathlib
import sys
import xml.etree.ElementTree as ET


def count(folder: pathlib.Path) -> tuple[int, int, int]:
    passed = failed = skipped = 0
    for report in sorted(folder.glob("*.xml")):
        try:
            cases = ET.parse(report).getroot().iter("testcase")
        except ET.ParseError as error:
            print(f"{report.name}: unreadable ({error})")
            failed += 1
            continue
        for case in cases:
            if case.find("failure") is not None or case.find("error") is not None:
                failed += 1
                print(f"FAILED: {case.get('classname', '')} {case.get('name', '')}")
            elif case.find("skipped") is not None:
                skipped += 1
            else:
                passed += 1
    return passed, failed, skipped


def main() -> int:
    passed, failed, skipped = count(pathlib.Path(sys.argv[1]))
    line = f"{passed} passed, {failed} failed"
    if skipped:
        line += f", {skipped} skipped"
    print(line)
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
