"""The Scanner in the real window against a pymodbus peer on 127.0.0.1: a scan of a device with holes in its
register space, its table scrolled through, its heat map read back pixel by pixel and its hover box, a stop
in the middle of a long scan, and the demo results without any link."""

import json
import time
import unittest

from app_harness import CONTROL, SHIFT, AppTestCase
from scanner_page import HEAT_MAP_COLOURS as COLOURS
from scanner_page import cell_colours, point_at, table_rows

# Holding registers hold their own address; these ranges answer with exception 2.
HOLES = [[100, 199, 2], [500, 549, 2], [1000, 1000, 2]]
PRESENT = [address for address in range(1000) if not (100 <= address <= 199 or 500 <= address <= 549)]



class ScannerTest(AppTestCase):
    suite = "scanner"

    def connect_tcp(self, app, port):
        """Saves a profile through the channel and double-clicks it in the sidebar, which connects the store."""
        profile = {"id": None, "name": "Scanner peer", "conn_type": "tcp", "tcp_ip": "127.0.0.1", "tcp_port": port,
                   "rtu_port": None, "rtu_baud": None, "rtu_parity": None, "rtu_stop_bits": None, "slave_id": 1,
                   "registers": []}
        app.run("await window.__KORVANE_IPC__.invoke('save_profile', { profile: args[0] });", profile)
        app.double_click(app.find_text("Scanner peer", limit=6))
        app.find_text(f"Connected to 127.0.0.1:{port} [", exact=False)

    @staticmethod
    def snap(app, name):
        """A screenshot once the page has painted what it holds now."""
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.2)
        app.screenshot(name)

    @staticmethod
    def grouped(app, number):
        """The number grouped by thousands as the web view's locale groups it."""
        return app.run("return args[0].toLocaleString();", number)

    @staticmethod
    def open_scanner(app, shown="Start Scan"):
        app.press(CONTROL, "4")
        app.find_text(shown)

    @staticmethod
    def set_range(app, start, end):
        app.replace(app.find("[role=tabpanel] input[aria-label=Start]"), start)
        app.replace(app.find("[role=tabpanel] input[aria-label=Eind]"), end)

    @staticmethod
    def untick(app, label):
        box = app.run("return [...document.querySelectorAll('[role=tabpanel] label')]"
                      ".find((each) => each.textContent === args[0]).querySelector('input');", label)
        app.click(box)

    @staticmethod
    def hover_lines(app):
        return app.run("const box = document.querySelector('[role=tooltip]');"
                       "return box ? [...box.children].map((line) => line.textContent) : null;")

    def test_a_scan_of_a_device_with_holes_lists_its_registers_and_paints_the_heat_map(self):
        config = {"units": {"1": {"exception_ranges": HOLES}}}
        peer = self.peer("--tcp", "0", "--config-json", json.dumps(config))
        app = self.start()
        self.open_scanner(app, "Maak eerst verbinding via het Connect tabblad")
        self.connect_tcp(app, peer["tcp_port"])
        self.open_scanner(app)
        app.find_text('Selecteer function codes en klik "Start Scan"')
        app.find_text("Geschatte scantijd: ~1s")
        self.snap(app, "idle")

        self.untick(app, "FC04 \u2014 Read Input Registers")
        app.click(app.find_text("Start Scan", tag="button"))
        thousand = self.grouped(app, 1000)
        app.find_text(f"FC03: {thousand} / {thousand} (100%) \u2014 850 registers gevonden", limit=30)
        app.find_text("Start Scan", tag="button")
        self.snap(app, "table")
        gathered = table_rows(app)
        self.assertLess(gathered["drawn"], 60)
        rows = gathered["rows"]
        self.assertEqual([int(row[1], 16) for row in rows], PRESENT)
        self.assertEqual(rows[0], ["FC03", "0x0000", "40001", "0x0000", "0", "Zero", "\u2014"])
        self.assertEqual(rows[200], ["FC03", "0x012C", "40301", "0x012C", "300", "UInt16", "\u2014"])
        self.assertEqual({row[0] for row in rows}, {"FC03"})

        app.click(app.find_text("Heatmap", tag="button"))
        canvas = app.find("canvas")
        self.assertEqual(cell_colours(app, [0, 1, 99, 100, 199, 200, 549, 550, 999, 1000, 40000]), [
            COLOURS["zero"], COLOURS["non-zero"], COLOURS["non-zero"], COLOURS["unscanned"], COLOURS["unscanned"],
            COLOURS["non-zero"], COLOURS["unscanned"], COLOURS["non-zero"], COLOURS["non-zero"],
            COLOURS["unscanned"], COLOURS["unscanned"]])
        # Address 300: column 44, row 1.
        point_at(app, canvas, 44 * 2 + 1, 1 * 2 + 1)
        self.assertEqual(self.hover_lines(app), ["Adres: 300 (0x012C)", "Waarde: 300 (0x012C)", "Type: UInt16"])
        self.snap(app, "heatmap-hover")
        point_at(app, canvas, 150 % 256 * 2 + 1, 1)
        app.wait_for(lambda: self.hover_lines(app) == ["Adres: 150 (0x0096)", "Geen data"], what="the box of 150")
        point_at(app, app.find_text("Heatmap", tag="button"), 5, 5)
        app.wait_until("!document.querySelector('[role=tooltip]')")

        # The last batch of 0 to 1000 holds one address, whose exception is reported and painted orange.
        self.set_range(app, "0", "1000")
        app.click(app.find_text("Start Scan", tag="button"))
        thousand_and_one = self.grouped(app, 1001)
        app.find_text(f"FC03: {thousand_and_one} / {thousand_and_one} (100%) \u2014 850 registers gevonden", limit=30)
        app.find_text("Start Scan", tag="button")
        self.assertEqual(cell_colours(app, [1000, 999]), [COLOURS["exception"], COLOURS["non-zero"]])
        # A narrower range paints only what lies in it now.
        self.set_range(app, "0", "99")
        self.assertEqual(cell_colours(app, [99, 200, 1000]),
                         [COLOURS["non-zero"], COLOURS["unscanned"], COLOURS["unscanned"]])
        self.snap(app, "heatmap")

    def test_stop_during_a_scan_returns_the_view_to_idle(self):
        peer = self.peer("--tcp", "0", "--late", "1:40")
        app = self.start()
        self.connect_tcp(app, peer["tcp_port"])
        self.open_scanner(app)
        app.click(app.find_text("Alles", tag="button"))
        app.click(app.find("[role=tabpanel] select"))
        app.click(app.find_text("10", tag="option"))
        app.click(app.find_text("Start Scan", tag="button"))
        app.find_text("Stop", tag="button")
        app.find_text("FC03: ", exact=False, tag="span")
        self.assertTrue(app.run("return document.querySelector('[role=tabpanel] input[aria-label=Start]').disabled;"))
        self.snap(app, "scanning")
        app.click(app.find_text("Stop", tag="button"))
        app.find_text("Start Scan", tag="button", limit=10)
        self.assertFalse(app.run("return document.querySelector('[role=tabpanel] input[aria-label=Start]').disabled;"))
        line = app.find_text("FC03: ", exact=False, tag="span")
        stopped_at = app.text_of(line)
        everything = self.grouped(app, 65536)
        self.assertNotIn(f"{everything} / {everything}", stopped_at)
        self.assertNotIn("FC04: ", app.page_text())
        time.sleep(0.5)
        self.assertEqual(app.text_of(line), stopped_at)
        self.snap(app, "stopped")

    def test_a_range_that_is_not_numbers_shows_no_estimate(self):
        app = self.start()
        app.press(CONTROL, SHIFT, "d")
        self.open_scanner(app)
        app.find_text("Geschatte scantijd: ~1s")
        self.set_range(app, "0", "99x")
        app.wait_until("!document.querySelector('[role=tabpanel]').innerText.includes('Geschatte scantijd')")
        self.assertNotIn("NaN", app.run("return document.querySelector('[role=tabpanel]').innerText;"))
        self.snap(app, "range-not-numbers")
        self.set_range(app, "0", "999")
        app.find_text("Geschatte scantijd: ~1s")

    def test_demo_mode_shows_the_demo_results_without_a_link(self):
        app = self.start()
        app.press(CONTROL, SHIFT, "d")
        self.open_scanner(app)
        app.find_text("Float32 (high)", exact=False)
        rows = [row[2] for row in table_rows(app)["rows"]]
        self.assertEqual(rows, [str(30001 + address) for address in
                                (0, 1, 2, 3, 6, 7, 12, 13, 14, 15, 30, 31, 40, 41, 42, 70, 71, 72, 73, 84, 85)])
        self.snap(app, "demo")
        app.click(app.find_text("Heatmap", tag="button"))
        painted = cell_colours(app, [0, 4, 85])
        self.assertNotEqual(painted[0], COLOURS["unscanned"])
        self.assertEqual(painted[1], COLOURS["unscanned"])
        self.assertNotEqual(painted[2], COLOURS["unscanned"])
        self.snap(app, "demo-heatmap")


if __name__ == "__main__":
    unittest.main()
