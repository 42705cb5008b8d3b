"""The Explorer in the real window against pymodbus peers on 127.0.0.1 and on a pseudo-terminal: reads of
holding and input registers and of coils, the detected Float32 and its visualiser, auto-poll seeing a value
that another client changes, a Float32 write checked with pymodbus's own client, and the template hand-over
through session storage."""

import json
import time
import unittest

from pymodbus.client import ModbusTcpClient

from app_harness import CONTROL, AppTestCase

# Holding registers from 100: 230.4, 12345.5 and 1235000.0 as big-endian singles.
HOLDING = [0x4366, 0x6666, 0x4640, 0xE600, 0x4996, 0xC1C0]
PEER_CONFIG = json.dumps({"units": {"1": {"holding_registers": {"100": HOLDING, "200": [7]}}}})


class ExplorerTest(AppTestCase):
    suite = "explorer"

    # Reaching the view.
    def connect_profile(self, app, profile, shown):
        """Saves a profile through the channel and double-clicks it in the sidebar, which connects the store."""
        fields = {"id": None, "name": "Explorer peer", "tcp_ip": None, "tcp_port": None, "rtu_port": None,
                  "rtu_baud": None, "rtu_parity": None, "rtu_stop_bits": None, "slave_id": 1, "registers": []}
        fields.update(profile)
        app.run("await window.__KORVANE_IPC__.invoke('save_profile', { profile: args[0] });", fields)
        app.double_click(app.find_text("Explorer peer", limit=6))
        app.find_text(shown, exact=False)

    def connect_tcp(self, app, port):
        self.connect_profile(app, {"conn_type": "tcp", "tcp_ip": "127.0.0.1", "tcp_port": port},
                             f"Connected to 127.0.0.1:{port} [")

    def connect_rtu(self, app, path):
        self.connect_profile(app, {"conn_type": "rtu", "rtu_port": path, "rtu_baud": 115200, "rtu_parity": "None",
                                   "rtu_stop_bits": 1}, f"Connected RTU {path} @ 115200-8N1 [")

    @staticmethod
    def open_explorer(app, shown="Start Adres"):
        app.press(CONTROL, "3")
        app.find_text(shown)

    @staticmethod
    def snap(app, name):
        """A screenshot once the page has painted what it holds now."""
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.2)
        app.screenshot(name)

    # The form.
    @staticmethod
    def field(app, label):
        return app.run(
            "const label = [...document.querySelectorAll('[role=tabpanel] label')]"
            ".find((each) => each.textContent === args[0]);"
            "if (!label) throw new Error('no field ' + args[0]); return label.control;", label)

    def choose(self, app, label, option):
        select = self.field(app, label)
        app.click(select)
        app.click(app.find_text(option, tag="option", within=select))
        self.assertEqual(app.run("return args[0].selectedOptions[0].textContent;", select), option)

    def set_text(self, app, label, text):
        app.replace(self.field(app, label), text)

    def read(self, app, code, start, count):
        self.choose(app, "Function Code", code)
        self.set_text(app, "Start Adres", start)
        self.set_text(app, "Aantal", count)
        app.click(app.find_text("Read", tag="button"))
        app.wait_for(lambda: (lambda rows: len(rows) == int(count) and rows[0][1] == start)(self.rows(app)),
                     what=f"{count} rows from {start}")
        return self.rows(app)

    @staticmethod
    def rows(app):
        return app.run(
            "const body = document.querySelector('[role=tabpanel] table tbody');"
            "return !body ? [] : [...body.children].filter((row) => row.cells.length === 8)"
            ".map((row) => [...row.cells].map((cell) => cell.textContent));")

    @staticmethod
    def visualiser_rows(app):
        """Each open visualiser's rows: the cells' texts and whether the row carries the detected mark."""
        return app.run(
            "return [...document.querySelectorAll('[role=tabpanel] table table')].map((table) =>"
            "  [...table.tBodies[0].rows].map((row) =>"
            "    [...[...row.cells].map((cell) => cell.textContent), Boolean(row.querySelector('[aria-label=Gedetecteerd]'))]));")

    def expand(self, app, row_index):
        app.run("document.querySelectorAll('[role=tabpanel] button[aria-label=\"Byte Order\"]')[args[0]].click();",
                row_index)

    # The cases.
    def test_reads_registers_and_coils_over_tcp_with_the_detected_float_and_its_visualiser(self):
        peer = self.peer("--tcp", "0", "--config-json", PEER_CONFIG)
        app = self.start()
        self.open_explorer(app, "Maak eerst een verbinding via het Connect tabblad")
        self.snap(app, "not-connected")
        self.connect_tcp(app, peer["tcp_port"])
        self.open_explorer(app)
        app.find_text('Klik "Read" om registers te lezen')
        self.snap(app, "connected-empty")

        rows = self.read(app, "Read Holding Registers (FC03)", "100", "6")
        self.assertEqual([row[:6] for row in rows], [
            ["1", "100", "101", "0x4366", "17254", "17254"],
            ["2", "101", "102", "0x6666", "26214", "26214"],
            ["3", "102", "103", "0x4640", "17984", "17984"],
            ["4", "103", "104", "0xE600", "-6656", "58880"],
            ["5", "104", "105", "0x4996", "18838", "18838"],
            ["6", "105", "106", "0xC1C0", "-15936", "49600"],
        ])
        self.assertEqual(rows[0][6], "230.4")
        self.assertEqual(rows[5][6], "\u2014")
        app.find_text("P: 100")
        app.find_text("D: 101")

        self.expand(app, 0)
        app.find_text("Register [0x4366] + [0x6666] \u2014 Adres 100 + 101")
        [first] = self.visualiser_rows(app)
        self.assertEqual(first[0][:3], ["AB CD", "43 66 66 66", "230.4"])
        self.assertEqual([row[-1] for row in first], [True, False, False, False])
        self.snap(app, "holding-visualiser")
        # The engine's own rounding of exact halves: away from zero, in fixed and in exponent form.
        self.expand(app, 2)
        self.expand(app, 4)
        app.wait_until("document.querySelectorAll('[role=tabpanel] table table').length === 3")
        _, half, exponent = self.visualiser_rows(app)
        self.assertEqual(half[0][:3], ["AB CD", "46 40 E6 00", "12346"])
        self.assertEqual(exponent[0][:3], ["AB CD", "49 96 C1 C0", "1.24e+6"])

        rows = self.read(app, "Read Input Registers (FC04)", "0", "3")
        self.assertEqual([row[3] for row in rows], ["0xFFFF", "0xFFFE", "0xFFFD"])
        rows = self.read(app, "Read Coils (FC01)", "0", "5")
        self.assertEqual([row[3] for row in rows], ["0x0001", "0x0000", "0x0001", "0x0000", "0x0001"])
        self.assertEqual([row[2] for row in rows], ["1", "2", "3", "4", "5"])
        self.snap(app, "coils")

        # A refused read shows the backend's text and keeps the last table.
        self.set_text(app, "Start Adres", "70000")
        app.click(app.find_text("Read", tag="button"))
        error = app.text_of(app.find("[role=tabpanel] p.text-red-500"))
        self.assertIn("startAddress", error)
        self.assertEqual(len(self.rows(app)), 5)
        self.snap(app, "read-error")

    def test_reads_holding_registers_and_coils_over_rtu_on_a_pseudo_terminal(self):
        peer = self.peer("--rtu", "--config-json", PEER_CONFIG)
        app = self.start()
        self.connect_rtu(app, peer["rtu_path"])
        self.open_explorer(app)
        rows = self.read(app, "Read Holding Registers (FC03)", "100", "2")
        self.assertEqual([row[3] for row in rows], ["0x4366", "0x6666"])
        self.assertEqual(rows[0][6], "230.4")
        rows = self.read(app, "Read Discrete Inputs (FC02)", "0", "4")
        self.assertEqual([row[3] for row in rows], ["0x0001", "0x0000", "0x0000", "0x0001"])
        rows = self.read(app, "Read Coils (FC01)", "1", "2")
        self.assertEqual([row[3] for row in rows], ["0x0000", "0x0001"])
        self.snap(app, "rtu")

    def test_auto_poll_picks_up_a_value_that_another_client_changes(self):
        peer = self.peer("--tcp", "0", "--config-json", PEER_CONFIG)
        app = self.start()
        self.connect_tcp(app, peer["tcp_port"])
        self.open_explorer(app)
        self.choose(app, "Function Code", "Read Holding Registers (FC03)")
        self.set_text(app, "Start Adres", "200")
        self.set_text(app, "Aantal", "1")
        self.choose(app, "Poll interval", "500ms")
        app.click(app.find_text("Auto-Poll", tag="button"))
        app.wait_until("document.querySelector('[role=tabpanel] table tbody')?.rows[0]?.cells[3].textContent"
                       " === '0x0007'")
        client = ModbusTcpClient("127.0.0.1", port=peer["tcp_port"])
        self.assertTrue(client.connect())
        self.addCleanup(client.close)
        self.assertFalse(client.write_register(200, 0x1234, slave=1).isError())
        app.wait_until("document.querySelector('[role=tabpanel] table tbody').rows[0].cells[3].textContent"
                       " === '0x1234'", limit=5)
        self.snap(app, "auto-poll")
        # "Eenmalig" stops the polling: a later change stays unseen.
        self.choose(app, "Poll interval", "Eenmalig")
        time.sleep(0.6)
        self.assertFalse(client.write_register(200, 0x4321, slave=1).isError())
        time.sleep(1.5)
        self.assertEqual(self.rows(app)[0][3], "0x1234")

    def test_a_float32_write_in_cdab_lands_word_swapped_in_the_peer(self):
        peer = self.peer("--tcp", "0", "--config-json", PEER_CONFIG)
        app = self.start()
        self.connect_tcp(app, peer["tcp_port"])
        self.open_explorer(app)
        self.set_text(app, "Adres", "300")
        self.set_text(app, "Waarde", "230.4")
        self.choose(app, "Datatype", "Float32")
        self.choose(app, "Byte Order", "CDAB")
        self.snap(app, "write-form")
        app.click(app.find_text("Schrijf", tag="button"))
        dialog = app.find("[role=dialog]")
        lines = app.run("return [...args[0].querySelectorAll('.justify-between')]"
                        ".map((line) => [...line.children].map((part) => part.textContent));", dialog)
        self.assertEqual(lines, [
            ["Adres:", "40301 (0x012C, FC16)"],
            ["Waarde:", "230.4 (0x43666666)"],
            ["Byte Order:", "CDAB"],
            ["Apparaat:", f"TCP 127.0.0.1:{peer['tcp_port']} (ID: 1)"],
        ])
        self.snap(app, "write-dialog")
        app.click(app.find_text("Schrijf", tag="button", within=dialog))
        app.wait_until("!document.querySelector('[role=dialog]')")
        app.find_text("Write OK: 2 registers from 300")

        client = ModbusTcpClient("127.0.0.1", port=peer["tcp_port"])
        self.assertTrue(client.connect())
        self.addCleanup(client.close)
        self.assertEqual(client.read_holding_registers(300, 2, slave=1).registers, [0x6666, 0x4366])
        # Read back in the view, the word-swapped pair is detected and shown as the same value.
        rows = self.read(app, "Read Holding Registers (FC03)", "300", "2")
        self.assertEqual([row[3] for row in rows], ["0x6666", "0x4366"])
        self.assertEqual(rows[0][6], "230.4")
        self.snap(app, "written")

    def test_a_template_handed_over_through_session_storage_sets_the_read_settings(self):
        peer = self.peer("--tcp", "0", "--config-json", PEER_CONFIG)
        app = self.start()
        self.connect_tcp(app, peer["tcp_port"])
        registers = [{"address": 100 + 2 * n, "function_code": 3, "data_type": "float32", "byte_order": "ABCD",
                      "label": f"R{n}", "unit": "V", "scale": 1.0, "description": "", "group": "Spanning"}
                     for n in range(22)]
        template = {"id": "t", "manufacturer": "Korvane", "model": "Testmeter", "description": "",
                    "category": "energy-meter", "protocol": "tcp", "default_baud": 9600, "default_parity": "N",
                    "default_slave_id": 1, "registers": registers, "tags": [], "source": "user", "version": "1.0"}
        app.run("sessionStorage.setItem('template_for_explorer', JSON.stringify(args[0]));", template)
        self.open_explorer(app)
        app.find_text("Korvane Testmeter \u2014 22 registers geladen")
        self.assertIsNone(app.run("return sessionStorage.getItem('template_for_explorer');"))
        selected = app.run("return [...document.querySelectorAll('[role=tabpanel] select')]"
                           ".map((select) => select.selectedOptions[0].textContent);")
        self.assertEqual(selected[:2], ["Read Holding Registers (FC03)", "1s"])
        self.assertEqual(app.property(self.field(app, "Start Adres"), "value"), "100")
        self.assertEqual(app.property(self.field(app, "Aantal"), "value"), "44")
        self.assertEqual(app.attribute(app.find("[role=switch]"), "aria-checked"), "false")
        app.find_text('Klik "Read" om registers te lezen')
        self.snap(app, "template")
        app.click(app.find_text("Auto-Poll", tag="button"))
        app.wait_until("document.querySelector('[role=tabpanel] table tbody')?.rows.length === 44")
        self.assertEqual(self.rows(app)[0][:4], ["1", "100", "101", "0x4366"])
        app.click(app.find_text("Sluiten", tag="button"))
        app.wait_until("!document.body.innerText.includes('registers geladen')")


if __name__ == "__main__":
    unittest.main()
