"""A sales demo without any device: Ctrl+Shift+D turns demo mode on, every tab is walked and shows its demo
data (banner, sidebar devices, console traffic, scan results, dashboard cards, the example recording) or, where
a view has none, what it shows without a link; then demo mode goes off and a second walk finds nothing of it,
and nothing of it ever reached the backend or the database."""

import os
import re
import sqlite3
import time
import unittest

from app_harness import CONTROL, SHIFT, AppTestCase

TABS = ["Connect", "Discover", "Explorer", "Scanner", "Dashboard", "Logger", "Templates"]
BANNER = "DEMO MODE \u2014 Ctrl+Shift+D om uit te schakelen"
# (name, details, wave, link icon) of each demo device, in order.
DEVICES = [
    ("Eastron SDM72D-M", "192.168.68.200:502", "online", "tcp"),
    ("Warmtepomp Daikin", "192.168.68.210:502", "warning", "tcp"),
    ("Laadpaal ABB Terra", "COM3 @ 9600-8N1", "offline", "serial"),
]
SCAN_ADDRESSES = [0, 1, 2, 3, 6, 7, 12, 13, 14, 15, 30, 31, 40, 41, 42, 70, 71, 72, 73, 84, 85]
DEMO_FIGURES = re.compile(
    r"^Sessie: SDM72D-M Log  Records: 500  Min: (\d+\.\d)  Max: (\d+\.\d)  Gem: (\d+\.\d)$")
# Texts that only demo mode puts on screen.
DEMO_ONLY = ["Warmtepomp Daikin", "Laadpaal ABB Terra", "COM3 @ 9600-8N1", "192.168.68.210:502", "Demo apparaat",
             "SDM72D-M Log", "records \u2014 30 min", "Float32 (high)", "Float32 (low)",
             "Timeout: geen antwoord van slave 10 binnen 1000ms"]


