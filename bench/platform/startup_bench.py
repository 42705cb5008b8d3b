"""The real program beside a bare GTK 3 + WebKitGTK 4.1 window (bare_window.c, built here with the system's
compiler), both started by WebKitWebDriver and measured the same way, interleaved in one run:

- exec to first contentful paint of the page;
- proportional memory (PSS) of the program and all its processes 2 s after that paint;
- CPU of all its processes over 20 s at rest; for the program also with one online TCP link to a Modbus peer
  on 127.0.0.1, and whether the status icon's pulse is still seen in the screen's pixels over 4 s; beside it the
  floor of that pulse: the bare window with one such pulsing icon, rendered without compositing as the program is;
- for the program, greet round trips through the page's channel.

    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/platform/startup_bench.py PROGRAM [RUNS]
"""

import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))
sys.path.insert(0, str(HERE.parents[1] / "tests" / "peers"))
from peer_launcher import start_pymodbus_peer  # noqa: E402
from webdriver import Driver, descendants  # noqa: E402
from x_screen import greens_over  # noqa: E402

GREETS = 1000
SETTLE_S = 2
CPU_S = 20
PULSE_S = 4
PROGRAM_TITLE = "Korvane Diagnostics"
ONLINE_ICON = "aside [role=img][aria-label=online]"


def build_bare_window(folder):
    flags = subprocess.run(
        ["pkg-config", "--cflags", "--libs", "gtk+-3.0", "webkit2gtk-4.1"], capture_output=True, text=True, check=True
    ).stdout.split()
    binary = os.path.join(folder, "bare_window")
    subprocess.run(["cc", "-O2", str(HERE / "bare_window.c"), "-o", binary, *flags], check=True)
    return binary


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


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def core_share_over(pids, seconds):
    before, start = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pids) - before) / (time.monotonic() - start) * 100


def one_run(binary, is_program, arguments=()):
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ)
    for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
        env[folder] = os.path.join(home.name, folder.lower())
    driver = Driver(env)
    peer = None
    try:
        session = driver.session(binary, ["--automation", *arguments])
        session.wait_until("performance.getEntriesByName('first-contentful-paint').length > 0", limit=60)
        pid = driver.programs()[0]
        painted = session.run(
            "const paint = performance.getEntriesByName('first-contentful-paint')[0];"
            "return (performance.timeOrigin + paint.startTime) / 1000;"
        )
        figures = {"paint_ms": (painted - started_at(pid)) * 1000}
        time.sleep(SETTLE_S)
        processes = [pid] + descendants(pid)
        figures["pss_mib"] = sum(memory_kib(process)[1] for process in processes) / 1024
        figures["rest_cpu"] = core_share_over(processes, CPU_S)
        if is_program:
            figures["greet_ms"] = session.run(
                f"const ipc = window.__KORVANE_IPC__; const start = performance.now();"
                f"for (let i = 0; i < {GREETS}; i++) await ipc.invoke('greet', {{ name: 'Ada' }});"
                f"return performance.now() - start;"
            ) / GREETS
            peer, ready = start_pymodbus_peer("--tcp", "0", "--unit", "1")
            session.run(
                "await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 1 });",
                ready["tcp_port"],
            )
            session.wait_until(f"document.querySelector('{ONLINE_ICON}') !== null", limit=10)
            time.sleep(SETTLE_S)
            figures["link_cpu"] = core_share_over(processes, CPU_S)
            greens = greens_over(session, PROGRAM_TITLE, ONLINE_ICON, seconds=PULSE_S)
            figures["pulse_seen"] = max(greens) > 150 and min(greens) < max(greens) * 0.8
            figures["pulse_greens"] = (min(greens), max(greens))
        return figures
    finally:
        driver.stop()
        if peer is not None:
            peer.terminate()
            peer.wait(10)
            peer.stdout.close()
        home.cleanup()


def spread(values, unit, digits=0):
    return (
        f"{statistics.median(values):.{digits}f} {unit} "
        f"({min(values):.{digits}f}\u2013{max(values):.{digits}f})"
    )


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    with tempfile.TemporaryDirectory() as folder:
        bare = build_bare_window(folder)
        results = {"bare": [], "program": [], "pulse": []}
        for run in range(runs):
            # Alternate the order, so that none always meets the machine's warmer caches.
            order = [("bare", bare, ()), ("program", program, ()), ("pulse", bare, ("--pulse", "--no-compositing"))]
            for name, binary, arguments in order if run % 2 == 0 else order[::-1]:
                figures = one_run(binary, name == "program", arguments)
                results[name].append(figures)
                print(f"run {run + 1} {name}: " + ", ".join(f"{key} {value}" for key, value in figures.items()),
                      flush=True)
    bare_runs, program_runs, pulse_runs = results["bare"], results["program"], results["pulse"]

    def column(runs_of, key):
        return [figures[key] for figures in runs_of]

    print(f"\nmedians of {runs} interleaved runs each (ranges in brackets)")
    for key, label, unit in [("paint_ms", "exec to first paint", "ms"), ("pss_mib", "PSS 2 s after", "MiB")]:
        bare_values, program_values = column(bare_runs, key), column(program_runs, key)
        ratio = statistics.median(program_values) / statistics.median(bare_values)
        print(f"{label}: bare {spread(bare_values, unit)}, program {spread(program_values, unit)}: {ratio:.2f}x")
    print(f"CPU at rest, no link: bare {spread(column(bare_runs, 'rest_cpu'), '%', 1)}, "
          f"program {spread(column(program_runs, 'rest_cpu'), '%', 1)} of a core")
    print(f"CPU at rest, one online TCP link: program {spread(column(program_runs, 'link_cpu'), '%', 1)} of a core; "
          f"pulse seen in {sum(column(program_runs, 'pulse_seen'))} of {runs} runs; the bare window's one pulsing "
          f"icon without compositing {spread(column(pulse_runs, 'rest_cpu'), '%', 1)}")
    print(f"greet round trip: {spread(column(program_runs, 'greet_ms'), 'ms', 3)}")


if __name__ == "__main__":
    main()
