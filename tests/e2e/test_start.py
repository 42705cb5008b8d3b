"""The start of the real program in its window: from the moment the window maps it shows the page's dark
background until the page paints, the views that are not on screen at start come in when first opened, as real
key presses open them, and the fonts come from files of their own beside the page."""

import os
import re
import unittest

from app_harness import CONTROL, SCREENSHOTS, TITLE, AppTestCase
from x_screen import FirstFrames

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


def css_rgb(text):
    return tuple(int(part) for part in re.fullmatch(r"rgb\((\d+), (\d+), (\d+)\)", text).groups())


def hex_colour(rgb):
    return "#" + "".join(f"{part:02x}" for part in rgb)


class StartTest(AppTestCase):
    suite = "start"

    def save(self, frames, frame, name):
        os.makedirs(SCREENSHOTS, exist_ok=True)
        with open(os.path.join(SCREENSHOTS, f"{self.suite}-{name}.png"), "wb") as out:
            out.write(frames.png(frame))

    def runs_of(self, frames, chosen, mapped):
        """The chosen frames as runs of one picture: when, how many, and its main colours."""
        runs = []
        for frame in chosen:
            if runs and runs[-1][0].picture == frame.picture:
                runs[-1][1] = frame
                runs[-1][2] += 1
            else:
                runs.append([frame, frame, 1])
        texts = []
        for first, last, count in runs:
            if frames.is_kept(first):
                counts = frames.colours_of(first)
                total = sum(counts.values())
                most = sorted(counts.items(), key=lambda item: -item[1])[:3]
                shows = ", ".join(f"{hex_colour(colour)} {count * 100 // total}%" for colour, count in most)
            else:
                shows = "a picture not kept"
            texts.append(f"{(first.read_from - mapped) * 1000:.0f}-{(last.read_until - mapped) * 1000:.0f} ms "
                         f"after the map, {count} frames: {shows}")
        return texts

    def test_from_the_moment_the_window_maps_it_shows_only_the_pages_background_until_the_page_paints(self):
        with FirstFrames(TITLE) as frames:
            app = self.start()
            app.wait_until("performance.getEntriesByName('first-contentful-paint').length > 0")
            painted = app.run(
                "const paint = performance.getEntriesByName('first-contentful-paint')[0];"
                "return (performance.timeOrigin + paint.startTime) / 1000;"
            )
            backgrounds = app.run(
                "return ['html', 'body', '#root'].map((part) => getComputedStyle(document.querySelector(part))"
                ".backgroundColor);"
            )
            # The page as the screen shows it after its paint, for the picture of its first frame.
            frames.wait_for(lambda frame: frame.read_from > painted and frames.one_colour(frame) is None)
        self.assertEqual(len(set(backgrounds)), 1, backgrounds)
        background = css_rgb(backgrounds[0])
        mapped = frames.frames[0].read_from
        self.save(frames, frames.frames[0], "first-frame")
        shown = next(frame for frame in frames.frames if frame.read_from > painted and frames.is_kept(frame)
                     and frames.one_colour(frame) is None)
        self.save(frames, shown, "first-paint")

        # Read wholly before the page's first paint, a frame can show nothing of the page but its background;
        # and no frame at any time is all one other colour.
        before = [frame for frame in frames.frames if frame.read_until < painted]
        self.assertTrue(before, "no frame was read between the map and the page's first paint")
        unlike = [
            frame
            for frame in frames.frames
            if (frame.read_until < painted and not frames.shows_only(frame, background))
            or frames.one_colour(frame) not in (None, background)
        ]
        self.assertEqual(
            self.runs_of(frames, unlike, mapped),
            [],
            f"frames other than the page's background {hex_colour(background)}, of {len(before)} read before the "
            f"page's first paint",
        )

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
