"""WebKit's remote inspector from Python's standard library, for the memory benchmarks: the page's JavaScript heap
(a snapshot after a full collection, summed per class) and the web process's memory as WebKit itself divides it
(JavaScript, JIT, images, layers, page, other).

The program is started with WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:PORT in its environment (a bench-only
variable; the session being measured runs without it), whose page at http://127.0.0.1:PORT/ lists the web
views that can be inspected, each with its WebSocket path; the first one listed is taken.

    with Inspector(port) as inspector:
        heap = inspector.heap_summary()        # {"objects": n, "bytes": n, "by_class": {name: [count, bytes]}}
        parts = inspector.memory_categories()  # {"javascript": bytes, "page": bytes, ...}
"""

import base64
import json
import os
import pathlib
import re
import socket
import struct
import sys
import time
import urllib.request

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from webdriver import Session  # noqa: E402

SOCKET_PATH = re.compile(r"/socket/\d+/\d+/WebPage")


def first_target(host, port, limit=60):
    """The WebSocket path of the first web view listed, waiting for one to be listed."""
    deadline = time.monotonic() + limit
    while True:
        try:
            with urllib.request.urlopen(f"http://{host}:{port}/", timeout=5) as listing:
                found = SOCKET_PATH.search(listing.read().decode())
            if found:
                return found.group(0)
        except OSError:
            pass
        if time.monotonic() > deadline:
            raise RuntimeError(f"no web view to inspect on {host}:{port}")
        time.sleep(0.5)


class Inspector:
    def __init__(self, port, host="127.0.0.1"):
        self.host = host
        self.port = port
        self.connection = None
        self.target = None
        self.next_id = 1
        self.pending_events = []

    def __enter__(self):
        path = first_target(self.host, self.port)
        self.connection = socket.create_connection((self.host, self.port), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        self.connection.sendall(
            (f"GET {path} HTTP/1.1\r\nHost: {self.host}:{self.port}\r\nUpgrade: websocket\r\n"
             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            answer += self.connection.recv(4096)
        head, _, rest = answer.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError(f"the inspector refused the connection: {head[:200]!r}")
        self.buffer = bytearray(rest)
        deadline = time.monotonic() + 20
        while self.target is None:
            if time.monotonic() > deadline:
                raise RuntimeError("the inspector named no page target")
            self._dispatch(self._receive())
        return self

    def __exit__(self, *failure):
        self.connection.close()

    # WebSocket frames: the client masks what it sends; answers may come in pieces.
    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.connection.recv(1 << 20)
            if not chunk:
                raise RuntimeError("the inspector closed the connection")
            self.buffer += chunk
        data = bytes(self.buffer[:count])
        del self.buffer[:count]
        return data

    def _receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                (length,) = struct.unpack(">H", self._read(2))
            elif length == 127:
                (length,) = struct.unpack(">Q", self._read(8))
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise RuntimeError("the inspector closed the connection")
            message += payload
            if first & 0x80:
                return json.loads(message)

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            head = struct.pack(">BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            head = struct.pack(">BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            head = struct.pack(">BBQ", 0x80 | opcode, 0x80 | 127, length)
        masked = bytes(byte ^ mask[index % 4] for index, byte in enumerate(payload))
        self.connection.sendall(head + mask + masked)

    def _dispatch(self, message):
        """Notes the page target; returns the page's own message that a target message carries, if any."""
        method = message.get("method")
        if method == "Target.targetCreated" and message["params"]["targetInfo"].get("type") == "page":
            self.target = message["params"]["targetInfo"]["targetId"]
        elif method == "Target.dispatchMessageFromTarget":
            return json.loads(message["params"]["message"])
        return None

    def call(self, method, params=None, timeout=300):
        """Sends one command to the page and returns its result; events met meanwhile are kept."""
        call_id = self.next_id
        self.next_id += 1
        inner = json.dumps({"id": call_id, "method": method, "params": params or {}})
        outer = {"id": call_id, "method": "Target.sendMessageToTarget",
                 "params": {"targetId": self.target, "message": inner}}
        self._send_frame(0x1, json.dumps(outer).encode())
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            inner_message = self._dispatch(self._receive())
            if inner_message is None:
                continue
            if inner_message.get("id") == call_id:
                if "error" in inner_message:
                    raise RuntimeError(f"{method}: {inner_message['error']}")
                return inner_message.get("result", {})
            if "method" in inner_message:
                self.pending_events.append(inner_message)
        raise RuntimeError(f"{method}: no answer within {timeout} s")

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for index, event in enumerate(self.pending_events):
                if event["method"] == method:
                    return self.pending_events.pop(index)
            if time.monotonic() > deadline:
                raise RuntimeError(f"no {method} within {timeout} s")
            inner_message = self._dispatch(self._receive())
            if inner_message is not None and "method" in inner_message:
                self.pending_events.append(inner_message)

    def heap_summary(self, top=40):
        """A heap snapshot (JavaScriptCore takes it after a full collection), summed per class name."""
        snapshot = json.loads(self.call("Heap.snapshot")["snapshotData"])
        names = snapshot["nodeClassNames"]
        nodes = snapshot["nodes"]
        # Four numbers a node: id, size, class name index, flags.
        width = 4
        by_class = {}
        total = 0
        for index in range(0, len(nodes), width):
            size = nodes[index + 1]
            name = names[nodes[index + 2]]
            entry = by_class.setdefault(name, [0, 0])
            entry[0] += 1
            entry[1] += size
            total += size
        largest = dict(sorted(by_class.items(), key=lambda item: -item[1][1])[:top])
        return {"objects": len(nodes) // width, "bytes": total, "by_class": largest}

    def memory_categories(self, timeout=30):
        """WebKit's own division of the web process's memory, from one tracking update."""
        self.call("Memory.startTracking")
        try:
            update = self.wait_event("Memory.trackingUpdate", timeout)
        finally:
            self.call("Memory.stopTracking")
        categories = {}
        for category in update["params"]["event"]["categories"]:
            categories[category["type"]] = categories.get(category["type"], 0) + category["size"]
        return categories

    def evaluate(self, expression):
        """The value of a page expression, as JSON."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result["result"].get("value")

    def run(self, body):
        """Runs `body` as the body of a function in the page and returns its value, as WebDriver's session does
        (without awaiting)."""
        return self.evaluate(f"(() => {{ {body} }})()")

    # Waits for a page condition as WebDriver's session does, through run().
    wait_until = Session.wait_until
