"""The Discover view's network discovery in the real window: 254 loopback addresses with 50 listening pymodbus
peers. The view's time runs from the click on "Start Scan" to the last result row: to its commit into the page,
and to the start of the next frame, by which the frame holding it has been drawn. The bare time is the same scan
from the page's channel (the object that callCommand and listenEvent wrap) with two counting listeners, from
their subscription to the last result event. Beside both, the floor of drawing at all: the bare scan again,
adding each frame's new results as plain table rows, to the frame after the last. All run in the same program,
in turn.

    xvfb-run -a -n DISPLAY -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/discover_bench.py PROGRAM \
        [--runs N] [--peer-delay MS]

The peers answer at once unless --peer-delay makes each of them answer its probe read that much later, as a
device behind a gateway does; on loopback the refused addresses cost nothing, so the peers' answers set the
length of the scan against which the view's drawing is weighed.
"""

import argparse
import statistics
import sys

from page_bench import REPOSITORY, BenchApp

sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from app_harness import CONTROL  # noqa: E402
from peer_launcher import start_pymodbus_peer  # noqa: E402

SUBNET = "127.43.9"
PEERS = 50
FIRST, LAST = f"{SUBNET}.1", f"{SUBNET}.254"
TIMEOUT_MS = 1000

# Watches the view from the click on "Start Scan" (a capture listener on the window runs before the view's own)
# until the frame after the DOM holds all rows; also counts the page's long tasks where the web view reports them.
VIEW_PROBE = """
const [rows] = args;
const panel = document.querySelector('[role=tabpanel]');
const probe = { clickAt: null, committedAt: null, drawnAt: null, longTasks: null };
window.__DISCOVER_BENCH__ = probe;
if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
  probe.longTasks = [];
  new PerformanceObserver((list) => probe.longTasks.push(...list.getEntries().map((task) => task.duration)))
    .observe({ type: 'longtask' });
}
window.addEventListener('click', (event) => {
  if (event.target.closest('button')?.textContent.trim() === 'Start Scan') probe.clickAt = performance.now();
}, { capture: true, once: true });
const observer = new MutationObserver(() => {
  if (panel.querySelectorAll('tbody tr').length < rows) return;
  observer.disconnect();
  probe.committedAt = performance.now();
  requestAnimationFrame(() => { probe.drawnAt = performance.now(); });
});
observer.observe(panel, { childList: true, subtree: true });
"""

BARE_SCAN = """
const [first, last, port, timeoutMs] = args;
const ipc = window.__KORVANE_IPC__;
let results = 0;
let progress = 0;
let lastResultAt = null;
const startedAt = performance.now();
const offProgress = await ipc.listen('discovery_progress', () => { progress += 1; });
const offResult = await ipc.listen('discovery_result', () => { results += 1; lastResultAt = performance.now(); });
await ipc.invoke('scan_tcp_network', { ipRangeStart: first, ipRangeEnd: last, port, timeoutMs });
const answeredAt = performance.now();
await ipc.unlisten(offProgress);
await ipc.unlisten(offResult);
return { results, progress, lastResult: lastResultAt - startedAt, answer: answeredAt - startedAt };
"""

# The floor of drawing anything: the same bare scan, with each frame's new results added as plain rows of a table
# laid over the page, timed to the start of the frame after the one that added the last row.
BARE_DRAWN_SCAN = """
const [first, last, port, timeoutMs, expected] = args;
const ipc = window.__KORVANE_IPC__;
const table = document.createElement('table');
table.style.cssText = 'position:fixed;top:0;left:0;width:640px;background:#262626;color:#fff;z-index:99';
const body = table.appendChild(document.createElement('tbody'));
document.body.append(table);
const waiting = [];
let frame = null;
let drawnAt = null;
const startedAt = performance.now();
const drawn = new Promise((resolve) => {
  const draw = () => {
    frame = null;
    for (const result of waiting.splice(0)) {
      const row = body.insertRow();
      for (const text of [result.ip, result.port, 'Online', `${result.response_time_ms}ms`]) {
        row.insertCell().textContent = text;
      }
    }
    if (body.rows.length === expected) requestAnimationFrame(() => { drawnAt = performance.now(); resolve(); });
  };
  window.__benchDraw = () => { frame ??= requestAnimationFrame(draw); };
});
const offProgress = await ipc.listen('discovery_progress', () => {});
const offResult = await ipc.listen('discovery_result', (result) => { waiting.push(result); window.__benchDraw(); });
await ipc.invoke('scan_tcp_network', { ipRangeStart: first, ipRangeEnd: last, port, timeoutMs });
await ipc.unlisten(offProgress);
await ipc.unlisten(offResult);
await drawn;
table.remove();
return drawnAt - startedAt;
"""


def peer_addresses():
    """50 addresses spread over the range, the last one near its end."""
    return [f"{SUBNET}.{1 + 5 * index}" for index in range(PEERS)]


