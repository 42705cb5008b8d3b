"""The real program in its window, as the end-to-end suites drive it: a fresh data folder per test, real key
presses and clicks through WebDriver, screenshots, the Modbus peers of tests/peers, and a check that the page
raised no error and left no promise rejection unhandled.

    class MyTest(AppTestCase):
        def test_something(self):
            app = self.start()
            app.press(CONTROL, "2")
            app.click(app.find_text("Start Scan"))
            app.screenshot("discover-scanning")

Each case runs under its own virtual display (see CMakeLists.txt); KORVANE_PROGRAM names the program.
"""

import os
import sys
import tempfile
import time
import unittest

from webdriver import Driver, WebDriverError
from x_screen import page_png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers"))
from peer_launcher import start_pymodbus_peer  # noqa: E402

PROGRAM = os.environ.get("KORVANE_PROGRAM", "")
REPOSITORY = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCREENSHOTS = os.path.join(REPOSITORY, "build", "screenshots")
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
TITLE = "Korvane Diagnostics"

# WebDriver's key values.
CONTROL = "\ue009"
SHIFT = "\ue008"
ALT = "\ue00a"
META = "\ue03d"
ESCAPE = "\ue00c"
ENTER = "\ue007"
TAB = "\ue004"
BACKSPACE = "\ue003"
ARROW_DOWN = "\ue015"
ARROW_UP = "\ue013"
MODIFIERS = (CONTROL, SHIFT, ALT, META)


def xpath_text(text):
    """An XPath string literal for any text, quotes included."""
    if '"' not in text:
        return f'"{text}"'
    if "'" not in text:
        return f"'{text}'"
    return "concat(" + ', \'"\', '.join(f'"{part}"' for part in text.split('"')) + ")"


class AppSession:
    """One running program and its page."""

    def __init__(self, session, name):
        self.session = session
        self.name = name

    # Page scripts and waiting.
    def run(self, body, *args):
        return self.session.run(body, *args)

    def wait_until(self, condition, limit=20):
        self.session.wait_until(condition, limit)

    def wait_for(self, predicate, limit=20, interval=0.1, what="condition"):
        """Waits until the Python `predicate()` is true; returns its value."""
        deadline = time.monotonic() + limit
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise WebDriverError(f"still not true after {limit} s: {what}")
            time.sleep(interval)

    def page_errors(self):
        return self.run("return window.__KORVANE_PAGE_ERRORS__ ? [...window.__KORVANE_PAGE_ERRORS__] : null;")

    # Elements.
    def _find(self, using, value, within=None):
        path = f"element/{within[ELEMENT]}/elements" if within else "elements"
        return self.session.post(path, {"using": using, "value": value})

    def find_all(self, css, within=None):
        return self._find("css selector", css, within)

    def find(self, css, within=None, limit=10):
        """The first element that matches, waiting for it to appear."""
        return self.wait_for(lambda: (self.find_all(css, within) or [None])[0], limit, what=f"element {css}")

    def find_all_text(self, text, tag="*", exact=True, within=None):
        test = f"normalize-space(.)={xpath_text(text)}" if exact else f"contains(., {xpath_text(text)})"
        # The innermost elements with that text, so a button is found rather than its whole panel.
        query = f".//{tag}[{test} and not(./*[{test}])]" if within else f"//{tag}[{test} and not(./*[{test}])]"
        return self._find("xpath", query, within)

    def find_text(self, text, tag="*", exact=True, within=None, limit=10):
        return self.wait_for(
            lambda: (self.find_all_text(text, tag, exact, within) or [None])[0], limit, what=f"text {text!r}"
        )

    def text_of(self, element):
        return self.session.get(f"element/{element[ELEMENT]}/text")

    def attribute(self, element, name):
        return self.session.get(f"element/{element[ELEMENT]}/attribute/{name}")

    def property(self, element, name):
        return self.session.get(f"element/{element[ELEMENT]}/property/{name}")

    def is_displayed(self, element):
        return self.session.get(f"element/{element[ELEMENT]}/displayed")

    def page_text(self):
        return self.run("return document.body.innerText;")

    # Acting as a user.
    def click(self, element):
        self.session.post(f"element/{element[ELEMENT]}/click", {})

    def double_click(self, element):
        self.session.post(
            "actions",
            {
                "actions": [
                    {
                        "type": "pointer",
                        "id": "mouse",
                        "parameters": {"pointerType": "mouse"},
                        "actions": [
                            {"type": "pointerMove", "origin": element, "x": 0, "y": 0},
                            {"type": "pointerDown", "button": 0},
                            {"type": "pointerUp", "button": 0},
                            {"type": "pointerDown", "button": 0},
                            {"type": "pointerUp", "button": 0},
                        ],
                    }
                ]
            },
        )
        self.session.driver.request("DELETE", f"{self.session.path}/actions")

    def type(self, element, text):
        """Types into a field, after what it holds."""
        self.session.post(f"element/{element[ELEMENT]}/value", {"text": text})

    def replace(self, element, text):
        """Selects what the field holds and types `text` over it, as a user does."""
        self.click(element)
        self.press(CONTROL, "a")
        self.press(BACKSPACE)
        if text:
            self.type(element, text)

    def press(self, *keys):
        """Presses the keys together, in order, and lets them go in reverse order: press(CONTROL, SHIFT, "d")."""
        down = [{"type": "keyDown", "value": key} for key in keys]
        up = [{"type": "keyUp", "value": key} for key in reversed(keys)]
        self.session.post("actions", {"actions": [{"type": "key", "id": "keyboard", "actions": down + up}]})
        self.session.driver.request("DELETE", f"{self.session.path}/actions")

    def screenshot(self, name):
        """Saves what the screen shows of the window as build/screenshots/<suite>-<name>.png and returns the path.
        Read from the screen rather than through WebDriver, whose snapshot of a web view without compositing
        waits for a repaint that a still page never makes."""
        os.makedirs(SCREENSHOTS, exist_ok=True)
        path = os.path.join(SCREENSHOTS, f"{self.name}-{name}.png")
        with open(path, "wb") as out:
            out.write(page_png(self, TITLE))
        return path


