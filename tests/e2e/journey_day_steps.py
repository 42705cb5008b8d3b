"""The steps of a technician's working day with the real window and the simulated energy meters of
tests/peers/meter_peer.py, as functions, so that the journey suites and the journey benchmark walk the same day.

Every step takes a `Day`: the running program, the test case that checks (its assert methods and data folder) and
the meters. The meters serve one RTU line on a pseudo-terminal and the same meters over TCP at 127.0.0.1; the
program talks to the RTU line, a pymodbus client on the TCP side reads what the meters hold at the same moment.
"""

import csv
import json
import math
import os
import select
import sqlite3
import struct
import subprocess
import sys
import time

from pymodbus.client import ModbusTcpClient

from app_harness import CONTROL, ENTER
from scanner_page import HEAT_MAP_COLOURS, cell_colours, point_at, table_rows

PEERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers")
sys.path.insert(0, PEERS)
import meter_peer  # noqa: E402

SDM630_UNIT = 1
SDM120_UNIT = 2
PROFILE_NAME = "SDM630 meterkast"
USER_TEMPLATE = "SDM630 (kopie)"
QUICK_TEST = "Test: lees eerste 10 holding registers"
# Every word of the SDM630's Float32 registers: the addresses that answer function code 4.
SDM630_WORDS = sorted({word for address, _, _ in meter_peer.SDM630 for word in (address, address + 1)})
SDM630_REGISTERS = {address: (label, unit) for address, label, unit in meter_peer.SDM630}
# The SDM630's first block without holes: Voltage L1 (0) up to Average Voltage L-N (42, 43).
FIRST_BLOCK = 44


class Meters:
    """The meter peer as a running process: its pseudo-terminal, its TCP port and a client on that port."""

    def __init__(self):
        script = os.path.join(PEERS, "meter_peer.py")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", script, "--rtu", "--tcp", "0", "--sdm630", str(SDM630_UNIT),
             "--sdm120", str(SDM120_UNIT)], stdout=subprocess.PIPE, text=True)
        readable, _, _ = select.select([self.process.stdout], [], [], 15)
        line = self.process.stdout.readline() if readable else ""
        if not line:
            self.stop()
            raise RuntimeError("the meter peer did not report ready")
        ready = json.loads(line)
        self.rtu_path = ready["rtu_path"]
        self.tcp_port = ready["tcp_port"]
        self.client = ModbusTcpClient("127.0.0.1", port=self.tcp_port)
        if not self.client.connect():
            self.stop()
            raise RuntimeError("no TCP client on the meter peer")

    def float_at(self, address, unit=SDM630_UNIT):
        """What the meter holds now at a Float32 address, read over TCP beside the program's RTU line."""
        answer = self.client.read_input_registers(address, 2, slave=unit)
        if answer.isError():
            raise RuntimeError(f"the meter refused {address}: {answer}")
        return struct.unpack(">f", struct.pack(">HH", *answer.registers))[0]

    def stop(self):
        if getattr(self, "client", None) is not None:
            self.client.close()
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()


class Day:
    """What every step works with."""

    def __init__(self, case, app, meters):
        self.case = case
        self.app = app
        self.meters = meters

    @property
    def link_details(self):
        return f"{self.meters.rtu_path} @ 9600-8N1"

    def database(self):
        connection = sqlite3.connect(os.path.join(self.case.data_folder(), "diagnostics.db"))
        self.case.addCleanup(connection.close)
        return connection


# Small helpers of the page.
def panel(app):
    return app.find("[role=tabpanel]")


def button(app, text):
    """A button of the current view (the tab bar has a "Connect" of its own)."""
    return app.find_text(text, tag="button", within=panel(app))


def labelled_field(app, label):
    """The form control whose label within the view reads `label`."""
    return app.wait_for(lambda: app.run(
        "const label = [...document.querySelectorAll('[role=tabpanel] label')]"
        "  .find((each) => each.textContent.trim() === args[0]);"
        "return label ? (label.control ?? document.getElementById(label.htmlFor)) : null;", label),
        what=f"field {label}")


