"""Polls against a device that falls silent, in the real window: the Explorer's auto-poll and the Dashboard's
cards keep at most one read (one cycle per card) waiting, so the program's thread count stays flat while the
pymodbus peer on 127.0.0.1 is silent, and when it answers again the views show its values at once without
a burst of queued requests reaching it."""

import json
import os
import signal
import struct
import sys
import tempfile
import time
import unittest

from pymodbus.client import ModbusTcpClient

from app_harness import CONTROL, PROGRAM, AppTestCase
from webdriver import WebDriverError

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers"))
from peer_launcher import start_pymodbus_peer  # noqa: E402

SILENCE_SECONDS = 10
# Spread of the thread count that one outstanding command per poller, the sidebar's refresh and idle workers
# coming and going account for; a queue of reads grows by one thread a second.
THREAD_SLACK = 3


def float_words(value):
    return list(struct.unpack(">HH", struct.pack(">f", value)))


def meter(volts, amps, watts, hertz, kwh):
    registers = {"0": volts, "6": amps, "12": watts, "70": hertz, "72": kwh}
    return {"input_registers": {address: float_words(value) for address, value in registers.items()}}


EXPLORER_UNITS = {"units": {"1": {"holding_registers": {"200": [7, 8]}}}}
DASHBOARD_UNITS = {"units": {"1": meter(231.4, 4.8, 2847.5, 49.99, 14523.7), "2": meter(229.6, 1.2, 275.5, 50.0, 87.3)}}


