"""A technician's working day in the real window, against simulated Eastron meters on a serial line (a
pseudo-terminal) that no part of the program speaks for: the first start, from the first connect to a logged and
exported session, and a restart on the same data folder that finds the profile, the user template and the session
again and reconnects from the sidebar."""

import json
import unittest

import journey_day_steps as steps
from app_harness import CONTROL, AppTestCase


class JourneyDayTest(AppTestCase):
    suite = "journey-day"

    def meters(self):
        meters = steps.Meters()
        self.addCleanup(meters.stop)
        return meters

    def test_first_start(self):
        # Its pictures build/screenshots/journey-day-explorer-visualiser.png and journey-day-scanner-heatmap.png
        # are the ones in docs/ that the README shows.
        day = steps.Day(self, self.start(), self.meters())
        for _, step in steps.FIRST_DAY:
            step(day)
            steps.check_page(day)

    def test_restart_with_the_same_data_folder(self):
        meters = self.meters()
        day = steps.Day(self, self.start(), meters)
        steps.connect_over_rtu(day)
        steps.save_profile(day)
        steps.save_user_template(day)
        rows = steps.record(day, "Meterkast kort", 2, power=False)
        self.stop(day.app)

        app = self.start()
        day = steps.Day(self, app, meters)
        # Nothing is open after a start: the profile waits in the sidebar, not connected.
        profile = app.find("aside [title='Dubbelklik om te verbinden']", limit=7)
        self.assertEqual(app.run("return args[0].textContent;", profile), steps.PROFILE_NAME)
        self.assertEqual(app.attribute(app.find("[role=img]", within=profile), "aria-label"), "offline")
        app.find_text("Geen verbindingen", within=app.find("aside"))
        app.find_text("Niet verbonden")
        app.find_text(f"{meters.rtu_path} @ 9600 ID:{steps.SDM630_UNIT}", within=steps.panel(app))

        steps.open_templates(day)
        self.assertIn("Eigen", app.run("return args[0].textContent;", steps.template_card(app, steps.USER_TEMPLATE)))
        self.assertEqual(steps.template_models(app).count(steps.USER_TEMPLATE), 1)

        app.press(CONTROL, "6")
        row = app.wait_for(lambda: steps.row_of(app, "Meterkast kort"), what="the stored session")
        cells = app.run("return [...args[0].cells].map((cell) => cell.textContent);", row)
        self.assertEqual(cells[1], f"RTU {meters.rtu_path} @ 9600")
        self.assertEqual(cells[4].replace(",", "").replace(".", ""), str(len(rows)))
        app.click(app.find("button[title='Bekijk']", within=row))
        app.find_text(f"{len(rows)} records", exact=False)
        app.click(app.find_text("Terug", tag="button"))

        # A double-click on the profile opens the link again, and the meter answers a read.
        app.double_click(profile)
        app.wait_until(
            "[...document.querySelectorAll('aside [title=\"Dubbelklik om te verbinden\"]')].some((row) =>"
            f" row.textContent === {json.dumps(steps.PROFILE_NAME)}"
            " && row.querySelector('[role=img]').getAttribute('aria-label') === 'online')", limit=7)
        app.find_text(day.link_details, within=app.find("aside"))
        app.press(CONTROL, "1")
        app.find_text(f"RTU via {meters.rtu_path} @ 9600-8N1 (Slave ID: {steps.SDM630_UNIT})")
        app.press(CONTROL, "3")
        steps.choose(app, steps.labelled_field(app, "Function Code"), "Read Input Registers (FC04)")
        app.replace(steps.labelled_field(app, "Aantal"), "2")
        app.click(app.find_text("Read", tag="button"))
        rows = app.wait_for(lambda: (lambda rows: len(rows) == 2 and rows)(steps.explorer_rows(app)), what="two rows")
        voltage = steps.decode_float([int(row[3], 16) for row in rows], "ABCD")
        steps.within_tolerance(self, voltage, meters.float_at(0), steps.drift(0), "Voltage L1")
        steps.check_page(day)


if __name__ == "__main__":
    unittest.main()
