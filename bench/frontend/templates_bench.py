"""Templates view with 1,000 user templates of 100 registers each beside the built-in ones: the time from a key
press in the search field until the grid shows the answer (the cards drawn and painted), for searches that match
all user templates; beside it, in the same run, the bare list_templates round trip from the page and a key press
into a plain input field until it is painted. Then two templates of 10,000 and 20,900 registers: the time from a
click on "Details" until the details are painted, each round beside the bare load_template round trip of the same
template from the page. Last the editor of templates of 1,000, 4,000 and 10,000 registers: the time from a click on
"Kopieer en bewerk" until the editor is painted, from a key press in a register's field until it is painted, and
from a click on "Annuleer" until the list is painted, each round beside the details of the same template (click on
"Details" until painted) and a key press into a plain input field.

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/templates_bench.py PROGRAM [editor]

With "editor" only the editor's part runs.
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
EDITED = (1000, 4000, 10000)
EDITOR_ROUNDS = 5
EDITOR_KEYS = 3
SEARCH_FIELD = "input[placeholder='Zoek op fabrikant, model, of trefwoord...']"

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

# Starts the clock on the next key press in the field `field` and stops it once the frame that shows the typed
# character has been painted.
KEY_TIMER = """
  window.__benchMs = null;
  field.addEventListener('keydown', () => {
    const started = performance.now();
    field.addEventListener('input', () => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { window.__benchMs = performance.now() - started; done(); };
      channel.port2.postMessage(0);
    }), { once: true });
  }, { once: true });
"""

BARE_KEY = """
  const field = document.createElement('input');
  document.body.append(field);
  field.focus();
  const done = () => field.remove();
""" + KEY_TIMER

FIELD_KEY = """
  const field = args[0];
  const done = () => {};
