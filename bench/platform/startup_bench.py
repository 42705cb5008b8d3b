"""The real program under WebKitWebDriver: time from the start of its process to the first paint of the page,
resident memory of the program and of its web processes, and greet round trips from the page.

    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/platform/startup_bench.py PROGRAM [RUNS]
"""

import os
import pathlib
import statistics
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from webdriver import Driver, descendants  # noqa: E402

GREETS = 1000


def started_at(pid):
    """The process's start as seconds since the epoch, to a clock tick."""
    with open(f"/proc/{pid}/stat") as stat:
        since_boot = int(stat.read().rsplit(")", 1)[1].split()[19]) / os.sysconf("SC_CLK_TCK")
    with open("/proc/uptime") as uptime:
        age = float(uptime.read().split()[0]) - since_boot
    return time.time() - age


def memory_kib(pid):
    """Resident and proportional set size; shared library pages count in full in the first, shared out in the
    second."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        fields = {line.split(":")[0]: int(line.split()[1]) for line in rollup if line.endswith("kB\n")}
    return fields["Rss"], fields["Pss"]


def process_name(pid):
    with open(f"/proc/{pid}/comm") as comm:
        return comm.read().strip()


def one_run(program):
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ)
    for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
        env[folder] = os.path.join(home.name, folder.lower())
    driver = Driver(env)
    try:
        session = driver.session(program, ["--automation"])
        session.wait_until("performance.getEntriesByType('paint').length > 0")
        pid = driver.programs()[0]
        painted = session.run(
            "const paint = performance.getEntriesByType('paint')[0];"
            "return (performance.timeOrigin + paint.startTime) / 1000;"
        )
        greet_ms = session.run(
            f"const ipc = window.__KORVANE_IPC__; const start = performance.now();"
            f"for (let i = 0; i < {GREETS}; i++) await ipc.invoke('greet', {{ name: 'Ada' }});"
            f"return performance.now() - start;"
        )
        time.sleep(2)
        memory = {process: memory_kib(process) for process in [pid] + descendants(pid)}
        names = {child: process_name(child) for child in memory}
        return (painted - started_at(pid)) * 1000, greet_ms, memory, names
    finally:
        driver.stop()
        home.cleanup()


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    paints, greets, resident, proportional = [], [], [], []
    for run in range(runs):
        paint_ms, greet_ms, memory, names = one_run(program)
        paints.append(paint_ms)
        greets.append(greet_ms)
        resident.append(sum(rss for rss, _ in memory.values()))
        proportional.append(sum(pss for _, pss in memory.values()))
        parts = ", ".join(
            f"{names[pid]} {rss / 1024:.0f} MiB resident ({pss / 1024:.0f} MiB proportional)"
            for pid, (rss, pss) in memory.items()
        )
        print(f"run {run + 1}: first paint {paint_ms:.0f} ms after start; {GREETS} greets {greet_ms:.0f} ms; {parts}")
    print(
        f"median: first paint {statistics.median(paints):.0f} ms; greet round trip "
        f"{statistics.median(greets) / GREETS:.3f} ms; in all {statistics.median(resident) / 1024:.0f} MiB resident, "
        f"{statistics.median(proportional) / 1024:.0f} MiB proportional"
    )


if __name__ == "__main__":
    main()