class DemoJourneyTest(AppTestCase):
    suite = "journey-demo"

    @staticmethod
    def shot(app, name):
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.4)  # past the view's fade-in
        app.screenshot(name)

    @staticmethod
    def open_tab(app, position):
        """Chooses the tab with its shortcut and waits for its view (a new one unless the tab was shown)."""
        label = TABS[position - 1]
        shown = f"document.querySelector('[role=tab][aria-selected=true]')?.textContent === '{label}'"
        if app.run(f"return {shown};"):
            return
        app.run("document.querySelector('[role=tabpanel]').dataset.before = 'yes';")
        app.press(CONTROL, str(position))
        app.wait_until(f"{shown} && document.querySelector('[role=tabpanel]').dataset.before === undefined", 10)

    @staticmethod
    def view_text(app):
        return app.run("return document.querySelector('[role=tabpanel]').innerText;")

    @staticmethod
    def sidebar_links(app):
        """Each row of the sidebar's links: its texts, and the labels of its status wave and its link icon."""
        return app.run(
            "const section = [...document.querySelectorAll('aside section')]"
            "  .find((each) => each.querySelector('h2')?.textContent === 'Verbindingen');"
            "return [...section.querySelectorAll('li')].map((row) =>"
            "  [row.innerText.split('\\n').filter(Boolean),"
            "   ...[...row.querySelectorAll('svg[role=img]')].map((icon) => icon.getAttribute('aria-label'))]);")

    @staticmethod
    def console_messages(app):
        return app.run("return [...document.querySelectorAll('[aria-label=Console] li')]"
                       ".map((row) => row.children[2].textContent);")

    @staticmethod
    def console_counters(app):
        return app.run("return [...document.querySelector('[aria-label=Console]').querySelectorAll('span')]"
                       ".map((span) => span.textContent).filter((text) => /^(TX|RX|Errors): \\d+$/.test(text));")

    @staticmethod
    def card_lines(app, name):
        return app.run("const card = [...document.querySelectorAll('[role=tabpanel] article')]"
                       "  .find((each) => each.getAttribute('aria-label') === args[0]);"
                       "return card ? card.innerText.split('\\n').map((line) => line.trim()).filter(Boolean) : null;",
                       name)

    def shown_value(self, app, name, label):
        lines = self.card_lines(app, name)
        return lines[lines.index(label) + 1]

    def assert_demo_frame(self, app):
        """What demo mode shows around every view: banner, demo devices in the sidebar, demo traffic."""
        app.find_text(BANNER)
        self.assertEqual(self.sidebar_links(app), [[[name, details], wave, icon] for name, details, wave, icon in DEVICES])
        messages = self.console_messages(app)
        self.assertEqual(len(messages), 28)
        self.assertEqual(messages[0], "01 03 00 00 00 02 XX XX")
        self.assertEqual(messages[-1], "Timeout: geen antwoord van slave 10 binnen 1000ms")
        self.assertEqual(self.console_counters(app), ["TX: 14", "RX: 12", "Errors: 2"])

    def assert_no_demo(self, app, tab):
        body = app.page_text()
        for text in DEMO_ONLY + [BANNER]:
            self.assertNotIn(text, body, f"{text!r} still shown on {tab}")
        self.assertEqual(app.find_all_text("Eastron SDM72D-M", within=app.find("aside")), [])
        app.find_text("Geen verbindingen", within=app.find("aside"))
        app.find_text("Raw Modbus frames verschijnen hier...")
        self.assertEqual(self.console_counters(app), ["TX: 0", "RX: 0", "Errors: 0"])

    def walk_in_demo_mode(self, app):
        for position, tab in enumerate(TABS, start=1):
            self.open_tab(app, position)
            self.assert_demo_frame(app)
            if tab == "Connect":
                # Demo mode connects nothing.
                app.find_text("Niet verbonden")
            elif tab == "Explorer":
                app.find_text("Maak eerst een verbinding via het Connect tabblad")
            elif tab == "Scanner":
                self.assert_demo_scan_results(app)
            elif tab == "Dashboard":
                self.assert_demo_cards(app)
            elif tab == "Logger":
                self.demo_figures = self.assert_demo_recording(app)
            elif tab == "Templates":
                app.find_text("SDM630", exact=False)
            if tab != "Dashboard":
                for name, _, _, _ in DEVICES[1:]:
                    self.assertNotIn(name, self.view_text(app))
            self.shot(app, f"demo-{tab.lower()}")

    def assert_demo_scan_results(self, app):
        app.find_text("Float32 (high)")
        rows = app.run("return [...document.querySelectorAll('[role=tabpanel] [role=row]')]"
                       ".map((row) => [...row.querySelectorAll('[role=cell]')].map((cell) => cell.textContent))"
                       ".filter((cells) => cells.length === 7);")
        self.assertEqual([(row[0], row[2], row[5]) for row in rows],
                         [("FC04", str(30001 + address), "Float32 (low)" if address % 2 else "Float32 (high)")
                          for address in SCAN_ADDRESSES])
        self.assertEqual([row[1] for row in rows], [f"0x{address:04X}" for address in SCAN_ADDRESSES])
        # Usable without a link, and no progress of a scan that never ran.
        self.assertIs(app.property(app.find_text("Start Scan", tag="button"), "disabled"), False)
        self.assertNotIn("registers gevonden", self.view_text(app))
        # The demo hints are none of the scanner's own guesses, so each type filter hides every row.
        panel = app.find("[role=tabpanel]")
        for hint in ("Float32?", "ASCII?", "UInt16", "Zero"):
            app.click(app.find_text(hint, tag="option", within=panel))
            app.wait_until("![...document.querySelectorAll('[role=tabpanel] [role=row]')]"
                           ".some((row) => row.querySelectorAll('[role=cell]').length === 7)", 5)
        app.click(app.find_text("Alle types", tag="option", within=panel))
        app.wait_until("[...document.querySelectorAll('[role=tabpanel] [role=row]')]"
                       ".filter((row) => row.querySelectorAll('[role=cell]').length === 7).length === 21", 5)

    def assert_demo_cards(self, app):
        app.find_text("Demo apparaat")
        self.assertEqual(app.run("return [...document.querySelectorAll('[role=tabpanel] article')]"
                                 ".map((card) => card.getAttribute('aria-label'));"), [name for name, _, _, _ in DEVICES])
        self.assertEqual(app.run("return document.querySelector('[role=tabpanel] header').innerText"
                                 ".replace(/\\s+/g, ' ').trim();"), "3 apparaten 1 online 2 offline Apparaat toevoegen")
        self.assertEqual(app.run("return [...document.querySelectorAll('[role=tabpanel] article')].map((card) =>"
                                 "  [...card.querySelectorAll('svg[role=img]')].map((icon) => icon.getAttribute('aria-label')));"),
                         [[wave, icon] for _, _, wave, icon in DEVICES])
        # No settings or close buttons on demo cards.
        self.assertEqual(app.find_all("[role=tabpanel] article button"), [])
        daikin = self.card_lines(app, "Warmtepomp Daikin")
        self.assertIn("192.168.68.210:502", daikin)
        self.assertIn("ID: 2", daikin)
        self.assertEqual(daikin[-2:], ["Demo apparaat", "Poll: elke 2s"])
        self.assertEqual(self.shown_value(app, "Laadpaal ABB Terra", "Charge Power"), "0 W")
        # Within two seconds the base 50.02 Hz gives way to a drawn value, which rounds to 50.0 whatever is drawn.
        app.wait_for(lambda: self.shown_value(app, "Eastron SDM72D-M", "Frequency") == "50 Hz", limit=5,
                     what="the first re-drawn demo values")
        for _ in range(3):
            for label, base, jitter, unit in (("Voltage L1", 230.2, 2, "V"), ("Current L1", 12.4, 1, "A"),
                                              ("Power L1", 2856, 50, "W"), ("Import kWh", 14523.7, 0.1, "kWh")):
                number, shown_unit = self.shown_value(app, "Eastron SDM72D-M", label).split(" ")
                self.assertEqual(shown_unit, unit)
                self.assertLessEqual(abs(float(number) - base), jitter / 2 + 0.05, label)
            for label, base, jitter in (("Watertemp", 42.5, 1), ("Buitentemp", 7.3, 0.5), ("COP", 3.2, 0.2)):
                number = float(self.shown_value(app, "Warmtepomp Daikin", label).split(" ")[0])
                self.assertLessEqual(abs(number - base), jitter / 2 + 0.05, label)
            time.sleep(1)

    def assert_demo_recording(self, app):
        app.find_text("500 records \u2014 30 min")
        line = app.run("return [...document.querySelectorAll('[role=tabpanel] p')]"
                       ".find((p) => p.textContent.startsWith('Sessie: '))?.textContent ?? '';")
        figures = DEMO_FIGURES.match(line)
        self.assertIsNotNone(figures, line)
        low, high, mean = (float(value) for value in figures.groups())
        self.assertTrue(228.7 <= low <= mean <= high <= 231.7, line)
        self.assertEqual(app.run("return document.querySelectorAll('[role=tabpanel] .recharts-line').length;"), 2)
        # The stored list is empty, shown as a table with its header only.
        self.assertEqual(app.run("const table = [...document.querySelectorAll('[role=tabpanel] table')]"
                                 "  .find((each) => each.querySelector('th')?.textContent === 'Naam');"
                                 "return [[...table.querySelectorAll('th')].map((cell) => cell.textContent),"
                                 "  table.querySelectorAll('tbody tr').length];"),
                         [["Naam", "Verbinding", "Start", "Duur", "Records", "Acties"], 0])
        self.assertIs(app.property(app.find_text("Start Logging", tag="button"), "disabled"), True)
        return line

    def walk_without_demo(self, app):
        for position, tab in enumerate(TABS, start=1):
            self.open_tab(app, position)
            self.assert_no_demo(app, tab)
            if tab == "Explorer":
                app.find_text("Maak eerst een verbinding via het Connect tabblad")
            elif tab == "Scanner":
                app.find_text("Maak eerst verbinding via het Connect tabblad")
                self.assertEqual(app.find_all_text("Start Scan", tag="button"), [])
            elif tab == "Dashboard":
                app.find_text("Geen apparaten verbonden. Maak verbindingen via het Connect tabblad.")
                self.assertEqual(app.find_all("[role=tabpanel] article"), [])
                self.assertEqual(app.run("return document.querySelector('[role=tabpanel] header').innerText"
                                         ".replace(/\\s+/g, ' ').trim();"), "0 apparaten 0 online Apparaat toevoegen")
            elif tab == "Logger":
                app.find_text("Geen opgeslagen sessies")
                self.assertNotIn("Sessie: ", self.view_text(app))
                self.assertEqual(app.find_all("[role=tabpanel] .recharts-wrapper"), [])
            self.shot(app, f"off-{tab.lower()}")

    def test_demo_mode_on_shows_its_data_on_every_tab_and_off_leaves_nothing_behind(self):
        app = self.start()
        app.find_text("Geen verbindingen")
        app.press(CONTROL, SHIFT, "d")
        app.find_text("Demo mode ingeschakeld")
        self.walk_in_demo_mode(app)

        app.press(CONTROL, SHIFT, "d")
        app.find_text("Demo mode uitgeschakeld")
        self.walk_without_demo(app)

        # Switched on again, the data are the same as before: they were made once, when the page loaded.
        self.open_tab(app, TABS.index("Logger") + 1)
        app.press(CONTROL, SHIFT, "d")
        app.find_text("500 records \u2014 30 min")
        self.assertEqual(app.run("return [...document.querySelectorAll('[role=tabpanel] p')]"
                                 ".find((p) => p.textContent.startsWith('Sessie: '))?.textContent ?? '';"),
                         self.demo_figures)
        app.press(CONTROL, SHIFT, "d")
        app.find_text("Geen opgeslagen sessies")

        # Nothing of it reached the backend or the database.
        self.assertEqual(app.run("return await window.__KORVANE_IPC__.invoke('list_connections', {});"), [])
        self.assertEqual(app.run("return await window.__KORVANE_IPC__.invoke('list_log_sessions', {});"), [])
        database = sqlite3.connect(os.path.join(self.data_folder(), "diagnostics.db"))
        self.addCleanup(database.close)
        for table in ("log_sessions", "log_data", "profiles"):
            self.assertEqual(database.execute(f"SELECT COUNT(*) FROM {table}").fetchone()[0], 0, table)
        self.assertEqual(database.execute("SELECT COUNT(*) FROM device_templates WHERE source != 'builtin'")
                         .fetchone()[0], 0)
        self.assertEqual(app.page_errors(), [])


if __name__ == "__main__":
    unittest.main()
