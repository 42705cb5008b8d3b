"""The application shell in the real window: start to the shell's first paint, a real Ctrl+1 ... Ctrl+7 key press
to the new view's first paint, the same with demo mode on and 528 console entries, and the resident memory of the
program and its web processes. Each latency is measured next to a bare baseline in the same run: a key press that
the shell leaves alone (Ctrl+8), from the key event to the next painted frame.

    xvfb-run -a -s "-screen 0 1280x800x24" python3 bench/frontend/shell_bench.py PROGRAM [PRESSES] [STARTS]
"""

import os
import pathlib
import statistics
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
sys.path.insert(0, str(ROOT / "tests" / "peers"))
sys.path.insert(0, str(ROOT / "bench" / "platform"))
from app_harness import CONTROL, SHIFT, AppSession  # noqa: E402
from peer_launcher import start_pymodbus_peer  # noqa: E402
from startup_bench import memory_kib, process_name, started_at  # noqa: E402
from webdriver import Driver, descendants  # noqa: E402

# Records, for each key press, the time from the key event to the first frame painted after the view area was
# replaced (or, for a key the shell leaves alone, after the next frame).
RECORDER = """
window.__keyToPaint = [];
window.addEventListener('keydown', (event) => {
  const start = performance.now();
  const panel = () => document.querySelector('[role=tabpanel]');
  const before = panel();
  const switches = event.key >= '1' && event.key <= '7';
  const painted = () => setTimeout(() => window.__keyToPaint.push(performance.now() - start), 0);
  const check = () => (!switches || panel() !== before ? requestAnimationFrame(painted) : requestAnimationFrame(check));
  requestAnimationFrame(check);
}, true);
"""


def summary(values):
    return f"median {statistics.median(values):.1f} ms, slowest {max(values):.1f} ms"


def key_to_paint(app, keys):
    app.run("window.__keyToPaint.length = 0;")
    for count, key in enumerate(keys, start=1):
        app.press(CONTROL, key)
        app.wait_until(f"window.__keyToPaint.length >= {count}", limit=10)
    return app.run("return [...window.__keyToPaint];")


def tab_keys(presses):
    """Ctrl+1 ... Ctrl+7 in turn, each to another tab than the one shown."""
    return [str(1 + (n % 7)) for n in range(1, presses + 1)]


def memory(pid):
    found = {}
    for process in [pid] + descendants(pid):
        rss, pss = memory_kib(process)
        found[f"{process_name(process)}[{process}]"] = (rss, pss)
    return ", ".join(f"{name} {rss / 1024:.0f} MiB ({pss / 1024:.0f} MiB proportional)" for name, (rss, pss) in
                     found.items())


def start(driver):
    session = driver.session(PROGRAM, ["--automation"])
    app = AppSession(session, "bench")
    app.wait_until("performance.getEntriesByType('paint').some((entry) => entry.name === 'first-contentful-paint')")
    return app


def first_paints(env, starts):
    program_to_paint, page_to_paint = [], []
    for _ in range(starts):
        driver = Driver(env)
        try:
            app = start(driver)
            pid = driver.programs()[0]
            paint_at, paint_ms, response_end_ms = app.run(
                "const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');"
                "const navigation = performance.getEntriesByType('navigation')[0];"
                "return [(performance.timeOrigin + paint.startTime) / 1000, paint.startTime, navigation.responseEnd];"
            )
            program_to_paint.append((paint_at - started_at(pid)) * 1000)
            page_to_paint.append(paint_ms - response_end_ms)
        finally:
            driver.stop()
    return program_to_paint, page_to_paint


def fill_console(app, peer_port, reads):
    """Connects a saved profile from the sidebar and runs the Quick Test `reads` times: a TX and an RX entry each."""
    app.run(
        """await window.__KORVANE_IPC__.invoke('save_profile', { profile: { id: null, name: 'Bench', conn_type: 'tcp',
           tcp_ip: '127.0.0.1', tcp_port: args[0], rtu_port: null, rtu_baud: null, rtu_parity: null,
           rtu_stop_bits: null, slave_id: 1, registers: [] } });""",
        peer_port,
    )
    app.double_click(app.find_text("Bench", limit=8))
    button = app.find_text("Test: lees eerste 10 holding registers", tag="button")
    for _ in range(reads):
        app.click(button)
        app.wait_until("!document.evaluate(\"//button[normalize-space(.)='Test: lees eerste 10 holding registers']\","
                       " document).iterateNext().disabled", limit=10)


PROGRAM = ""


def main():
    global PROGRAM
    PROGRAM = sys.argv[1]
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    starts = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ)
    for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
        env[folder] = os.path.join(home.name, folder.lower())

    program_to_paint, page_to_paint = first_paints(env, starts)
    print(f"start to the shell's first paint, {starts} starts: from the process's start {summary(program_to_paint)};"
          f" of which after the page's files arrived {summary(page_to_paint)}")

    peer, ready = start_pymodbus_peer("--tcp", "0", "--unit", "1")
    driver = Driver(env)
    try:
        app = start(driver)
        pid = driver.programs()[0]
        time.sleep(1)
        print(f"memory after start: {memory(pid)}")
        app.run(RECORDER)
        bare = key_to_paint(app, ["8"] * presses)
        switch = key_to_paint(app, tab_keys(presses))
        print(f"{presses} tab switches: {summary(switch)}; bare key press to paint: {summary(bare)}")

        app.press(CONTROL, "1")
        fill_console(app, ready["tcp_port"], 250)
        app.press(CONTROL, SHIFT, "d")
        app.wait_until("document.body.innerText.includes('DEMO MODE')")
        shown = app.run("return document.querySelectorAll('[aria-label=Console] li').length;")
        bare = key_to_paint(app, ["8"] * presses)
        switch = key_to_paint(app, tab_keys(presses))
        print(f"{presses} tab switches with demo mode on and {shown} console entries: {summary(switch)}; "
              f"bare key press to paint: {summary(bare)}")
        print(f"memory at the end: {memory(pid)}")
        errors = app.page_errors()
        if errors:
            print(f"page errors: {errors}")
            return 1
    finally:
        driver.stop()
        peer.terminate()
        peer.wait()
        peer.stdout.close()
        home.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
