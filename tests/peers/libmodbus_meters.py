"""Starts the libmodbus_meters program (libmodbus energy meters on 127.0.0.1 and a pseudo-terminal) from Python
tests and benchmarks, and tells it to go silent or answer again.

    from libmodbus_meters import MeterPeers
    meters = MeterPeers(program_path).start("--tcp", "2", "--rtu", "1")
    ... meters.ready["tcp_ports"], meters.ready["rtu_path"] ...
    meters.silent(); meters.answer(); meters.stop()

The program is built beside the app: <build>/tests/peers/libmodbus_meters for <build>/src/app/korvane-diagnostics;
KORVANE_METER_PEER names it elsewhere.
"""

import json
import os
import select
import subprocess


def meter_peer_program(app_program):
    given = os.environ.get("KORVANE_METER_PEER")
    if given:
        return given
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(app_program))))
    return os.path.join(build, "tests", "peers", "libmodbus_meters")


class MeterPeers:
    def __init__(self, app_program):
        self.program = meter_peer_program(app_program)
        self.process = None
        self.ready = None

    def start(self, *arguments, wait_seconds=10):
        if not os.access(self.program, os.X_OK):
            raise RuntimeError(f"{self.program} is missing: build the target meter_peer (KORVANE_BENCH=ON)")
        self.process = subprocess.Popen([self.program, *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        readable, _, _ = select.select([self.process.stdout], [], [], wait_seconds)
        line = self.process.stdout.readline() if readable else ""
        if not line:
            self.stop()
            raise RuntimeError("meter_peer did not report ready")
        self.ready = json.loads(line)
        return self

    def _tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def silent(self):
        self._tell("silent")

    def answer(self):
        self._tell("answer")

    def stop(self):
        if self.process is None:
            return
        try:
            self.process.stdin.close()
            self.process.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process = None
