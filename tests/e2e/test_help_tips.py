"""Help popovers in the real window: the Explorer's Float32 header tip and the template editor's "Schaalfactor"
tip, which stand near the window's right edge, open wholly inside the window and in sight at 1280 x 800 and at
1024 x 600, with their heading and body in Inter also inside a monospaced table header; a popover whose tip the
wheel scrolls out of the view's sight closes."""

import json
import time
import unittest

from app_harness import CONTROL, ESCAPE, AppTestCase

PEER_CONFIG = json.dumps({"units": {"1": {"holding_registers": {"0": [0x4366, 0x6666, 0x4640, 0xE600] + [0] * 6}}}})
SIZES = ((1280, 800), (1024, 600))

# The popover's box, whether each of its corners shows the popover itself (nothing clips or covers it), and the
# font of its heading and body.
POPOVER = """
  const popover = document.querySelector('[role=dialog]');
  const box = popover.getBoundingClientRect();
  const inset = 2;
  const corners = [[box.left + inset, box.top + inset], [box.right - inset, box.top + inset],
                   [box.left + inset, box.bottom - inset], [box.right - inset, box.bottom - inset]];
  const heading = popover.querySelector('div.font-medium');
  return {
    box: [box.left, box.top, box.right, box.bottom],
    window: [innerWidth, innerHeight],
    corners: corners.map(([x, y]) => popover.contains(document.elementFromPoint(x, y))),
    fonts: [heading, popover.querySelector('p')].filter(Boolean).map((each) => getComputedStyle(each).fontFamily),
  };
"""


class HelpTipsTest(AppTestCase):
    suite = "help-tips"

    def check_popover(self, app, button, name):
        app.click(button)
        app.find("[role=dialog]")
        app.run("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));")
        shown = app.run(POPOVER)
        left, top, right, bottom = shown["box"]
        width, height = shown["window"]
        self.assertTrue(0 <= left and right <= width and 0 <= top and bottom <= height, shown)
        self.assertEqual(shown["corners"], [True] * 4, shown)
        self.assertTrue(shown["fonts"], shown)
        for font in shown["fonts"]:
            self.assertTrue(font.startswith("Inter"), shown)
        time.sleep(0.3)
        app.screenshot(f"{name}-{width}x{height}")
        app.press(ESCAPE)
        app.wait_until("!document.querySelector('[role=dialog]')")

    @staticmethod
    def wheel_over(app, element, delta_y):
        """Turns the mouse wheel over the middle of the element."""
        left, top, width, height = app.run("const box = args[0].getBoundingClientRect();"
                                           "return [box.left, box.top, box.width, box.height];", element)
        app.session.post("actions", {"actions": [{"type": "wheel", "id": "wheel", "actions": [
            {"type": "scroll", "origin": "viewport", "x": int(left + width / 2), "y": int(top + height / 2),
             "deltaX": 0, "deltaY": delta_y}]}]})

    def resize(self, app, width, height):
        app.session.set_window_size(width, height)
        app.wait_until(f"innerWidth === {width} && innerHeight === {height}")

    def test_the_float32_and_scale_factor_tips_open_inside_the_window(self):
        peer = self.peer("--tcp", "0", "--config-json", PEER_CONFIG)
        app = self.start()
        profile = {"id": None, "name": "Tip peer", "conn_type": "tcp", "tcp_ip": "127.0.0.1",
                   "tcp_port": peer["tcp_port"], "rtu_port": None, "rtu_baud": None, "rtu_parity": None, "rtu_stop_bits": None, "slave_id": 1,
                   "registers": []}
        app.run("await window.__KORVANE_IPC__.invoke('save_profile', { profile: args[0] });", profile)
        app.double_click(app.find_text("Tip peer", limit=6))
        app.find_text(f"Connected to 127.0.0.1:{peer['tcp_port']} [", exact=False)

        app.press(CONTROL, "3")
        app.click(app.find_text("Read", tag="button"))
        float32 = app.wait_for(lambda: app.run(
            "return [...document.querySelectorAll('[role=tabpanel] th')].find((th) => th.textContent === 'Float32')"
            "?.querySelector('button') ?? null;"), what="the Float32 header's tip")
        for width, height in SIZES:
            self.resize(app, width, height)
            self.check_popover(app, float32, "float32")

        app.press(CONTROL, "7")
        app.click(app.find_text("Nieuw template", tag="button"))
        scale = app.find("th button[aria-label=Schaalfactor]")
        for width, height in reversed(SIZES):
            self.resize(app, width, height)
            self.check_popover(app, scale, "scale-factor")

    def test_a_popover_closes_once_the_wheel_scrolls_its_tip_out_of_the_view(self):
        app = self.start()
        self.resize(app, 1024, 600)
        pane = app.run("return document.querySelector('[role=tabpanel]');")
        # Off the view's top, and down under the console below the view.
        for name, place, wheel in (("Wat is Modbus?", "start", 100), ("Slave ID / Unit ID", "end", -100)):
            tip = app.find(f"button[aria-label='{name}']")
            app.run(f"args[0].scrollIntoView({{ block: '{place}' }});", tip)
            app.click(tip)
            app.find("[role=dialog]")
            time.sleep(0.3)
            app.screenshot(f"scroll-{place}-open")
            for _ in range(20):
                self.wheel_over(app, pane, wheel)
                time.sleep(0.15)
                if not app.run("return !!document.querySelector('[role=dialog]');"):
                    break
            seen = app.run("const tip = args[0].getBoundingClientRect(); const view = args[1].getBoundingClientRect();"
                           "return { open: !!document.querySelector('[role=dialog]'), tip: [tip.top, tip.bottom],"
                           "  view: [view.top, view.bottom] };", tip, pane)
            self.assertFalse(seen["open"], seen)
            # Closed as the tip left the view, not before.
            tip_top, tip_bottom = seen["tip"]
            view_top, view_bottom = seen["view"]
            self.assertTrue(tip_bottom <= view_top + 2 * abs(wheel) or tip_top >= view_bottom - 2 * abs(wheel), seen)
            self.assertTrue(tip_bottom < view_top or tip_top > view_bottom, seen)
            self.assertEqual(app.attribute(tip, "aria-expanded"), "false")
            time.sleep(0.3)
            app.screenshot(f"scroll-{place}-closed")

if __name__ == "__main__":
    unittest.main()