""" + KEY_TIMER


INSERT_TEMPLATE = ("INSERT INTO device_templates (id, manufacturer, model, description, category, protocol, "
                   "default_baud, default_parity, default_slave_id, registers, tags, source, version) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")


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
        database.executemany(INSERT_TEMPLATE, rows)


# Starts the clock on the next click on the button `args[0]` and stops it once the page has painted a screen with
# the heading `args[1]` (any, when null) and an element of the selector `args[2]`.
ARM_SCREEN = """
  const [button, heading, selector] = args;
  window.__benchMs = null;
  button.addEventListener('click', () => {
    const started = performance.now();
    const panel = document.querySelector('[role=tabpanel]');
    const ready = () =>
      (heading === null || panel.querySelector('h2')?.textContent === heading) && panel.querySelector(selector);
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


def fill_big(bench, counts, name, model, description):
    """A user template of each count of registers, with the id `name`-count and the model `model` count."""
    with bench.database() as database:
        for count in counts:
            registers = json.dumps([register(i) for i in range(count)], separators=(",", ":"))
            database.execute(INSERT_TEMPLATE, (f"{name}-{count}", "Meetlab", f"{model} {count}", description,
                                               "energy-meter", "rtu", 9600, "N", 1, registers, "[]", "user", "1.0"))


def timed_click(app, button, heading, selector, limit=60):
    """The milliseconds from a click on `button` until a screen of `heading` and `selector` is painted."""
    app.run(ARM_SCREEN, button, heading, selector)
    app.click(button)
    app.wait_until("window.__benchMs !== null", limit=limit)
    return app.run("return window.__benchMs;")


def open_details(app, model):
    """Searches for the model and opens its details; the milliseconds from the click until they are painted."""
    app.replace(app.find(SEARCH_FIELD), model)
    # The card of the answer, once the grid no longer waits for it.
    card = app.wait_for(lambda: app.run(
        "if (document.querySelector('[role=tabpanel] [aria-label=laden]')) return null;"
        "return [...document.querySelectorAll('article')].find((card) => card.getAttribute('aria-label') === args[0])"
        " ?? null;", model), what=model)
    return timed_click(app, app.find_text("Details", tag="button", within=card), model,
                       "section > button[aria-expanded]")


def timed_details(app, count):
    opened = open_details(app, f"Grootmeter {count}")
    rows = app.run("return document.querySelectorAll('[role=tabpanel] [role=row]').length;")
    app.click(app.find_text("Terug", tag="button"))
    app.find(SEARCH_FIELD)
    return opened, rows


def timed_editor(app, count):
    """One round of the editor of a template of `count` registers: its details opened, the editor opened, a few
    keys typed into the label of its second register, and the editor left with "Annuleer"."""
    details = open_details(app, f"Bewerkmeter {count}")
    opened = timed_click(app, app.find_text("Kopieer en bewerk", tag="button"), "Nieuw template",
                         "tbody input[aria-label=Label]", limit=120)
    rows = app.run("return document.querySelectorAll('[role=tabpanel] tbody input[aria-label=Label]').length;")
    label = app.find_all("tbody input[aria-label=Label]")[1]
    app.click(label)
    keys = []
    for key in "abc"[:EDITOR_KEYS]:
        app.run(FIELD_KEY, label)
        app.press(key)
        app.wait_until("window.__benchMs !== null", limit=60)
        keys.append(app.run("return window.__benchMs;"))
    cancelled = timed_click(app, app.find_text("Annuleer", tag="button"), None, SEARCH_FIELD)
    return details, opened, keys, cancelled, rows


def bare_key(app):
    app.run(BARE_KEY)
    app.press("x")
    app.wait_until("window.__benchMs !== null", limit=10)
    return app.run("return window.__benchMs;")


def bench_editor(bench):
    """The editor's rounds; the lines of their report."""
    app = bench.app
    fill_big(bench, EDITED, "bewerk", "Bewerkmeter", "Te bewerken")
    measured = {count: {"details": [], "opened": [], "keys": [], "cancelled": [], "bare": []} for count in EDITED}
    drawn = {}
    for _ in range(EDITOR_ROUNDS):
        for count in EDITED:
            details, opened, keys, cancelled, drawn[count] = timed_editor(app, count)
            figures = measured[count]
            figures["details"].append(details)
            figures["opened"].append(opened)
            figures["keys"] += keys
            figures["cancelled"].append(cancelled)
            figures["bare"].append(bare_key(app))
    lines = [f"Editor of a copy (\"Kopieer en bewerk\"), {EDITOR_ROUNDS} rounds, {EDITOR_KEYS} keys a round"]
    for count in EDITED:
        figures = measured[count]
        lines += [f"  {count} registers ({drawn[count]} label fields drawn)",
                  f"    baseline: Details, click to painted: {summary(figures['details'])}",
                  f"    Kopieer en bewerk, click to painted editor: {summary(figures['opened'])}",
                  f"    key press in a register's label to painted: {summary(figures['keys'])}",
                  f"    baseline: key press into a plain input until painted: {summary(figures['bare'])}",
                  f"    Annuleer, click to painted list: {summary(figures['cancelled'])}"]
    return lines


def main(program, part="all"):
    with BenchApp(program) as bench:
        app = bench.app
        if part == "editor":
            app.press(CONTROL, "7")
            app.wait_until("document.querySelector('[role=tabpanel] article') !== null", limit=60)
            print("\n".join(bench_editor(bench)))
            return
        fill_library(bench)
        fill_big(bench, LARGE, "groot", "Grootmeter", "Veel registers")
        app.press(CONTROL, "7")
        app.wait_until("document.querySelector('[role=tabpanel] article') !== null", limit=60)
        field = app.find(SEARCH_FIELD)
        app.click(field)

        typed, erased = [], []
        for _ in range(ROUNDS):
            typed += [timed_key(app, field, SEARCH[end - 1], SEARCH[:end]) for end in range(1, len(SEARCH) + 1)]
            erased += [timed_key(app, field, BACKSPACE, SEARCH[:end]) for end in range(len(SEARCH) - 1, -1, -1)]

        round_trips = [app.run("const started = performance.now();"
                               "await window.__KORVANE_IPC__.invoke('list_templates', { search: args[0] });"
                               "return performance.now() - started;", SEARCH) for _ in range(10)]
        bare_keys = [bare_key(app) for _ in range(10)]

        opened = {count: [] for count in LARGE}
        loads = {count: [] for count in LARGE}
        drawn = {}
        for _ in range(DETAIL_ROUNDS):
            for count in LARGE:
                loads[count].append(app.run(LOAD_ROUND_TRIP, f"groot-{count}"))
                ms, drawn[count] = timed_details(app, count)
                opened[count].append(ms)
        editor = bench_editor(bench)

    print(f"Templates: {TEMPLATES} user templates of {REGISTERS} registers and the 5 built-in ones, {ROUNDS} rounds")
    for label, steps in ((f"typing '{SEARCH}'", typed), ("erasing it again", erased)):
        print(f"  key press to painted grid, {label}: {summary([ms for ms, _, _ in steps])}")
        print("    answers of " + ", ".join(f"{count} ({cards} cards drawn)" for _, count, cards in steps[:len(SEARCH)]))
    print(f"  baseline: list_templates '{SEARCH}' round trip from the page: {summary(round_trips)}")
    print(f"  baseline: key press into a plain input until painted: {summary(bare_keys)}")
    for count in LARGE:
        print(f"  Details of {count} registers, click to painted: {summary(opened[count])} ({drawn[count]} rows drawn)")
        print(f"    baseline: load_template round trip from the page: {summary(loads[count])}")
    print("\n".join(editor))


if __name__ == "__main__":
    main(*sys.argv[1:3])
