"""A working session of any length in the real window, with no WebKit variable set: three links to simulated
meters (tests/peers/meter_peer.py, one process per link on a fixed 127.0.0.1 port) on the Dashboard, each card
set to its interval on every visit; the Logger recording ten Float32 registers of the first link (started with
its view open, so it records on in the backend after the first tab change); the tab switched between Logger and
Dashboard at a fixed period; and, at the middle of every outage period, the first link's meter stopped for a
while and started again on the same port.

Beside it, in the same run and sampled at the same moments: an idle bare GTK + WebKitGTK window
(bench/platform/bare_window.c, without compositing as the program renders) and the bare program on its Connect
view with no link, both under WebDriver as the session is. Every sample reads Rss, Pss, Private_Clean,
Private_Dirty, Anonymous and Swap of every process (program, web process, network process) from
/proc/PID/smaps_rollup into a CSV, and the page's own counts (elements, fibers, items held per component in
hook state, live timers, animation frames and listeners; page_counts.py) into a second CSV. At the end: growth
per hour after the settling time (least-squares slope) of Private_Dirty and Rss per process, process restarts,
page errors, and whether every Dashboard card still advances its "Laatst gepolld" (screenshot
build/screenshots/bench-long-session-end.png).

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/long_session_bench.py PROGRAM \\
        [--minutes 240] [--name before]
    # accelerated: cards at 1 s, the Logger at 100 ms, a tab change every minute, an outage every 4 minutes
    ... --minutes 40 --logger-interval 100ms --switch-every 1 --outage-every 4 --outage-seconds 30 \\
        --sample-seconds 15 --settle-minutes 8 --name fast
"""

import argparse
import contextlib
import csv
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import time

from page_bench import REPOSITORY, BenchApp
from page_counts import install_counters, page_counts

sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "bench" / "platform"))
from app_harness import CONTROL  # noqa: E402
from startup_bench import build_bare_window  # noqa: E402
from webdriver import Driver, descendants, free_port  # noqa: E402

LINKS = 3
REGISTERS = 10
FLOAT_ADDRESSES = [0, 70, 6, 12, 72, 2, 4, 8, 10, 14]
MEMORY_FIELDS = ("Rss", "Pss", "Private_Clean", "Private_Dirty", "Anonymous", "Swap")
PROCESS_PARTS = {"program": None, "web": "WebKitWebProces", "network": "WebKitNetworkPr"}
METER_PEER = REPOSITORY / "tests" / "peers" / "meter_peer.py"
MIB = 1024
LAST_POLL = re.compile(r"Laatst gepolld: (\d\d:\d\d:\d\d)")
CARD_TIMES = "return [...document.querySelectorAll('article')].map((card) => card.innerText);"