def choose(app, select, option):
    app.click(select)
    app.click(app.find_text(option, tag="option", within=select))
    app.wait_for(lambda: app.run("return args[0].selectedOptions[0].textContent;", select) == option,
                 what=f"{option} chosen")


def settle(app):
    """Waits until the page has painted what it holds and the view's fade-in is over."""
    app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
    time.sleep(0.4)


def selected_tab(app):
    return app.run("return document.querySelector('[role=tab][aria-selected=true]')?.textContent ?? null;")


def within_tolerance(case, shown, expected, tolerance, what):
    case.assertLessEqual(abs(shown - expected), tolerance, f"{what}: shown {shown}, the meter holds {expected}")


def show_views_only(app):
    """Folds the traffic console away, so a picture shows the whole view."""
    if app.find_all("[aria-label=Console] li"):
        app.click(app.find_text("Console", tag="button"))
        app.wait_until("!document.querySelector('[aria-label=Console] li')")


# Connect.
def connect_over_rtu(day):
    """The Connect view: the meter's pseudo-terminal, which the port list does not offer, comes in through a
    pasted profile; loaded into the form, 9600 8N1 and the SDM630's unit, it connects."""
    app, case = day.app, day.case
    app.press(CONTROL, "1")
    app.find_text("Verbinding configureren")
    app.click(button(app, "Importeer profiel"))
    app.type(labelled_field(app, "Plak profiel JSON:"), json.dumps({
        "name": "pty", "conn_type": "rtu", "rtu_port": day.meters.rtu_path, "rtu_baud": 9600,
        "rtu_parity": "None", "rtu_stop_bits": 1, "slave_id": SDM630_UNIT, "registers": []}))
    app.click(button(app, "Importeer"))
    app.click(app.find_text("pty", tag="div", within=panel(app)))
    app.wait_for(lambda: app.property(labelled_field(app, "COM Poort"), "value") == day.meters.rtu_path,
                 what="the pasted port in the form")
    case.assertEqual([app.property(labelled_field(app, label), "value")
                      for label in ("Baudrate", "Parity", "Stop Bits", "Slave ID")], ["9600", "None", "1", "1"])
    app.click(button(app, "Connect"))
    app.find_text(f"RTU via {day.meters.rtu_path} @ 9600-8N1 (Slave ID: {SDM630_UNIT})")
    app.find_text(day.link_details, within=app.find("aside"))


def quick_test(day):
    """The meter has no holding registers: the quick test shows its exception answer, sent over the line."""
    app, case = day.app, day.case
    app.click(button(app, QUICK_TEST))
    error = app.find_text("Modbus exception: IllegalDataAddress", tag="p", within=panel(app))
    case.assertIn("text-red-400", app.attribute(error, "class"))
    sent = app.run("return [...document.querySelectorAll('[aria-label=Console] li')]"
                   ".some((entry) => [...entry.children].some((part) => part.textContent === args[0]));",
                   "01 03 00 00 00 0A C5 CD")
    case.assertTrue(sent, "the quick test's request is not in the console")


def save_profile(day):
    """Saves the open link's settings under a name and drops the pasted profile, so only the named one stays."""
    app, case = day.app, day.case
    app.click(button(app, "Opslaan als profiel"))
    app.type(app.find("[role=tabpanel] input[placeholder='Profielnaam, bijv. Eastron via TCP']"), PROFILE_NAME)
    app.press(ENTER)
    app.find_text(PROFILE_NAME, tag="div", within=panel(app))
    app.find_text(f"{day.meters.rtu_path} @ 9600 ID:{SDM630_UNIT}", within=panel(app))
    app.click(app.find("[role=tabpanel] button[aria-label='Menu van pty']"))
    app.click(button(app, "Verwijder"))
    app.wait_until("![...document.querySelectorAll('[role=tabpanel] div')].some((d) => d.textContent === 'pty')")
    profiles = app.run("return await window.__KORVANE_IPC__.invoke('list_profiles', {});")
    case.assertEqual([(p["name"], p["conn_type"], p["rtu_port"], p["rtu_baud"], p["rtu_parity"], p["rtu_stop_bits"],
                       p["slave_id"], p["tcp_ip"]) for p in profiles],
                     [(PROFILE_NAME, "rtu", day.meters.rtu_path, 9600, "None", 1, SDM630_UNIT, None)])


