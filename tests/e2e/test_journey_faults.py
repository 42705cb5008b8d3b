"""A day with faults: an SDM630 on Modbus TCP at 127.0.0.1 falls silent while a logging session records it,
first while its Dashboard card polls and then while the Explorer polls, and answers again each time; then its
serial line is held by another program when the technician connects to it.

The meter is tests/peers/meter_peer.py: SIGUSR1 silences it, SIGUSR2 makes it answer again. Only one view is on
screen at a time and a view is made anew on every tab change, so each view meets the silence while it is shown;
the logging session runs in the backend throughout, whichever tab is shown."""

import json
import os
import re
import select
import signal
import sqlite3
import subprocess
import time
import unittest

from app_harness import CONTROL, AppTestCase

PEERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers")
METER = os.path.join(PEERS, "meter_peer.py")
# The backend's time limit of one request over TCP, and its text when a read runs into it.
REQUEST_LIMIT_MS = 1000
TIMEOUT_TEXT = f"Read input registers failed: no answer within {REQUEST_LIMIT_MS} ms"
# How long each silence lasts at least, so that the logging session has silent rounds to skip.
SILENCE_S = 8
VALUE_LINE = re.compile(r"^-?\d+(\.\d)? (V|A|W|Hz|kWh)$")
CARD_LABELS = ["Voltage L1", "Current L1", "Power L1", "Frequency", "Import kWh"]

# A page-side record of the time between drawn frames since the last reset: the longest gap, and every gap
# over a quarter of a second with the moment it ended (milliseconds since the reset), for the failure message.
FRAME_WATCH = """
if (!window.__journeyFrames) {
  window.__journeyFrames = { longest: 0, long: [], since: 0, last: performance.now() };
  const tick = (now) => {
    const frames = window.__journeyFrames;
    const gap = now - frames.last;
    frames.longest = Math.max(frames.longest, gap);
    if (gap > 250) frames.long.push([Math.round(gap), Math.round(now - frames.since)]);
    frames.last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}
Object.assign(window.__journeyFrames, { longest: 0, long: [], since: performance.now(), last: performance.now() });
"""

# Every text that the read form's error line shows, in order, however briefly: under auto-poll the next read
# clears the error when it starts.
ERROR_WATCH = """
window.__journeyErrors = [];
const panel = document.querySelector('[role=tabpanel]');
const note = () => {
  const line = panel.querySelector('p.text-red-500');
  const text = line ? line.textContent : null;
  const seen = window.__journeyErrors;
  if (text !== null && seen[seen.length - 1] !== text) seen.push(text);
};
new MutationObserver(note).observe(panel, { childList: true, subtree: true, characterData: true });
"""

# Another program that opens the serial line as pyserial's exclusive mode does: with an exclusive flock.
HOLDER = """
import sys, serial
port = serial.Serial(sys.argv[1], 9600, exclusive=True)
print("held", flush=True)
sys.stdin.read()
port.close()
"""


def now_ms():
    return int(time.time() * 1000)


