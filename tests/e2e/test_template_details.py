"""The details of a big user template in the real window: Tab and Shift+Tab reach every group heading in order,
PageDown on a heading scrolls the whole list with the focus kept on it, and the smallest window shows a screenful
of registers once the summary has scrolled away."""

import unittest

from app_harness import CONTROL, SHIFT, TAB, AppTestCase

PAGE_DOWN = "\ue00f"
END = "\ue010"
HOME = "\ue011"

GROUPS = 20
GROUP_SIZE = 500
MODEL = "Twintig groepen"
HEADINGS = [f"Groep {n} ({GROUP_SIZE})" for n in range(1, GROUPS + 1)]

# Saved through the real command, as the editor would: twenty groups of five hundred registers.
SAVE_BIG_TEMPLATE = """
  const [model, groups, size] = args;
  const registers = Array.from({ length: groups * size }, (_, n) => ({
    address: n, function_code: 4, data_type: 'uint16', byte_order: 'AB', label: `Waarde ${n}`, unit: 'V',
    scale: 1, description: `Meetwaarde ${n}`, group: `Groep ${Math.floor(n / size) + 1}`,
  }));
  await window.__KORVANE_IPC__.invoke('save_user_template', { template: {
    id: '', manufacturer: 'Meetlab', model, description: 'Een eigen template met veel registers per groep',
    category: 'energy-meter', protocol: 'tcp', default_baud: 9600, default_parity: 'N', default_slave_id: 1,
    registers, tags: ['eigen', 'groot'], source: 'user', version: '1.0',
  } });
"""

# Where the focus is: a group heading (its text), somewhere else in the view or the console, or nowhere.
FOCUS = """
  const focused = document.activeElement;
  const list = document.querySelector('[role=tabpanel] .overflow-y-auto');
  let place = 'elsewhere';
  if (!focused || focused === document.body) place = 'body';
  else if (focused.closest('section[aria-label=Console]')) place = 'console';
  else if (list?.contains(focused) && focused.matches('section > button[aria-expanded]')) place = 'heading';
  else if (focused.closest('[role=tabpanel]')) place = 'view';
  const shown = (element) => {
    const box = element.getBoundingClientRect(), frame = list.getBoundingClientRect();
    return box.top >= frame.top - 1 && box.bottom <= frame.bottom + 1;
  };
  return { place, text: focused?.textContent ?? '', inSight: place === 'heading' && shown(focused),
           top: list ? list.scrollTop : null };
"""

# Waits until the scroller has scrolled past `args[0]` and come to rest: the web view scrolls a page smoothly.
SCROLLED_PAST = """
  const list = document.querySelector('[role=tabpanel] .overflow-y-auto');
  const frame = () => new Promise((done) => setTimeout(done, 100));
  for (let tries = 0; tries < 100; tries++) {
    const top = list.scrollTop;
    await frame();
    if (top > args[0] && list.scrollTop === top) return top;
  }
  return list.scrollTop;
"""

# The register rows in sight in the scroller (at least half of a row), and the gaps between rows of one group that
# are in sight (a row not drawn).
ROWS_IN_SIGHT = """
  const list = document.querySelector('[role=tabpanel] .overflow-y-auto');
  const frame = list.getBoundingClientRect();
  const rows = [...list.querySelectorAll('[role=rowgroup] + [role=rowgroup] > [role=row]')]
    .map((row) => ({ group: row.parentElement, box: row.getBoundingClientRect() }))
    .filter(({ box }) => box.bottom > frame.top && box.top < frame.bottom)
    .sort((a, b) => a.box.top - b.box.top);
  const seen = ({ box }) => Math.min(box.bottom, frame.bottom) - Math.max(box.top, frame.top) >= box.height / 2;
  const gaps = rows.slice(1).filter((row, n) => row.group === rows[n].group && row.box.top - rows[n].box.bottom > 0.5);
  return { shown: rows.filter(seen).length, gaps: gaps.length, height: frame.height };
"""