class Requests:
    """The peer's log: one line "seconds unit function address count" per request that reached it."""

    def __init__(self, path):
        self.path = path

    def all(self):
        with open(self.path, encoding="utf-8") as log:
            rows = [line.split() for line in log if line.strip()]
        return [(float(secs), int(unit), int(fc), int(address)) for secs, unit, fc, address, _ in rows]

    def between(self, start, end, unit, fc, address):
        return [secs for secs, u, f, a in self.all() if start <= secs < end and (u, f, a) == (unit, fc, address)]

    def next_after(self, moment, limit=5):
        """The time at which the first request after `moment` arrived."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            later = [secs for secs, *_ in self.all() if secs > moment]
            if later:
                return min(later)
            time.sleep(0.02)
        raise AssertionError(f"no request reached the peer within {limit} s")


class PollsTest(AppTestCase):
    suite = "polls"

    def logged_peer(self, units):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        log = os.path.join(folder.name, "requests.log")
        process, ready = start_pymodbus_peer("--tcp", "0", "--config-json", json.dumps(units), "--log", log)

        def stop():
            process.terminate()
            process.wait(10)
            process.stdout.close()

        self.addCleanup(stop)
        return process, ready["tcp_port"], Requests(log)

    # The program's threads.
    def program_pid(self):
        program = os.path.realpath(PROGRAM)
        for pid in self.driver.programs():
            try:
                if os.path.realpath(f"/proc/{pid}/exe") == program:
                    return pid
            except OSError:
                pass
        self.fail("the program's process was not found")

    @staticmethod
    def threads(pid):
        with open(f"/proc/{pid}/status", encoding="utf-8") as status:
            return next(int(line.split()[1]) for line in status if line.startswith("Threads:"))

    def thread_samples(self, pid, seconds):
        samples = []
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            samples.append(self.threads(pid))
            time.sleep(0.25)
        return samples

    def silence(self, pid, peer):
        """Threads before and during SILENCE_SECONDS of a silent peer; the peer is still silent on return."""
        before = self.thread_samples(pid, 2)
        peer.send_signal(signal.SIGUSR1)
        during = self.thread_samples(pid, SILENCE_SECONDS)
        report = f"threads before {min(before)}-{max(before)}, while silent {min(during)}-{max(during)}"
        sys.stderr.write(f"\n{self.id()}: {report}\n")
        self.assertLessEqual(max(during) - min(during), THREAD_SLACK, report)
        self.assertLessEqual(max(during), max(before) + THREAD_SLACK, report)

    @staticmethod
    def answer_again(peer, requests):
        """Lets the peer answer again half-way through the time limit of a read that it left unanswered, in the
        middle of the moments at which a device may come back rather than at either edge; returns that moment."""
        arrived = requests.next_after(time.monotonic())
        time.sleep(max(0.0, arrived + 0.5 - time.monotonic()))
        peer.send_signal(signal.SIGUSR2)
        return time.monotonic()

    def write_once_answering(self, client, address, value):
        """Writes once the peer has taken in the signal to answer again: a request that reaches it in the same
        moment may still be dropped."""
        time.sleep(0.1)
        self.assertFalse(client.write_register(address, value, slave=1).isError())

    # The views.
    def connect_in_view(self, app, port, slave_id):
        app.press(CONTROL, "1")

        def field(label):
            return app.wait_for(lambda: app.run(
                "const label = [...document.querySelectorAll('[role=tabpanel] label')]"
                ".find((candidate) => candidate.textContent.trim() === args[0]);"
                "return label ? document.getElementById(label.htmlFor) : null;", label), what=f"field {label}")

        app.replace(field("IP Adres"), "127.0.0.1")
        app.replace(field("Poort"), str(port))
        app.replace(field("Slave ID"), slave_id)
        self.assertEqual(app.property(field("IP Adres"), "value"), "127.0.0.1")
        app.click(app.find_text("Connect", tag="button", within=app.find("[role=tabpanel]")))
        app.find_text(f"Verbonden met 127.0.0.1:{port}")

    @staticmethod
    def snap(app, name):
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        time.sleep(0.3)
        app.screenshot(name)

    @staticmethod
    def choose(app, select, option):
        app.click(select)
        app.click(app.find_text(option, tag="option", within=select))

    @staticmethod
    def explorer_field(app, label):
        return app.run(
            "const label = [...document.querySelectorAll('[role=tabpanel] label')]"
            ".find((each) => each.textContent === args[0]);"
            "if (!label) throw new Error('no field ' + args[0]); return label.control;", label)

    @staticmethod
    def first_word(app):
        return app.run("return document.querySelector('[role=tabpanel] table tbody')?.rows[0]?.cells[3].textContent"
                       " ?? null;")

    @staticmethod
    def cards(app):
        """Each card's text and wave, in the order shown."""
        return app.run(
            "return [...document.querySelectorAll('[role=tabpanel] article')].map((card) =>"
            " [card.innerText, card.querySelector('svg[role=img]')?.getAttribute('aria-label') ?? null]);")

    def wait_for_cards(self, app, condition, limit, what):
        try:
            app.wait_for(lambda: condition(self.cards(app)), limit=limit, interval=0.05, what=what)
        except WebDriverError:
            self.fail(f"{what}: the cards show {self.cards(app)}")

    # The cases.
    def test_the_explorers_auto_poll_keeps_one_read_out_while_the_device_is_silent(self):
        peer, port, requests = self.logged_peer(EXPLORER_UNITS)
        app = self.start()
        self.connect_in_view(app, port, "1")
        app.press(CONTROL, "3")
        app.find_text("Start Adres")
        self.choose(app, self.explorer_field(app, "Function Code"), "Read Holding Registers (FC03)")
        app.replace(self.explorer_field(app, "Start Adres"), "200")
        app.replace(self.explorer_field(app, "Aantal"), "2")
        self.choose(app, self.explorer_field(app, "Poll interval"), "500ms")
        app.click(app.find_text("Auto-Poll", tag="button"))
        app.wait_for(lambda: self.first_word(app) == "0x0007", what="the first poll")
        client = ModbusTcpClient("127.0.0.1", port=port)
        self.assertTrue(client.connect())
        self.addCleanup(client.close)

        pid = self.program_pid()
        self.silence(pid, peer)
        # The table keeps the last values while the reads run out of time.
        self.assertEqual(self.first_word(app), "0x0007")
        app.find("[role=tabpanel] p.text-red-500")
        self.snap(app, "explorer-silent")

        answered = self.answer_again(peer, requests)
        self.write_once_answering(client, 200, 0x1234)
        app.wait_for(lambda: self.first_word(app) == "0x1234", limit=5, interval=0.05, what="the new value")
        shown_after = time.monotonic() - answered
        after = self.thread_samples(pid, 4)
        first_second = requests.between(answered, answered + 1, 1, 3, 200)
        next_seconds = requests.between(answered + 1, answered + 5, 1, 3, 200)
        sys.stderr.write(f"{self.id()}: new value shown {shown_after:.2f} s after the answer; reads in the first"
                         f" second {len(first_second)}, in the four after {len(next_seconds)};"
                         f" threads after {min(after)}-{max(after)}\n")
        self.assertLessEqual(shown_after, 2.0)
        self.assertLessEqual(len(first_second), 2)
        # Polling is back at its interval: two reads a second, give or take one at the window's edges.
        self.assertIn(len(next_seconds), (7, 8, 9))
        self.assertNotIn("text-red-500", app.run("return document.querySelector('[role=tabpanel]').innerHTML;"))
        self.snap(app, "explorer-answering")

    def test_dashboard_cards_keep_one_cycle_each_while_the_device_is_silent(self):
        peer, port, requests = self.logged_peer(DASHBOARD_UNITS)
        app = self.start()
        self.connect_in_view(app, port, "1")
        app.run("await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 2 });",
                port)
        app.press(CONTROL, "5")
        self.wait_for_cards(app, lambda cards: len(cards) == 2, 10, "two cards")
        for index in range(2):
            card = app.run("return document.querySelectorAll('[role=tabpanel] article')[args[0]];", index)
            settings = app.find("button[aria-label=Instellingen]", within=card)
            app.click(settings)
            self.choose(app, app.find("select", within=card), "1s")
            self.wait_for_cards(app, lambda cards: "Poll: elke 1s" in cards[index][0], 5, f"card {index} at 1 s")
            app.click(settings)
        served = [("ID: 1", "231.4 V", "2847.5 W", "14523.7 kWh"), ("ID: 2", "229.6 V", "275.5 W", "87.3 kWh")]

        def showing_served(cards):
            # The cards follow the backend's list of links, whose order is its own.
            return all(any(all(text in shown for text in expected) and wave == "online" for shown, wave in cards)
                       for expected in served)

        self.wait_for_cards(app, showing_served, 20, "both cards' values")

        pid = self.program_pid()
        self.silence(pid, peer)
        self.assertEqual([wave for _, wave in self.cards(app)], ["offline", "offline"])
        app.find_text("2 offline")
        self.snap(app, "dashboard-silent")

        answered = self.answer_again(peer, requests)
        self.wait_for_cards(app, showing_served, 5, "both cards online again")
        shown_after = time.monotonic() - answered
        after = self.thread_samples(pid, 4)
        cycles = [len(requests.between(answered, answered + 1, unit, 4, 0)) for unit in (1, 2)]
        later = [len(requests.between(answered + 1, answered + 5, unit, 4, 0)) for unit in (1, 2)]
        sys.stderr.write(f"{self.id()}: both cards online {shown_after:.2f} s after the answer; cycles per card in the"
                         f" first second {cycles}, in the four after {later}; threads after {min(after)}-{max(after)}\n")
        self.assertLessEqual(shown_after, 2.0)
        self.assertLessEqual(max(cycles), 2)
        # Each card is back at one cycle a second, give or take one at the window's edges.
        for count in later:
            self.assertIn(count, (3, 4, 5))
        app.find_text("2 online")
        self.snap(app, "dashboard-answering")


if __name__ == "__main__":
    unittest.main()