# Templates.
def template_models(app):
    return app.run("return [...document.querySelectorAll('article')].map((card) => card.getAttribute('aria-label'));")


def template_card(app, model):
    return app.wait_for(lambda: app.run(
        "return [...document.querySelectorAll('article')].find((card) => card.getAttribute('aria-label') === args[0])"
        " ?? null;", model), what=f"the card {model}")


def open_templates(day):
    app = day.app
    app.press(CONTROL, "7")
    app.wait_for(lambda: "SDM630" in (template_models(app) or []), what="the template library")


def save_user_template(day):
    """A copy of the catalogue's SDM630, saved unchanged: the library shows it as the user's own."""
    app, case = day.app, day.case
    open_templates(day)
    app.click(app.find_text("Details", tag="button", within=template_card(app, "SDM630")))
    app.find_text("SDM630", tag="h2")
    app.click(app.find_text("Kopieer en bewerk", tag="button"))
    app.find_text("Nieuw template", tag="h2")
    app.click(app.find_text("Opslaan", tag="button"))
    case.assertIn("Eigen", app.run("return args[0].textContent;", template_card(app, USER_TEMPLATE)))
    users = day.database().execute(
        "SELECT model, manufacturer FROM device_templates WHERE source = 'user'").fetchall()
    case.assertEqual(users, [(USER_TEMPLATE, "Eastron")])


def use_template_in_explorer(day):
    """"Gebruik in Explorer" of the catalogue's SDM630 sets the Explorer's read to the template's range."""
    app, case = day.app, day.case
    open_templates(day)
    app.click(app.find_text("Gebruik in Explorer", tag="button", within=template_card(app, "SDM630")))
    app.wait_for(lambda: selected_tab(app) == "Explorer", what="the Explorer tab")
    app.find_text("Eastron SDM630 \u2014 79 registers geladen")
    choices = app.run("return [...document.querySelectorAll('[role=tabpanel] select')]"
                      ".slice(0, 2).map((select) => select.selectedOptions[0].textContent);")
    case.assertEqual(choices, ["Read Input Registers (FC04)", "1s"])
    # From the lowest address, 0, over 125 registers: as far as one request reaches towards 398.
    case.assertEqual([app.property(labelled_field(app, label), "value") for label in ("Start Adres", "Aantal")],
                     ["0", "125"])


# Explorer.
def explorer_rows(app):
    return app.run(
        "const body = document.querySelector('[role=tabpanel] table tbody');"
        "return !body ? [] : [...body.children].filter((row) => row.cells.length === 8)"
        ".map((row) => [...row.cells].map((cell) => cell.textContent));")


ORDERS = {"ABCD": (0, 1, 2, 3), "CDAB": (2, 3, 0, 1), "BADC": (1, 0, 3, 2), "DCBA": (3, 2, 1, 0)}


def decode_float(words, order):
    data = struct.pack(">HH", *words)
    return struct.unpack(">f", bytes(data[at] for at in ORDERS[order]))[0]


def detected_order(words):
    """The order whose value is the smallest plausible one that is not zero; "ABCD" when there is none."""
    candidates = [(abs(decode_float(words, order)), position, order) for position, order in enumerate(ORDERS)
                  if math.isfinite(decode_float(words, order)) and 0 < abs(decode_float(words, order)) < 1e9]
    return min(candidates)[2] if candidates else "ABCD"


