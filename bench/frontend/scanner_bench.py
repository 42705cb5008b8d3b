"""The Scanner view in the real window: a scan of 0-65535 with function codes 3 and 4 (131,072 results in some
132,000 events) against a libmodbus peer on 127.0.0.1, from the click on "Start Scan" until the view shows the
final count, next to the same scan made from the page with bare counting listeners, in the same run; then, with
the 131,072 results on screen, a sort by "Waarde", a change of the type filter, heat-map redraws, and the frame
times while the table scrolls, next to the frame times of the idle page.

    cmake --build build --target scan_peer korvane-diagnostics
    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/scanner_bench.py \\
        build/src/app/korvane-diagnostics build/bench/frontend/scan_peer [ROUNDS]
"""

import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from app_harness import CONTROL, AppSession  # noqa: E402
from webdriver import Driver  # noqa: E402

RESULTS = 131072

# The page's own helpers for the measurements below.
PAGE_HELPERS = """
window.__bench = {
  frame: () => new Promise((done) => requestAnimationFrame(done)),
  panel: () => document.querySelector('[role=tabpanel]'),
  button: (text) => [...document.querySelectorAll('[role=tabpanel] button')].find((b) => b.textContent === text),
  count: () => document.querySelector('[role=tabpanel] .text-3xl')?.textContent ?? null,
  // Sets a field's value as typing does, so that React sees the change.
  setValue(element, value) {
    const prototype = element instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, 'value').set.call(element, value);
    element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  },
  // Milliseconds from the action until the DOM is updated, and until the next frame after it starts.
  async timed(action) {
    await this.frame();
    const start = performance.now();
    action();
    const updated = performance.now() - start;
    await this.frame();
    return { updated, framed: performance.now() - start };
  },
};
"""

BARE_SCAN = """
const ipc = window.__KORVANE_IPC__;
const counts = { scan_progress: 0, scan_result: 0, scan_error: 0, scan_complete: 0 };
const ids = [];
for (const name of Object.keys(counts)) ids.push(await ipc.listen(name, () => { counts[name]++; }));
const start = performance.now();
await ipc.invoke('scan_registers', { functionCodes: [3, 4], startAddress: 0, endAddress: 65535, batchSize: 125 });
const ms = performance.now() - start;
for (const id of ids) await ipc.unlisten(id);
return { ms, counts };
"""

# Clicks "Start Scan" from the page and waits until the count shows every result and the scan has ended.
VIEW_SCAN = """
const bench = window.__bench;
const final = args[0].toLocaleString();
const done = new Promise((resolve) => {
  const observer = new MutationObserver(() => {
    if (bench.count() === final && bench.button('Start Scan')) {
      observer.disconnect();
      resolve(performance.now());
    }
  });
  observer.observe(bench.panel(), { subtree: true, childList: true, characterData: true });
});
await bench.frame();
const start = performance.now();
bench.button('Start Scan').click();
const shown = await done;
await bench.frame();
return { shown: shown - start, painted: performance.now() - start };
"""

ON_SCREEN = """
const bench = window.__bench;
const out = { sortByValue: [], sortByValueDescending: [], typeFilter: [], heatMapRedraw: [] };
for (let round = 0; round < 5; round++) {
  out.sortByValue.push(await bench.timed(() => bench.button('Waarde').click()));
  out.sortByValueDescending.push(await bench.timed(() => bench.button('Waarde ▲').click()));
  bench.button('P. Addr').click();
  await bench.frame();
}
const typeFilter = document.querySelector('[aria-label="Type filter"]');
for (let round = 0; round < 5; round++) {
  out.typeFilter.push(await bench.timed(() => bench.setValue(typeFilter, 'UInt16')));
  out.typeFilter.push(await bench.timed(() => bench.setValue(typeFilter, 'all')));
}
out.heatMapFirstShown = [await bench.timed(() => bench.button('Heatmap').click())];
const end = document.querySelector('[role=tabpanel] input[aria-label=Eind]');
for (let round = 0; round < 5; round++) {
  out.heatMapRedraw.push(await bench.timed(() => bench.setValue(end, '32767')));
  out.heatMapRedraw.push(await bench.timed(() => bench.setValue(end, '65535')));
}
out.tableShownAgain = [await bench.timed(() => bench.button('Tabel').click())];
return out;
"""

# Frame times over 240 frames: idle, or scrolling the table by 700 px, by one row or by one pixel a frame.
FRAMES = """
const bench = window.__bench;
const area = document.querySelector('[role=tabpanel] [role=table]');
const steps = {
  idle: () => {},
  fast: (i) => { area.scrollTop = i < 120 ? i * 700 : area.scrollHeight - (i - 120) * 700; },
  row: (i) => { area.scrollTop = 1000 + i * 28; },
  pixel: (i) => { area.scrollTop = 20000 + (i % 2); },
};
const times = [];
let last = await bench.frame();
for (let i = 0; i < 240; i++) {
  steps[args[0]](i);
  const now = await bench.frame();
  times.push(now - last);
  last = now;
}
return { times, rows: area.querySelectorAll('[role=row]').length - 1, height: area.scrollHeight };
"""


