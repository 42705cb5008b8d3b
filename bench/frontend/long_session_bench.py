"""One hour of a working session in the real window, with no WebKit variable set: three links to libmodbus meters
on 127.0.0.1 on the Dashboard (set to 1 s at the start; the Dashboard shown anew polls at its 5 s), the Logger recording 10 registers of the first link at 250 ms
(started with its view open), and the tab switched between Logger and Dashboard every 5 minutes. Every minute
the private memory (USS) of the program and of its web process is sampled; beside it, in the same run, a bare
program that shows its Connect view with no link and does nothing, sampled the same way. At the end: growth
after the first 5 minutes (least-squares slope per hour, and last minus minute 5), process restarts, page errors,
and whether every Dashboard card still advances its "Laatst gepolld" (screenshot
build/screenshots/bench-long-session-end.png).

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/long_session_bench.py PROGRAM [MINUTES]
"""

import contextlib
import re
import sys
import time

from page_bench import REPOSITORY, BenchApp

sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from app_harness import CONTROL  # noqa: E402
from libmodbus_meters import MeterPeers  # noqa: E402
from webdriver import descendants  # noqa: E402

LINKS = 3
REGISTERS = 10
FLOAT_ADDRESSES = [0, 70, 6, 12, 72, 2, 4, 8, 10, 14]
SWITCH_MINUTES = 5
SETTLE_MINUTES = 5
MIB = 1024 * 1024
LAST_POLL = re.compile(r"Laatst gepolld: (\d\d:\d\d:\d\d)")
CARD_TIMES = "return [...document.querySelectorAll('article')].map((card) => card.innerText);"


def uss(pid):
    """Private clean plus private dirty bytes of a process."""
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1]) * 1024
    return total


def command_name(pid):
    with open(f"/proc/{pid}/comm") as comm:
        return comm.read().strip()


def processes(bench):
    """The program's id and its web process's id."""
    (program,) = bench.driver.programs()
    web = [pid for pid in descendants(program) if command_name(pid).startswith("WebKitWebProces")]
    if len(web) != 1:
        raise RuntimeError(f"expected one web process under {program}, found {web}")
    return program, web[0]


def slope_per_hour(samples):
    """Least-squares slope of (minute, bytes) samples, in MiB an hour."""
    count = len(samples)
    mean_x = sum(x for x, _ in samples) / count
    mean_y = sum(y for _, y in samples) / count
    spread = sum((x - mean_x) ** 2 for x, _ in samples)
    return sum((x - mean_x) * (y - mean_y) for x, y in samples) / spread * 60 / MIB


def in_sight(app, element):
    # The register table reaches under the console panel.
    app.run("args[0].scrollIntoView({ block: 'center' });", element)


def click_in_sight(app, element):
    in_sight(app, element)
    app.click(element)


def start_logging(bench, port):
    app = bench.app
    app.press(CONTROL, "6")
    app.find_text(f"127.0.0.1:{port} (ID:1)", tag="option")
    add = app.find_text("Register toevoegen", tag="button")
    for _ in range(REGISTERS - 2):
        click_in_sight(app, add)
    # Ten Float32 values: the meter's five readings and the words between them.
    for index, field in enumerate(app.find_all("input[aria-label=Adres]")[2:], start=2):
        in_sight(app, field)
        app.replace(field, str(FLOAT_ADDRESSES[index]))
    for select in app.find_all("select[aria-label=Datatype]")[2:]:
        in_sight(app, select)
        app.click(app.find_text("Float32", tag="option", within=select))
    click_in_sight(app, app.find_text("250ms", tag="option"))
    click_in_sight(app, app.find_text("Start Logging", tag="button"))
    app.find_text("Stop Logging", tag="button")
    app.wait_until("[...document.querySelectorAll('p')].find((p) => p.textContent.startsWith('Sessie: '))"
                   f"?.textContent.split('Records: ').length - 1 === {REGISTERS}", 20)


def set_cards_to_one_second(app):
    for index in range(LINKS):
        card = app.find_all("article")[index]
        app.click(app.find("button[aria-label=Instellingen]", within=card))
        app.click(app.find_text("1s", tag="option", within=card))
    app.wait_until("[...document.querySelectorAll('article')].every((card) => card.innerText.includes('Poll: elke 1s'))")