def display_step(value):
    """How far the Float32 text may lie from the value: half its last digit, or 1 % in the exponent form."""
    size = abs(value)
    if size >= 1e6 or size < 0.01:
        return size * 0.01
    return 0.0005 if size < 10 else 0.05 if size < 1000 else 0.5


def drift(address):
    """How far the meter's value at `address` may move in the few seconds between two looks at it."""
    label, unit = SDM630_REGISTERS[address]
    if unit in meter_peer.COUNTERS:
        return 0.1
    return meter_peer.level(label, unit)[1] * 0.2


def explorer_auto_poll(day):
    """Auto-poll over the template's range meets the holes of the meter's register map; over the first block
    without holes it shows the meter's values, decoded in the detected order, fresh every second."""
    app, case, meters = day.app, day.case, day.meters
    app.click(app.find_text("Auto-Poll", tag="button"))
    # 44 to 45, 94 to 124 and others are no registers of the meter: it refuses the whole request.
    app.find_text("Modbus exception: IllegalDataAddress", tag="p", within=panel(app))
    app.replace(labelled_field(app, "Aantal"), str(FIRST_BLOCK))
    app.wait_for(lambda: len(explorer_rows(app)) == FIRST_BLOCK, what=f"{FIRST_BLOCK} rows")
    app.wait_until("!document.querySelector('[role=tabpanel] p.text-red-500')", limit=5)
    rows = explorer_rows(app)
    case.assertEqual([row[1] for row in rows], [str(address) for address in range(FIRST_BLOCK)])
    case.assertEqual([row[2] for row in rows], [str(address + 1) for address in range(FIRST_BLOCK)])
    # The words are the meter's values, high word first.
    for address in (0, 6, 12, 30, 42):
        words = [int(rows[address + half][3], 16) for half in (0, 1)]
        within_tolerance(case, decode_float(words, "ABCD"), meters.float_at(address), drift(address),
                         SDM630_REGISTERS[address][0])
    # Each row's Float32 is its pair under the order that the detection picks for that pair.
    for index, row in enumerate(rows[:-1]):
        words = [int(row[3], 16), int(rows[index + 1][3], 16)]
        value = decode_float(words, detected_order(words))
        within_tolerance(case, float(row[6]), value, display_step(value), f"the Float32 of row {index}")
    case.assertEqual(rows[-1][6], "\u2014")
    # A word changes at every poll, since the values drift.
    app.wait_for(lambda: [row[3] for row in explorer_rows(app)[:2]] != [row[3] for row in rows[:2]],
                 limit=6, what="a newer poll")

    # Auto-poll off, the table holds still; the visualiser of Voltage L1 and of the first other register whose
    # pair is detected in the meter's own order: the "AB CD" line is the meter's value, the mark is on the order
    # that the detection picks.
    app.click(app.find("[role=tabpanel] [role=switch]"))
    app.wait_until("document.querySelector('[role=tabpanel] [role=switch]').getAttribute('aria-checked') === 'false'")
    time.sleep(0.3)  # a read that was on its way when the switch went off
    rows = explorer_rows(app)
    other = next((address for address in range(2, FIRST_BLOCK - 1, 2) if address in SDM630_REGISTERS and
                  detected_order([int(rows[address + half][3], 16) for half in (0, 1)]) == "ABCD"), 12)
    for index in (0, other):
        app.run("document.querySelectorAll('[role=tabpanel] button[aria-label=\"Byte Order\"]')[args[0]].click();",
                index)
    app.wait_until("document.querySelectorAll('[role=tabpanel] table table').length === 2")
    shown = app.run(
        "return [...document.querySelectorAll('[role=tabpanel] table table')].map((table) => ["
        "  table.parentElement.innerText.split('\\n')[0],"
        "  [...table.tBodies[0].rows].map((row) => [row.cells[0].textContent, row.cells[1].textContent,"
        "    row.cells[2].textContent, Boolean(row.querySelector('[aria-label=Gedetecteerd]'))])]);")
    for (heading, lines), address in zip(shown, (0, other)):
        words = [int(rows[address + half][3], 16) for half in (0, 1)]
        case.assertEqual(heading,
                         f"Register [0x{words[0]:04X}] + [0x{words[1]:04X}] \u2014 Adres {address} + {address + 1}")
        case.assertEqual([line[0] for line in lines], ["AB CD", "CD AB", "BA DC", "DC BA"])
        case.assertEqual(lines[0][1], " ".join(f"{byte:02X}" for byte in struct.pack(">HH", *words)))
        held = meters.float_at(address)
        within_tolerance(case, float(lines[0][2]), held, drift(address) + display_step(held),
                         SDM630_REGISTERS[address][0])
        case.assertEqual([line[0].replace(" ", "") for line in lines if line[3]], [detected_order(words)])
    show_views_only(app)
    app.run("document.activeElement?.blur();")
    settle(app)
    return app.screenshot("explorer-visualiser")


