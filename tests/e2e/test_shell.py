"""The application shell in the real window: keyboard shortcuts as real key presses, the tabs, the console, the
demo mode, the shortcut overlay, and the sidebar's links and profiles against a real Modbus peer on 127.0.0.1."""

import unittest

from app_harness import CONTROL, ESCAPE, SHIFT, TITLE, AppTestCase
from x_screen import greens_over

TABS = ["Connect", "Discover", "Explorer", "Scanner", "Dashboard", "Logger", "Templates"]


class ShellTest(AppTestCase):
    suite = "shell"

    @staticmethod
    def active_tab(app):
        return app.run("return document.querySelector('[role=tab][aria-selected=true]')?.textContent ?? null;")

    @staticmethod
    def console_height(app):
        return app.run("return document.querySelector('[aria-label=Console]').getBoundingClientRect().height;")

    def test_ctrl_and_a_digit_switch_the_tabs_and_each_view_starts_anew(self):
        app = self.start()
        self.assertEqual(self.active_tab(app), "Connect")
        app.screenshot("start")
        for position, label in list(enumerate(TABS, start=1))[::-1]:
            app.run("document.querySelector('[role=tabpanel]').dataset.before = 'yes';")
            app.press(CONTROL, str(position))
            app.wait_until(f"document.querySelector('[role=tab][aria-selected=true]')?.textContent === '{label}'")
            # A new view area, without what the old one held.
            app.wait_until("document.querySelector('[role=tabpanel]').dataset.before === undefined")
        # Keys the shell leaves alone.
        for key in ("8", "0"):
            app.press(CONTROL, key)
        self.assertEqual(self.active_tab(app), "Connect")
        # A click on the active tab and its own shortcut keep the view that is shown.
        app.run("document.querySelector('[role=tabpanel]').dataset.marked = 'yes';")
        app.press(CONTROL, "1")
        app.click(app.find_text("Connect", tag="button"))
        self.assertEqual(app.run("return document.querySelector('[role=tabpanel]').dataset.marked ?? null;"), "yes")
        app.press(CONTROL, SHIFT, "n")
        self.assertEqual(self.active_tab(app), "Connect")

    def test_ctrl_l_closes_and_opens_the_console_and_ctrl_slash_shows_the_shortcuts(self):
        app = self.start()
        self.assertEqual(self.console_height(app), 200)
        app.press(CONTROL, "l")
        app.wait_until("document.querySelector('[aria-label=Console]').getBoundingClientRect().height === 36")
        app.screenshot("console-closed")
        app.press(CONTROL, SHIFT, "l")
        app.wait_until("document.querySelector('[aria-label=Console]').getBoundingClientRect().height === 200")

        app.press(CONTROL, "/")
        app.find_text("Keyboard Shortcuts")
        for keys, description in [
            ("Ctrl+1 \u2026 7", "Wissel naar tab 1-7"),
            ("Ctrl+N", "Nieuwe verbinding (Connect tab)"),
            ("Ctrl+L", "Toggle console open/dicht"),
            ("Ctrl+K", "Focus zoekbalk (Templates)"),
            ("Escape", "Sluit dialoog / popover"),
            ("Ctrl+/", "Toon dit shortcuts overzicht"),
        ]:
            app.find_text(keys)
            app.find_text(description)
        app.screenshot("shortcuts")
        app.press(ESCAPE)
        app.wait_until("!document.body.innerText.includes('Keyboard Shortcuts')")
        app.press(CONTROL, "/")
        app.find_text("Keyboard Shortcuts")
        app.press(CONTROL, "/")
        app.wait_until("!document.body.innerText.includes('Keyboard Shortcuts')")

    def test_the_console_dragged_to_half_the_window_stays_within_half_when_the_window_shrinks(self):
        app = self.start()
        edge = app.find("[aria-label=Console] [role=separator]")
        app.session.post("actions", {"actions": [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                                                  "actions": [{"type": "pointerMove", "origin": edge, "x": 0, "y": 0},
                                                              {"type": "pointerDown", "button": 0},
                                                              {"type": "pointerMove", "origin": "pointer", "x": 0,
                                                               "y": -600, "duration": 100},
                                                              {"type": "pointerUp", "button": 0}]}]})
        app.session.driver.request("DELETE", f"{app.session.path}/actions")
        app.wait_until("document.querySelector('[aria-label=Console]').getBoundingClientRect().height === 400")
        app.session.set_window_size(1024, 600)
        app.wait_until("innerHeight === 600")
        app.wait_until("document.querySelector('[aria-label=Console]').getBoundingClientRect().height === 300")
        app.screenshot("console-after-shrink")

    def test_ctrl_k_focuses_the_first_search_field_and_the_templates_tab(self):
        app = self.start()
        app.press(CONTROL, "k")
        app.wait_until(
            "document.activeElement?.placeholder === 'Zoek op fabrikant, model, of trefwoord...'",
            limit=5,
        )
        self.assertEqual(self.active_tab(app), "Templates")

    def test_ctrl_shift_d_switches_demo_mode_with_its_banner_toasts_sidebar_and_console(self):
        app = self.start()
        app.press(CONTROL, SHIFT, "d")
        app.find_text("DEMO MODE \u2014 Ctrl+Shift+D om uit te schakelen")
        app.find_text("Demo mode ingeschakeld")
        for device in ("Eastron SDM72D-M", "Warmtepomp Daikin", "Laadpaal ABB Terra"):
            app.find_text(device)
        app.find_text("Timeout: geen antwoord van slave 10 binnen 1000ms")
        app.find_text("TX: 14")
        app.find_text("RX: 12")
        app.find_text("Errors: 2")
        app.screenshot("demo")

        app.press(CONTROL, SHIFT, "d")
        app.find_text("Demo mode uitgeschakeld")
        app.wait_until("!document.body.innerText.includes('DEMO MODE')")
        app.wait_until("!document.body.innerText.includes('Eastron SDM72D-M')")
        app.find_text("Geen verbindingen")
        app.find_text("Raw Modbus frames verschijnen hier...")
        # Both toasts go 3.5 s after they came.
        app.wait_until("!document.body.innerText.includes('Demo mode')", limit=6)

    def test_a_link_opened_through_the_channel_shows_in_the_sidebar_within_one_refresh(self):
        peer = self.peer("--tcp", "0", "--unit", "1")
        app = self.start()
        app.find_text("Geen verbindingen")
        app.run("await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 1 });",
                peer["tcp_port"])
        app.find_text(f"127.0.0.1:{peer['tcp_port']}", limit=6)
        app.find_text("ID: 1")
        app.screenshot("link")

    def test_the_online_icon_of_a_link_pulses_on_the_screen(self):
        peer = self.peer("--tcp", "0", "--unit", "1")
        app = self.start()
        app.run("await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 1 });",
                peer["tcp_port"])
        icon = "aside [role=img][aria-label=online]"
        app.wait_until(f"document.querySelector('{icon}') !== null", limit=6)
        # The pulse takes 2 s from full to half opacity and back.
        greens = greens_over(app, TITLE, icon, seconds=2.5)
        self.assertGreater(max(greens), 150, greens)
        self.assertLess(min(greens), max(greens) * 0.8, greens)

    def test_a_double_click_on_a_saved_profile_connects_it_and_the_console_tells(self):
        peer = self.peer("--tcp", "0", "--unit", "3")
        port = peer["tcp_port"]
        app = self.start()
        app.run(
            """
            await window.__KORVANE_IPC__.invoke('save_profile', { profile: {
              id: null, name: 'Meterkast', conn_type: 'tcp', tcp_ip: '127.0.0.1', tcp_port: args[0],
              rtu_port: null, rtu_baud: null, rtu_parity: null, rtu_stop_bits: null, slave_id: 3, registers: [] } });
            """,
            port,
        )
        profile = app.find_text("Meterkast", limit=6)
        row = app.run("return args[0].closest('li');", profile)
        self.assertEqual(app.attribute(row, "title"), "Dubbelklik om te verbinden")
        app.double_click(profile)
        app.find_text(f"Connecting to 127.0.0.1:{port} (Slave ID: 3)...")
        connected = app.find_text(f"Connected to 127.0.0.1:{port} [", exact=False)
        self.assertRegex(app.text_of(connected), rf"Connected to 127\.0\.0\.1:{port} \[[0-9a-f]{{8}}\]")
        app.find_text(f"127.0.0.1:{port}", limit=6)
        app.wait_until(
            "[...document.querySelectorAll('[title=\"Dubbelklik om te verbinden\"] [role=img]')]"
            ".some((wave) => wave.getAttribute('aria-label') === 'online')", limit=6)
        app.screenshot("profile-connected")
        # A second double-click on a connected profile opens nothing more.
        app.double_click(app.find_text("Meterkast"))
        links = app.run("return (await window.__KORVANE_IPC__.invoke('list_connections', {})).length;")
        self.assertEqual(links, 1)


if __name__ == "__main__":
    unittest.main()
