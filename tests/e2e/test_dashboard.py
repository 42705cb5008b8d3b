"""The dashboard in the real window: one card per open link with the meters' Float32 readings, read from a
pymodbus peer over TCP on 127.0.0.1 and a libmodbus peer on a pseudo-terminal; a peer that goes silent turns its
card offline; a card whose device answers only exceptions keeps turning its spinners, with no CSS animation;
closing a card closes its link in the backend; the demo cards."""

import json
import os
import struct
import sys
import time
import unittest

from app_harness import CONTROL, PROGRAM, SHIFT, AppTestCase
from page_motion import distinct_pictures, endless_animations

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers"))
from libmodbus_meters import MeterPeers  # noqa: E402


def float_words(value):
    return list(struct.unpack(">HH", struct.pack(">f", value)))


# The pymodbus meter: 231.4 V, 4.8 A, 2847.5 W, 49.99 Hz, 14523.7 kWh.
PYMODBUS_METER = {
    "units": {
        "1": {
            "input_registers": {
                "0": float_words(231.4),
                "6": float_words(4.8),
                "12": float_words(2847.5),
                "70": float_words(49.99),
                "72": float_words(14523.7),
            }
        }
    }
}


class DashboardTest(AppTestCase):
    suite = "dashboard"

    @staticmethod
    def shot(app, name):
        # Past the view's fade-in and the tab bar's colour change, so the picture shows the settled page.
        time.sleep(0.4)
        app.screenshot(name)

    def meters(self, *arguments):
        meters = MeterPeers(PROGRAM).start(*arguments)
        self.addCleanup(meters.stop)
        return meters.ready, meters

    @staticmethod
    def connect_tcp(app, port):
        return app.run("return await window.__KORVANE_IPC__.invoke('connect_tcp', "
                       "{ ip: '127.0.0.1', port: args[0], slaveId: 1 });", port)

    @staticmethod
    def connect_rtu(app, path):
        return app.run("return await window.__KORVANE_IPC__.invoke('connect_rtu', { portName: args[0], "
                       "baudRate: 115200, dataBits: 8, parity: 'None', stopBits: 1, slaveId: 1 });", path)

    @staticmethod
    def card_text(app, title):
        return app.run(
            "const card = [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);"
            "return card ? card.innerText : null;", title)

    @staticmethod
    def card_wave(app, title):
        return app.run(
            "const card = [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);"
            "return card?.querySelector('svg[role=img]')?.getAttribute('aria-label') ?? null;", title)

    @staticmethod
    def links(app):
        return app.run("return await window.__KORVANE_IPC__.invoke('list_connections', {});")

    def test_two_links_give_two_cards_and_a_silent_peer_turns_its_card_offline(self):
        tcp = self.peer("--tcp", "0", "--config-json", json.dumps(PYMODBUS_METER))
        ready, meters = self.meters("--rtu", "1")
        app = self.start()
        self.connect_tcp(app, tcp["tcp_port"])
        self.connect_rtu(app, ready["rtu_path"])
        app.press(CONTROL, "5")
        tcp_title = f"127.0.0.1:{tcp['tcp_port']}"
        rtu_title = f"{ready['rtu_path']} @ 115200-8N1"
        app.wait_for(lambda: "Laatst gepolld: " in (self.card_text(app, tcp_title) or "")
                     and ":" in (self.card_text(app, tcp_title) or "").split("Laatst gepolld: ")[1][:3],
                     what="the TCP card's first cycle")
        app.wait_for(lambda: "230.2 V" in (self.card_text(app, rtu_title) or ""), what="the RTU card's values")
        tcp_text = self.card_text(app, tcp_title)
        for shown in ("231.4 V", "4.8 A", "2847.5 W", "50 Hz", "14523.7 kWh", "Poll: elke 5s", "ID: 1"):
            self.assertIn(shown, tcp_text)
        rtu_text = self.card_text(app, rtu_title)
        for shown in ("230.2 V", "5.5 A", "1265.1 W", "50 Hz", "1234.5 kWh"):
            self.assertIn(shown, rtu_text)
        self.assertEqual(self.card_wave(app, tcp_title), "online")
        app.find_text("2 online")
        self.assertEqual(app.run("return document.querySelector('[role=tabpanel] header').innerText.replace(/\\s+/g, ' ').trim();"),
                         "2 apparaten 2 online Apparaat toevoegen")
        self.shot(app, "two-cards")

        # The serial meter every second, then silent.
        card = app.run("return [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);",
                       rtu_title)
        app.click(app.find("button[aria-label=Instellingen]", within=card))
        app.find_text("5 registers geconfigureerd")
        self.shot(app, "settings")
        app.run("const select = args[0].querySelector('select'); select.value = '1000';"
                "select.dispatchEvent(new Event('change', { bubbles: true }));", card)
        app.wait_for(lambda: "Poll: elke 1s" in self.card_text(app, rtu_title), what="the 1 s interval")
        meters.silent()
        app.wait_for(lambda: self.card_wave(app, rtu_title) == "offline", limit=30, what="the silent card offline")
        self.assertIn("230.2 V", self.card_text(app, rtu_title))
        app.find_text("1 offline")
        app.find_text("1 online")
        self.shot(app, "one-offline")
        meters.answer()
        app.wait_for(lambda: self.card_wave(app, rtu_title) == "online", limit=30, what="the card online again")

    def test_a_card_whose_device_answers_only_exceptions_turns_its_spinners_without_a_css_animation(self):
        peer = self.peer("--tcp", "0", "--exception", "1:2")
        app = self.start()
        self.connect_tcp(app, peer["tcp_port"])
        app.press(CONTROL, "5")
        title = f"127.0.0.1:{peer['tcp_port']}"
        app.wait_for(lambda: self.card_wave(app, title) == "offline", what="the card offline after its first cycle")
        card = app.run("return [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);",
                       title)
        spinners = app.find_all("[role=img][aria-label=laden]", within=card)
        self.assertEqual(len(spinners), 5)
        self.assertIn("Laatst gepolld: \u2014", self.card_text(app, title))
        self.assertEqual(endless_animations(app), [])
        for width, height in ((1280, 800), (1024, 600)):
            app.session.set_window_size(width, height)
            app.wait_until(f"innerWidth === {width} && innerHeight === {height}")
            # Turning on the screen: a new picture of the spinner at most every few samples.
            self.assertGreaterEqual(distinct_pictures(app, spinners[0], seconds=1.5), 6)
            self.shot(app, f"exceptions-{width}x{height}")

    def test_closing_a_card_closes_its_link_in_the_backend(self):
        ready, _ = self.meters("--tcp", "2")
        app = self.start()
        first = self.connect_tcp(app, ready["tcp_ports"][0])
        second = self.connect_tcp(app, ready["tcp_ports"][1])
        app.press(CONTROL, "5")
        titles = [f"127.0.0.1:{port}" for port in ready["tcp_ports"]]
        app.wait_for(lambda: "231.2 V" in (self.card_text(app, titles[1]) or ""), what="the second card's values")
        self.assertIn("230.2 V", self.card_text(app, titles[0]))
        # A second on, so that a poll now shows a later time than the first one.
        time.sleep(1.2)
        before = self.card_text(app, titles[1]).split("Laatst gepolld: ")[1][:8]
        card = app.run("return [...document.querySelectorAll('article')].find((c) => c.getAttribute('aria-label') === args[0]);",
                       titles[0])
        app.click(app.find("button[aria-label=Sluiten]", within=card))
        app.wait_for(lambda: self.card_text(app, titles[0]) is None, what="the card gone")
        self.assertEqual([link["id"] for link in self.links(app)], [second])
        self.assertNotEqual(first, second)
        app.find_text("1 online")
        # The other card was polled again at once, before its 5 s interval came round.
        app.wait_for(lambda: self.card_text(app, titles[1]).split("Laatst gepolld: ")[1][:8] != before, limit=4,
                     what="the other card polled at once")
        self.shot(app, "card-closed")

    def test_without_links_it_says_so_and_demo_mode_puts_its_cards_first(self):
        app = self.start()
        app.press(CONTROL, "5")
        app.find_text("Geen apparaten verbonden. Maak verbindingen via het Connect tabblad.")
        app.find_text("0 online")
        self.shot(app, "empty")
        app.press(CONTROL, SHIFT, "d")
        app.find_text("Demo apparaat")
        self.assertEqual(app.run("return [...document.querySelectorAll('article')].map((c) => c.getAttribute('aria-label'));"),
                         ["Eastron SDM72D-M", "Warmtepomp Daikin", "Laadpaal ABB Terra"])
        app.find_text("1 online")
        app.find_text("2 offline")
        self.shot(app, "demo")
        app.press(CONTROL, SHIFT, "d")
        app.click(app.find_text("Apparaat toevoegen", tag="button"))
        app.wait_until("document.querySelector('[role=tab][aria-selected=true]')?.textContent === 'Connect'")


if __name__ == "__main__":
    unittest.main()