class TemplateDetailsTest(AppTestCase):
    suite = "template_details"

    def open_big_details(self, size=None):
        app = self.start()
        if size:
            app.session.set_window_size(*size)
            app.wait_until(f"innerWidth === {size[0]} && innerHeight === {size[1]}")
        app.run(SAVE_BIG_TEMPLATE, MODEL, GROUPS, GROUP_SIZE)
        app.press(CONTROL, "7")
        card = app.wait_for(lambda: app.run(
            "return [...document.querySelectorAll('article')].find((card) => card.getAttribute('aria-label') === args[0])"
            " ?? null;", MODEL), what="the big template's card")
        app.click(app.find_text("Details", tag="button", within=card))
        app.find_text(MODEL, tag="h2")
        app.find_text(f"FC04 | {GROUPS * GROUP_SIZE} registers | TCP")
        return app

    @staticmethod
    def focus_export(app):
        app.run("args[0].focus();", app.find_text("Export JSON", tag="button"))

    @staticmethod
    def focus(app):
        return app.run(FOCUS)

    def test_tab_and_shift_tab_reach_every_group_heading_in_order(self):
        app = self.open_big_details()
        app.screenshot("1280x800")
        self.focus_export(app)

        # Forward: the summary's help tip, every heading, then on into the console.
        steps = []
        while len(steps) < GROUPS + 5:
            app.press(TAB)
            steps.append(self.focus(app))
            self.assertNotEqual(steps[-1]["place"], "body", steps)
            if steps[-1]["place"] == "console":
                break
        headings = [step for step in steps if step["place"] == "heading"]
        self.assertEqual([step["text"] for step in headings], HEADINGS)
        self.assertEqual([step["place"] for step in steps], ["view"] + ["heading"] * GROUPS + ["console"])
        # Each heading was scrolled into sight as the focus came to it.
        self.assertEqual([step["text"] for step in headings if not step["inSight"]], [])
        self.assertGreater(headings[-1]["top"], headings[0]["top"])
        app.screenshot("tab-last-heading-left")

        # Back from the console: every heading again, last to first.
        back = []
        for _ in range(GROUPS):
            app.press(SHIFT, TAB)
            back.append(self.focus(app))
        self.assertEqual([(step["place"], step["text"]) for step in back],
                         [("heading", text) for text in reversed(HEADINGS)])
        self.assertEqual([step["text"] for step in back if not step["inSight"]], [])

    def test_page_down_on_a_heading_scrolls_on_with_the_focus_kept(self):
        app = self.open_big_details()
        self.focus_export(app)
        app.press(TAB)
        app.press(TAB)
        start = self.focus(app)
        self.assertEqual((start["place"], start["text"]), ("heading", HEADINGS[0]))

        # Far past the end of the first group's rows, one page at a time.
        first_group_end = app.run("const box = document.activeElement.closest('section');"
                                  "return box.offsetTop + box.offsetHeight + box.offsetParent.offsetTop;")
        tops = [start["top"]]
        while tops[-1] < first_group_end + 3000:
            app.press(PAGE_DOWN)
            app.run(SCROLLED_PAST, tops[-1])
            step = self.focus(app)
            self.assertEqual((step["place"], step["text"]), ("heading", HEADINGS[0]), f"after {len(tops)} presses")
            self.assertGreater(step["top"], tops[-1], f"press {len(tops)} scrolled no further")
            tops.append(step["top"])
            self.assertLess(len(tops), 200)
        rows = app.run(ROWS_IN_SIGHT)
        self.assertEqual(rows["gaps"], 0)
        self.assertGreater(rows["shown"], 12)
        app.screenshot("page-down-in-group-2")

        app.press(END)
        app.wait_until("(() => { const list = document.querySelector('[role=tabpanel] .overflow-y-auto');"
                       " return list.scrollTop + list.clientHeight >= list.scrollHeight - 1; })()")
        app.find_text(f"Waarde {GROUPS * GROUP_SIZE - 1}")
        self.assertEqual(self.focus(app)["text"], HEADINGS[0])
        app.screenshot("end")

        # Tab goes on to the next heading and brings it into sight.
        app.press(TAB)
        step = self.focus(app)
        self.assertEqual((step["place"], step["text"], step["inSight"]), ("heading", HEADINGS[1], True))
        app.screenshot("tab-to-group-2")

        app.press(HOME)
        self.assertEqual(self.focus(app)["text"], HEADINGS[1])
        app.press(SHIFT, TAB)
        app.wait_until("document.querySelector('[role=tabpanel] .overflow-y-auto').scrollTop === 0")
        self.assertEqual(self.focus(app)["text"], HEADINGS[0])

    def test_the_details_show_a_screenful_of_registers_in_the_smallest_window(self):
        app = self.open_big_details((1024, 600))
        app.screenshot("1024x600-top")
        # The summary stands above the registers at first.
        self.assertGreater(app.run(ROWS_IN_SIGHT)["shown"], 0)

        self.focus_export(app)
        app.press(PAGE_DOWN)
        app.run(SCROLLED_PAST, 0)
        rows = app.run(ROWS_IN_SIGHT)
        self.assertEqual(rows["gaps"], 0, rows)
        self.assertGreaterEqual(rows["shown"], 12, rows)
        self.assertEqual(app.run("const summary = [...document.querySelectorAll('[role=tabpanel] section')]"
                                 ".find((box) => box.textContent.includes('Baud: 9600'));"
                                 "const frame = document.querySelector('[role=tabpanel] .overflow-y-auto')"
                                 ".getBoundingClientRect();"
                                 "return summary.getBoundingClientRect().bottom <= frame.top;"), True)
        app.screenshot("1024x600-scrolled")


if __name__ == "__main__":
    unittest.main()
