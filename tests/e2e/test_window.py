"""The real program in its window, driven by WebKitWebDriver under a virtual display.

Needs KORVANE_PROGRAM (the program's path) and a display; run one case with
    xvfb-run -a -s "-screen 0 1280x800x24" python3 -m unittest test_window.ProgramWindowTest.<case>
"""

import os
import re
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from app_harness import CONTROL, SHIFT, AppSession
from webdriver import Driver, WebDriverError, descendants, is_running

PROGRAM = os.environ.get("KORVANE_PROGRAM", "")
ORIGIN = "korvane://localhost"
TITLE = "Korvane Diagnostics"


class RequestTrap:
    """A proxy on loopback that answers nothing and records every connection made to it."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(16)
        self.address = f"127.0.0.1:{self.socket.getsockname()[1]}"
        self.requests = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            with connection:
                connection.settimeout(2)
                try:
                    self.requests.append(connection.recv(200))
                except OSError as failure:
                    self.requests.append(repr(failure).encode())

    def close(self):
        self.socket.close()


# Threads of the web process that only painting through GL has: Mesa's software rasteriser, WebKit's compositor
# and Skia's GPU workers.
GL_PAINTING_THREADS = re.compile(r"llvmpipe|Compositor|SkiaGPU")


def comm(path):
    with open(path) as name:
        return name.read().strip()


def thread_names(pid):
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            names.append(comm(f"/proc/{pid}/task/{task}/comm"))
        except OSError:
            pass
    return names


def x_windows(name):
    """The ids of the top-level X windows with this name."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in tree.splitlines() if f'"{name}"' in line]


