"""The logger in the real window against a libmodbus meter on 127.0.0.1 whose values change: a session of two
registers at 250 ms with its live chart and figures, the stored list, the session screen, export through the
prompt to CSV and JSON files that match the database, delete, a recording stopped after the view was shown
anew, labels that name properties of a page object, the link select once its link is closed, and a session of
fifty registers with its pulsing REC dot and a tooltip that stays inside the chart."""

import csv
import json
import os
import re
import sqlite3
import sys
import time
import unittest

from app_harness import CONTROL, ENTER, PROGRAM, SHIFT, AppTestCase
from page_motion import brightest_reds, endless_animations
from scanner_page import point_at

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers"))
from libmodbus_meters import MeterPeers  # noqa: E402

# What the stepping meter serves, as the logger shows it (two decimals of the Float32 values).
VOLTAGES = {"230.20", "230.70", "231.20", "231.70"}
FREQUENCIES = {"50.00", "50.10", "50.20", "49.90"}
FIGURES = re.compile(r"Records: ([\d.,]+)  Min: (-?\d+\.\d\d)  Max: (-?\d+\.\d\d)  Gem: (-?\d+\.\d\d)")
CLOCK = re.compile(r"^\d\d:\d\d:\d\d$")
# Labels a user may type that are also names of a page object's properties.
PROPERTY_LABELS = ["time", "__proto__", "constructor", "toString", ""]

# The chart's curves that draw a line, its time labels, and how far the last of them reaches past the chart's
# right edge (negative: inside).
CHART_DRAWING = """
  const chart = document.querySelector('.recharts-wrapper');
  if (!chart) return null;
  const curves = [...chart.querySelectorAll('.recharts-line path.recharts-curve')]
    .filter((path) => /^M[^M]+[LC]/.test(path.getAttribute('d') ?? '')).length;
  const labels = [...chart.querySelectorAll('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value')];
  const overhang = labels.length
    ? labels.at(-1).getBoundingClientRect().right - chart.querySelector('svg').getBoundingClientRect().right
    : null;
  return { curves, times: labels.map((label) => label.textContent), overhang };
"""

# The live tooltip's series names, its box and the chart's, and the entries whose text it cuts short.
TOOLTIP_IN_CHART = """
  const tip = document.querySelector('.recharts-tooltip-wrapper');
  const items = tip && getComputedStyle(tip).visibility === 'visible' ? [...tip.querySelectorAll('.recharts-tooltip-item')] : [];
  if (items.length !== 50) return null;
  const edges = (box) => [box.left, box.top, box.right, box.bottom];
  return {
    names: items.map((item) => item.querySelector('.recharts-tooltip-item-name').textContent),
    tooltip: edges(tip.getBoundingClientRect()),
    chart: edges(document.querySelector('.recharts-wrapper').getBoundingClientRect()),
    cut: items.filter((item) => item.scrollWidth > item.clientWidth + 1).map((item) => item.textContent),
  };
"""


