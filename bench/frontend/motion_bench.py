"""CPU of the program and all its web processes at rest in three states that can last for hours, beside a bare
GTK 3 + WebKitGTK 4.1 window (bench/platform/bare_window.c) measured the same way, interleaved in one run:

- one online TCP link to a libmodbus meter on 127.0.0.1, on the Connect view (the status icon's glow);
- the Logger recording that meter's two default registers at 1 s, the view open (the REC dot, the live chart):
  over its first 20 s, and over a minute once the chart holds its 100 live points and the web process's JIT
  threads have mostly done compiling the code that runs once a second (as a recording left running is);
- the Dashboard with one card whose pymodbus peer on 127.0.0.1 answers every read with an exception, so that
  its five readings never come (its spinners).
Beside the last two, the same state with every moving element (online icons, REC dot, spinners) taken out of
the drawing: what the state costs without its motions.

Given a second program (the same program built before a change), it is measured in the same runs beside the
first.

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/motion_bench.py PROGRAM [BEFORE] [RUNS]

KORVANE_METER_PEER names the meter peer when PROGRAM is not in a build folder (see tests/peers/libmodbus_meters.py).
"""

import statistics
import sys
import tempfile
import time

from page_bench import REPOSITORY, BenchApp

sys.path.insert(0, str(REPOSITORY / "bench" / "platform"))
sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from app_harness import CONTROL  # noqa: E402
from libmodbus_meters import MeterPeers  # noqa: E402
from peer_launcher import start_pymodbus_peer  # noqa: E402
from startup_bench import build_bare_window, core_share_over, one_run  # noqa: E402
from webdriver import descendants  # noqa: E402

SETTLE_S = 3
CPU_S = 20
RECORDING_SETTLE_S = 120
RECORDING_CPU_S = 60
STATES = [("link", "one online link, Connect view"),
          ("logger_start", "Logger recording 2 registers at 1 s, its first 20 s"),
          ("logger", "Logger recording 2 registers at 1 s, the minute after 2 minutes"),
          ("logger_still", "  the same, its motions out of the drawing"),
          ("dashboard", "Dashboard, one card answered only by exceptions"),
          ("dashboard_still", "  the same, its motions out of the drawing")]
# What moves: the online icons, the dot beside REC and the spinners.
STILL = """
  const moving = [...document.querySelectorAll('[role=img][aria-label=online], svg.lucide-loader-circle')];
  const rec = [...document.querySelectorAll('span')].find((span) => span.textContent.startsWith('REC '));
  if (rec) moving.push(rec.firstElementChild);
  for (const element of moving) element.style.display = 'none';
  window.__benchStill = moving;
"""
MOVING_AGAIN = "for (const element of window.__benchStill) element.style.display = '';"


def program_run(program, meter_port, exception_port):
    with BenchApp(program) as bench:
        app = bench.app
        pid = bench.driver.programs()[0]

        def share(seconds=CPU_S):
            time.sleep(SETTLE_S)
            return core_share_over([pid] + descendants(pid), seconds)

        meter = bench.invoke("connect_tcp", {"ip": "127.0.0.1", "port": meter_port, "slaveId": 1})
        app.wait_until("document.querySelector('aside [role=img][aria-label=online]') !== null", limit=10)
        figures = {"link": share()}

        app.press(CONTROL, "6")
        app.find_text(f"127.0.0.1:{meter_port} (ID:1)", tag="option")
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")
        app.wait_until("document.querySelector('.recharts-wrapper') !== null", limit=15)
        recording_since = time.monotonic()
        figures["logger_start"] = share()
        time.sleep(max(0.0, recording_since + RECORDING_SETTLE_S - SETTLE_S - time.monotonic()))
        figures["logger"] = share(RECORDING_CPU_S)
        app.run(STILL)
        figures["logger_still"] = share()
        app.run(MOVING_AGAIN)
        app.click(app.find_text("Stop Logging", tag="button"))
        app.find_text("Start Logging", tag="button")

        bench.invoke("disconnect", {"connectionId": meter})
        bench.invoke("connect_tcp", {"ip": "127.0.0.1", "port": exception_port, "slaveId": 1})
        app.press(CONTROL, "5")
        app.wait_until("document.querySelectorAll('article').length === 1"
                       " && document.querySelector('article [aria-label=offline]') !== null"
                       " && document.querySelectorAll('article [aria-label=laden]').length === 5", limit=15)
        figures["dashboard"] = share()
        app.run(STILL)
        figures["dashboard_still"] = share()
        return figures


def spread(values):
    return f"{statistics.median(values):.1f} % ({min(values):.1f}\u2013{max(values):.1f})"


def main():
    program = sys.argv[1]
    before = sys.argv[2] if len(sys.argv) > 2 else None
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    meters = MeterPeers(program).start("--tcp", "1")
    exceptions, ready = start_pymodbus_peer("--tcp", "0", "--unit", "1", "--exception", "1:2")
    try:
        with tempfile.TemporaryDirectory() as folder:
            bare = build_bare_window(folder)
            subjects = [("bare", bare), ("program", program)] + ([("before", before)] if before else [])
            results = {name: [] for name, _ in subjects}
            for run in range(runs):
                # Alternate the order, so that none always meets the machine's warmer caches.
                for name, binary in subjects if run % 2 == 0 else subjects[::-1]:
                    if name == "bare":
                        figures = {"rest": one_run(binary, False)["rest_cpu"]}
                    else:
                        figures = program_run(binary, meters.ready["tcp_ports"][0], ready["tcp_port"])
                    results[name].append(figures)
                    shares = ", ".join(f"{key} {value:.1f} %" for key, value in figures.items())
                    print(f"run {run + 1} {name}: {shares}", flush=True)
    finally:
        meters.stop()
        exceptions.terminate()
        exceptions.wait(10)
        exceptions.stdout.close()

    print(f"\nCPU of all processes, % of a core over {CPU_S} s (the settled recording over {RECORDING_CPU_S} s): "
          f"medians of {runs} interleaved runs (ranges)")
    print(f"bare WebKitGTK window at rest: {spread([figures['rest'] for figures in results['bare']])}")
    for key, label in STATES:
        line = f"{label}: program {spread([figures[key] for figures in results['program']])}"
        if before:
            line += f", before {spread([figures[key] for figures in results['before']])}"
        print(line)


if __name__ == "__main__":
    main()
