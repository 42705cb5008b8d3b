"""The start of the real program in its window: the views that are not on screen at start come in when first
opened, as real key presses open them, and the fonts come from files of their own beside the page."""

import unittest

from app_harness import CONTROL, AppTestCase

# A text of each view, by its tab's Ctrl+digit key, with the tag it stands in.
FIRST_SIGHT = [
    ("2", 'Klik "Start Scan" om Modbus apparaten te zoeken', "*"),
    ("3", "Maak eerst een verbinding via het Connect tabblad", "*"),
    ("4", "Maak eerst verbinding via het Connect tabblad", "*"),
    ("5", "Geen apparaten verbonden. Maak verbindingen via het Connect tabblad.", "*"),
    ("6", "Start Logging", "button"),
    ("7", "Details", "button"),
    ("1", "Verbinding configureren", "*"),
]


class StartTest(AppTestCase):
    suite = "start"

    def test_each_tab_shows_its_view_when_first_opened_at_once_after_the_start(self):
        app = self.start()
        for key, text, tag in FIRST_SIGHT:
            app.press(CONTROL, key)
            app.find_text(text, tag=tag, within=app.find("[role=tabpanel]"))
            app.screenshot(f"first-open-ctrl-{key}")

    def test_the_fonts_come_from_their_files_and_the_page_draws_in_them(self):
        app = self.start()
        faces = app.run(
            "await document.fonts.ready;"
            "await Promise.all([...document.fonts].map((face) => face.load().catch(() => null)));"
            "return [...document.fonts].map((face) => [face.family.replaceAll('\"', ''), face.weight, face.status]);"
        )
        self.assertEqual(len(faces), 10, faces)
        self.assertEqual([face for face in faces if face[2] != "loaded"], [])
        for family, weight in [("Inter", "400"), ("Inter", "500"), ("Inter", "600"), ("DM Mono", "400"),
                               ("DM Mono", "500")]:
            self.assertTrue(app.run("return document.fonts.check(args[0]);", f"{weight} 14px '{family}'"))
        app.screenshot("fonts")


if __name__ == "__main__":
    unittest.main()
