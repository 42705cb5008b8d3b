"""The Connect view in the real window against pymodbus peers on 127.43.0.x and on a pseudo-terminal: connecting
over TCP and RTU, the status line, the quick test and its console frames, refused connects and exception answers,
and the profile list with saving, loading, deleting and importing.

Every connect is made to an address typed into the form first, never to the form's default address."""

import json
import socket
import time
import unittest

from app_harness import CONTROL, ENTER, AppTestCase
from x_clipboard import clipboard_text

QUICK_TEST = "Test: lees eerste 10 holding registers"
HOLDING = [4660, 513, 0, 65535, 17254, 13107, 1, 2, 3, 42]


def modbus_crc(frame):
    crc = 0xFFFF
    for byte in frame:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return bytes([crc & 0xFF, crc >> 8])


def hex_text(frame):
    return " ".join(f"{byte:02X}" for byte in frame)


def unused_port(host):
    """A port on which nothing listens at `host`: bound once by the kernel's choice, then released."""
    with socket.socket() as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


class ConnectTest(AppTestCase):
    suite = "connect"

    @staticmethod
    def shot(app, name, showing=None):
        """A screenshot once the page has painted and its transitions are over, scrolled to `showing` if given."""
        if showing is not None:
            app.run("args[0].scrollIntoView({ block: 'end' });", showing)
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.4)
        app.screenshot(name)

    # The form's fields, found by their labels within the view.
    @staticmethod
    def field(app, label):
        return app.wait_for(lambda: app.run(
            """
            const label = [...document.querySelectorAll('[role=tabpanel] label')]
              .find((candidate) => candidate.textContent.trim() === args[0]);
            return label ? document.getElementById(label.htmlFor) : null;
            """, label), what=f"field {label}")

    @staticmethod
    def button(app, text):
        """A button of the view (the tab bar has a "Connect" of its own)."""
        return app.find_text(text, tag="button", within=app.find("[role=tabpanel]"))

    def fill_tcp_form(self, app, ip, port, slave_id="1"):
        app.replace(self.field(app, "IP Adres"), ip)
        app.replace(self.field(app, "Poort"), str(port))
        app.replace(self.field(app, "Slave ID"), slave_id)
        self.assertEqual(app.property(self.field(app, "IP Adres"), "value"), ip)

    @staticmethod
    def status_line(app):
        return app.run(
            """
            const panel = document.querySelector('[role=tabpanel]');
            const text = [...panel.querySelectorAll('span')].find((span) =>
              /^(Niet verbonden|Verbonden met |RTU via |ASCII via )/.test(span.textContent));
            return text ? [text.textContent, text.previousElementSibling.getAttribute('aria-label')] : null;
            """)

    @staticmethod
    def quick_test_rows(app):
        return app.run(
            """
            const box = [...document.querySelectorAll('[role=tabpanel] section')]
              .find((section) => section.querySelector('h3')?.textContent === 'Quick Test');
            return [...(box?.querySelectorAll('tbody tr') ?? [])]
              .map((row) => [...row.children].map((cell) => cell.textContent));
            """)

    @staticmethod
    def console_entry(app, message):
        """The direction badge and the description of the console row whose frame or message is `message`."""
        return app.run(
            """
            const row = [...document.querySelectorAll('[aria-label=Console] li')]
              .find((entry) => [...entry.children].some((part) => part.textContent === args[0]));
            return row ? [row.children[1].textContent, row.lastElementChild.textContent] : null;
            """, message)

    def expect_rows(self, app, values):
        expected = [[f"{address:05d}", f"0x{value:04X}", str(value)] for address, value in enumerate(values)]
        app.wait_for(lambda: self.quick_test_rows(app) == expected, what=f"quick test rows {expected}")

    def test_connects_over_tcp_reads_the_quick_test_and_disconnects(self):
        peer = self.peer("--tcp", "0", "--host", "127.43.0.1", "--unit", "1",
                         "--config-json", json.dumps({"units": {"1": {"holding_registers": {"0": HOLDING}}}}))
        port = peer["tcp_port"]
        app = self.start()
        app.find_text("Verbinding configureren")
        self.assertEqual(self.status_line(app), ["Niet verbonden", "offline"])
        self.shot(app, "start")

        # The local-address button only fills in the form; the address is replaced before connecting.
        local = app.run("try { return await window.__KORVANE_IPC__.invoke('get_local_ip', {}); }"
                        " catch { return null; }")
        if local and len(local.split(".")) == 4:
            app.click(self.button(app, f"Mijn IP: {local}"))
            self.assertEqual(app.property(self.field(app, "IP Adres"), "value"),
                             ".".join(local.split(".")[:3]) + ".200")
        else:
            self.assertEqual(app.find_all_text("Mijn IP:", tag="button", exact=False), [])

        self.fill_tcp_form(app, "127.43.0.1", port)
        app.click(self.button(app, "Connect"))
        app.find_text(f"Verbonden met 127.43.0.1:{port}")
        self.assertEqual(self.status_line(app), [f"Verbonden met 127.43.0.1:{port}", "online"])
        self.assertIs(app.property(self.field(app, "IP Adres"), "disabled"), True)
        app.find_text(f"127.43.0.1:{port}")  # the sidebar's link row

        app.click(self.button(app, QUICK_TEST))
        self.expect_rows(app, HOLDING)
        self.assertEqual(self.console_entry(app, "01 03 00 00 00 0A"),
                         ["TX", "— Read 10 Holding Registers from address 0"])
        self.shot(app, "tcp-connected", showing=app.find_text("Verbinding configureren"))
        self.shot(app, "tcp-quick-test", showing=app.find("[role=tabpanel] table"))

        app.click(self.button(app, "Disconnect"))
        app.find_text("Niet verbonden")
        self.assertEqual(app.find_all_text("Quick Test"), [])
        self.assertIs(app.property(self.field(app, "IP Adres"), "disabled"), False)
        app.find_text(f"Disconnected from 127.43.0.1:{port}")
        app.find_text("Geen verbindingen", limit=6)
        self.shot(app, "tcp-disconnected")

    def test_connects_over_rtu_on_a_pseudo_terminal_reached_through_an_imported_profile(self):
        peer = self.peer("--rtu", "--unit", "1")
        path = peer["rtu_path"]
        app = self.start()
        app.click(self.button(app, "ASCII"))
        app.find_text("Modbus ASCII is langzamer dan RTU maar makkelijker handmatig te debuggen. Gebruik RTU tenzij je"
                      " apparaat specifiek ASCII vereist.")
        self.shot(app, "ascii-note")
        app.click(self.button(app, "Importeer profiel"))
        pasted = self.field(app, "Plak profiel JSON:")
        app.type(pasted, json.dumps({"name": "Bus op pty", "conn_type": "rtu", "rtu_port": path, "rtu_baud": 9600,
                                     "rtu_parity": "None", "rtu_stop_bits": 1, "slave_id": 1, "registers": []}))
        self.shot(app, "import-panel")
        app.click(self.button(app, "Importeer"))
        app.click(app.find_text("Bus op pty"))
        app.wait_for(lambda: app.property(self.field(app, "COM Poort"), "value") == path, what="the profile's port")
        self.assertEqual(app.property(self.field(app, "Baudrate"), "value"), "9600")
        self.assertEqual(app.property(self.field(app, "Parity"), "value"), "None")
        self.assertEqual(app.property(self.field(app, "Stop Bits"), "value"), "1")
        self.assertEqual(app.property(self.field(app, "Slave ID"), "value"), "1")
        self.shot(app, "rtu-form")

        app.click(self.button(app, "Connect"))
        status = f"RTU via {path} @ 9600-8N1 (Slave ID: 1)"
        app.find_text(status)
        self.assertEqual(self.status_line(app), [status, "online"])

        app.click(self.button(app, QUICK_TEST))
        values = list(range(10))
        self.expect_rows(app, values)
        answer = bytes([1, 3, 20]) + b"".join(value.to_bytes(2, "big") for value in values)
        self.assertEqual(self.console_entry(app, "01 03 00 00 00 0A C5 CD"),
                         ["TX", "— Read 10 Holding Registers from address 0"])
        self.assertEqual(self.console_entry(app, hex_text(answer + modbus_crc(answer))),
                         ["RX", "— 10 registers received"])
        self.shot(app, "rtu-connected", showing=app.find_text("Verbinding configureren"))
        self.shot(app, "rtu-quick-test", showing=app.find("[role=tabpanel] table"))
        app.click(self.button(app, "Disconnect"))
        app.find_text(f"Disconnected from RTU {path}")

    def test_a_refused_connect_shows_the_backend_text_and_leaves_the_form_usable(self):
        port = unused_port("127.43.0.2")
        app = self.start()
        self.fill_tcp_form(app, "127.43.0.2", port)
        app.click(self.button(app, "Connect"))
        error = app.find_text("Connection failed: ", exact=False, tag="p")
        self.assertIn("text-red-400", app.attribute(error, "class"))
        self.assertEqual(self.status_line(app), ["Niet verbonden", "offline"])
        # The same text went to the console as an error.
        self.assertEqual(self.console_entry(app, app.text_of(error))[0], "ERROR")
        for label in ("IP Adres", "Poort", "Slave ID"):
            self.assertIs(app.property(self.field(app, label), "disabled"), False)
        self.assertIs(app.property(self.button(app, "Connect"), "disabled"), False)
        self.shot(app, "refused")

        # The form works again: a port the channel cannot read is refused with the channel's own text.
        app.replace(self.field(app, "Poort"), "abc")
        app.click(self.button(app, "Connect"))
        app.find_text("invalid args `port` for command `connect_tcp`:", exact=False, tag="p")

    def test_the_error_text_below_a_few_profiles_is_brought_into_sight(self):
        port = unused_port("127.43.0.3")
        app = self.start()
        for number in range(1, 6):
            app.run("await window.__KORVANE_IPC__.invoke('save_profile', { profile: args[0] });",
                    {"id": None, "name": f"Kast {number}", "conn_type": "tcp", "tcp_ip": f"127.43.0.{number}",
                     "tcp_port": 502, "rtu_port": None, "rtu_baud": None, "rtu_parity": None, "rtu_stop_bits": None,
                     "slave_id": 1, "registers": []})
        # The view lists the profiles when it opens.
        app.press(CONTROL, "2")
        app.press(CONTROL, "1")
        app.find_text("Kast 5", within=app.find("[role=tabpanel]"))
        self.fill_tcp_form(app, "127.43.0.3", port)
        app.click(self.button(app, "Connect"))
        error = app.find_text("Connection failed: ", exact=False, tag="p")
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        panel_bottom, error_top, error_bottom = app.run(
            "const panel = document.querySelector('[role=tabpanel]').getBoundingClientRect();"
            "const error = args[0].getBoundingClientRect();"
            "return [panel.bottom, error.top, error.bottom];", error)
        self.assertGreater(error_top, 0)
        self.assertLessEqual(error_bottom, panel_bottom)
        self.shot(app, "error-in-sight")

    def test_an_exception_answer_shows_in_the_quick_test_box(self):
        peer = self.peer("--tcp", "0", "--host", "127.43.0.3", "--exception-range", "1:0-0:2")
        app = self.start()
        self.fill_tcp_form(app, "127.43.0.3", peer["tcp_port"])
        app.click(self.button(app, "Connect"))
        app.find_text(f"Verbonden met 127.43.0.3:{peer['tcp_port']}")
        app.click(self.button(app, QUICK_TEST))
        error = app.find_text("Modbus exception: IllegalDataAddress", tag="p")
        self.assertIn("text-red-400", app.attribute(error, "class"))
        self.assertEqual(self.quick_test_rows(app), [])
        self.assertEqual(self.console_entry(app, "Modbus exception: IllegalDataAddress")[0], "ERROR")
        self.shot(app, "exception", showing=app.find_text("Modbus exception: IllegalDataAddress", tag="p"))

    def test_saves_loads_deletes_and_imports_profiles(self):
        peer = self.peer("--tcp", "0", "--host", "127.43.0.4", "--unit", "3")
        port = peer["tcp_port"]
        app = self.start()
        self.assertEqual(app.find_all_text("Opslaan als profiel", tag="button"), [])
        self.fill_tcp_form(app, "127.43.0.4", port, slave_id="3")
        app.click(self.button(app, "Connect"))
        app.find_text(f"Verbonden met 127.43.0.4:{port}")

        app.click(self.button(app, "Opslaan als profiel"))
        name = app.find("[role=tabpanel] input[placeholder='Profielnaam, bijv. Eastron via TCP']")
        app.type(name, "Meterkast")
        self.shot(app, "save-field")
        app.press(ENTER)
        app.find_text("Profielen")
        app.find_text(f"127.43.0.4:{port} ID:3")  # blanks collapse in the search
        # The sidebar lists it too, marked connected, at its next refresh.
        app.wait_until(
            "[...document.querySelectorAll('[title=\"Dubbelklik om te verbinden\"]')].some((row) =>"
            " row.textContent === 'Meterkast' && row.querySelector('[role=img]').getAttribute('aria-label') === 'online')",
            limit=7)
        self.shot(app, "profile-saved")

        app.click(self.button(app, "Disconnect"))
        app.find_text("Niet verbonden")
        self.fill_tcp_form(app, "127.43.0.99", 1, slave_id="9")
        app.click(app.find_text("Meterkast", tag="div"))
        self.assertEqual([app.property(self.field(app, label), "value") for label in ("IP Adres", "Poort", "Slave ID")],
                         ["127.43.0.4", str(port), "3"])

        # Export JSON puts the backend's text on the clipboard; pasted into the import panel it makes a second
        # profile of that name.
        app.click(app.find("[role=tabpanel] button[aria-label='Menu van Meterkast']"))
        app.find("[role=menu]")
        self.shot(app, "profile-menu")
        app.click(self.button(app, "Export JSON"))
        app.wait_until("!document.querySelector('[role=menu]')")
        exported = app.run("const [profile] = await window.__KORVANE_IPC__.invoke('list_profiles', {});"
                           "return await window.__KORVANE_IPC__.invoke('export_profile', { id: profile.id });")
        app.wait_for(lambda: clipboard_text() == exported, what="the exported profile on the X clipboard")
        app.click(self.button(app, "Importeer profiel"))
        pasted = self.field(app, "Plak profiel JSON:")
        app.click(pasted)
        app.press(CONTROL, "v")
        app.wait_for(lambda: app.property(pasted, "value") == exported, what="the exported text pasted")
        app.click(self.button(app, "Importeer"))
        app.wait_for(lambda: len(app.find_all_text("Meterkast", tag="div", within=app.find("[role=tabpanel]"))) == 2,
                     what="two profiles named Meterkast")
        for _ in range(2):
            app.click(app.find("[role=tabpanel] button[aria-label='Menu van Meterkast']"))
            app.click(self.button(app, "Verwijder"))
            app.wait_until("!document.querySelector('[role=menu]')")
        app.wait_until("!document.querySelector('[role=tabpanel]').innerText.includes('Meterkast')")
        self.assertEqual(app.find_all("[role=menu]"), [])
        self.assertEqual(app.find_all_text("Profielen", within=app.find("[role=tabpanel]")), [])

        app.click(self.button(app, "Importeer profiel"))
        app.type(self.field(app, "Plak profiel JSON:"), json.dumps({
            "id": "ignored", "name": "Geplakt", "conn_type": "tcp", "tcp_ip": "127.43.0.5", "tcp_port": 1502,
            "slave_id": 2, "registers": []}))
        app.click(self.button(app, "Importeer"))
        app.find_text("127.43.0.5:1502 ID:2")
        self.assertEqual(app.find_all_text("Plak profiel JSON:"), [])
        profiles = app.run("return await window.__KORVANE_IPC__.invoke('list_profiles', {});")
        self.assertEqual([(profile["name"], profile["tcp_ip"]) for profile in profiles], [("Geplakt", "127.43.0.5")])
        self.assertNotEqual(profiles[0]["id"], "ignored")
        app.find_text("Geplakt", tag="span", limit=7)  # the sidebar's row
        self.shot(app, "profile-imported")


if __name__ == "__main__":
    unittest.main()