def x_window_size(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    return tuple(int(re.search(rf"{field}: (\d+)", info).group(1)) for field in ("Width", "Height"))


def x_window_icon(window):
    """The window's icon as (width, height, ARGB pixels)."""
    text = subprocess.run(
        ["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    numbers = [int(value) for value in text.split("=", 1)[1].split(",")]
    return numbers[0], numbers[1], numbers[2:]


class ProgramWindowTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(PROGRAM, "KORVANE_PROGRAM is not set")
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.env = dict(os.environ)
        for folder in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            self.env[folder] = os.path.join(home.name, folder.lower())
        self._driver = None

    @property
    def driver(self):
        if self._driver is None:
            self._driver = Driver(self.env)
            self.addCleanup(self._driver.stop)
        return self._driver

    def start(self, capabilities=None):
        session = self.driver.session(PROGRAM, ["--automation"], capabilities)
        session.wait_until("document.readyState === 'complete' && window.__KORVANE_IPC__ !== undefined")
        return session

    def test_the_page_loads_from_the_embedded_files_and_requests_nothing_outside_its_origin(self):
        trap = RequestTrap()
        self.addCleanup(trap.close)
        proxy = {"proxyType": "manual", "httpProxy": trap.address, "sslProxy": trap.address}
        # WebKitWebDriver sends every http and https request of the session through the trap.
        session = self.start({"proxy": proxy})
        session.wait_until("document.getElementById('root') && document.getElementById('root').childElementCount > 0")
        # Every view, so that their chunks come in too.
        app = AppSession(session, "window")
        for key in "2345671":
            app.press(CONTROL, key)
        time.sleep(1)

        self.assertEqual(session.get("url"), f"{ORIGIN}/index.html")
        seen = session.run(
            """
            const urls = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
              .map((entry) => entry.name);
            for (const element of document.querySelectorAll('[src], [href]')) urls.push(element.src || element.href);
            for (const sheet of document.styleSheets) {
              if (sheet.href) urls.push(sheet.href);
              for (const rule of sheet.cssRules) {
                for (const match of rule.cssText.matchAll(/url\\(["']?([^"')]*)/g)) urls.push(new URL(match[1], location.href).href);
              }
            }
            return urls;
            """
        )
        outside = [url for url in seen if not url.startswith(f"{ORIGIN}/") and not url.startswith("data:")]
        self.assertEqual(outside, [])
        for asset in ("/assets/index-CiqYK5XC.js", "/assets/index-DvwnPln9.css"):
            self.assertIn(f"{ORIGIN}{asset}", seen)
        self.assertEqual(len({url for url in seen if url.endswith(".woff2")}), 10, seen)
        self.assertEqual(trap.requests, [])

    def test_greet_from_the_page_answers_with_the_greeting(self):
        session = self.start()
        answer = session.run("return await window.__KORVANE_IPC__.invoke('greet', { name: 'Ada' });")
        self.assertEqual(answer, "Hello, Ada! Welcome to Korvane Diagnostics.")

    def test_a_call_that_lacks_a_required_key_rejects_with_the_text_naming_the_command_and_the_key(self):
        session = self.start()
        outcomes = session.run(
            """
            const ipc = window.__KORVANE_IPC__;
            const outcome = (promise) => promise.then((value) => ['resolved', value], (error) => [typeof error, error]);
            return await Promise.all([
              outcome(ipc.invoke('greet', {})),
              outcome(ipc.invoke('read_registers', { functionCode: 3, startAddress: 0 })),
            ]);
            """
        )
        self.assertEqual(
            outcomes,
            [
                ["string", "invalid args `name` for command `greet`: command greet missing required key name"],
                [
                    "string",
                    "invalid args `count` for command `read_registers`: command read_registers missing required key count",
                ],
            ],
        )

    def test_platform_operations_beyond_subscribing_and_unsubscribing_are_refused(self):
        session = self.start()
        outcomes = session.run(
            """
            const ipc = window.__KORVANE_IPC__;
            const outcome = (promise) => promise.then((value) => ['resolved', value], (error) => [typeof error, error]);
            const refused = await Promise.all(args[0].map((operation) => outcome(ipc.invoke(operation, {}))));
            const id = await ipc.listen('scan_progress', () => {});
            return { refused, id: typeof id, removed: (await ipc.unlisten(id)) === undefined };
            """,
            ["plugin:window|set_title", "plugin:event|emit", "plugin:app|version", "plugin:opener|open_url"],
        )
        self.assertEqual(
            outcomes["refused"],
            [
                ["string", "platform operation plugin:window|set_title not allowed on window main"],
                ["string", "platform operation plugin:event|emit not allowed on window main"],
                ["string", "platform operation plugin:app|version not allowed on window main"],
                ["string", "platform operation plugin:opener|open_url not allowed on window main"],
            ],
        )
        self.assertEqual((outcomes["id"], outcomes["removed"]), ("number", True))

    def test_the_window_has_its_title_icon_and_inner_size_and_keeps_its_minimum(self):
        session = self.start()
        windows = x_windows(TITLE)
        self.assertEqual(len(windows), 1, windows)
        self.assertEqual(x_window_size(windows[0]), (1280, 800))
        self.assertEqual(x_window_icon(windows[0]), (32, 32, [0xFF3B82F6] * 1024))
        self.assertEqual(session.run("return [innerWidth, innerHeight];"), [1280, 800])
        self.assertEqual(session.get("title"), TITLE)

        session.set_window_size(800, 500)
        session.wait_until("innerWidth === 1024 && innerHeight === 600")
        session.set_window_size(1600, 1000)
        session.wait_until("innerWidth === 1600 && innerHeight === 1000")

    def test_the_page_paints_without_gl_also_while_the_heat_map_and_the_charts_draw(self):
        app = AppSession(self.start(), "window")
        # The shell takes keys once it is drawn.
        app.wait_until("document.getElementById('root').childElementCount > 0")
        app.find_text("Connect", tag="button")
        app.press(CONTROL, SHIFT, "d")
        app.press(CONTROL, "4")
        app.click(app.find_text("Heatmap", tag="button"))
        app.find("canvas")
        app.press(CONTROL, "6")
        app.find("svg.recharts-surface")
        time.sleep(1)
        web_processes = [pid for pid in descendants(self.driver.programs()[0])
                         if comm(f"/proc/{pid}/comm").startswith("WebKitWebProces")]
        self.assertEqual(len(web_processes), 1)
        threads = thread_names(web_processes[0])
        self.assertEqual([name for name in threads if GL_PAINTING_THREADS.search(name)], [], threads)

    def test_closing_the_window_ends_the_program(self):
        session = self.start()
        programs = self.driver.programs()
        self.assertEqual(len(programs), 1)
        session.close_window()
        deadline = time.monotonic() + 10
        while is_running(programs[0]) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(is_running(programs[0]))

    def test_without_the_automation_switch_the_driver_gets_no_session(self):
        with self.assertRaises((WebDriverError, OSError)):
            self.driver.session(PROGRAM, [], timeout=15)
        self.assertEqual(len(x_windows(TITLE)), 1)

    def test_without_a_display_the_program_stops_with_status_101(self):
        env = {name: value for name, value in self.env.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        run = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 101, run.stderr)
        self.assertIn("Failed to run the event loop: cannot open the display", run.stderr)


if __name__ == "__main__":
    unittest.main()
