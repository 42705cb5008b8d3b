"""Logger view in the real window:
- a stored session of 50,000 rows of one label: from the click on "Bekijk" until its chart, statistics and
  table are drawn and painted; beside it the bare get_log_data round trip from the page;
- a live session of 50 registers at 100 ms for 60 s against a libmodbus meter on 127.0.0.1: the page's longest
  task while it records (a task loop's longest gap); beside it the same measure with the view idle.

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/logger_bench.py PROGRAM [SECONDS]
"""

import math
import sys
import time
import uuid

from page_bench import REPOSITORY, BenchApp, summary

sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from app_harness import CONTROL  # noqa: E402
from libmodbus_meters import MeterPeers  # noqa: E402

ROWS = 50_000
REGISTERS = 50
IDLE_SECONDS = 10

# Starts the clock on the next click on `args[0]` and stops it once the session screen has painted its chart
# line, its statistics and its table rows.
ARM_VIEW = """
  window.__benchMs = null;
  args[0].addEventListener('click', () => {
    const started = performance.now();
    const drawn = () =>
      !document.querySelector('[aria-label=laden]') &&
      document.querySelector('.recharts-line path.recharts-curve')?.getAttribute('d') &&
      [...document.querySelectorAll('h3')].some((h) => h.textContent === 'Statistieken') &&
      document.querySelectorAll('tbody tr').length > 0;
    const observer = new MutationObserver(() => {
      if (!drawn()) return;
      observer.disconnect();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { window.__benchMs = performance.now() - started; };
        channel.port2.postMessage(0);
      });
    });
    observer.observe(document.querySelector('[role=tabpanel]'), { childList: true, subtree: true, attributes: true });
  }, { once: true, capture: true });
"""


def store_session(bench):
    session_id = str(uuid.uuid4())
    start = int(time.time() * 1000) - ROWS * 100
    with bench.database() as database:
        database.execute("INSERT INTO log_sessions (id, name, start_time, end_time, connection_info) VALUES (?,?,?,?,?)",
                         (session_id, "Bank 50k", start, start + ROWS * 100, "TCP 127.0.0.1:502"))
        database.executemany(
            "INSERT INTO log_data (session_id, timestamp, address, fc, raw_value, interpreted_value, label) "
            "VALUES (?,?,?,?,?,?,?)",
            ((session_id, start + n * 100, 0, 4, 17254, 230 + 3 * math.sin(n / 500), "Voltage L1") for n in range(ROWS)))
    return session_id


def view_button(app):
    row = app.wait_for(lambda: app.run("return [...document.querySelectorAll('tr')].find((row) => "
                                       "row.cells[0]?.textContent === 'Bank 50k') ?? null;"), what="the stored row")
    return app.find("button[title=Bekijk]", within=row)


def open_stored_session(bench, session_id, rounds=3):
    app = bench.app
    app.press(CONTROL, "6")
    opened = []
    for _ in range(rounds):
        button = view_button(app)
        app.run(ARM_VIEW, button)
        app.click(button)
        app.wait_until("window.__benchMs !== null", limit=60)
        opened.append(app.run("return window.__benchMs;"))
        app.find_text(f"Eerste 2000 van {ROWS} records getoond", limit=5)
        app.click(app.find_text("Terug", tag="button"))
    round_trips = [app.run("const started = performance.now();"
                           "await window.__KORVANE_IPC__.invoke('get_log_data', { sessionId: args[0], limit: 50000 });"
                           "return performance.now() - started;", session_id) for _ in range(rounds)]
    return opened, round_trips


def record_live(bench, port, seconds):
    app = bench.app
    bench.invoke("connect_tcp", {"ip": "127.0.0.1", "port": port, "slaveId": 1})
    app.press(CONTROL, "5")
    app.press(CONTROL, "6")
    app.find_text(f"127.0.0.1:{port} (ID:1)", tag="option")
    add = app.find_text("Register toevoegen", tag="button")
    # Set-up, not the measure: the rows are added by the button's own click handler.
    app.run("for (let n = 0; n < args[1]; n++) args[0].click();", add, REGISTERS - 2)
    app.wait_until(f"document.querySelectorAll('input[aria-label=Label]').length === {REGISTERS}")
    app.click(app.find_text("100ms", tag="option"))

    bench.start_heartbeat()
    time.sleep(IDLE_SECONDS)
    idle = bench.stop_heartbeat()

    app.click(app.find_text("Start Logging", tag="button"))
    app.find_text("Stop Logging", tag="button")
    bench.start_heartbeat()
    time.sleep(seconds)
    recording = bench.stop_heartbeat()
    figures = app.run("return [...document.querySelectorAll('p')].find((p) => p.textContent.startsWith('Sessie: '))"
                      ".textContent.split('Records: ').length - 1;")
    app.click(app.find_text("Stop Logging", tag="button"))
    app.find_text("Start Logging", tag="button")
    return idle, recording, figures


def main(program, seconds):
    meters = MeterPeers(program).start("--tcp", "1", "--step", "100")
    try:
        with BenchApp(program) as bench:
            session_id = store_session(bench)
            opened, round_trips = open_stored_session(bench, session_id)
            idle, recording, labels = record_live(bench, meters.ready["tcp_ports"][0], seconds)
            stored = bench.database().execute("SELECT COUNT(*) FROM log_data WHERE session_id != ?",
                                              (session_id,)).fetchone()[0]
    finally:
        meters.stop()
    print(f"Logger: a stored session of {ROWS} rows of one label")
    print(f"  click on 'Bekijk' until chart, statistics and table are painted: {summary(opened)}")
    print(f"  baseline: get_log_data (limit 50000) round trip from the page: {summary(round_trips)}")
    print(f"Logger: a live session of {REGISTERS} registers at 100 ms for {seconds} s ({stored} values stored, "
          f"figures of {labels} labels shown)")
    print(f"  page busy while recording: {recording}")
    print(f"  baseline, the view idle for {IDLE_SECONDS} s: {idle}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 60)
