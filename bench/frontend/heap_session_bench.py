"""The long session's work, accelerated, with the page's JavaScript heap read through WebKit's remote inspector:
where does the web process's private memory go over a session?

The program runs without WebDriver (the inspector's HTTP server and the automation session cannot share the
program), with WEBKIT_INSPECTOR_HTTP_SERVER set, and the page is driven by page scripts through the inspector:
three links to simulated meters on 127.0.0.1 on the Dashboard with every card set to its interval on each visit,
the Logger recording ten Float32 registers of the first link, the tab switched at a fixed period, the first
link's meter stopped and started again on the same port at a fixed period. At every sample: Private_Dirty and
Rss of the web process (smaps_rollup) and WebKit's own division of the process's memory (JavaScript, JIT,
images, layers, page, other), then a heap snapshot (JavaScriptCore takes it after a full collection) summed per
class, Private_Dirty again after that collection, and the page's own counts (page_counts.py). Written to build/bench-heap-session-NAME.jsonl; at the end the growth per
hour after the settling time of each figure, the classes whose heap size grew most between the first settled
sample and the last, and what still keeps nodes that have left the document (retainers.py).

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/heap_session_bench.py PROGRAM \\
        [--minutes 30] [--switch-every 1] [--outage-every 4] [--sample-minutes 2] [--name fast]
    # the same with no work at all, the idle program's own drift: --idle
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

from inspector import Inspector
from long_session_bench import (FLOAT_ADDRESSES, LINKS, REGISTERS, Meter, Schedule, command_name, slope_per_hour,
                                smaps_rollup)
from page_bench import REPOSITORY
from page_counts import INSTALL_COUNTERS, PAGE_COUNTS
from retainers import detached_retainers
from webdriver import descendants, free_port  # noqa: E402 (tests/e2e, on the path through long_session_bench)

sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from libmodbus_meters import MeterPeers  # noqa: E402

MIB = 1024 * 1024

# Acts on the page as its user would, through its elements; every action returns at once.
PAGE_ACTIONS = """
window.__benchErrors = [];
window.addEventListener('error', (event) => window.__benchErrors.push(String(event.message)));
window.addEventListener('unhandledrejection', (event) => window.__benchErrors.push(String(event.reason)));
window.__benchActions = {
  setValue(element, value) {
    const prototype = element instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, 'value').set.call(element, String(value));
    element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  },
  button(text, within = document) {
    return [...within.querySelectorAll('button')].find((button) => button.textContent.trim() === text);
  },
  tab(label) { this.button(label).click(); },
  card(index) { return document.querySelectorAll('article')[index]; },
  setRows(addresses) {
    const fields = [...document.querySelectorAll('input[aria-label=Adres]')];
    const types = [...document.querySelectorAll('select[aria-label=Datatype]')];
    addresses.forEach((address, index) => {
      this.setValue(fields[index], address);
      this.setValue(types[index], 'Float32');
    });
    return fields.length;
  },
  startLogging(intervalMs) {
    const interval = [...document.querySelectorAll('select')].find((select) => [...select.options].some((option) => option.textContent === '250ms'));
    this.setValue(interval, intervalMs);
    this.button('Start Logging').click();
  },
};
"""


class DirectProgram:
    """The program with its own window, no automation, its first page open to the inspector."""

    def __init__(self, program, inspector_port):
        self.home = tempfile.TemporaryDirectory()
        env = dict(os.environ, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{inspector_port}")
        for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            env[folder] = os.path.join(self.home.name, folder.lower())
        self.process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)

    def web_process(self):
        found = [pid for pid in descendants(self.process.pid) if command_name(pid).startswith("WebKitWebProces")]
        return found[0] if len(found) == 1 else None

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.home.cleanup()


def show_dashboard(inspector, interval_ms):
    inspector.evaluate("__benchActions.tab('Dashboard')")
    inspector.wait_until(f"document.querySelectorAll('article').length === {LINKS}")
    # One settings panel is open at a time.
    for index in range(LINKS):
        card = f"__benchActions.card({index})"
        inspector.evaluate(f"{card}.querySelector('button[aria-label=Instellingen]').click()")
        inspector.wait_until(f"{card}.querySelector('select') !== null")
        inspector.evaluate(f"__benchActions.setValue({card}.querySelector('select'), {interval_ms})")
    inspector.wait_until("[...document.querySelectorAll('article')]"
                        f".every((card) => card.innerText.includes('Poll: elke {interval_ms // 1000}s'))")


def start_logging(inspector, interval_ms):
    inspector.evaluate("__benchActions.tab('Logger')")
    inspector.wait_until("__benchActions.button('Register toevoegen') !== undefined")
    inspector.wait_until("document.querySelector('option[value]:not([value=\"\"])') !== null")
    # Each click adds to the rows as last drawn.
    for count in range(3, REGISTERS + 1):
        inspector.evaluate("__benchActions.button('Register toevoegen').click()")
        inspector.wait_until(f"document.querySelectorAll('input[aria-label=Adres]').length === {count}")
    inspector.evaluate(f"__benchActions.setRows({json.dumps(FLOAT_ADDRESSES)})")
    inspector.evaluate(f"__benchActions.startLogging({interval_ms})")
    inspector.wait_until("__benchActions.button('Stop Logging') !== undefined")


def sample(inspector, web, minute, tab):
    """The memory before and after the heap snapshot's full collection, the heap and the page's counts."""
    memory_before = smaps_rollup(web)
    categories_before = inspector.memory_categories()
    heap = inspector.heap_summary(top=60)
    categories = inspector.memory_categories()
    memory = smaps_rollup(web)
    counts = inspector.run(PAGE_COUNTS)
    return {"minute": minute, "tab": tab, "memory_kib_before": memory_before, "categories_before": categories_before,
            "memory_kib": memory, "heap": heap, "categories": categories, "page": counts}


def growth_report(records, settle):
    settled = [record for record in records if record["minute"] >= settle]
    figures = {
        "Private_Dirty": lambda record: record["memory_kib_before"]["Private_Dirty"] * 1024,
        "  after a collection": lambda record: record["memory_kib"]["Private_Dirty"] * 1024,
        "Rss": lambda record: record["memory_kib_before"]["Rss"] * 1024,
        "JS heap (snapshot)": lambda record: record["heap"]["bytes"],
    }
    for category in records[0]["categories_before"]:
        figures[f"WebKit {category}"] = lambda record, category=category: record["categories_before"].get(category, 0)
    lines = [f"Growth per hour after minute {settle:g} (least-squares slope); first settled and last (MiB):"]
    for name, value in figures.items():
        points = [(record["minute"], value(record) / 1024) for record in settled]
        lines.append(f"  {name:<22} {slope_per_hour(points):+7.2f} MiB/h"
                     f"  ({value(settled[0]) / MIB:.1f} -> {value(settled[-1]) / MIB:.1f})")
    first, last = settled[0]["heap"], settled[-1]["heap"]
    lines.append(f"  JS objects: {first['objects']} -> {last['objects']}")
    names = set(first["by_class"]) | set(last["by_class"])
    change = sorted(((last["by_class"].get(name, [0, 0])[1] - first["by_class"].get(name, [0, 0])[1], name)
                     for name in names), reverse=True)
    lines.append("  heap classes that grew most (bytes, objects first -> last):")
    for delta, name in change[:10]:
        a, b = first["by_class"].get(name, [0, 0]), last["by_class"].get(name, [0, 0])
        lines.append(f"    {name:<28} {delta:+10d} B   {a[0]} -> {b[0]} objects")
    lines.append(f"  page held items: {sum(settled[0]['page']['held'].values())} ->"
                 f" {sum(settled[-1]['page']['held'].values())}; elements {settled[0]['page']['elements']} ->"
                 f" {settled[-1]['page']['elements']}; intervals {settled[0]['page']['intervals']} ->"
                 f" {settled[-1]['page']['intervals']}")
    return lines


def run(options):
    out_path = REPOSITORY / "build" / f"bench-heap-session-{options.name}.jsonl"
    os.makedirs(out_path.parent, exist_ok=True)
    steady = None
    if options.steady_values:
        steady = MeterPeers(os.path.abspath(options.program)).start("--tcp", str(LINKS))
        ports = steady.ready["tcp_ports"]
        meters = []
    else:
        meters = [] if options.idle else [Meter().start() for _ in range(LINKS)]
        ports = [meter.port for meter in meters]
    port = free_port()
    program = DirectProgram(os.path.abspath(options.program), port)
    records = []
    try:
        with Inspector(port) as inspector:
            inspector.wait_until("document.readyState === 'complete' && document.getElementById('root').childElementCount > 0")
            inspector.evaluate(PAGE_ACTIONS)
            inspector.run(INSTALL_COUNTERS)
            tab = "connect"
            if not options.idle:
                for port_of_meter in ports:
                    inspector.evaluate("window.__KORVANE_IPC__.invoke('connect_tcp',"
                                       f" {{ ip: '127.0.0.1', port: {port_of_meter}, slaveId: 1 }})")
                time.sleep(2)
                show_dashboard(inspector, options.card_ms)
                start_logging(inspector, options.logger_ms)
                tab = "logger"
            web = program.web_process()
            never = 2 * options.minutes + 2
            schedule = Schedule(options.minutes, options.sample_minutes * 60,
                                never if options.idle else options.switch_every,
                                never if options.idle or steady else options.outage_every, options.outage_seconds)
            with open(out_path, "w") as out:

                def act(moment, event):
                    nonlocal tab
                    if event == "switch":
                        tab = "dashboard" if tab == "logger" else "logger"
                        if tab == "dashboard":
                            show_dashboard(inspector, options.card_ms)
                        else:
                            inspector.evaluate("__benchActions.tab('Logger')")
                    elif event == "down":
                        meters[0].stop()
                    elif event == "up":
                        meters[0].start()
                    else:
                        if program.web_process() != web:
                            raise RuntimeError("the web process was restarted")
                        record = sample(inspector, web, moment, tab)
                        records.append(record)
                        out.write(json.dumps(record) + "\n")
                        out.flush()
                        print(f"minute {moment:g} ({tab}): PD {record['memory_kib_before']['Private_Dirty'] / 1024:.1f}"
                              f" MiB, after the collection {record['memory_kib']['Private_Dirty'] / 1024:.1f} MiB,"
                              f" JS heap {record['heap']['bytes'] / MIB:.1f} MiB ({record['heap']['objects']} objects),"
                              f" WebKit {json.dumps({k: round(v / MIB, 1) for k, v in record['categories'].items()})}",
                              file=sys.stderr, flush=True)

                schedule.run(act)
            errors = inspector.evaluate("window.__benchErrors")
            retained = detached_retainers(inspector)
    finally:
        program.close()
        for meter in meters:
            meter.stop()
        if steady:
            steady.stop()
    lines = [f"Heap session {options.name}: {options.minutes:g} minutes"
             + (" idle on the Connect view" if options.idle else
                f", cards at {options.card_ms} ms, the Logger at {options.logger_ms} ms, a tab change every"
                f" {options.switch_every:g} min, an outage of {options.outage_seconds:g} s every"
                f" {options.outage_every:g} min") + f"; samples in {out_path}; page errors: {errors}"]
    lines += growth_report(records, min(options.settle_minutes, options.minutes / 2))
    lines += retained
    print("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--card-ms", type=int, default=1000)
    parser.add_argument("--logger-ms", type=int, default=100)
    parser.add_argument("--switch-every", type=float, default=1)
    parser.add_argument("--outage-every", type=float, default=4)
    parser.add_argument("--outage-seconds", type=float, default=30)
    parser.add_argument("--sample-minutes", type=float, default=2)
    parser.add_argument("--settle-minutes", type=float, default=6)
    parser.add_argument("--idle", action="store_true", help="no links, no work: the program's own drift")
    parser.add_argument("--steady-values", action="store_true",
                        help="libmodbus meters whose values never change (tests/peers/libmodbus_meters), no outage")
    parser.add_argument("--name", default="run")
    run(parser.parse_args())


if __name__ == "__main__":
    main()
