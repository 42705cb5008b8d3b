"""The Discover view's network discovery in the real window: 254 loopback addresses with 50 listening pymodbus
peers. The view's time runs from the click on "Start Scan" to the last result row: to its commit into the page,
and to the start of the next frame, by which the frame holding it has been drawn. The bare time is the same scan
from the page's channel (the object that callCommand and listenEvent wrap) with two counting listeners, from
their subscription to the last result event. Both run in the same program, alternately.

    xvfb-run -a -n DISPLAY -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/discover_bench.py PROGRAM \
        [--runs N] [--peer-delay MS]

The peers answer at once unless --peer-delay makes each of them answer its probe read that much later, as a
device behind a gateway does; on loopback the refused addresses cost nothing, so the peers' answers set the
length of the scan against which the view's drawing is weighed.
"""

import argparse
import os
import pathlib
import statistics
import sys
import tempfile

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from app_harness import CONTROL, AppSession  # noqa: E402
from peer_launcher import start_pymodbus_peer  # noqa: E402
from webdriver import Driver  # noqa: E402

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
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ)
    for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
        env[folder] = os.path.join(home.name, folder.lower())
    driver = Driver(env)
    try:
        app = AppSession(driver.session(program, ["--automation"]), "discover-bench")
        app.wait_until("document.readyState === 'complete' && window.__KORVANE_PAGE_ERRORS__ !== undefined")
        app.find_text("Verbinding configureren")
        # One scan of each kind first, so that neither pays for warming up.
        view_run(app, port)
        bare_run(app, port)
        view_commits, view_times, long_task_totals, bare_results, bare_answers = [], [], [], [], []
        for _ in range(runs):
            commit_ms, view_ms, long_ms = view_run(app, port)
            view_commits.append(commit_ms)
            view_times.append(view_ms)
            long_task_totals.append(long_ms)
            last_result_ms, answer_ms = bare_run(app, port)
            bare_results.append(last_result_ms)
            bare_answers.append(answer_ms)
        errors = app.page_errors()
        assert errors == [], errors
    finally:
        driver.stop()
        home.cleanup()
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
    ratio = statistics.median(view_times) / statistics.median(bare_results)
    print(f"  view drawn / bare (medians):            {ratio:.3f} (target at most 1.1)")
    print(f"  view committed / bare (medians):        "
          f"{statistics.median(view_commits) / statistics.median(bare_results):.3f}")
    if all(total is None for total in long_task_totals):
        print("  long tasks: not reported by this web view")
    else:
        print(f"  long tasks during the view's scans:     {summary([total or 0 for total in long_task_totals])}")


if __name__ == "__main__":
    main()
