"""A technician's bad input in every form field that takes text, view by view, in the real window against
pymodbus peers on 127.0.0.1 and on a pseudo-terminal: empty texts, words, negative numbers, numbers past the
field's range, fractions, exponent forms, surrounding blanks, unicode and very long texts, invalid JSON and JSON
of the wrong shape, export paths that cannot be written. Each bad value shows the backend's text, or nothing,
where its view says so, and the next good input still works; the page raises no error on the way.

One case per view, so a fault in one view does not hide the others. Every connect and every scan goes to an
address or range typed into the form first, never to a form's default."""

import json
import os
import select
import sqlite3
import struct
import subprocess
import time
import unittest

from pymodbus.client import ModbusTcpClient

from app_harness import CONTROL, ENTER, AppTestCase

METER_PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers", "meter_peer.py")
LONG = "Ω" + "x" * 300
UNICODE = "Meterkast Ωmega — ü 日本"
FIRST_DISCOVER_TEXT = 'Klik "Start Scan" om Modbus apparaten te zoeken'
SCANNER_EMPTY_TEXT = 'Selecteer function codes en klik "Start Scan"'
BUILTIN_MODELS = ["B23/B24", "SDM120", "SDM230", "SDM630", "SDM72D-M"]


def channel_text(key, command):
    """The start of the command channel's refusal of an argument."""
    return f"invalid args `{key}` for command `{command}`: "


def float_words(value):
    return list(struct.unpack(">HH", struct.pack(">f", value)))