class AppTestCase(unittest.TestCase):
    """A test of the real program: fresh XDG folders, the driver, and the page-error check at the end."""

    suite = "app"

    def setUp(self):
        self.assertTrue(PROGRAM, "KORVANE_PROGRAM is not set")
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.home = home.name
        self.env = dict(os.environ)
        for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            self.env[folder] = os.path.join(self.home, folder.lower())
        self._driver = None
        self._apps = []

    @property
    def driver(self):
        if self._driver is None:
            self._driver = Driver(self.env)
            self.addCleanup(self._driver.stop)
        return self._driver

    def data_folder(self):
        return os.path.join(self.env["XDG_DATA_HOME"], "nl.korvane.diagnostics")

    def start(self):
        """Starts the program and waits until the shell is drawn."""
        session = self.driver.session(PROGRAM, ["--automation"])
        app = AppSession(session, self.suite)
        app.wait_until("document.readyState === 'complete' && window.__KORVANE_PAGE_ERRORS__ !== undefined")
        app.wait_until("document.getElementById('root').childElementCount > 0")
        self._apps.append(app)
        return app

    def stop(self, app):
        """Checks the page's errors, then closes the window, which ends the program."""
        self._check_page(app)
        self._apps.remove(app)
        app.session.close_window()

    def _check_page(self, app):
        errors = app.page_errors()
        self.assertEqual(errors, [], "the page raised errors")

    def tearDown(self):
        for app in list(self._apps):
            try:
                self._check_page(app)
            except WebDriverError as failure:
                self.fail(f"the page could not be asked for its errors: {failure}")

    def peer(self, *arguments):
        """A pymodbus peer (see tests/peers/pymodbus_peer.py); returns its ready report."""
        process, ready = start_pymodbus_peer(*arguments)

        def stop():
            process.terminate()
            process.wait(10)
            process.stdout.close()

        self.addCleanup(stop)
        return ready
