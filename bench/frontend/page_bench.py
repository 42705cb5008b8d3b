"""The real program under WebKitWebDriver for the page's benchmarks: a fresh data folder, the driver, and the
page's own clock for timings.

    with BenchApp(program) as bench:
        bench.app.press(CONTROL, "7")
        bench.database()  # the program's diagnostics.db, open for writing
"""

import os
import pathlib
import sqlite3
import statistics
import sys
import tempfile

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
from app_harness import AppSession  # noqa: E402
from webdriver import Driver  # noqa: E402

# Runs in the page: the longest gap between turns of a task loop is the longest task that held the page.
HEARTBEAT_START = """
  const beat = { last: performance.now(), gaps: [], running: true };
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const now = performance.now();
    beat.gaps.push(now - beat.last);
    beat.last = now;
    if (beat.running) setTimeout(() => channel.port2.postMessage(0), 5);
  };
  channel.port2.postMessage(0);
  window.__benchBeat = beat;
"""
HEARTBEAT_STOP = "window.__benchBeat.running = false; return window.__benchBeat.gaps;"
# The heartbeat sleeps 5 ms between turns; a gap beyond that is time the page was busy.
HEARTBEAT_PAUSE_MS = 5


class Busy:
    """The page's busy spells seen by the heartbeat: the longest, and how many ran over a limit."""

    def __init__(self, gaps):
        self.spells = sorted(max(0.0, gap - HEARTBEAT_PAUSE_MS) for gap in gaps)

    @property
    def longest(self):
        return self.spells[-1] if self.spells else 0.0

    def over(self, limit):
        return sum(1 for spell in self.spells if spell > limit)

    def __str__(self):
        worst = ", ".join(f"{spell:.0f}" for spell in self.spells[-5:][::-1])
        return (f"longest {self.longest:.0f} ms (worst five: {worst}), {self.over(50)} over 50 ms, "
                f"{self.over(100)} over 100 ms, in {len(self.spells)} turns")


class BenchApp:
    def __init__(self, program):
        self.program = program
        self.home = tempfile.TemporaryDirectory()
        env = dict(os.environ)
        for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            env[folder] = os.path.join(self.home.name, folder.lower())
        self.data_folder = os.path.join(env["XDG_DATA_HOME"], "nl.korvane.diagnostics")
        self.driver = Driver(env)
        self.app = None

    def __enter__(self):
        session = self.driver.session(self.program, ["--automation"])
        self.app = AppSession(session, "bench")
        self.app.wait_until("document.readyState === 'complete' && window.__KORVANE_PAGE_ERRORS__ !== undefined")
        self.app.wait_until("document.getElementById('root').childElementCount > 0")
        return self

    def __exit__(self, *failure):
        try:
            errors = self.app.page_errors() if self.app else []
            if errors:
                print("page errors:", errors)
        finally:
            self.driver.stop()
            self.home.cleanup()

    def database(self):
        return sqlite3.connect(os.path.join(self.data_folder, "diagnostics.db"), timeout=30)

    def invoke(self, command, args):
        return self.app.run("return await window.__KORVANE_IPC__.invoke(args[0], args[1]);", command, args)

    def start_heartbeat(self):
        self.app.run(HEARTBEAT_START)

    def stop_heartbeat(self):
        return Busy(self.app.run(HEARTBEAT_STOP))


def summary(values):
    """Median and largest of a list of milliseconds."""
    return f"median {statistics.median(values):.1f} ms, max {max(values):.1f} ms (n={len(values)})"