class BadInputJourney(AppTestCase):
    suite = "journey-bad-input"

    # Shared steps.
    def meters(self):
        """The simulated SDM630 (unit 1) on TCP at 127.0.0.1; returns its port."""
        process = subprocess.Popen(["/usr/bin/python3", METER_PEER, "--tcp", "0", "--sdm630", "1"],
                                   stdout=subprocess.PIPE, text=True)

        def stop():
            process.terminate()
            process.wait(10)
            process.stdout.close()

        self.addCleanup(stop)
        readable, _, _ = select.select([process.stdout], [], [], 15)
        line = process.stdout.readline() if readable else ""
        self.assertTrue(line, "the meter peer did not report ready")
        return json.loads(line)["tcp_port"]

    def shot(self, app, name):
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.3)
        app.screenshot(name)

    def no_page_errors(self, app):
        self.assertEqual(app.page_errors(), [], "the page raised errors")

    @staticmethod
    def panel(app):
        return app.find("[role=tabpanel]")

    def button(self, app, text):
        return app.find_text(text, tag="button", within=self.panel(app))

    @staticmethod
    def labelled(app, label):
        """The view's field whose label, or aria-label, is `label`."""
        return app.wait_for(lambda: app.run(
            """
            const panel = document.querySelector('[role=tabpanel]');
            const byAria = [...panel.querySelectorAll('input, select, textarea')]
              .find((field) => field.getAttribute('aria-label') === args[0]);
            if (byAria) return byAria;
            const label = [...panel.querySelectorAll('label')].find((each) =>
              [...each.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim() === args[0])
              || each.textContent.trim() === args[0]);
            return label ? (label.control ?? document.getElementById(label.htmlFor)) : null;
            """, label), what=f"field {label}")

    def fill(self, app, values):
        for label, text in values.items():
            field = self.labelled(app, label)
            if app.property(field, "value") == text:
                continue
            # Scrolled to the middle, so the console below the view does not cover a field at the view's edge.
            app.run("args[0].scrollIntoView({ block: 'center' });", field)
            app.replace(field, text)
            if app.attribute(field, "type") != "number":
                self.assertEqual(app.property(field, "value"), text, f"the text typed into {label}")

    @staticmethod
    def console_lines(app):
        """What the views wrote to the developer console, recorded since `record_console`."""
        return app.run("return [...window.__journeyConsole];")

    @staticmethod
    def record_console(app):
        app.run("""
            window.__journeyConsole = [];
            const original = console.error.bind(console);
            console.error = (...parts) => {
              window.__journeyConsole.push(parts.map((part) => String(part)).join(' '));
              original(...parts);
            };
        """)

    @staticmethod
    def traffic(app, direction):
        """The messages of the traffic console's entries of one direction, newest first."""
        return app.run(
            "return [...document.querySelectorAll('[aria-label=Console] li')]"
            ".filter((row) => row.children[1]?.textContent === args[0])"
            ".map((row) => row.children[2].textContent);", direction)

    def connect_form(self, app, ip, port, slave_id):
        """Fills the Connect view's TCP form and presses Connect; returns the text below the form, or the status."""
        app.press(CONTROL, "1")
        app.find_text("Verbinding configureren")
        errors_before = len(self.traffic(app, "ERROR"))
        self.fill(app, {"IP Adres": ip, "Poort": port, "Slave ID": slave_id})
        app.click(self.button(app, "Connect"))
        return app.wait_for(lambda: self._connect_outcome(app, errors_before), what="the connect's outcome")

    def _connect_outcome(self, app, errors_before):
        status = app.run(
            "return [...document.querySelectorAll('[role=tabpanel] span')]"
            ".map((span) => span.textContent).find((text) => text.startsWith('Verbonden met ')) ?? null;")
        if status:
            return ("connected", status)
        if len(self.traffic(app, "ERROR")) > errors_before:
            error = app.run("return document.querySelector('[role=tabpanel] p.text-red-400')?.textContent ?? null;")
            return ("refused", error) if error else None
        return None

    def connect(self, app, port):
        outcome = self.connect_form(app, "127.0.0.1", str(port), "1")
        self.assertEqual(outcome, ("connected", f"Verbonden met 127.0.0.1:{port}"))

    # Connect: IP address, port, slave id, profile name, pasted profile, and the console's hex search.
    def test_connect_form_profile_name_profile_import_and_console_search(self):
        port = self.peer("--tcp", "0", "--unit", "1")["tcp_port"]
        app = self.start()
        good = {"ip": "127.0.0.1", "port": str(port), "slave": "1"}
        refused = [
            ({"ip": ""}, "Invalid address: "),
            ({"ip": "127.0.0.256"}, "Invalid address: "),
            ({"ip": "127.0.0.1.5"}, "Invalid address: "),
            ({"ip": UNICODE}, "Invalid address: "),
            ({"ip": LONG}, "Invalid address: "),
            ({"port": "abc"}, channel_text("port", "connect_tcp")),
            ({"port": "65536"}, channel_text("port", "connect_tcp")),
            ({"port": "-1"}, channel_text("port", "connect_tcp")),
            ({"port": "502.5"}, channel_text("port", "connect_tcp")),
            ({"port": ""}, "Connection failed: "),  # an empty text is port 0
            ({"slave": "256"}, channel_text("slaveId", "connect_tcp")),
            ({"slave": "-1"}, channel_text("slaveId", "connect_tcp")),
            ({"slave": "1e3"}, channel_text("slaveId", "connect_tcp")),
            ({"slave": "één"}, channel_text("slaveId", "connect_tcp")),
        ]
        for change, expected in refused:
            values = {**good, **change}
            with self.subTest(values=values):
                outcome, text = self.connect_form(app, values["ip"], values["port"], values["slave"])
                self.assertEqual(outcome, "refused")
                self.assertTrue(text.startswith(expected), text)
                self.assertIn("Niet verbonden", app.page_text())
                self.assertIs(app.property(self.button(app, "Connect"), "disabled"), False)
                self.assertEqual(self.traffic(app, "ERROR")[0], text)
        self.shot(app, "connect-refused")

        # A serial port that is not there cannot be opened; the backend's text shows below the form. The port is
        # offered as a system would list it, so no real serial port is ever opened.
        app.click(self.button(app, "RTU"))
        port_select = self.labelled(app, "COM Poort")
        app.wait_for(lambda: app.find_all("[role=tabpanel] button[aria-label='Poorten vernieuwen']:not(:disabled)"),
                     what="the port list")
        missing = "/dev/korvane-bestaat-niet"
        option = app.run("const option = new Option(args[1], args[1]); args[0].add(option); return option;",
                         port_select, missing)
        app.click(port_select)
        app.click(option)
        for slave_id, expected in (("256", channel_text("slaveId", "connect_rtu")),
                                   ("1", "Failed to open serial port: ")):
            with self.subTest(serial_slave_id=slave_id):
                self.assertEqual(app.property(port_select, "value"), missing)
                errors_before = len(self.traffic(app, "ERROR"))
                self.fill(app, {"Slave ID": slave_id})
                app.click(self.button(app, "Connect"))
                app.wait_for(lambda: len(self.traffic(app, "ERROR")) > errors_before, what="the serial connect's error")
                error = app.text_of(app.find("[role=tabpanel] p.text-red-400"))
                self.assertTrue(error.startswith(expected), error)
        app.click(self.button(app, "TCP"))
        self.no_page_errors(app)

        # Blanks around the numbers and an exponent form are numbers all the same.
        outcome = self.connect_form(app, "127.0.0.1", f" {port} ", "1e0")
        self.assertEqual(outcome, ("connected", f"Verbonden met 127.0.0.1:{port}"))
        app.click(self.button(app, "Test: lees eerste 10 holding registers"))
        app.find_text("00009", tag="td")

        # A blank profile name saves nothing; unicode and a long name are saved as typed, trimmed.
        app.click(self.button(app, "Opslaan als profiel"))
        name = app.find("[role=tabpanel] input[placeholder='Profielnaam, bijv. Eastron via TCP']")
        app.type(name, "   ")
        app.click(self.button(app, "Opslaan"))
        time.sleep(0.3)
        self.assertEqual(app.run("return await window.__KORVANE_IPC__.invoke('list_profiles', {});"), [])
        self.assertIs(app.is_displayed(name), True)
        long_name = f"{UNICODE} {'lang ' * 40}".strip()
        app.replace(name, f"  {long_name}  ")
        app.press(ENTER)
        app.find_text("Profielen")
        profiles = app.run("return await window.__KORVANE_IPC__.invoke('list_profiles', {});")
        self.assertEqual([(p["name"], p["tcp_ip"], p["tcp_port"]) for p in profiles], [(long_name, "127.0.0.1", port)])
        row_name = app.find_text(long_name, within=self.panel(app))
        self.assertEqual(app.run("return getComputedStyle(args[0]).textOverflow;", row_name), "ellipsis")
        app.run("args[0].scrollIntoView({ block: 'center' });", row_name)
        self.shot(app, "connect-long-profile-name")

        # The console's search is plain text, without regard to letter case: no character is special.
        search = app.find("[aria-label=Console] input[placeholder='Zoek hex...']")

        def console_rows():
            return app.run("return [...document.querySelectorAll('[aria-label=Console] li')]"
                           ".map((row) => row.textContent);")

        every_row = console_rows()
        searches = [
            ("0a", 1),  # the quick test's frame 01 03 00 00 00 0A
            ("  00 0A  ", 1),
            ("(slave id: 1)", None),
            ("日本", None),  # the typed addresses that were refused
            ("[", None),
            (".*", 0),
            ("\\", 0),
            ("ü" * 300, 0),
        ]
        for text, count in searches:
            with self.subTest(search=text):
                app.replace(search, text)
                wanted = [row for row in every_row if text.strip().lower() in row.lower()]
                if count is not None:
                    self.assertEqual(len(wanted), count)
                app.wait_for(lambda: console_rows() == wanted, limit=3, what=f"the rows holding {text!r}")
                if not wanted:
                    app.find_text("Geen resultaten voor dit filter", within=app.find("[aria-label=Console]"))
        self.assertGreater(len([row for row in every_row if "日本" in row]), 0)
        app.replace(search, "")
        app.wait_for(lambda: len(self.traffic(app, "TX")) >= 1, what="the whole console again")
        self.no_page_errors(app)

        # Pasted profiles: nothing is shown for a text the backend refuses; the panel keeps the text.
        app.click(self.button(app, "Disconnect"))
        app.find_text("Niet verbonden")
        app.click(self.button(app, "Importeer profiel"))
        pasted = self.labelled(app, "Plak profiel JSON:")
        good_profile = {"name": "Geplakt ✓", "conn_type": "tcp", "tcp_ip": "127.0.0.1", "tcp_port": 1502,
                        "rtu_port": None, "rtu_baud": None, "rtu_parity": None, "rtu_stop_bits": None,
                        "slave_id": 2, "registers": []}
        bad_pastes = [
            "",
            "   ",
            "{",
            "[]",
            "{}",
            "null",
            '"Geplakt"',
            json.dumps({**good_profile, "tcp_port": 70000}),
            json.dumps({**good_profile, "slave_id": 300}),
            json.dumps({**good_profile, "slave_id": "2"}),
            json.dumps({key: value for key, value in good_profile.items() if key != "registers"}),
            json.dumps(good_profile) + " x",
        ]
        for text in bad_pastes:
            with self.subTest(paste=text):
                app.replace(pasted, text)
                app.click(self.button(app, "Importeer"))
                time.sleep(0.3)
                self.assertEqual(app.property(pasted, "value"), text)
                self.assertEqual(len(app.run("return await window.__KORVANE_IPC__.invoke('list_profiles', {});")), 1)
        self.assertEqual(app.find_all("[role=tabpanel] p.text-red-400"), [])
        self.shot(app, "connect-bad-paste")
        app.replace(pasted, json.dumps(good_profile, ensure_ascii=False))
        app.click(self.button(app, "Importeer"))
        app.find_text("127.0.0.1:1502 ID:2")
        self.assertEqual(app.find_all_text("Plak profiel JSON:"), [])
        self.no_page_errors(app)

    # Discover: the address range, port and time-out of the network scan; the slave ids of the serial scan.
    def discover(self, app, values, expected):
        """Scans with the form's `values`; `expected` is the progress and found lines, or None for a refusal,
        which returns the view to its first empty text."""
        self.fill(app, values)
        app.click(self.button(app, "Start Scan"))
        app.wait_for(lambda: app.find_all_text("Start Scan", tag="button", within=self.panel(app)), limit=15,
                     what="the scan's end")
        if expected is None:
            text = app.page_text()
            self.assertIn(FIRST_DISCOVER_TEXT, text)
            self.assertNotIn(" gescand", text)
            self.assertEqual(app.find_all("[role=tabpanel] tbody tr"), [])
        else:
            for line in expected:
                app.find_text(line, limit=5)

    def test_discover_ranges_ports_time_outs_and_slave_ids(self):
        port = self.peer("--tcp", "0", "--unit", "1")["tcp_port"]
        path = self.peer("--rtu", "--unit", "2")["rtu_path"]
        app = self.start()
        app.press(CONTROL, "2")
        app.find_text(FIRST_DISCOVER_TEXT)
        good = {"Eerste IP-adres": "127.0.0.1", "Laatste IP-adres": "127.0.0.1", "Poort": str(port),
                "Timeout (ms)": "1000"}
        found_one = ("1/1 IP-adressen gescand", "1 apparaten gevonden")
        refused = [
            {"Eerste IP-adres": ""},
            {"Eerste IP-adres": "abc"},
            {"Eerste IP-adres": "127.0.0"},
            {"Eerste IP-adres": "127.0.0.256"},
            {"Eerste IP-adres": " 127.0.0.1"},  # a blank is part of the first octet
            {"Eerste IP-adres": "127.0.0.-1"},
            {"Laatste IP-adres": "127.0..1"},
            {"Eerste IP-adres": "١٢٧.0.0.1"},
            {"Laatste IP-adres": LONG},
            {"Eerste IP-adres": "127.0.0.9"},  # the end below the start
            {"Poort": "abc"},
            {"Poort": "65536"},
            {"Poort": "-1"},
            {"Poort": "502.5"},
            {"Timeout (ms)": "-1"},
            {"Timeout (ms)": "4294967296"},
            {"Timeout (ms)": "0.5"},
            {"Timeout (ms)": "één"},
        ]
        accepted = [
            ({"Eerste IP-adres": "127.0.0.+1", "Laatste IP-adres": "127.000.0.001"}, found_one),
            ({"Poort": f" {port} ", "Timeout (ms)": "1e3"}, found_one),
            ({"Poort": ""}, ("1/1 IP-adressen gescand", "0 apparaten gevonden", "Geen apparaten gevonden")),
            ({"Timeout (ms)": ""}, ("1/1 IP-adressen gescand",)),  # 0 ms: whether the peer makes it is open
        ]
        self.discover(app, good, found_one)
        for change in refused:
            with self.subTest(change=change):
                self.discover(app, {**good, **change}, None)
                if change == {"Eerste IP-adres": "127.0.0.9"}:
                    self.shot(app, "discover-reversed-range")
                self.discover(app, good, found_one)
        for change, expected in accepted:
            with self.subTest(change=change):
                self.discover(app, {**good, **change}, expected)
                if expected == found_one:
                    app.find_text("127.0.0.1", tag="td")  # reported in plain dotted form
        self.shot(app, "discover-network")
        self.no_page_errors(app)

        # The serial scan on the peer's pseudo-terminal, which the system does not list.
        app.click(self.button(app, "RTU Slave Scan"))
        refresh = app.find("[role=tabpanel] button[aria-label='Poorten vernieuwen']")
        app.wait_for(lambda: app.property(refresh, "disabled") is False, what="the port list")
        select = self.labelled(app, "COM Poort")
        option = app.run("const option = new Option(args[1], args[1]); args[0].add(option); return option;",
                         select, path)
        app.click(select)
        app.click(option)
        good = {"Eerste slave ID": "1", "Laatste slave ID": "3", "Timeout (ms)": "300"}
        found_serial = ("3/3 slave IDs gescand", "1 apparaten gevonden")
        refused = [
            {"Eerste slave ID": "256"},
            {"Laatste slave ID": "256"},
            {"Eerste slave ID": "-1"},
            {"Eerste slave ID": "1.5"},
            {"Laatste slave ID": "drie"},
            {"Eerste slave ID": "5"},  # the end below the start: nothing is probed
            {"Timeout (ms)": "-300"},
            {"Timeout (ms)": UNICODE},
        ]
        self.discover(app, good, found_serial)
        for change in refused:
            with self.subTest(change=change):
                self.discover(app, {**good, **change}, None)
                self.discover(app, good, found_serial)
        self.discover(app, {**good, "Eerste slave ID": " 2 ", "Laatste slave ID": "2e0"},
                      ("1/1 slave IDs gescand", "1 apparaten gevonden"))
        self.shot(app, "discover-serial")
        self.no_page_errors(app)

    # Explorer: the read's start and count, the write's address and value under every data type.
    def read_outcome(self, app, start, count):
        self.fill(app, {"Start Adres": start, "Aantal": count})
        app.click(app.find_text("Read", tag="button"))
        app.wait_for(lambda: app.property(app.find_text("Read", tag="button"), "disabled") is False,
                     what="the read's end")
        time.sleep(0.1)
        error = app.run("return document.querySelector('[role=tabpanel] p.text-red-500')?.textContent ?? null;")
        rows = app.run(
            "const body = document.querySelector('[role=tabpanel] table tbody');"
            "return !body ? [] : [...body.children].filter((row) => row.cells.length === 8)"
            ".map((row) => [row.cells[1].textContent, row.cells[5].textContent]);")
        return error, rows

    def test_explorer_read_and_write_fields(self):
        peer = self.peer("--tcp", "0", "--unit", "1")
        port = peer["tcp_port"]
        app = self.start()
        self.connect(app, port)
        app.press(CONTROL, "3")
        app.find_text("Start Adres")
        select = self.labelled(app, "Function Code")
        app.click(select)
        app.click(app.find_text("Read Holding Registers (FC03)", tag="option", within=select))

        # Holding register n holds n, so each row shows its own address as its value.
        def rows_from(start, count):
            return [[str(address), str(address)] for address in range(start, start + count)]

        reads = [
            ("", "3", rows_from(0, 3)),
            ("abc", "3", rows_from(0, 3)),
            (" 7 ", "3", rows_from(7, 3)),
            ("1e2", "2", rows_from(100, 2)),
            ("5", "0", rows_from(5, 10)),
            ("5", "abc", rows_from(5, 10)),
            ("5", "", rows_from(5, 10)),
            ("5", "200", rows_from(5, 125)),
            ("5", "65536", rows_from(5, 125)),
            ("5", "-5", rows_from(5, 1)),
        ]
        for start, count, expected in reads:
            with self.subTest(start=start, count=count):
                error, rows = self.read_outcome(app, start, count)
                self.assertIsNone(error)
                self.assertEqual(rows, expected)
        app.find_text("P: 5")
        app.find_text("D: 6")
        refused = [
            ("70000", "3", channel_text("startAddress", "read_registers")),
            ("-1", "3", channel_text("startAddress", "read_registers")),
            ("1.5", "3", channel_text("startAddress", "read_registers")),
            ("0", "2.5", channel_text("count", "read_registers")),
            ("65535", "10", "Modbus exception: IllegalDataAddress"),  # sent as asked, past the last address
        ]
        for start, count, expected in refused:
            with self.subTest(start=start, count=count):
                self.read_outcome(app, "9", "2")
                error, rows = self.read_outcome(app, start, count)
                self.assertTrue(error and error.startswith(expected), error)
                self.assertEqual(rows, rows_from(9, 2))  # the last table stays
        self.shot(app, "explorer-read-error")
        self.assertEqual(self.read_outcome(app, "20", "2"), (None, rows_from(20, 2)))
        self.no_page_errors(app)

        client = ModbusTcpClient("127.0.0.1", port=port)
        self.assertTrue(client.connect())
        self.addCleanup(client.close)
        # (data type, byte order, address text, value text, dialog's address and value lines, what lands)
        writes = [
            ("UInt16", None, "300", "70000", "40301 (0x012C, FC06)", "70000 (0x1170)", [0x1170]),
            ("UInt16", None, "300", "-1", "40301 (0x012C, FC06)", "-1 (0xFFFF)", [0xFFFF]),
            ("UInt16", None, "300", "abc", "40301 (0x012C, FC06)", "abc (0x0000)", [0]),
            ("UInt16", None, "300", "0x1F", "40301 (0x012C, FC06)", "0x1F (0x001F)", [0x1F]),
            ("UInt16", None, "300", "1e3", "40301 (0x012C, FC06)", "1e3 (0x03E8)", [1000]),
            ("UInt16", None, " 301 ", " 1.9 ", "40302 (0x012D, FC06)", " 1.9  (0x0001)", [1]),
            ("Int16", None, "1e1", "-1", "40011 (0x000A, FC06)", "-1 (0xFFFF)", [0xFFFF]),
            ("Int16", None, "10", "40000", "40011 (0x000A, FC06)", "40000 (0x9C40)", [0x9C40]),
            ("Int16", None, "10", "12.7", "40011 (0x000A, FC06)", "12.7 (0x000C)", [12]),
            ("Int16", None, "10", "0x1F", "40011 (0x000A, FC06)", "0x1F (0x0000)", [0]),
            ("Int16", None, "10", "", "40011 (0x000A, FC06)", "(0x0000)", [0]),
            ("Float32", "ABCD", "400", "230,4", "40401 (0x0190, FC16)", "230,4 (0x43660000)", float_words(230.0)),
            ("Float32", "CDAB", "400", "1e3", "40401 (0x0190, FC16)", "1e3 (0x447A0000)",
             float_words(1000.0)[::-1]),
            ("Float32", "ABCD", "400", "1e39", "40401 (0x0190, FC16)", "1e39 (0x7F800000)", [0x7F80, 0]),
            ("Float32", "ABCD", "400", "Infinity", "40401 (0x0190, FC16)", "Infinity (0x7F800000)", [0x7F80, 0]),
            ("Float32", "ABCD", "400", "abc", "40401 (0x0190, FC16)", "abc (0x7FC00000)", [0x7FC0, 0]),
        ]
        for data_type, order, address, value, address_line, value_line, landed in writes:
            with self.subTest(data_type=data_type, address=address, value=value):
                self.fill(app, {"Adres": address, "Waarde": value})
                self.choose(app, "Datatype", data_type)
                if order:
                    self.choose(app, "Byte Order", order)
                app.click(app.find_text("Schrijf", tag="button"))
                dialog = app.find("[role=dialog]")
                lines = dict(app.run("return [...args[0].querySelectorAll('.justify-between')]"
                                     ".map((line) => [...line.children].map((part) => part.textContent));", dialog))
                self.assertEqual(lines["Adres:"], address_line)
                self.assertEqual(lines["Waarde:"].strip(), value_line.strip())
                app.click(app.find_text("Schrijf", tag="button", within=dialog))
                app.wait_until("!document.querySelector('[role=dialog]')")
                app.wait_for(lambda: app.property(app.find_text("Schrijf", tag="button"), "disabled") is False,
                             what="the write's end")
                protocol = int(address_line.split("(0x")[1][:4], 16)
                app.wait_for(lambda: client.read_holding_registers(protocol, len(landed), slave=1).registers == landed,
                             limit=5, what=f"{landed} at {protocol}")
        # Coils: only "0" and "false" in any letter case switch a coil off.
        for value, state, shown in (("FALSE", False, "0000"), ("", True, "FF00"), (" 0", True, "FF00"),
                                    ("0", False, "0000"), ("nee", True, "FF00")):
            with self.subTest(coil=value):
                self.fill(app, {"Adres": "7", "Waarde": value})
                self.choose(app, "Datatype", "Bool (Coil)")
                app.click(app.find_text("Schrijf", tag="button"))
                dialog = app.find("[role=dialog]")
                app.find_text(f"8 (0x0007, FC05)", within=dialog)
                app.find_text(f"{value} (0x{shown})".strip(), within=dialog)
                app.click(app.find_text("Schrijf", tag="button", within=dialog))
                app.wait_until("!document.querySelector('[role=dialog]')")
                app.wait_for(lambda: client.read_coils(7, 1, slave=1).bits[0] is state, limit=5,
                             what=f"coil 7 {state}")
        self.no_page_errors(app)

        # Addresses that the backend refuses, or that run past the device's last register, show the backend's
        # text under the write form.
        refused = [
            ("UInt16", "70000", channel_text("address", "write_single_register") + "invalid value: integer `70000`"),
            ("Float32", "65535", "Modbus exception: IllegalDataAddress"),
            ("UInt16", "-1", channel_text("address", "write_single_register") + "invalid value: integer `-1`"),
            ("Int16", "2.5", channel_text("address", "write_single_register") + "invalid type: floating point `2.5`"),
        ]
        for data_type, address, expected in refused:
            with self.subTest(write_address=address):
                self.fill(app, {"Adres": address, "Waarde": "5"})
                self.choose(app, "Datatype", data_type)
                app.click(app.find_text("Schrijf", tag="button"))
                dialog = app.find("[role=dialog]")
                app.click(app.find_text("Schrijf", tag="button", within=dialog))
                app.wait_for(lambda: app.run(
                    "return [...document.querySelectorAll('[role=tabpanel] p.text-red-500')]"
                    ".some((p) => p.textContent.startsWith(args[0]));", expected), what=f"the error {expected}")
        self.shot(app, "explorer-write-error")
        self.fill(app, {"Adres": "301", "Waarde": "77"})
        self.choose(app, "Datatype", "UInt16")
        app.click(app.find_text("Schrijf", tag="button"))
        app.click(app.find_text("Schrijf", tag="button", within=app.find("[role=dialog]")))
        app.wait_for(lambda: client.read_holding_registers(301, 1, slave=1).registers == [77], limit=5,
                     what="the good write")
        app.wait_until("!document.querySelector('[role=tabpanel] p.text-red-500')")
        self.no_page_errors(app)

    def choose(self, app, label, option):
        select = self.labelled(app, label)
        app.click(select)
        app.click(app.find_text(option, tag="option", within=select))

    # Scanner: the range's start and end.
    def scan(self, app, start, end, count):
        """Scans FC03 from `start` to `end`; `count` registers are found, or None for a refused scan, which
        returns the view to its empty state."""
        app.replace(app.find("[role=tabpanel] input[aria-label=Start]"), start)
        app.replace(app.find("[role=tabpanel] input[aria-label=Eind]"), end)
        app.click(app.find_text("Start Scan", tag="button"))
        app.wait_for(lambda: app.find_all_text("Start Scan", tag="button"), limit=15, what="the scan's end")
        if count is None:
            app.find_text(SCANNER_EMPTY_TEXT, limit=2)
            self.assertNotIn("FC03: ", app.page_text())
        else:
            app.find_text(f"FC03: {count} / {count} (100%) \u2014 {count} registers gevonden", tag="span", limit=5)

    def test_scanner_range(self):
        port = self.peer("--tcp", "0", "--unit", "1")["tcp_port"]
        app = self.start()
        self.connect(app, port)
        app.press(CONTROL, "4")
        app.find_text(SCANNER_EMPTY_TEXT)
        box = app.run("return [...document.querySelectorAll('[role=tabpanel] label')]"
                      ".find((each) => each.textContent === 'FC04 \u2014 Read Input Registers').querySelector('input');")
        app.click(box)

        self.scan(app, "0", "9", 10)
        refused = [("70000", "70010"), ("0", "65536"), ("-1", "5"), ("abc", "5"), ("1.5", "5"), ("10", "5"),
                   (UNICODE, "5"), ("0", LONG)]
        for start, end in refused:
            with self.subTest(start=start, end=end):
                self.scan(app, start, end, None)
                self.scan(app, "0", "9", 10)
        accepted = [((" 3 ", " 5 "), 3), (("1e1", "12"), 3), (("", ""), 1), (("65535", "65535"), 1)]
        for (start, end), count in accepted:
            with self.subTest(start=start, end=end):
                self.scan(app, start, end, count)
        self.shot(app, "scanner")
        self.no_page_errors(app)

    # Dashboard: the card's title (its only text field; new cards come from the Connect tab).
    def test_dashboard_card_title(self):
        port = self.meters()
        app = self.start()
        app.run("await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 1 });",
                port)
        app.press(CONTROL, "5")
        card = app.find(f"article[aria-label='127.0.0.1:{port}']")
        app.click(app.find("button[aria-label=Instellingen]", within=card))
        interval = app.find("select", within=card)
        app.click(interval)
        app.click(app.find_text("1s", tag="option", within=interval))

        def last_poll():
            text = app.run("return document.querySelector('[role=tabpanel] article').innerText;")
            return text.split("Laatst gepolld: ")[1].split()[0] if "Laatst gepolld: " in text else None

        title = app.find("[role=tabpanel] article input[aria-label=Naam]")
        for text in ("", "   ", UNICODE, LONG):
            with self.subTest(title=text):
                app.replace(title, text)
                self.assertEqual(app.property(title, "value"), text)
                polled = app.wait_for(lambda: last_poll() not in (None, "\u2014") and last_poll(), what="a poll")
                app.wait_for(lambda: last_poll() != polled, limit=5, what="the next poll")
                card_text = app.run("return document.querySelector('[role=tabpanel] article').innerText;")
                self.assertIn(" V", card_text)
                self.assertIn("1 online", app.page_text())
        overflow = app.run("const card = document.querySelector('[role=tabpanel] article');"
                           "return card.scrollWidth - card.clientWidth;")
        self.assertLessEqual(overflow, 0)
        self.shot(app, "dashboard-long-title")
        app.click(app.find_text("Apparaat toevoegen", tag="button"))
        app.find_text("Verbinding configureren")
        self.no_page_errors(app)

    # Logger: the register rows, the session name and the export path.
    def test_logger_register_rows_session_name_and_export_paths(self):
        port = self.meters()
        app = self.start()
        self.record_console(app)
        app.run("await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 1 });",
                port)
        app.press(CONTROL, "6")
        app.find_text(f"127.0.0.1:{port} (ID:1)", tag="option")
        address = app.find_all("[role=tabpanel] input[aria-label=Adres]")[0]
        for text in ("70000", "-1", "1.5", "65536"):
            with self.subTest(address=text):
                before = len(self.console_lines(app))
                app.replace(address, text)
                app.click(app.find_text("Start Logging", tag="button"))
                line = app.wait_for(lambda: self.console_lines(app)[before:], what="the console line")[0]
                self.assertTrue(line.startswith("Start logging failed: " + channel_text("registers", "start_logging")),
                                line)
                self.assertEqual(app.find_all_text("Stop Logging", tag="button"), [])
                self.assertIs(app.property(address, "disabled"), False)
        self.assertEqual(app.find_all_text("Start logging failed:", exact=False), [])  # never on screen
        self.shot(app, "logger-refused")
        self.no_page_errors(app)

        app.replace(address, "0")
        label = app.find_all("[role=tabpanel] input[aria-label=Label]")[0]
        app.replace(label, "Spanning ü 日本")
        session_name = f"{UNICODE} {'lang ' * 30}".strip()
        app.type(app.find("input[placeholder^='Log ']"), session_name)
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")
        app.wait_for(lambda: "Records: " in app.page_text(), limit=10, what="live values")
        self.assertIn(f"Sessie: {session_name}", app.page_text())
        app.click(app.find_text("Stop Logging", tag="button"))
        row = app.wait_for(lambda: app.run("return [...document.querySelectorAll('tr')]"
                                           ".find((row) => row.cells[0]?.textContent === args[0]) ?? null;",
                                           session_name), what="the stored session")

        def export(title, answer):
            app.click(app.find(f"button[title='{title}']", within=row))
            app.wait_for(lambda: self._prompt(app), what="the prompt")
            if answer is None:
                app.session.post("alert/dismiss", {})
            else:
                app.session.post("alert/text", {"text": answer})
                app.session.post("alert/accept", {})

        missing_folder = os.path.join(self.home, "bestaat-niet", "export.csv")
        bad_paths = [("Export CSV", missing_folder), ("Export JSON", self.home),
                     ("Export CSV", os.path.join(self.home, "x" * 300 + ".csv"))]
        for title, path in bad_paths:
            with self.subTest(path=path[-40:]):
                before = len(self.console_lines(app))
                export(title, path)
                line = app.wait_for(lambda: self.console_lines(app)[before:], what="the console line")[0]
                self.assertTrue(line.startswith("Export failed: Write error: "), line)
        self.assertFalse(os.path.exists(os.path.dirname(missing_folder)))
        self.assertTrue(os.path.isdir(self.home))
        before = len(self.console_lines(app))
        export("Export CSV", "")
        export("Export JSON", None)
        time.sleep(0.5)
        self.assertEqual(self.console_lines(app)[before:], [])
        good_path = os.path.join(self.home, "export ü.json")
        export("Export JSON", good_path)
        app.wait_for(lambda: os.path.exists(good_path) and os.path.getsize(good_path) > 0, what="the export")
        with open(good_path, encoding="utf-8") as exported:
            self.assertIn("Spanning ü 日本", {point["label"] for point in json.load(exported)})
        self.assertEqual(self.console_lines(app)[before:], [])
        self.no_page_errors(app)

    @staticmethod
    def _prompt(app):
        try:
            return app.session.get("alert/text")
        except Exception:  # no prompt open yet
            return None

    # Templates: the search, the pasted template and the editor's fields.
    def models(self, app):
        return app.run("return [...document.querySelectorAll('article')].map((card) => card.getAttribute('aria-label'));")

    def user_templates(self):
        connection = sqlite3.connect(os.path.join(self.data_folder(), "diagnostics.db"))
        try:
            return connection.execute("SELECT model FROM device_templates WHERE source = 'user' ORDER BY model").fetchall()
        finally:
            connection.close()

    def test_templates_search_import_and_editor_fields(self):
        app = self.start()
        self.record_console(app)
        app.press(CONTROL, "7")
        app.wait_for(lambda: self.models(app) == BUILTIN_MODELS, what="the built-in templates")
        search = app.find("input[placeholder='Zoek op fabrikant, model, of trefwoord...']")
        searches = [
            ("   ", BUILTIN_MODELS),  # blanks only: no search at all
            ("%", BUILTIN_MODELS),  # the wildcards of the backend's search
            ("_", BUILTIN_MODELS),
            ("[", BUILTIN_MODELS),
            ("SDM63", ["SDM630"]),
            ("'; DROP TABLE device_templates; --", []),
            ("zzz", []),
            (UNICODE, []),
            (LONG, []),
        ]
        for text, models in searches:
            with self.subTest(search=text):
                app.replace(search, text)
                app.wait_for(lambda: self.models(app) == models, what=f"the models {models}")
                if not models:
                    app.find_text("Geen templates gevonden voor deze zoekopdracht")
        app.replace(search, "")
        app.wait_for(lambda: self.models(app) == BUILTIN_MODELS, what="all templates again")
        self.no_page_errors(app)

        # Pasted templates the backend refuses leave the panel open with the text, and nothing on screen.
        good = {"id": "", "manufacturer": "Korvane", "model": "Geplakt Ω", "description": "", "category": "other",
                "protocol": "tcp", "default_baud": 9600, "default_parity": "N", "default_slave_id": 1,
                "registers": [], "tags": ["ü"], "source": "user", "version": "1.0"}
        bad_pastes = [
            "",
            "   ",
            "{",
            "[]",
            "{}",
            "null",
            '"SDM630"',
            json.dumps({**good, "default_slave_id": 256}),
            json.dumps({**good, "default_baud": -1}),
            json.dumps({**good, "tags": None}),
            json.dumps({**good, "registers": {}}),
            json.dumps(good) + " x",
        ]
        app.click(app.find_text("Importeer", tag="button"))
        pasted = app.find("textarea")
        for text in bad_pastes:
            with self.subTest(paste=text):
                app.replace(pasted, text)
                app.click(app.find("section button.bg-\\[\\#3B82F6\\]"))
                time.sleep(0.3)
                self.assertEqual(app.property(pasted, "value"), text)
                self.assertEqual(self.user_templates(), [])
        self.shot(app, "templates-bad-paste")
        app.replace(pasted, json.dumps(good, ensure_ascii=False))
        app.click(app.find("section button.bg-\\[\\#3B82F6\\]"))
        app.wait_for(lambda: "Geplakt Ω" in self.models(app), what="the imported template")
        self.assertEqual(app.find_all("textarea"), [])
        self.no_page_errors(app)

        # The editor sends what its fields hold; the backend's refusals reach only the developer console.
        app.click(app.find_text("Nieuw template", tag="button"))
        app.find_text("Nieuw template", tag="h2")
        self.fill(app, {"Fabrikant": UNICODE, "Model": "Randgevallen"})
        tag = app.find("input[aria-label='Nieuwe tag']")
        for text, left, chips in (("   ", "   ", 0), ("日本", "", 1), ("日本", "", 1)):
            app.replace(tag, text)
            app.press(ENTER)
            self.assertEqual(app.property(tag, "value"), left)
            self.assertEqual(len(app.find_all("button[aria-label='Verwijder tag 日本']")), chips)
        register_address = app.find("[role=tabpanel] table input[type=number]")
        refused = [({"Default Slave ID": "256"}, None), ({"Default Baud": "-1"}, None),
                   ({"Default Baud": "4294967296"}, None), ({}, "-1"), ({}, "65536"), ({}, "1.5")]
        for fields, address in refused:
            with self.subTest(fields=fields, address=address):
                self.fill(app, {"Default Slave ID": "1", "Default Baud": "9600", **fields})
                app.replace(register_address, address or "0")
                before = len(self.console_lines(app))
                app.click(app.find_text("Opslaan", tag="button"))
                line = app.wait_for(lambda: self.console_lines(app)[before:], what="the console line")[0]
                self.assertTrue(line.startswith("Save failed: "), line)
                app.find_text("Nieuw template", tag="h2")
                self.assertEqual(self.user_templates(), [("Geplakt Ω",)])
        self.assertEqual(app.find_all_text("Save failed:", exact=False), [])
        self.shot(app, "templates-editor-refused")
        self.fill(app, {"Default Slave ID": "255", "Default Baud": ""})
        app.replace(register_address, "65535")
        app.click(app.find_text("Opslaan", tag="button"))
        app.wait_for(lambda: "Randgevallen" in self.models(app), what="the saved template")
        saved = app.run(
            "const [summary] = await window.__KORVANE_IPC__.invoke('list_templates', { search: 'randgevallen' });"
            "return await window.__KORVANE_IPC__.invoke('load_template', { id: summary.id });")
        self.assertEqual((saved["manufacturer"], saved["default_baud"], saved["default_slave_id"], saved["tags"],
                          saved["registers"][0]["address"]), (UNICODE, 0, 255, ["日本"], 65535))
        self.no_page_errors(app)


if __name__ == "__main__":
    unittest.main()