class FaultsJourneyTest(AppTestCase):
    suite = "journey-faults"

    def meter(self, *arguments):
        """Starts the simulated meters; returns the process and its ready report."""
        process = subprocess.Popen(["/usr/bin/python3", METER, *arguments], stdout=subprocess.PIPE, text=True)

        def stop():
            process.terminate()
            process.wait(10)
            process.stdout.close()

        self.addCleanup(stop)
        readable, _, _ = select.select([process.stdout], [], [], 15)
        line = process.stdout.readline() if readable else ""
        self.assertTrue(line, "the meter peer did not report ready")
        return process, json.loads(line)

    def hold_port(self, path):
        """Starts the other program and waits until it holds the line; returns a function that ends it."""
        holder = subprocess.Popen(["/usr/bin/python3", "-c", HOLDER, path], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)

        def release():
            if holder.poll() is None:
                holder.stdin.close()
                holder.wait(10)
                holder.stdout.close()

        self.addCleanup(release)
        readable, _, _ = select.select([holder.stdout], [], [], 10)
        self.assertEqual(holder.stdout.readline().strip() if readable else "", "held")
        return release

    @staticmethod
    def shot(app, name):
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.3)  # past the view's fade-in
        app.screenshot(name)

    @staticmethod
    def field(app, label):
        return app.wait_for(lambda: app.run(
            "const label = [...document.querySelectorAll('[role=tabpanel] label')]"
            "  .find((each) => each.textContent.trim() === args[0]);"
            "return label ? (label.control ?? document.getElementById(label.htmlFor)) : null;", label),
            what=f"field {label}")

    @staticmethod
    def view_button(app, text):
        return app.find_text(text, tag="button", within=app.find("[role=tabpanel]"))

    @staticmethod
    def choose(app, option, within):
        app.click(app.find_text(option, tag="option", within=within))

    def assert_no_freeze(self, app):
        frames = app.run("return window.__journeyFrames;")
        self.assertLess(frames["longest"], REQUEST_LIMIT_MS, f"frame gaps over 250 ms [gap, at]: {frames['long']}")

    # The Dashboard card.
    @staticmethod
    def card(app, title):
        return app.run("return [...document.querySelectorAll('[role=tabpanel] article')]"
                       "  .find((card) => card.getAttribute('aria-label') === args[0]) ?? null;", title)

    def card_state(self, app, title):
        """The card's wave, its five shown readings (None while a spinner stands there) and its last-poll text."""
        return app.run(
            "const card = args[0];"
            "const lines = card.innerText.split('\\n').map((line) => line.trim()).filter(Boolean);"
            "const reading = (label) => { const next = lines[lines.indexOf(label) + 1] ?? '';"
            "  return /^-?\\d/.test(next) ? next : null; };"
            "return { wave: card.querySelector('svg[role=img]').getAttribute('aria-label'),"
            "  readings: args[1].map(reading),"
            "  lastPoll: lines.find((line) => line.startsWith('Laatst gepolld: ')) };",
            self.card(app, title), CARD_LABELS)

    # The Explorer's table.
    @staticmethod
    def explorer_rows(app):
        return app.run(
            "const body = document.querySelector('[role=tabpanel] table tbody');"
            "return !body ? [] : [...body.children].filter((row) => row.cells.length === 8)"
            "  .map((row) => [...row.cells].slice(0, 4).map((cell) => cell.textContent));")

    def logged_times(self, session_name):
        database = sqlite3.connect(os.path.join(self.data_folder(), "diagnostics.db"))
        try:
            return [row[0] for row in database.execute(
                "SELECT d.timestamp FROM log_data d JOIN log_sessions s ON s.id = d.session_id WHERE s.name = ?"
                " ORDER BY d.timestamp", (session_name,))]
        finally:
            database.close()

    def silence(self, meter):
        meter.send_signal(signal.SIGUSR1)
        return now_ms()

    def answer_again(self, meter, silent_since):
        # Each silence lasts long enough for the logging session to meet several silent rounds.
        time.sleep(max(0.0, silent_since / 1000 + SILENCE_S - time.time()))
        meter.send_signal(signal.SIGUSR2)
        return now_ms()

    def test_a_silent_meter_is_reported_by_every_view_and_each_recovers_when_it_answers_again(self):
        meter, ready = self.meter("--tcp", "0", "--sdm630", "1")
        port = ready["tcp_port"]
        title = f"127.0.0.1:{port}"
        app = self.start()

        # Connect, typed over the form's default address.
        app.replace(self.field(app, "IP Adres"), "127.0.0.1")
        app.replace(self.field(app, "Poort"), str(port))
        app.replace(self.field(app, "Slave ID"), "1")
        app.click(self.view_button(app, "Connect"))
        app.find_text(f"Verbonden met {title}")

        # A logging session of the two default rows (Voltage L1 and Frequency) every 500 ms.
        app.press(CONTROL, "6")
        app.find_text(f"{title} (ID:1)", tag="option")
        self.choose(app, "500ms", app.find("[role=tabpanel]"))
        session = "Storing meterkast"
        app.type(app.find("[role=tabpanel] input[placeholder^='Log ']"), session)
        app.click(self.view_button(app, "Start Logging"))
        app.wait_for(lambda: re.search(r"Records: [2-9]", app.page_text()), limit=10, what="live points")

        # The Dashboard card, polled every second.
        app.press(CONTROL, "5")
        card = app.wait_for(lambda: self.card(app, title), what="the card")
        app.click(app.find("button[aria-label=Instellingen]", within=card))
        self.choose(app, "1s", card)
        app.wait_for(lambda: "Poll: elke 1s" in app.text_of(self.card(app, title)), what="the 1 s interval")
        first = app.wait_for(lambda: (lambda state: all(state["readings"]) and state)(self.card_state(app, title)),
                             what="the card's readings")
        app.wait_for(lambda: self.card_state(app, title)["lastPoll"] != first["lastPoll"], limit=5,
                     what="a second good cycle")
        for reading in self.card_state(app, title)["readings"]:
            self.assertRegex(reading, VALUE_LINE)

        # Silence while the card polls: it goes offline and keeps the readings of its last good cycle.
        app.run(FRAME_WATCH)
        silent_1 = self.silence(meter)
        app.wait_for(lambda: self.card_state(app, title)["wave"] == "offline", limit=10,
                     what="the card offline")
        offline = self.card_state(app, title)
        self.assertTrue(all(offline["readings"]), offline)
        app.find_text("1 offline")
        app.find_text("0 online")
        time.sleep(3)
        self.assertEqual(self.card_state(app, title), offline)
        self.assert_no_freeze(app)
        self.shot(app, "card-offline")

        # It answers again: the same card comes back online with fresh readings.
        app.run(FRAME_WATCH)
        answering_1 = self.answer_again(meter, silent_1)
        back = app.wait_for(lambda: (lambda state: state["wave"] == "online" and state)(self.card_state(app, title)),
                            limit=10, what="the card online again")
        app.wait_for(lambda: self.card_state(app, title)["readings"] != offline["readings"], limit=10,
                     what="fresh readings on the card")
        self.assertNotEqual(back["lastPoll"], offline["lastPoll"])
        app.find_text("1 online")
        self.assertEqual(app.find_all_text("1 offline"), [])
        self.assert_no_freeze(app)
        self.shot(app, "card-back")

        # The Explorer polls the first ten input registers every second.
        app.press(CONTROL, "3")
        self.choose(app, "1s", app.find("[role=tabpanel]"))
        app.click(self.view_button(app, "Auto-Poll"))
        app.wait_for(lambda: len(self.explorer_rows(app)) == 10, what="the Explorer's table")
        app.run(ERROR_WATCH)

        # Silence while it polls: the backend's time-out text, and the table of the last good read stays.
        app.run(FRAME_WATCH)
        silent_2 = self.silence(meter)
        app.wait_for(lambda: app.run("return window.__journeyErrors.length > 0;"), limit=6,
                     what="a read error")
        kept = self.explorer_rows(app)
        self.assertEqual([row[:2] for row in kept], [[str(i + 1), str(i)] for i in range(10)])
        time.sleep(2)
        self.assertEqual(self.explorer_rows(app), kept)
        self.assert_no_freeze(app)
        # The next read clears the text when it starts, so the picture is taken the moment the text is seen.
        app.wait_for(lambda: app.find_all("[role=tabpanel] p.text-red-500"), limit=6, interval=0.05,
                     what="the error on screen")
        app.screenshot("explorer-timeout")

        # It answers again: new values in the same table, and no error any more.
        app.run(FRAME_WATCH)
        answering_2 = self.answer_again(meter, silent_2)
        self.assertEqual(set(app.run("return window.__journeyErrors;")), {TIMEOUT_TEXT})
        app.wait_for(lambda: self.explorer_rows(app) != kept, limit=10, what="new values in the Explorer")
        app.wait_for(lambda: not app.find_all("[role=tabpanel] p.text-red-500"), limit=5, what="the error gone")
        app.run("window.__journeyErrors.length = 0;")
        time.sleep(2.5)
        self.assertEqual(app.run("return window.__journeyErrors;"), [])
        self.assert_no_freeze(app)
        self.shot(app, "explorer-back")

        # The session ran on throughout: it skipped the silent rounds and records again.
        app.wait_for(lambda: [t for t in self.logged_times(session) if t > answering_2], limit=10,
                     what="rows after the second silence")
        times = self.logged_times(session)
        # A round is stamped when it starts; a round that began in the silence stores the values that it reads
        # after the meter answers again. Each of its two reads may first wait for the other views' request to
        # give up, so a round spans at most four request limits.
        margin = 4 * REQUEST_LIMIT_MS + 300
        for polled_by, silent, answering in (("the card", silent_1, answering_1), ("the Explorer", silent_2, answering_2)):
            self.assertTrue([t for t in times if t < silent], f"rows before the silence while {polled_by} polled")
            inside = [t - silent for t in times if silent + 300 < t < answering - margin]
            self.assertEqual(inside, [], f"rows stamped inside the silence of {answering - silent} ms while {polled_by}"
                             " polled (ms after it began)")
            self.assertTrue([t for t in times if answering < t], f"rows after the silence while {polled_by} polled")

        # The Logger, shown anew, lists the session as still running; stopping it from its row ends it.
        app.press(CONTROL, "6")
        row = app.wait_for(lambda: app.run("return [...document.querySelectorAll('[role=tabpanel] tr')]"
                                           "  .find((row) => row.cells[0]?.textContent === args[0]) ?? null;", session),
                           what="the session's row")
        self.assertEqual(app.run("return args[0].cells[3].textContent;", row), "actief")
        self.shot(app, "session-running")
        app.click(app.find("button[title='Stop Logging']", within=row))
        database = sqlite3.connect(os.path.join(self.data_folder(), "diagnostics.db"))
        self.addCleanup(database.close)
        app.wait_for(lambda: database.execute("SELECT end_time FROM log_sessions WHERE name = ?", (session,))
                     .fetchone()[0] is not None, limit=5, what="the session's end time")
        self.assertEqual(app.page_errors(), [])

    def test_a_serial_line_held_by_another_program_is_refused_as_in_use_until_it_lets_go(self):
        _, ready = self.meter("--rtu", "--sdm630", "1")
        path = ready["rtu_path"]
        release = self.hold_port(path)
        app = self.start()

        # The technician pastes the meter's profile, picks it and connects.
        app.click(self.view_button(app, "Importeer profiel"))
        app.type(self.field(app, "Plak profiel JSON:"), json.dumps(
            {"name": "Meterkast RS-485", "conn_type": "rtu", "rtu_port": path, "rtu_baud": 9600,
             "rtu_parity": "None", "rtu_stop_bits": 1, "slave_id": 1, "registers": []}))
        app.click(self.view_button(app, "Importeer"))
        app.click(app.find_text("Meterkast RS-485", within=app.find("[role=tabpanel]")))
        app.wait_for(lambda: app.property(self.field(app, "COM Poort"), "value") == path, what="the profile's port")
        app.click(self.view_button(app, "Connect"))
        refusal = f"Failed to open serial port: {path}: port is in use (Resource temporarily unavailable)"
        error = app.find_text(refusal, tag="p")
        self.assertIn("text-red-400", app.attribute(error, "class"))
        app.find_text("Niet verbonden")
        app.find_text(refusal, within=app.find("[aria-label=Console]"))
        self.assertEqual(app.run("return await window.__KORVANE_IPC__.invoke('list_connections', {});"), [])
        self.assertIs(app.property(self.view_button(app, "Connect"), "disabled"), False)
        self.shot(app, "port-in-use")

        # The other program lets go: the same connect now opens the line and the meter answers.
        release()
        app.click(self.view_button(app, "Connect"))
        app.find_text(f"RTU via {path} @ 9600-8N1 (Slave ID: 1)")
        app.press(CONTROL, "3")
        app.click(app.find_text("Read", tag="button"))
        app.wait_for(lambda: len(self.explorer_rows(app)) == 10, what="the meter's input registers")
        self.assertEqual(app.find_all("[role=tabpanel] p.text-red-500"), [])
        self.shot(app, "port-free")
        self.assertEqual(app.page_errors(), [])


if __name__ == "__main__":
    unittest.main()
