"""Templates view with 1,000 user templates of 100 registers each beside the built-in ones: the time from a key
press in the search field until the grid shows the answer (the cards drawn and painted), for searches that match
all user templates; beside it, in the same run, the bare list_templates round trip from the page and a key press
into a plain input field until it is painted. Then two templates of 10,000 and 20,900 registers: the time from a
click on "Details" until the details are painted, each round beside the bare load_template round trip of the same
template from the page.

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/templates_bench.py PROGRAM
"""

import json
import sys
import uuid

from page_bench import REPOSITORY, BenchApp, summary  # noqa: F401

sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
from app_harness import BACKSPACE, CONTROL  # noqa: E402

TEMPLATES = 1000
REGISTERS = 100
SEARCH = "bench"
ROUNDS = 3
LARGE = (10000, 20900)
DETAIL_ROUNDS = 7

# Starts the clock on the next key press in `args[0]` and stops it once the page has painted the grid of the
# answer (its first card `args[1]`, no spinner). The grid draws only the cards in sight.
ARM = """
  const [field, first] = args;
  window.__benchMs = null;
  field.addEventListener('keydown', () => {
    const started = performance.now();
    const panel = document.querySelector('[role=tabpanel]');
    const ready = () =>
      panel.querySelector('article')?.getAttribute('aria-label') === first && !panel.querySelector('[aria-label=laden]');
    const observer = new MutationObserver(() => {
      if (!ready()) return;
      observer.disconnect();
      // After the frame that shows the grid has been painted.
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { window.__benchMs = performance.now() - started; };
        channel.port2.postMessage(0);
      });
    });
    observer.observe(panel, { childList: true, subtree: true });
  }, { once: true });
"""

BARE_KEY = """
  const field = document.createElement('input');
  document.body.append(field);
  field.focus();
  window.__benchMs = null;
  field.addEventListener('keydown', () => {
    const started = performance.now();
    field.addEventListener('input', () => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { window.__benchMs = performance.now() - started; field.remove(); };
      channel.port2.postMessage(0);
    }), { once: true });
  }, { once: true });
"""


def register(index):
    return {"address": 2 * index, "function_code": 4, "data_type": "float32", "byte_order": "ABCD",
            "label": f"Waarde {index}", "unit": "V", "scale": 1.0, "description": f"Meetwaarde {index}",
            "group": f"Groep {index // 10}"}


def fill_library(bench):
    registers = json.dumps([register(i) for i in range(REGISTERS)], separators=(",", ":"))
    rows = [(str(uuid.uuid4()), "Meetlab", f"Benchmeter {n:04d}", f"Benchmeter nummer {n} voor de bank",
             "energy-meter", "rtu", 9600, "N", 1, registers,
             json.dumps(["bench", "meter", f"nr{n}", "rs485", "kwh", "din", "mid"], separators=(",", ":")),
             "user", "1.0") for n in range(TEMPLATES)]
    with bench.database() as database:
        database.executemany("INSERT INTO device_templates (id, manufacturer, model, description, category, protocol, "
                             "default_baud, default_parity, default_slave_id, registers, tags, source, version) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", rows)


# Starts the clock on the next click on the card's "Details" button `args[0]` and stops it once the details of
# model `args[1]` have been painted.
ARM_DETAILS = """
  const [details, model] = args;
  window.__benchMs = null;
  details.addEventListener('click', () => {
    const started = performance.now();
    const panel = document.querySelector('[role=tabpanel]');
    const ready = () => panel.querySelector('h2')?.textContent === model && panel.querySelector('section > button[aria-expanded]');
    const observer = new MutationObserver(() => {
      if (!ready()) return;
      observer.disconnect();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { window.__benchMs = performance.now() - started; };
        channel.port2.postMessage(0);
      });
    });
    observer.observe(panel, { childList: true, subtree: true });
  }, { once: true, capture: true });
"""

LOAD_ROUND_TRIP = """
  const started = performance.now();
  await window.__KORVANE_IPC__.invoke('load_template', { id: args[0] });
  return performance.now() - started;
"""


# The first model of the answer as the view sorts it (by model, in the page's locale).
FIRST_MODEL = """
  const list = await window.__KORVANE_IPC__.invoke('list_templates', args[0]);
  return [list.length, list.map((t) => t.model).sort((a, b) => a.localeCompare(b))[0]];
"""