# Scanner.
def scan_input_registers(day, limit=180):
    """Function code 4 over 0 to 999 finds exactly the meter's words, which are the template's registers."""
    app, case = day.app, day.case
    app.press(CONTROL, "4")
    app.find_text("Start Scan", tag="button")
    box = app.run("return [...document.querySelectorAll('[role=tabpanel] label')]"
                  ".find((each) => each.textContent === 'FC03 \u2014 Read Holding Registers').querySelector('input');")
    if app.property(box, "checked"):
        app.click(box)
    box = app.run("return [...document.querySelectorAll('[role=tabpanel] label')]"
                  ".find((each) => each.textContent === 'FC04 \u2014 Read Input Registers').querySelector('input');")
    if not app.property(box, "checked"):
        app.click(box)
    app.replace(app.find("[role=tabpanel] input[aria-label=Start]"), "0")
    app.replace(app.find("[role=tabpanel] input[aria-label=Eind]"), "999")
    app.click(app.find_text("Start Scan", tag="button"))
    app.find_text("Stop", tag="button")
    thousand = app.run("return (1000).toLocaleString();")
    app.find_text(f"FC04: {thousand} / {thousand} (100%) \u2014 {len(SDM630_WORDS)} registers gevonden",
                  limit=limit)
    app.find_text("Start Scan", tag="button")
    rows = table_rows(app)["rows"]
    case.assertEqual([int(row[1], 16) for row in rows], SDM630_WORDS)
    case.assertEqual({row[0] for row in rows}, {"FC04"})
    case.assertEqual([row[2] for row in rows], [str(30001 + word) for word in SDM630_WORDS])
    template = app.run("return await window.__KORVANE_IPC__.invoke('load_template', { id: 'eastron-sdm630' });")
    case.assertEqual(sorted({word for register in template["registers"]
                             for word in (register["address"], register["address"] + 1)}), SDM630_WORDS)

    app.click(app.find_text("Heatmap", tag="button"))
    app.find("canvas")
    painted = cell_colours(app, list(range(1000)))
    for address, colour in enumerate(painted):
        if address in SDM630_WORDS:
            case.assertIn(colour, [HEAT_MAP_COLOURS["zero"], HEAT_MAP_COLOURS["non-zero"]], f"address {address}")
        else:
            case.assertEqual(colour, HEAT_MAP_COLOURS["unscanned"], f"address {address}")
    # The hover box of Voltage L1's high word, which the table lists with the same value.
    show_views_only(app)
    point_at(app, app.find("canvas"), 1, 1)
    hover = app.wait_for(lambda: app.run("const box = document.querySelector('[role=tooltip]');"
                                         "return box ? [...box.children].map((line) => line.textContent) : null;"),
                         what="the hover box")
    case.assertEqual(hover[0], "Adres: 0 (0x0000)")
    case.assertEqual(hover[1], f"Waarde: {int(rows[0][3], 16)} ({rows[0][3]})")
    settle(app)
    return app.screenshot("scanner-heatmap")


