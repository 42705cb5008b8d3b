"""The first working day of tests/e2e/test_journey_day.py, walked RUNS times in the real window against the
simulated meters, each run on a fresh data folder: the median and slowest time of every step, the time from the
program's start to the shell's first paint, and the resident memory of the program and its web processes at the
end of each run, which must not grow from run to run by more than 10 %. The bare baseline, measured in the same
runs: one WebDriver round trip to the page (the floor under every action of a step), the page's animation-frame
interval while nothing happens, and the memory right after the start, before the day begins.

    /usr/bin/python3 bench/frontend/journey_bench.py PROGRAM [RUNS] [FIRST_DISPLAY]

Each run starts its own virtual display (xvfb-run -a from FIRST_DISPLAY on, 350 when not given).
"""

import json
import pathlib
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
sys.path.insert(0, str(ROOT / "bench" / "platform"))
import app_harness  # noqa: E402
import journey_day_steps as steps  # noqa: E402
from startup_bench import memory_kib, process_name, started_at  # noqa: E402
from webdriver import descendants  # noqa: E402


class Run(app_harness.AppTestCase):
    """One walk through the day, with the journey's own checks."""

    suite = "journey-bench"

    def runTest(self):
        pass


def summary(values, unit="ms"):
    return f"median {statistics.median(values):.0f} {unit}, slowest {max(values):.0f} {unit}"


def resident_mib(pid):
    """Resident memory of the program and of every process under it, by process name, in MiB."""
    found = {}
    for process in [pid] + descendants(pid):
        name = process_name(process)
        found[name] = found.get(name, 0) + memory_kib(process)[0] / 1024
    return found


def first_paint_ms(app, pid):
    app.wait_until("performance.getEntriesByType('paint').some((entry) => entry.name === 'first-contentful-paint')")
    paint_at = app.run("const paint = performance.getEntriesByType('paint')"
                       ".find((entry) => entry.name === 'first-contentful-paint');"
                       "return (performance.timeOrigin + paint.startTime) / 1000;")
    return (paint_at - started_at(pid)) * 1000


def round_trip_ms(app, times=20):
    spent = []
    for _ in range(times):
        begun = time.monotonic()
        app.run("return 0;")
        spent.append((time.monotonic() - begun) * 1000)
    return statistics.median(spent)


def frame_ms(app, frames=30):
    """The page's mean animation-frame interval: what painting costs on this display."""
    return app.run("const begun = performance.now();"
                   "for (let n = 0; n < args[0]; n += 1) await new Promise((done) => requestAnimationFrame(done));"
                   "return (performance.now() - begun) / args[0];", frames)


def one_run():
    """The day once, on the display this process was given; prints its figures as one JSON line."""
    figures = {}
    case = Run()
    case.setUp()
    try:
        meters = steps.Meters()
        case.addCleanup(meters.stop)
        app = case.start()
        pid = case.driver.programs()[0]
        figures["first paint"] = first_paint_ms(app, pid)
        figures["round trip"] = round_trip_ms(app)
        figures["frame"] = frame_ms(app)
        figures["memory at start"] = resident_mib(pid)
        day = steps.Day(case, app, meters)
        for name, step in steps.FIRST_DAY:
            begun = time.monotonic()
            step(day)
            figures[name] = (time.monotonic() - begun) * 1000
        steps.check_page(day)
        figures["memory at end"] = resident_mib(pid)
        case.tearDown()
    finally:
        case.doCleanups()
    print(json.dumps(figures), flush=True)


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    first_display = sys.argv[3] if len(sys.argv) > 3 else "350"
    figures = {}
    for number in range(1, runs + 1):
        begun = time.monotonic()
        # Each run on a display of its own, as every end-to-end case gets one: a second program on the same X
        # server after a whole day finds the server far slower.
        done = subprocess.run(["xvfb-run", "-a", "-n", first_display, "-s", "-screen 0 1280x800x24", sys.executable,
                               __file__, "--one-run", program], stdout=subprocess.PIPE, text=True, check=True)
        run = json.loads(done.stdout.strip().splitlines()[-1])
        for key, value in run.items():
            figures.setdefault(key, []).append(value)
        total = sum(run[name] for name, _ in steps.FIRST_DAY) / 1000
        print(f"run {number}: the day's steps {total:.1f} s ("
              + ", ".join(f"{name} {run[name] / 1000:.1f}" for name, _ in steps.FIRST_DAY)
              + f"); frame {run['frame']:.0f} ms; resident at the end "
              + ", ".join(f"{name} {mib:.0f} MiB" for name, mib in sorted(run["memory at end"].items()))
              + f"; the run with start and stop {time.monotonic() - begun:.1f} s", flush=True)

    print(f"\n{runs} runs:")
    print(f"  start to the shell's first paint: {summary(figures['first paint'])}")
    print(f"  baseline, one WebDriver round trip to the page: {summary(figures['round trip'])}")
    print(f"  baseline, the page's animation-frame interval at the start: {summary(figures['frame'])}")
    for name, _ in steps.FIRST_DAY:
        print(f"  {name}: {summary(figures[name])}")
    totals = [sum(memory.values()) for memory in figures["memory at end"]]
    starts = [sum(memory.values()) for memory in figures["memory at start"]]
    print(f"  resident memory, all processes, right after the start (baseline): {summary(starts, 'MiB')}")
    print(f"  resident memory, all processes, at the end of each run: "
          + ", ".join(f"{total:.0f}" for total in totals) + " MiB")
    growth = (max(totals[1:] or totals) - totals[0]) / totals[0] * 100
    print(f"  growth from the first run's end to the largest later end: {growth:+.1f} %"
          f" ({'within' if growth <= 10 else 'BEYOND'} 10 %)")


if __name__ == "__main__":
    if sys.argv[1] == "--one-run":
        app_harness.PROGRAM = sys.argv[2]
        one_run()
    else:
        main()