def start_peers(delay_ms):
    unit = ["--late", f"1:{delay_ms}"] if delay_ms else ["--unit", "1"]
    processes = []
    process, ready = start_pymodbus_peer("--tcp", "0", "--host", peer_addresses()[0], *unit)
    processes.append(process)
    port = ready["tcp_port"]
    for address in peer_addresses()[1:]:
        processes.append(start_pymodbus_peer("--tcp", str(port), "--host", address, *unit)[0])
    return port, processes


def field(app, label):
    return app.find(f"[role=tabpanel] [aria-label='{label}']")


def fresh_view(app, port):
    """A new Discover view (the shell rebuilds it on each visit) with the loopback range typed in."""
    app.press(CONTROL, "1")
    app.find_text("Verbinding configureren")
    app.press(CONTROL, "2")
    for label, text in (("Eerste IP-adres", FIRST), ("Laatste IP-adres", LAST), ("Poort", str(port))):
        app.replace(field(app, label), text)
        assert app.property(field(app, label), "value") == text


def view_run(app, port):
    fresh_view(app, port)
    app.run(VIEW_PROBE, PEERS)
    app.click(app.find_text("Start Scan", tag="button", within=app.find("[role=tabpanel]")))
    app.wait_until("window.__DISCOVER_BENCH__.drawnAt !== null", limit=60)
    app.find_text("254/254 IP-adressen gescand", limit=60)
    app.find_text("Start Scan", tag="button", within=app.find("[role=tabpanel]"), limit=60)
    app.find_text(f"{PEERS} apparaten gevonden")
    probe = app.run("return window.__DISCOVER_BENCH__;")
    long_tasks = probe["longTasks"]
    return (probe["committedAt"] - probe["clickAt"], probe["drawnAt"] - probe["clickAt"],
            None if long_tasks is None else sum(long_tasks))


def bare_run(app, port):
    outcome = app.run(BARE_SCAN, FIRST, LAST, port, TIMEOUT_MS)
    assert outcome["results"] == PEERS and outcome["progress"] == 254, outcome
    return outcome["lastResult"], outcome["answer"]


def bare_drawn_run(app, port):
    return app.run(BARE_DRAWN_SCAN, FIRST, LAST, port, TIMEOUT_MS, PEERS)


def summary(values):
    return f"median {statistics.median(values):7.1f} ms, min {min(values):7.1f}, max {max(values):7.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--peer-delay", type=int, default=0, metavar="MS")
    options = parser.parse_args()
    program, runs = options.program, options.runs
    port, peers = start_peers(options.peer_delay)
    try:
        with BenchApp(program) as bench:
            app = bench.app
            app.find_text("Verbinding configureren")
            # One scan of each kind first, so that none pays for warming up.
            view_run(app, port)
            bare_run(app, port)
            bare_drawn_run(app, port)
            view_commits, view_times, long_task_totals = [], [], []
            bare_results, bare_answers, bare_drawn = [], [], []
            for _ in range(runs):
                commit_ms, view_ms, long_ms = view_run(app, port)
                view_commits.append(commit_ms)
                view_times.append(view_ms)
                long_task_totals.append(long_ms)
                last_result_ms, answer_ms = bare_run(app, port)
                bare_results.append(last_result_ms)
                bare_answers.append(answer_ms)
                bare_drawn.append(bare_drawn_run(app, port))
            errors = app.page_errors()
            assert errors == [], errors
    finally:
        for process in peers:
            process.terminate()
            process.wait(10)
            process.stdout.close()

    delay = f", answering after {options.peer_delay} ms" if options.peer_delay else ", answering at once"
    print(f"network discovery of {FIRST}-{LAST}, {PEERS} listening peers{delay}, {runs} runs each")
    print(f"  view, Start Scan to last row committed: {summary(view_commits)}")
    print(f"  view, Start Scan to last row drawn:     {summary(view_times)}")
    print(f"  bare, subscribe to last result event:   {summary(bare_results)}")
    print(f"  bare, subscribe to the scan's answer:   {summary(bare_answers)}")
    print(f"  bare, plain rows, to the frame after:   {summary(bare_drawn)}")
    ratio = statistics.median(view_times) / statistics.median(bare_results)
    print(f"  view drawn / bare (medians):            {ratio:.3f} (target at most 1.1)")
    print(f"  view committed / bare (medians):        "
          f"{statistics.median(view_commits) / statistics.median(bare_results):.3f}")
    print(f"  plain rows drawn / bare (medians):      "
          f"{statistics.median(bare_drawn) / statistics.median(bare_results):.3f}")
    print(f"  view drawn / plain rows drawn (medians): "
          f"{statistics.median(view_times) / statistics.median(bare_drawn):.3f}")
    if all(total is None for total in long_task_totals):
        print("  long tasks: not reported by this web view")
    else:
        print(f"  long tasks during the view's scans:     {summary([total or 0 for total in long_task_totals])}")


if __name__ == "__main__":
    main()