# Dashboard.
def card_text(app, title):
    return app.run(
        "const card = [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);"
        "return card ? card.innerText : null;", title)


def dashboard_card(day):
    """The link's card shows the meter's five readings."""
    app, case, meters = day.app, day.case, day.meters
    app.press(CONTROL, "5")
    app.wait_for(lambda: "Laatst gepolld: " in (card_text(app, day.link_details) or "")
                 and "Laatst gepolld: \u2014" not in card_text(app, day.link_details), what="the card's first cycle")
    text = card_text(app, day.link_details)
    expected = {address: meters.float_at(address) for address in (0, 6, 12, 70, 72)}
    shown = app.run(
        "const card = [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);"
        "return [...card.querySelectorAll('div')].filter((line) => line.children.length === 2"
        "  && line.children[1].tagName === 'SPAN' && line.children[1].classList.contains('font-mono'))"
        "  .map((line) => [line.children[0].textContent, line.children[1].textContent]);", day.link_details)
    case.assertEqual([label for label, _ in shown], ["Voltage L1", "Current L1", "Power L1", "Frequency", "Import kWh"])
    for (label, value), (address, unit) in zip(shown, [(0, "V"), (6, "A"), (12, "W"), (70, "Hz"), (72, "kWh")]):
        number, shown_unit = value.split(" ")
        case.assertEqual(shown_unit, unit)
        # One decimal on the card.
        within_tolerance(case, float(number), expected[address], drift(address) + 0.05, label)
    case.assertIn(f"ID: {SDM630_UNIT}", text)
    case.assertIn("Poll: elke 5s", text)
    serial = app.run("return [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label')"
                     " === args[0]).querySelector('[aria-label=serial]') !== null;", day.link_details)
    case.assertTrue(serial, "the card shows no serial link icon")


# Logger.
def row_of(app, name):
    return app.run("return [...document.querySelectorAll('tr')].find((row) => row.cells[0]?.textContent === args[0])"
                   " ?? null;", name)


def open_logger(day):
    app = day.app
    app.press(CONTROL, "6")
    app.find_text(f"{day.link_details} (ID:{SDM630_UNIT})", tag="option")


def record(day, name, seconds, power=True):
    """Records Voltage L1 and Frequency, and Power L1 when asked, every second for `seconds` seconds; returns the
    session's rows in the database."""
    app, case = day.app, day.case
    open_logger(day)
    app.type(app.find("input[placeholder^='Log ']"), name)
    if power:
        app.click(button(app, "Register toevoegen"))
        app.wait_until("document.querySelectorAll('[role=tabpanel] input[aria-label=Adres]').length === 3")
        app.replace(app.find_all("[role=tabpanel] input[aria-label=Adres]")[2], "12")
        choose(app, app.find_all("[role=tabpanel] select[aria-label=Datatype]")[2], "Float32")
        app.replace(app.find_all("[role=tabpanel] input[aria-label=Label]")[2], "Power L1")
    app.click(app.find_text("Start Logging", tag="button"))
    app.find_text("Stop Logging", tag="button")
    started = time.monotonic()
    app.find_text(f"Sessie: {name}", tag="span")
    time.sleep(max(0.0, seconds - (time.monotonic() - started)))
    app.click(app.find_text("Stop Logging", tag="button"))
    app.find_text("Start Logging", tag="button")
    app.find_text(name, tag="td")
    database = day.database()
    (session_id,), = database.execute("SELECT id FROM log_sessions WHERE name = ?", (name,)).fetchall()
    app.wait_for(lambda: database.execute("SELECT end_time FROM log_sessions WHERE id = ?",
                                          (session_id,)).fetchone()[0] is not None, what="the session's end")
    rows = database.execute("SELECT timestamp, address, fc, raw_value, interpreted_value, label FROM log_data "
                            "WHERE session_id = ? ORDER BY timestamp, rowid", (session_id,)).fetchall()
    registers = [("Voltage L1", 0, 4), ("Frequency", 70, 4), ("Power L1", 12, 4)][: 3 if power else 2]
    case.assertEqual({(label, address, fc) for _, address, fc, _, _, label in rows}, set(registers))
    return rows