def smaps_rollup(pid):
    """The memory fields of a process, in KiB."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        fields = {line.split(":")[0]: int(line.split()[1]) for line in rollup if line.endswith("kB\n")}
    return {field: fields.get(field, 0) for field in MEMORY_FIELDS}


def command_name(pid):
    with open(f"/proc/{pid}/comm") as comm:
        return comm.read().strip()


def process_ids(driver):
    """The program that the driver started and its web and network processes, by part."""
    (program,) = driver.programs()
    found = {"program": program}
    for part, name in PROCESS_PARTS.items():
        if name is None:
            continue
        matches = [pid for pid in descendants(program) if command_name(pid).startswith(name)]
        if len(matches) != 1:
            raise RuntimeError(f"expected one {name} under {program}, found {matches}")
        found[part] = matches[0]
    return found


class Meter:
    """One simulated meter on a fixed loopback port, which can be stopped and started again on that port."""

    def __init__(self):
        self.port = free_port()
        self.process = None

    def start(self, wait_seconds=15):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", str(METER_PEER), "--tcp", str(self.port), "--sdm630", "1"],
            stdout=subprocess.PIPE, text=True)
        readable, _, _ = select.select([self.process.stdout], [], [], wait_seconds)
        if not readable or json.loads(self.process.stdout.readline())["tcp_port"] != self.port:
            self.stop()
            raise RuntimeError(f"the meter on port {self.port} did not start")
        return self

    def stop(self):
        if self.process is None:
            return
        # Leaving the block closes its output and waits for it; the peer ends at once on the signal.
        with self.process:
            self.process.terminate()
        self.process = None


class BareWindow:
    """bench/platform/bare_window.c under its own WebDriver, idle on its one-line page."""

    def __init__(self, binary):
        self.home = tempfile.TemporaryDirectory()
        env = dict(os.environ)
        for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            env[folder] = os.path.join(self.home.name, folder.lower())
        self.driver = Driver(env)
        self.session = self.driver.session(binary, ["--automation", "--no-compositing"])
        self.session.wait_until("document.readyState === 'complete'")

    def close(self):
        self.driver.stop()
        self.home.cleanup()


def slope_per_hour(samples):
    """Least-squares slope of (minute, KiB) samples, in MiB an hour."""
    count = len(samples)
    if count < 2:
        return float("nan")
    mean_x = sum(x for x, _ in samples) / count
    mean_y = sum(y for _, y in samples) / count
    spread = sum((x - mean_x) ** 2 for x, _ in samples)
    return sum((x - mean_x) * (y - mean_y) for x, y in samples) / spread * 60 / MIB if spread else float("nan")


def in_sight(app, element):
    # The register table reaches under the console panel.
    app.run("args[0].scrollIntoView({ block: 'center' });", element)


def click_in_sight(app, element):
    in_sight(app, element)
    app.click(element)


def start_logging(app, port, interval):
    app.press(CONTROL, "6")
    app.find_text(f"127.0.0.1:{port} (ID:1)", tag="option")
    add = app.find_text("Register toevoegen", tag="button")
    for _ in range(REGISTERS - 2):
        click_in_sight(app, add)
    # Ten Float32 values: the meter's five readings and the words between them.
    for index, field in enumerate(app.find_all("input[aria-label=Adres]")[2:], start=2):
        in_sight(app, field)
        app.replace(field, str(FLOAT_ADDRESSES[index]))
    for select_box in app.find_all("select[aria-label=Datatype]")[2:]:
        in_sight(app, select_box)
        app.click(app.find_text("Float32", tag="option", within=select_box))
    click_in_sight(app, app.find_text(interval, tag="option"))
    click_in_sight(app, app.find_text("Start Logging", tag="button"))
    app.find_text("Stop Logging", tag="button")
    app.wait_until("[...document.querySelectorAll('p')].find((p) => p.textContent.startsWith('Sessie: '))"
                   f"?.textContent.split('Records: ').length - 1 === {REGISTERS}", 20)


def show_dashboard(app, interval):
    """The Dashboard with every card set to the interval."""
    app.press(CONTROL, "5")
    app.wait_until(f"document.querySelectorAll('article').length === {LINKS}")
    for index in range(LINKS):
        card = app.find_all("article")[index]
        app.click(app.find("button[aria-label=Instellingen]", within=card))
        app.click(app.find_text(interval, tag="option", within=card))
    app.wait_until("[...document.querySelectorAll('article')]"
                   f".every((card) => card.innerText.includes('Poll: elke {interval}'))")


def cards_advancing(app, seconds=4):
    """Per card, whether its last poll time changed within `seconds`."""
    before = [LAST_POLL.search(text) for text in app.run(CARD_TIMES)]
    time.sleep(seconds)
    after = [LAST_POLL.search(text) for text in app.run(CARD_TIMES)]
    return [bool(a and b and a.group(1) != b.group(1)) for a, b in zip(before, after)]


class Schedule:
    """The session's moments, in minutes from the start: a sample every `sample_seconds`, a tab change every
    `switch_every` minutes, and an outage of `outage_seconds` in the middle of every `outage_every` minutes; at
    one moment a change comes before the sample."""

    def __init__(self, minutes, sample_seconds, switch_every, outage_every, outage_seconds):
        step = sample_seconds / 60
        self.events = [(index * step, 1, "sample") for index in range(round(minutes / step) + 1)]
        self.events += [(switch_every * n, 0, "switch") for n in range(1, int(minutes / switch_every) + 1)
                        if switch_every * n < minutes]
        for n in range(int(minutes / outage_every) + 1):
            down = outage_every * n + outage_every / 2
            up = down + outage_seconds / 60
            if up < minutes:
                self.events += [(down, 0, "down"), (up, 0, "up")]
        self.events.sort()

    def run(self, act):
        """Calls act(moment, event) at each moment, in order, from now."""
        started = time.monotonic()
        for moment, _, event in self.events:
            time.sleep(max(0.0, started + moment * 60 - time.monotonic()))
            act(moment, event)


def write_summary(out, options, rows, settle):
    parts = sorted({(row["which"], row["part"]) for row in rows}, key=lambda key: (key[0] != "session", key))
    out(f"Growth per hour after minute {settle:g} (least-squares slope), and the values at minute 0, {settle:g}"
        " and the end (MiB):")
    for which, part in parts:
        mine = [row for row in rows if row["which"] == which and row["part"] == part]
        line = []
        for field in ("Private_Dirty", "Rss"):
            samples = [(row["minute"], row[field]) for row in mine]
            settled = [(minute, value) for minute, value in samples if minute >= settle]
            at_settle = settled[0][1] if settled else float("nan")
            line.append(f"{field} {slope_per_hour(settled):+.2f} MiB/h ({samples[0][1] / MIB:.1f} /"
                        f" {at_settle / MIB:.1f} / {samples[-1][1] / MIB:.1f})")
        out(f"  {which:>12} {part:<8} " + "; ".join(line))


def write_page_summary(out, page_rows, settle):
    """The page's counts at the first sample after the settling time and at the last, on each tab."""
    out(f"The page's own counts, first sample on each tab after minute {settle:g} -> last sample on it:")
    for tab in sorted({row["tab"] for row in page_rows}):
        mine = [row for row in page_rows if row["tab"] == tab and row["minute"] >= settle]
        if not mine:
            continue
        first, last = mine[0], mine[-1]

        def text(row):
            return (f"{sum(row['held'].values())} held in hook state, {row['elements']} elements, {row['fibers']} fibers,"
                    f" {row['intervals']} intervals, {row['timeouts']} time-outs, {row['frames']} frames,"
                    f" {sum(row['listeners'].values())} listeners (+{row['detached_listeners']} on nodes gone)")

        out(f"  {tab} (minute {first['minute']:g} -> {last['minute']:g}): {text(first)} -> {text(last)}")


