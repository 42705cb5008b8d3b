"""The Discover view in the real window: network discoveries of 127.43.x ranges with pymodbus peers listening on
distinct loopback addresses of one port (answering, answering an exception, or silent), stopping a discovery, and
a serial discovery on a pseudo-terminal.

Every scan runs on a range typed into the form first, never on the form's default range."""

import time
import unittest

from app_harness import CONTROL, AppTestCase

FIRST_EMPTY_TEXT = 'Klik "Start Scan" om Modbus apparaten te zoeken'


class DiscoverTest(AppTestCase):
    suite = "discover"

    def open_view(self):
        app = self.start()
        app.press(CONTROL, "2")
        app.find_text(FIRST_EMPTY_TEXT)
        return app

    @staticmethod
    def field(app, label):
        return app.find(f"[role=tabpanel] [aria-label='{label}']")

    @staticmethod
    def button(app, text):
        return app.find_text(text, tag="button", within=app.find("[role=tabpanel]"))

    def fill(self, app, values):
        for label, text in values.items():
            app.replace(self.field(app, label), text)
            self.assertEqual(app.property(self.field(app, label), "value"), text)

    @staticmethod
    def shot(app, name):
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.4)
        app.screenshot(name)

    @staticmethod
    def result_rows(app):
        return app.run(
            "return [...document.querySelectorAll('[role=tabpanel] tbody tr')]"
            ".map((row) => [...row.children].map((cell) => cell.textContent));")

    @staticmethod
    def scanned(app):
        """The progress line's counts, as (scanned, total)."""
        text = app.text_of(app.find_text("IP-adressen gescand", exact=False))
        scanned, total = text.split(" ")[0].split("/")
        return int(scanned), int(total)

    @staticmethod
    def bar_width(app):
        return app.run("return document.querySelector('[role=tabpanel] [role=progressbar]')?.style.width ?? null;")

    def loopback_peers(self, addresses, *behaviour):
        """One peer per address, all on the port that the first one was given."""
        port = self.peer("--tcp", "0", "--host", addresses[0], *behaviour[0])["tcp_port"]
        for address, arguments in zip(addresses[1:], behaviour[1:]):
            self.peer("--tcp", str(port), "--host", address, *arguments)
        return port

    def test_a_network_discovery_lists_the_three_listening_peers_and_connects_one(self):
        port = self.loopback_peers(["127.43.1.5", "127.43.1.12", "127.43.1.20"],
                                   ["--unit", "1"], ["--exception", "1:2"], ["--unit", "1"])
        app = self.open_view()
        self.shot(app, "start")

        # "Detecteer" only fills in the range; the range is typed over before the scan.
        local = app.run("try { return await window.__KORVANE_IPC__.invoke('get_local_ip', {}); }"
                        " catch { return null; }")
        app.click(app.find("[role=tabpanel] button[title='Detecteer mijn netwerk']"))
        if local and len(local.split(".")) == 4:
            prefix = ".".join(local.split(".")[:3])
            app.wait_for(lambda: app.property(self.field(app, "Eerste IP-adres"), "value") == f"{prefix}.1",
                         what="the detected range")
            self.assertEqual(app.property(self.field(app, "Laatste IP-adres"), "value"), f"{prefix}.254")

        self.fill(app, {"Eerste IP-adres": "127.43.1.1", "Laatste IP-adres": "127.43.1.24", "Poort": str(port)})
        app.click(self.button(app, "Start Scan"))
        app.find_text("24/24 IP-adressen gescand")
        self.button(app, "Start Scan")
        app.find_text("3 apparaten gevonden")
        self.assertEqual(self.bar_width(app), "100%")
        rows = self.result_rows(app)
        self.assertEqual(sorted(row[:3] for row in rows), [
            ["127.43.1.12", str(port), "Exception"],
            ["127.43.1.20", str(port), "Online"],
            ["127.43.1.5", str(port), "Online"],
        ])
        for row in rows:
            self.assertRegex(row[3], r"^\d+ms$")
            self.assertEqual(row[4], "Verbinden")
        headings = app.run("return [...document.querySelectorAll('[role=tabpanel] th')].map((th) => th.textContent);")
        self.assertEqual(headings, ["IP Adres", "Poort", "Status", "Reactietijd", "Actie"])
        self.assertEqual(app.find_all_text("Geen apparaten gevonden"), [])
        self.shot(app, "network-results")

        found = app.find_text("127.43.1.5", tag="td")
        app.click(app.find_text("Verbinden", tag="button", within=app.run("return args[0].closest('tr');", found)))
        app.find_text(f"127.43.1.5:{port}", limit=6)  # the sidebar's link row
        links = app.run("return await window.__KORVANE_IPC__.invoke('list_connections', {});")
        self.assertEqual([link["details"] for link in links], [f"127.43.1.5:{port}"])
        app.find_text("Start Scan", tag="button")
        self.shot(app, "network-connected")

    def test_stop_during_a_discovery_with_silent_hosts_returns_to_idle_before_the_range_is_done(self):
        # Ten silent hosts take every probe slot until their reads time out; the next ten do so once more.
        silent = [f"127.43.2.{host}" for host in [*range(1, 11), *range(21, 31)]]
        port = self.loopback_peers(silent, *[["--silent", "1"]] * len(silent))
        app = self.open_view()
        self.fill(app, {"Eerste IP-adres": "127.43.2.1", "Laatste IP-adres": "127.43.2.254", "Poort": str(port),
                        "Timeout (ms)": "4000"})
        app.click(self.button(app, "Start Scan"))
        self.button(app, "Stop")
        self.assertIs(app.property(self.field(app, "Eerste IP-adres"), "disabled"), True)
        # After the first wave: ten silent hosts found, ten refusing ones done, the second wave under way. Probes
        # end together, so their progress may arrive out of order and the count shown be one or two short.
        app.find_text("10 apparaten gevonden", limit=8)
        self.assertIn(self.scanned(app), [(count, 254) for count in range(10, 21)])
        app.click(self.button(app, "Stop"))
        self.button(app, "Stop")  # the probes under way finish first
        self.assertRegex(app.text_of(app.find_text("~", tag="span", exact=False)), r"^~\d+s$")  # the time left
        self.shot(app, "network-stopping")

        app.find_text("Start Scan", tag="button", limit=8)
        # The second wave was the last one started: no probe began after "Stop".
        self.assertIn(self.scanned(app), [(count, 254) for count in range(21, 31)])
        self.assertEqual(len(self.result_rows(app)), 20)
        app.find_text("20 apparaten gevonden")
        self.assertTrue(all(row[2] == "Online" for row in self.result_rows(app)))
        self.assertNotEqual(self.bar_width(app), "100%")
        self.assertEqual(app.find_all_text("Geen apparaten gevonden"), [])
        self.assertEqual(app.find_all_text(FIRST_EMPTY_TEXT), [])
        self.shot(app, "network-stopped")

    def test_a_serial_discovery_on_a_pseudo_terminal_lists_the_two_units(self):
        path = self.peer("--rtu", "--unit", "2", "--unit", "4")["rtu_path"]
        app = self.open_view()
        app.click(self.button(app, "RTU Slave Scan"))
        select = self.field(app, "COM Poort")
        refresh = app.find("[role=tabpanel] button[aria-label='Poorten vernieuwen']")
        app.wait_for(lambda: app.property(refresh, "disabled") is False, what="the port list")
        self.shot(app, "serial-settings")
        # The system lists no pseudo-terminals: the peer's one is offered as the port to scan.
        option = app.run("const option = new Option(args[1], args[1]); args[0].add(option); return option;",
                         select, path)
        app.click(select)
        app.click(option)
        app.wait_for(lambda: app.property(self.field(app, "COM Poort"), "value") == path, what="the chosen port")
        self.fill(app, {"Eerste slave ID": "1", "Laatste slave ID": "5"})
        app.click(self.button(app, "Start Scan"))
        app.find_text("5/5 slave IDs gescand", limit=15)
        app.find_text("Start Scan", tag="button", limit=5)
        app.find_text("2 apparaten gevonden")
        rows = self.result_rows(app)
        self.assertEqual([[row[0], row[1], row[3], row[4]] for row in rows],
                         [["2", "Online", "—", "Verbinden"], ["4", "Online", "—", "Verbinden"]])
        headings = app.run("return [...document.querySelectorAll('[role=tabpanel] th')].map((th) => th.textContent);")
        self.assertEqual(headings, ["Slave ID", "Status", "Reactietijd", "Exception", "Actie"])
        self.shot(app, "serial-results")

        # The scan has closed the port; a found unit connects with the form's serial settings.
        found = app.find_text("4", tag="td")
        app.click(app.find_text("Verbinden", tag="button", within=app.run("return args[0].closest('tr');", found)))
        app.find_text(f"{path} @ 9600-8N1", limit=6)
        app.find_text("ID: 4")


if __name__ == "__main__":
    unittest.main()