def log_three_registers(day):
    """Ten seconds of three registers: the session is listed, viewed and exported, and the CSV file holds the
    database's rows."""
    app, case = day.app, day.case
    name = "Meterkast dag"
    rows = record(day, name, 10)
    per_label = {label: [row[4] for row in rows if row[5] == label]
                 for label in ("Voltage L1", "Frequency", "Power L1")}
    for label, values in per_label.items():
        case.assertGreaterEqual(len(values), 8, label)
    for value in per_label["Voltage L1"]:
        case.assertLess(abs(value - 230), 2.5)
    for value in per_label["Frequency"]:
        case.assertLess(abs(value - 50), 0.1)
    for value in per_label["Power L1"]:
        case.assertLess(abs(value - 1150), 150)

    # Shown anew, the list counts what the database holds.
    app.press(CONTROL, "5")
    open_logger(day)
    row = app.wait_for(lambda: row_of(app, name), what="the stored session")
    cells = app.run("return [...args[0].cells].map((cell) => cell.textContent);", row)
    case.assertEqual(cells[1], f"RTU {day.meters.rtu_path} @ 9600")
    case.assertRegex(cells[3], r"^00:00:1\d$")
    case.assertEqual(cells[4].replace(",", "").replace(".", ""), str(len(rows)))

    app.click(app.find("button[title='Bekijk']", within=row))
    app.find_text("Statistieken")
    app.find_text(f"{len(rows)} records", exact=False)
    tiles = app.run("return [...document.querySelectorAll('h3')].find((h) => h.textContent === 'Statistieken')"
                    ".parentElement.innerText;")
    for label in per_label:
        case.assertIn(label, tiles)
    voltages = per_label["Voltage L1"]
    case.assertIn(f"Min: {min(voltages):.1f}", tiles)
    case.assertIn(f"Max: {max(voltages):.1f}", tiles)
    case.assertEqual(app.run("return document.querySelectorAll('.recharts-line').length;"), 3)
    app.click(app.find_text("Terug", tag="button"))

    path = os.path.join(case.home, "meterkast.csv")
    row = app.wait_for(lambda: row_of(app, name), what="the stored session")
    app.click(app.find("button[title='Export CSV']", within=row))
    prompt = app.wait_for(lambda: _prompt_text(app), what="the prompt")
    case.assertEqual(prompt, "Bestandspad voor export:")
    app.session.post("alert/text", {"text": path})
    app.session.post("alert/accept", {})
    app.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what="the CSV file")
    with open(path, newline="") as export:
        lines = list(csv.reader(export))
    case.assertEqual(lines[0], ["timestamp", "datetime", "address", "fc", "raw_value", "interpreted_value", "label"])
    case.assertEqual([(int(t), int(a), int(f), int(r), v, label) for t, _, a, f, r, v, label in lines[1:]],
                     [(t, a, f, r, f"{v:.4f}", label) for t, a, f, r, v, label in rows])


def _prompt_text(app):
    try:
        return app.session.get("alert/text")
    except Exception:  # no prompt open yet
        return None


def check_page(day):
    day.case.assertEqual(day.app.page_errors(), [], "the page raised errors")


# The first day, step by step, as the journey suite and the benchmark walk it.
FIRST_DAY = [
    ("connect over RTU", connect_over_rtu),
    ("quick test", quick_test),
    ("save the profile", save_profile),
    ("save a user template", save_user_template),
    ("template in the Explorer", use_template_in_explorer),
    ("Explorer auto-poll", explorer_auto_poll),
    ("scan FC04 0-999", scan_input_registers),
    ("dashboard card", dashboard_card),
    ("log three registers", log_three_registers),
]