def run(options):
    program = os.path.abspath(options.program)
    os.makedirs(options.output, exist_ok=True)
    memory_path = os.path.join(options.output, f"bench-long-session-{options.name}.csv")
    page_path = os.path.join(options.output, f"bench-long-session-{options.name}-page.csv")
    summary_path = os.path.join(options.output, f"bench-long-session-{options.name}.txt")
    schedule = Schedule(options.minutes, options.sample_seconds, options.switch_every, options.outage_every,
                        options.outage_seconds)
    build_folder = tempfile.TemporaryDirectory()
    meters = [Meter().start() for _ in range(LINKS)]
    rows = []
    page_rows = []
    restarts = []
    outage_log = []
    try:
        with BenchApp(program) as bench, contextlib.ExitStack() as baselines:
            idle = baselines.enter_context(BenchApp(program))
            bare = BareWindow(build_bare_window(build_folder.name))
            baselines.callback(bare.close)
            app = bench.app
            for meter in meters:
                bench.invoke("connect_tcp", {"ip": "127.0.0.1", "port": meter.port, "slaveId": 1})
            install_counters(app)
            show_dashboard(app, options.card_interval)
            start_logging(app, meters[0].port, options.logger_interval)
            drivers = {"session": bench.driver, "idle-program": idle.driver, "bare-window": bare.driver}
            ids = {which: process_ids(driver) for which, driver in drivers.items()}
            with open(memory_path, "w", newline="") as memory_file, open(page_path, "w", newline="") as page_file:
                memory_csv = csv.writer(memory_file)
                memory_csv.writerow(["minute", "which", "part", "pid", "tab", "outage", *(f"{f}_kib" for f in MEMORY_FIELDS)])
                page_csv = csv.writer(page_file)
                page_csv.writerow(["minute", "tab", "elements", "fibers", "intervals", "timeouts", "frames",
                                   "listeners", "detached_listeners", "held_items", "held_by_component"])
                state = {"tab": "logger", "outage": False}

                def act(moment, event):
                    if event == "switch":
                        state["tab"] = "dashboard" if state["tab"] == "logger" else "logger"
                        if state["tab"] == "dashboard":
                            show_dashboard(app, options.card_interval)
                        else:
                            app.press(CONTROL, "6")
                    elif event in ("down", "up"):
                        (meters[0].stop if event == "down" else meters[0].start)()
                        state["outage"] = event == "down"
                        outage_log.append(f"{event} at minute {moment:.2f}")
                    else:
                        record_sample(moment, state["tab"], state["outage"])

                def record_sample(moment, tab, outage):
                    for which, driver in drivers.items():
                        now = process_ids(driver)
                        if now != ids[which]:
                            restarts.append(f"minute {moment:.2f}: {which} {ids[which]} -> {now}")
                            ids[which] = now
                        for part, pid in now.items():
                            memory = smaps_rollup(pid)
                            rows.append({"minute": moment, "which": which, "part": part, **memory})
                            memory_csv.writerow([f"{moment:.2f}", which, part, pid, tab, int(outage),
                                                 *(memory[field] for field in MEMORY_FIELDS)])
                    counts = page_counts(app)
                    page_rows.append({"minute": moment, "tab": tab, **counts})
                    held = counts["held"]
                    page_csv.writerow([f"{moment:.2f}", tab, counts["elements"], counts["fibers"], counts["intervals"],
                                       counts["timeouts"], counts["frames"], json.dumps(counts["listeners"]),
                                       counts["detached_listeners"], sum(held.values()), json.dumps(held, sort_keys=True)])
                    memory_file.flush()
                    page_file.flush()
                    web = [row for row in rows[-9:] if row["part"] == "web"]
                    print(f"minute {moment:.2f} ({tab}{', outage' if outage else ''}): "
                          + ", ".join(f"{row['which']} web PD {row['Private_Dirty'] / MIB:.1f} MiB" for row in web)
                          + f"; page held {sum(held.values())}, elements {counts['elements']}, listeners"
                          f" {sum(counts['listeners'].values())} (+{counts['detached_listeners']} on nodes gone)",
                          file=sys.stderr, flush=True)

                schedule.run(act)
            show_dashboard(app, options.card_interval)
            time.sleep(3)
            advancing = cards_advancing(app)
            errors = app.page_errors() + idle.app.page_errors()
            # The idle program bears the program's title too and the windows lie on one another: the baselines go
            # first, and the Dashboard is drawn anew where it lay, so the picture is of the cards.
            baselines.close()
            app.press(CONTROL, "6")
            show_dashboard(app, options.card_interval)
            time.sleep(3)
            app.screenshot("long-session-end")
            stored = bench.database().execute("SELECT COUNT(*) FROM log_data").fetchone()[0]
    finally:
        for meter in meters:
            meter.stop()
        build_folder.cleanup()

    lines = []
    out = lines.append
    out(f"A working session of {options.minutes} minutes ({options.name}): {LINKS} links on the Dashboard at"
        f" {options.card_interval}, the Logger recording {REGISTERS} Float32 registers at {options.logger_interval}"
        f" ({stored} values stored), tabs switched every {options.switch_every:g} minutes, the first link's meter"
        f" stopped for {options.outage_seconds:g} s in the middle of every {options.outage_every:g} minutes"
        f" ({'; '.join(outage_log)})")
    out(f"Samples every {options.sample_seconds:g} s: {memory_path} (memory), {page_path} (page counts)")
    settle = min(options.settle_minutes, options.minutes / 2)
    write_summary(out, options, rows, settle)
    write_page_summary(out, page_rows, settle)
    out(f"Process restarts: {restarts or 'none'}; page errors: {errors}; cards advancing at the end: {advancing}")
    text = "\n".join(lines)
    print(text)
    with open(summary_path, "w") as summary:
        summary.write(text + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--minutes", type=float, default=240)
    parser.add_argument("--card-interval", default="1s", help="a Dashboard interval caption")
    parser.add_argument("--logger-interval", default="250ms", help="a Logger interval caption")
    parser.add_argument("--switch-every", type=float, default=5, help="minutes between tab changes")
    parser.add_argument("--outage-every", type=float, default=60, help="minutes between outages")
    parser.add_argument("--outage-seconds", type=float, default=60)
    parser.add_argument("--sample-seconds", type=float, default=60)
    parser.add_argument("--settle-minutes", type=float, default=60, help="growth is measured after this")
    parser.add_argument("--name", default="run", help="names the CSV files")
    parser.add_argument("--output", default=str(REPOSITORY / "build"))
    run(parser.parse_args())


if __name__ == "__main__":
    main()