def timed_key(app, field, key, search):
    count, first = app.run(FIRST_MODEL, {"search": search} if search else {})
    app.run(ARM, field, first)
    app.press(key)
    app.wait_until("window.__benchMs !== null", limit=30)
    cards = app.run("return document.querySelectorAll('[role=tabpanel] article').length;")
    return app.run("return window.__benchMs;"), count, cards


def fill_large(bench):
    with bench.database() as database:
        for count in LARGE:
            registers = json.dumps([register(i) for i in range(count)], separators=(",", ":"))
            database.execute("INSERT INTO device_templates (id, manufacturer, model, description, category, protocol, "
                             "default_baud, default_parity, default_slave_id, registers, tags, source, version) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                             (f"groot-{count}", "Meetlab", f"Grootmeter {count}", "Veel registers", "energy-meter", "rtu",
                              9600, "N", 1, registers, "[]", "user", "1.0"))


def timed_details(app, field, count):
    model = f"Grootmeter {count}"
    app.replace(field, model)
    # The card of the answer, once the grid no longer waits for it.
    card = app.wait_for(lambda: app.run(
        "if (document.querySelector('[role=tabpanel] [aria-label=laden]')) return null;"
        "return [...document.querySelectorAll('article')].find((card) => card.getAttribute('aria-label') === args[0])"
        " ?? null;", model), what=model)
    details = app.find_text("Details", tag="button", within=card)
    app.run(ARM_DETAILS, details, model)
    app.click(details)
    app.wait_until("window.__benchMs !== null", limit=60)
    opened = app.run("return window.__benchMs;")
    rows = app.run("return document.querySelectorAll('[role=tabpanel] [role=row]').length;")
    app.click(app.find_text("Terug", tag="button"))
    app.find("input[placeholder='Zoek op fabrikant, model, of trefwoord...']")
    return opened, rows


def main(program):
    with BenchApp(program) as bench:
        app = bench.app
        fill_library(bench)
        fill_large(bench)
        app.press(CONTROL, "7")
        app.wait_until("document.querySelector('[role=tabpanel] article') !== null", limit=60)
        field = app.find("input[placeholder='Zoek op fabrikant, model, of trefwoord...']")
        app.click(field)

        typed, erased = [], []
        for _ in range(ROUNDS):
            typed += [timed_key(app, field, SEARCH[end - 1], SEARCH[:end]) for end in range(1, len(SEARCH) + 1)]
            erased += [timed_key(app, field, BACKSPACE, SEARCH[:end]) for end in range(len(SEARCH) - 1, -1, -1)]

        round_trips = [app.run("const started = performance.now();"
                               "await window.__KORVANE_IPC__.invoke('list_templates', { search: args[0] });"
                               "return performance.now() - started;", SEARCH) for _ in range(10)]
        bare_keys = []
        for _ in range(10):
            app.run(BARE_KEY)
            app.press("x")
            app.wait_until("window.__benchMs !== null", limit=10)
            bare_keys.append(app.run("return window.__benchMs;"))

        opened = {count: [] for count in LARGE}
        loads = {count: [] for count in LARGE}
        drawn = {}
        for _ in range(DETAIL_ROUNDS):
            for count in LARGE:
                loads[count].append(app.run(LOAD_ROUND_TRIP, f"groot-{count}"))
                field = app.find("input[placeholder='Zoek op fabrikant, model, of trefwoord...']")
                ms, drawn[count] = timed_details(app, field, count)
                opened[count].append(ms)

    print(f"Templates: {TEMPLATES} user templates of {REGISTERS} registers and the 5 built-in ones, {ROUNDS} rounds")
    for label, steps in ((f"typing '{SEARCH}'", typed), ("erasing it again", erased)):
        print(f"  key press to painted grid, {label}: {summary([ms for ms, _, _ in steps])}")
        print("    answers of " + ", ".join(f"{count} ({cards} cards drawn)" for _, count, cards in steps[:len(SEARCH)]))
    print(f"  baseline: list_templates '{SEARCH}' round trip from the page: {summary(round_trips)}")
    print(f"  baseline: key press into a plain input until painted: {summary(bare_keys)}")
    for count in LARGE:
        print(f"  Details of {count} registers, click to painted: {summary(opened[count])} ({drawn[count]} rows drawn)")
        print(f"    baseline: load_template round trip from the page: {summary(loads[count])}")


if __name__ == "__main__":
    main(sys.argv[1])