def summary(times):
    ordered = sorted(times)
    return (f"median {statistics.median(ordered):5.1f} ms, p95 {ordered[int(len(ordered) * 0.95)]:5.1f} ms,"
            f" max {ordered[-1]:5.1f} ms")


def connect(app, port):
    profile = {"id": None, "name": "Bench peer", "conn_type": "tcp", "tcp_ip": "127.0.0.1", "tcp_port": port,
               "rtu_port": None, "rtu_baud": None, "rtu_parity": None, "rtu_stop_bits": None, "slave_id": 1,
               "registers": []}
    app.run("await window.__KORVANE_IPC__.invoke('save_profile', { profile: args[0] });", profile)
    app.double_click(app.find_text("Bench peer", limit=6))
    app.find_text(f"Connected to 127.0.0.1:{port} [", exact=False)


def fresh_scanner(app):
    """A new Scanner view, its range 0-65535 and batch 125, codes 3 and 4 as by default."""
    app.press(CONTROL, "1")
    app.press(CONTROL, "4")
    app.click(app.find_text("Alles", tag="button"))
    app.run("window.__bench.setValue(document.querySelector('[role=tabpanel] select'), '125');")
    app.find_text("Geschatte scantijd: ~32s")


def main():
    program, peer_program = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    peer = subprocess.Popen([peer_program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ)
    for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
        env[folder] = os.path.join(home.name, folder.lower())
    driver = Driver(env)
    try:
        port = json.loads(peer.stdout.readline())["tcp_port"]
        app = AppSession(driver.session(program, ["--automation"]), "scanner-bench")
        app.wait_until("document.readyState === 'complete'")
        app.run(PAGE_HELPERS)
        connect(app, port)

        # One scan of each kind first, so that neither pays for warming up (the first frames of new layers are
        # slow to composite under Xvfb's software GL).
        fresh_scanner(app)
        app.run(BARE_SCAN)
        fresh_scanner(app)
        app.run(VIEW_SCAN, RESULTS)

        bare, shown, painted = [], [], []
        for round_number in range(rounds):
            fresh_scanner(app)
            baseline = app.run(BARE_SCAN)
            if baseline["counts"]["scan_result"] != RESULTS:
                raise SystemExit(f"bare scan counted {baseline['counts']}")
            fresh_scanner(app)
            view = app.run(VIEW_SCAN, RESULTS)
            bare.append(baseline["ms"])
            shown.append(view["shown"])
            painted.append(view["painted"])
            events = sum(baseline["counts"].values())
            print(f"round {round_number + 1}: bare {baseline['ms']:7.1f} ms ({events} events), view shows the"
                  f" final count after {view['shown']:7.1f} ms, painted after {view['painted']:7.1f} ms"
                  f" ({view['painted'] / baseline['ms']:.2f} x)", flush=True)

        bare_ms, painted_ms = statistics.median(bare), statistics.median(painted)
        print(f"\nscan of 0-65535, codes 3 and 4, batch 125 (medians of {rounds} rounds):")
        print(f"  bare counting listeners:   {bare_ms:7.1f} ms")
        print(f"  the view, count shown:     {statistics.median(shown):7.1f} ms")
        print(f"  the view, count painted:   {painted_ms:7.1f} ms = {painted_ms / bare_ms:.2f} x the bare scan")

        on_screen = app.run(ON_SCREEN)
        print(f"\nwith {RESULTS:,} results on screen, from the action until the next frame begins"
              " (and until the DOM is updated):")
        for name in ("sortByValue", "sortByValueDescending", "typeFilter", "heatMapRedraw", "heatMapFirstShown",
                     "tableShownAgain"):
            figures = on_screen[name]
            framed = [figure["framed"] for figure in figures]
            updated = [figure["updated"] for figure in figures]
            print(f"  {name:22s} median {statistics.median(framed):6.1f} ms, max {max(framed):6.1f} ms"
                  f" ({statistics.median(updated):5.1f} ms) over {len(figures)}")

        print("\nframe times over 240 frames:")
        for mode, label in (("idle", "idle page"), ("fast", "table scrolled 700 px a frame"),
                            ("row", "table scrolled a row a frame"), ("pixel", "table scrolled a pixel a frame")):
            frames = app.run(FRAMES, mode)
            print(f"  {label:32s} {summary(frames['times'])} ({frames['rows']} rows drawn)")
        app.screenshot("after")
    finally:
        driver.stop()
        home.cleanup()
        peer.stdin.close()
        peer.wait(10)


if __name__ == "__main__":
    main()