class LoggerTest(AppTestCase):
    suite = "logger"

    @staticmethod
    def shot(app, name):
        # Past the view's fade-in and the tab bar's colour change, so the picture shows the settled page.
        time.sleep(0.4)
        app.screenshot(name)

    def setUp(self):
        super().setUp()
        meters = MeterPeers(PROGRAM).start("--tcp", "1", "--step", "300")
        self.addCleanup(meters.stop)
        self.port = meters.ready["tcp_ports"][0]

    def database(self):
        connection = sqlite3.connect(os.path.join(self.data_folder(), "diagnostics.db"))
        self.addCleanup(connection.close)
        return connection

    def start_logger(self):
        app = self.start()
        app.run("await window.__KORVANE_IPC__.invoke('connect_tcp', { ip: '127.0.0.1', port: args[0], slaveId: 1 });",
                self.port)
        app.press(CONTROL, "6")
        app.find_text(f"127.0.0.1:{self.port} (ID:1)", tag="option")
        return app

    @staticmethod
    def figures(app):
        line = app.run("return [...document.querySelectorAll('p')].find((p) => p.textContent.startsWith('Sessie: '))"
                       "?.textContent ?? '';")
        return line, FIGURES.findall(line)

    @staticmethod
    def row_of(app, name):
        return app.run("return [...document.querySelectorAll('tr')].find((row) => row.cells[0]?.textContent === args[0])"
                       " ?? null;", name)

    def row_button(self, app, name, title):
        return app.find(f"button[title='{title}']", within=self.row_of(app, name))

    def answer_prompt(self, app, text):
        app.wait_for(lambda: self._prompt_text(app), what="the prompt")
        self.assertEqual(self._prompt_text(app), "Bestandspad voor export:")
        app.session.post("alert/text", {"text": text})
        app.session.post("alert/accept", {})

    @staticmethod
    def _prompt_text(app):
        try:
            return app.session.get("alert/text")
        except Exception:  # no prompt open yet
            return None

    def test_a_session_of_two_registers_is_recorded_viewed_exported_and_deleted(self):
        app = self.start_logger()
        app.click(app.find_text("250ms", tag="option"))
        app.type(app.find("input[placeholder^='Log ']"), "Meterkast e2e")
        self.shot(app, "setup")
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")

        # The live chart grows and its figures are the meter's values.
        app.wait_for(lambda: len(self.figures(app)[1]) == 2 and int(self.figures(app)[1][0][0]) >= 3, limit=15,
                     what="three live points")
        first_count = int(self.figures(app)[1][0][0])
        app.wait_for(lambda: int(self.figures(app)[1][0][0]) > first_count, limit=5, what="a growing chart")
        line, groups = self.figures(app)
        # In the order first met: a first cycle partly sent before the view listened may put Frequency first.
        (_, f_min, f_max, _), (_, v_min, v_max, _) = sorted(groups, key=lambda group: float(group[1]))
        self.assertTrue(line.startswith("Sessie: Meterkast e2e  Records: "), line)
        self.assertLessEqual({v_min, v_max}, VOLTAGES)
        self.assertLessEqual({f_min, f_max}, FREQUENCIES)
        self.assertEqual(app.run("return document.querySelectorAll('.recharts-line').length;"), 2)
        app.find_text("REC 00:00:0", exact=False)
        # Under the pointer: the time, both values in their series' colours, and a dot on each line.
        point_at(app, app.find(".recharts-wrapper"), 300, 90)
        tooltip = app.wait_for(lambda: app.run(
            "const tip = document.querySelector('.recharts-tooltip-wrapper');"
            "const items = tip && getComputedStyle(tip).visibility === 'visible'"
            "  ? [...tip.querySelectorAll('.recharts-tooltip-item')] : [];"
            "return items.length === 2 ? [tip.querySelector('.recharts-tooltip-label').textContent,"
            "  items.map((item) => [item.querySelector('.recharts-tooltip-item-name').textContent,"
            "    Number(item.querySelector('.recharts-tooltip-item-value').textContent), item.style.color])] : null;"),
            what="the tooltip")
        self.assertRegex(tooltip[0], r"^\d\d:\d\d:\d\d$")
        (frequency_name, frequency, frequency_color), (voltage_name, voltage, voltage_color) = sorted(tooltip[1])
        self.assertEqual((frequency_name, voltage_name), ("Frequency", "Voltage L1"))
        self.assertIn(f"{voltage:.2f}", VOLTAGES)
        self.assertIn(f"{frequency:.2f}", FREQUENCIES)
        self.assertEqual((voltage_color, frequency_color), ("rgb(59, 130, 246)", "rgb(251, 146, 60)"))
        self.assertEqual(app.run("return document.querySelectorAll('.recharts-active-dot').length;"), 2)
        self.shot(app, "live-line")
        app.click(app.find_text("Staaf", tag="button"))
        app.wait_until("document.querySelectorAll('.recharts-bar').length === 2")
        self.shot(app, "live-bar")

        app.click(app.find_text("Stop Logging", tag="button"))
        app.find_text("Start Logging", tag="button")
        app.find_text("Meterkast e2e", tag="td")
        # Shown anew, the list counts what the database holds once the task has ended.
        time.sleep(0.6)
        app.press(CONTROL, "5")
        app.press(CONTROL, "6")
        database = self.database()
        (session_id, count), = database.execute(
            "SELECT s.id, COUNT(d.rowid) FROM log_sessions s JOIN log_data d ON d.session_id = s.id "
            "WHERE s.name = 'Meterkast e2e' GROUP BY s.id").fetchall()
        self.assertGreater(count, 6)
        row = app.wait_for(lambda: self.row_of(app, "Meterkast e2e"), what="the stored row")
        cells = app.run("return [...args[0].cells].map((cell) => cell.textContent);", row)
        self.assertEqual(cells[1], f"TCP 127.0.0.1:{self.port}")
        self.assertRegex(cells[2], r"^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d$")
        self.assertRegex(cells[3], r"^00:00:\d\d$")
        self.assertEqual(cells[4].replace(",", "").replace(".", ""), str(count))
        self.shot(app, "stored")

        # The session screen: chart, statistics and rows.
        app.click(self.row_button(app, "Meterkast e2e", "Bekijk"))
        app.find_text("Statistieken")
        app.find_text(f"{count} records", exact=False)
        rows = database.execute("SELECT timestamp, address, fc, raw_value, interpreted_value, label FROM log_data "
                                "WHERE session_id = ? ORDER BY timestamp, rowid", (session_id,)).fetchall()
        voltages = [row[4] for row in rows if row[5] == "Voltage L1"]
        tiles = app.run("return [...document.querySelectorAll('h3')].find((h) => h.textContent === 'Statistieken')"
                        ".parentElement.innerText;")
        self.assertIn(f"Min: {min(voltages):.1f}", tiles)
        self.assertIn(f"Max: {max(voltages):.1f}", tiles)
        self.assertIn(f"Gem: {sum(voltages) / len(voltages):.2f}", tiles)
        self.assertEqual(app.attribute(app.find("table[aria-rowcount]"), "aria-rowcount"), str(len(rows) + 1))
        first_row = app.run("return [...document.querySelector('tr[aria-rowindex=\"2\"]').cells].map((cell) => cell.textContent);")
        self.assertEqual(first_row[1:], [str(rows[0][1]), "FC04", rows[0][5], f"0x{rows[0][3]:04X}", f"{rows[0][4]:.2f}"])
        self.assertEqual(app.run("return document.querySelectorAll('.recharts-line').length;"), 2)
        time.sleep(1.6)  # the stored chart draws with the library's own animation
        self.shot(app, "session")
        app.run("document.querySelector('table[aria-rowcount]').scrollIntoView();")
        self.shot(app, "session-rows")
        app.click(app.find_text("Terug", tag="button"))

        # Export through the prompt, to files that match the database.
        for title, form in (("Export CSV", "csv"), ("Export JSON", "json")):
            path = os.path.join(self.home, f"export.{form}")
            app.click(self.row_button(app, "Meterkast e2e", title))
            self.answer_prompt(app, path)
            app.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what=f"the {form} file")
        with open(os.path.join(self.home, "export.csv"), newline="") as export:
            lines = list(csv.reader(export))
        self.assertEqual(lines[0], ["timestamp", "datetime", "address", "fc", "raw_value", "interpreted_value", "label"])
        all_rows = database.execute("SELECT timestamp, address, fc, raw_value, interpreted_value, label FROM log_data "
                                    "WHERE session_id = ? ORDER BY timestamp, rowid", (session_id,)).fetchall()
        self.assertEqual([(int(t), int(a), int(f), int(r), v, label) for t, _, a, f, r, v, label in lines[1:]],
                         [(t, a, f, r, f"{v:.4f}", label) for t, a, f, r, v, label in all_rows])
        with open(os.path.join(self.home, "export.json")) as export:
            exported = json.load(export)
        self.assertEqual([(p["timestamp"], p["address"], p["fc"], p["raw_value"], p["interpreted_value"], p["label"])
                          for p in exported], all_rows)

        # A cancelled prompt writes nothing.
        app.click(self.row_button(app, "Meterkast e2e", "Export CSV"))
        app.wait_for(lambda: self._prompt_text(app), what="the prompt")
        app.session.post("alert/dismiss", {})

        app.click(self.row_button(app, "Meterkast e2e", "Verwijder"))
        app.find_text("Geen opgeslagen sessies")
        self.assertEqual(database.execute("SELECT COUNT(*) FROM log_data WHERE session_id = ?", (session_id,))
                         .fetchone()[0], 0)
        self.shot(app, "deleted")

    def chart_drawing(self, app, curves):
        """Waits until the chart draws `curves` lines; returns its drawing."""
        return app.wait_for(lambda: (lambda drawing: drawing if drawing and drawing["curves"] == curves else None)(
            app.run(CHART_DRAWING)), limit=15, what=f"a chart of {curves} lines")

    def assert_clock_labels(self, drawing):
        self.assertGreaterEqual(len(drawing["times"]), 2, drawing)
        for text in drawing["times"]:
            self.assertRegex(text, CLOCK)
        self.assertLessEqual(drawing["overhang"], 0, drawing)

    def test_labels_that_name_object_properties_draw_and_count_as_series_of_their_own(self):
        app = self.start_logger()
        add = app.find_text("Register toevoegen", tag="button")
        for _ in range(len(PROPERTY_LABELS) - 2):
            app.click(add)
        fields = app.find_all("input[aria-label=Label]")
        self.assertEqual(len(fields), len(PROPERTY_LABELS))
        for field, label in zip(fields, PROPERTY_LABELS):
            app.replace(field, label)
        self.assertEqual(app.run("return [...document.querySelectorAll('input[aria-label=Label]')]"
                                 ".map((field) => field.value);"), PROPERTY_LABELS)
        app.click(app.find_text("250ms", tag="option"))
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")

        # Live: a line and running figures per label, under clock texts; the last one wholly in sight.
        app.wait_for(lambda: len(self.figures(app)[1]) == len(PROPERTY_LABELS)
                     and all(int(count) >= 3 for count, *_ in self.figures(app)[1]), limit=20,
                     what="three live points of every label")
        self.assert_clock_labels(self.chart_drawing(app, len(PROPERTY_LABELS)))
        self.shot(app, "labels-live")
        app.click(app.find_text("Stop Logging", tag="button"))
        app.find_text("Start Logging", tag="button")

        # Stored: one line and one tile of statistics per label.
        name = app.wait_for(lambda: app.run("return [...document.querySelectorAll('td')].map((cell) => cell.textContent)"
                                            ".find((text) => text.startsWith('Log ')) ?? null;"), what="the stored row")
        app.click(self.row_button(app, name, "Bekijk"))
        app.find_text("Statistieken")
        time.sleep(1.6)  # the stored chart draws with the library's own animation
        self.assert_clock_labels(self.chart_drawing(app, len(PROPERTY_LABELS)))
        tiles = app.run("return [...[...document.querySelectorAll('h3')].find((h) => h.textContent === 'Statistieken')"
                        ".parentElement.querySelectorAll('.font-medium.text-white')].map((tile) => tile.textContent);")
        self.assertEqual(sorted(tiles), sorted(PROPERTY_LABELS))
        self.shot(app, "labels-session")
        app.click(app.find_text("Terug", tag="button"))

        # The demo example's last time label is in sight too.
        app.press(CONTROL, SHIFT, "d")
        app.find_text("500 records \u2014 30 min")
        self.assert_clock_labels(self.chart_drawing(app, 2))

    def test_the_link_select_shows_no_link_once_the_chosen_one_is_closed(self):
        app = self.start()
        links = [app.run("return await window.__KORVANE_IPC__.invoke('connect_tcp', "
                         "{ ip: '127.0.0.1', port: args[0], slaveId: args[1] });", self.port, unit) for unit in (1, 2)]
        app.press(CONTROL, "6")
        app.find_text(f"127.0.0.1:{self.port} (ID:2)", tag="option")
        select = app.find("select")
        # The first link of the list is chosen; the list need not be in the order the links were opened.
        chosen = app.property(select, "value")
        self.assertIn(chosen, links)
        other = f"127.0.0.1:{self.port} (ID:{2 if chosen == links[0] else 1})"

        app.run("await window.__KORVANE_IPC__.invoke('disconnect', { connectionId: args[0] });", chosen)
        # The sidebar refreshes the open links every five seconds.
        app.wait_for(lambda: app.run("return [...args[0].options].map((option) => option.textContent);", select)
                     == ["", other], limit=10, what="the closed link gone from the select")
        self.assertEqual(app.run("return [args[0].value, args[0].selectedOptions[0].textContent];", select),
                         [chosen, ""])
        self.shot(app, "select-closed-link")
        app.click(app.find_text("Start Logging", tag="button"))
        time.sleep(0.5)
        self.assertEqual(app.find_all_text("Stop Logging", tag="button"), [])

        app.click(app.find_text(other, tag="option"))
        self.assertEqual(app.run("return [...args[0].options].map((option) => option.textContent);", select), [other])
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")
        self.shot(app, "select-other-link")

    def test_a_recording_left_running_is_stopped_from_its_row_after_the_view_is_shown_anew(self):
        app = self.start_logger()
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")
        app.press(CONTROL, "5")
        app.press(CONTROL, "6")
        name = app.wait_for(lambda: app.run("return [...document.querySelectorAll('td')].map((cell) => cell.textContent)"
                                            ".find((text) => text.startsWith('Log ')) ?? null;"), what="the stored row")
        self.assertRegex(name, r"^Log \d\d-\d\d-\d{4} \d\d:\d\d:\d\d$")
        row = app.wait_for(lambda: self.row_of(app, name), what="the running session")
        self.assertEqual(app.run("return args[0].cells[3].textContent;", row), "actief")
        app.find_text("Start Logging", tag="button")
        self.shot(app, "remounted")
        app.click(self.row_button(app, name, "Stop Logging"))
        database = self.database()
        app.wait_for(lambda: database.execute("SELECT end_time FROM log_sessions").fetchone()[0] is not None,
                     limit=5, what="the session's end time")
        app.press(CONTROL, "5")
        app.press(CONTROL, "6")
        row = app.wait_for(lambda: self.row_of(app, name), what="the stopped session")
        self.assertRegex(app.run("return args[0].cells[3].textContent;", row), r"^00:00:\d\d$")

        # The demo example, while nothing records.
        app.press(CONTROL, SHIFT, "d")
        app.find_text("500 records \u2014 30 min")
        line, figures = self.figures(app)
        self.assertTrue(line.startswith("Sessie: SDM72D-M Log  Records: 500  Min: "), line)
        self.assertEqual(app.run("return document.querySelectorAll('.recharts-line').length;"), 2)
        self.shot(app, "demo")

    def test_fifty_registers_record_under_a_pulsing_dot_with_a_tooltip_inside_the_chart_in_row_order(self):
        app = self.start_logger()
        app.click(app.find_text("Register toevoegen", tag="button"))
        # The button keeps the focus as the rows grow under it.
        for _ in range(47):
            app.press(ENTER)
        labels = app.run("return [...document.querySelectorAll('input[aria-label=Label]')].map((field) => field.value);")
        self.assertEqual(labels[:3], ["Voltage L1", "Frequency", "Reg 3"])
        self.assertEqual(len(labels), 50)
        app.click(app.find_text("Start Logging", tag="button"))
        app.find_text("Stop Logging", tag="button")
        self.chart_drawing(app, 50)

        # Nothing moves by a CSS animation, which the web view would repaint at the display's rate, yet the dot
        # beside REC still pulses on the screen: full red, and half of it against the panel.
        self.assertEqual(endless_animations(app), [])
        dot = app.run("return [...document.querySelectorAll('span')].find((span) => span.textContent.startsWith('REC '))"
                      ".firstElementChild;")
        reds = brightest_reds(app, dot, seconds=2.5)
        self.assertGreater(max(reds), 200, reds)
        self.assertLess(min(reds), 0.75 * max(reds), reds)

        for width, height in ((1280, 800), (1024, 600)):
            app.session.set_window_size(width, height)
            app.wait_until(f"innerWidth === {width} && innerHeight === {height}")
            chart = app.find(".recharts-wrapper")
            chart_width = app.run("return args[0].getBoundingClientRect().width;", chart)
            point_at(app, chart, int(chart_width * 0.6), 90)
            shown = app.wait_for(lambda: app.run(TOOLTIP_IN_CHART), what="the tooltip of fifty series")
            self.assertEqual(shown["names"], labels, shown)
            tip_left, tip_top, tip_right, tip_bottom = shown["tooltip"]
            left, top, right, bottom = shown["chart"]
            self.assertTrue(left <= tip_left and tip_right <= right and top <= tip_top and tip_bottom <= bottom, shown)
            self.assertEqual(shown["cut"], [], shown)
            self.shot(app, f"fifty-{width}x{height}")
        app.click(app.find_text("Stop Logging", tag="button"))
        app.find_text("Start Logging", tag="button")


if __name__ == "__main__":
    unittest.main()
