"""A small client of WebKitWebDriver, with the Python standard library only."""

import json
import os
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request


class WebDriverError(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def children(pid):
    """The ids of the processes that `pid` started, from /proc."""
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as listing:
                found += [int(child) for child in listing.read().split()]
    except OSError:
        pass
    return found


def descendants(pid):
    found = []
    for child in children(pid):
        found += [child] + descendants(child)
    return found


def is_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Driver:
    """WebKitWebDriver on a free loopback port; the programs it starts inherit `env`."""

    def __init__(self, env):
        self.port = free_port()
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}", "--host=127.0.0.1"],
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                return
            except OSError:
                if time.monotonic() > deadline:
                    self.stop()
                    raise WebDriverError("WebKitWebDriver did not start listening")
                time.sleep(0.05)

    def request(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.port}{path}",
            data=data,
            method=method,
            headers={"Content-Type": "application/json; charset=utf-8"},
        )
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as failure:
            value = json.loads(failure.read()).get("value", {})
            raise WebDriverError(f"{value.get('error')}: {value.get('message')}") from None

    def session(self, binary, args, capabilities=None, timeout=60):
        wanted = {"webkitgtk:browserOptions": {"binary": binary, "args": list(args)}}
        wanted.update(capabilities or {})
        value = self.request("POST", "/session", {"capabilities": {"alwaysMatch": wanted}}, timeout)
        return Session(self, value["sessionId"], value["capabilities"])

    def programs(self):
        """The programs that the driver started."""
        return children(self.process.pid)

    def stop(self):
        started = descendants(self.process.pid)
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for pid in started:
            if is_running(pid):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass


class Session:
    def __init__(self, driver, session_id, capabilities):
        self.driver = driver
        self.path = f"/session/{session_id}"
        self.capabilities = capabilities

    def get(self, what):
        return self.driver.request("GET", f"{self.path}/{what}")

    def post(self, what, body):
        return self.driver.request("POST", f"{self.path}/{what}", body)

    def run(self, body, *args):
        """Runs `body` as the body of an async function in the page (its arguments as `args`); returns its value,
        or raises with the text that it threw or rejected with."""
        script = (
            "const done = arguments[arguments.length - 1];"
            "const args = Array.prototype.slice.call(arguments, 0, -1);"
            f"(async (args) => {{ {body} }})(args).then("
            "(value) => done({ value: value === undefined ? null : value }),"
            "(error) => done({ error: error instanceof Error ? error.message : String(error) }));"
        )
        outcome = self.post("execute/async", {"script": script, "args": list(args)})
        if "error" in outcome:
            raise WebDriverError(outcome["error"])
        return outcome["value"]

    def wait_until(self, condition, limit=20):
        """Waits until the JavaScript expression `condition` holds in the page."""
        deadline = time.monotonic() + limit
        while not self.run(f"return Boolean({condition});"):
            if time.monotonic() > deadline:
                raise WebDriverError(f"still not true after {limit} s: {condition}")
            time.sleep(0.1)

    def set_window_size(self, width, height):
        return self.post("window/rect", {"width": width, "height": height})

    def close_window(self):
        return self.driver.request("DELETE", f"{self.path}/window")