def cards_advancing(app, seconds=4):
    """Per card, whether its last poll time changed within `seconds`."""
    before = [LAST_POLL.search(text) for text in app.run(CARD_TIMES)]
    time.sleep(seconds)
    after = [LAST_POLL.search(text) for text in app.run(CARD_TIMES)]
    return [bool(a and b and a.group(1) != b.group(1)) for a, b in zip(before, after)]


def report(name, samples):
    settle = min(SETTLE_MINUTES, samples[-1][0] - 1)
    settled = [(minute, value) for minute, value in samples if minute >= settle]
    first = dict(samples)
    line = " ".join(f"{value / MIB:.1f}" for _, value in samples)
    print(f"  {name}: minute 0 {first[0] / MIB:.1f} MiB, minute {settle} {first[settle] / MIB:.1f} MiB,"
          f" end {samples[-1][1] / MIB:.1f} MiB; after minute {settle}: slope {slope_per_hour(settled):+.1f}"
          f" MiB/h, end minus minute {settle} {(samples[-1][1] - first[settle]) / MIB:+.1f} MiB")
    print(f"    every minute (MiB): {line}")


def main(program, minutes):
    meters = MeterPeers(program).start("--tcp", str(LINKS), "--step", "250")
    try:
        with BenchApp(program) as bench, contextlib.ExitStack() as bare_stack:
            bare = bare_stack.enter_context(BenchApp(program))
            ports = meters.ready["tcp_ports"]
            for port in ports:
                bench.invoke("connect_tcp", {"ip": "127.0.0.1", "port": port, "slaveId": 1})
            bench.app.press(CONTROL, "5")
            bench.app.wait_until(f"document.querySelectorAll('article').length === {LINKS}")
            set_cards_to_one_second(bench.app)
            start_logging(bench, ports[0])
            tab = "logger"
            ids = {"bench": processes(bench), "bare": processes(bare)}
            samples = {(which, part): [] for which in ids for part in ("program", "web")}
            nodes = []
            started = time.monotonic()
            for minute in range(minutes + 1):
                time.sleep(max(0.0, started + minute * 60 - time.monotonic()))
                if minute > 0 and minute % SWITCH_MINUTES == 0 and minute < minutes:
                    tab = "dashboard" if tab == "logger" else "logger"
                    bench.app.press(CONTROL, "5" if tab == "dashboard" else "6")
                for which, bench_of in (("bench", bench), ("bare", bare)):
                    if processes(bench_of) != ids[which]:
                        raise RuntimeError(f"the {which} program's processes changed: {processes(bench_of)}")
                    program_id, web_id = ids[which]
                    samples[(which, "program")].append((minute, uss(program_id)))
                    samples[(which, "web")].append((minute, uss(web_id)))
                nodes.append(bench.app.run("return document.getElementsByTagName('*').length;"))
                print(f"minute {minute} ({tab}): " + ", ".join(f"{which} {part} {values[-1][1] / MIB:.1f} MiB"
                      for (which, part), values in samples.items()), file=sys.stderr, flush=True)
            if tab != "dashboard":
                bench.app.press(CONTROL, "5")
            bench.app.wait_until(f"document.querySelectorAll('article').length === {LINKS}")
            time.sleep(3)
            advancing = cards_advancing(bench.app)
            errors = bench.app.page_errors() + bare.app.page_errors()
            # Both windows bear the program's title and lie on one another: the bare one goes first, and the
            # Dashboard is drawn anew where it lay, so the picture is of the cards.
            bare_stack.close()
            bench.app.press(CONTROL, "6")
            bench.app.press(CONTROL, "5")
            bench.app.wait_until(f"document.querySelectorAll('article').length === {LINKS}")
            time.sleep(3)
            bench.app.screenshot("long-session-end")
            stored = bench.database().execute("SELECT COUNT(*) FROM log_data").fetchone()[0]
    finally:
        meters.stop()

    print(f"A working session of {minutes} minutes: {LINKS} links on the Dashboard, the Logger recording"
          f" {REGISTERS} registers at 250 ms ({stored} values stored), tabs switched every {SWITCH_MINUTES} minutes")
    report("program", samples[("bench", "program")])
    report("web process", samples[("bench", "web")])
    print(f"  page elements every minute: {' '.join(str(count) for count in nodes)}")
    print("Baseline in the same run: the bare program on its Connect view")
    report("program", samples[("bare", "program")])
    report("web process", samples[("bare", "web")])
    print(f"No process restarts; page errors: {errors}; cards advancing at the end: {advancing}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 60)
