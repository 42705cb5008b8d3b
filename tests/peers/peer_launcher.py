"""Starts pymodbus_peer.py from Python tests and waits until it is ready.

    from peer_launcher import start_pymodbus_peer
    process, ready = start_pymodbus_peer("--tcp", "0", "--unit", "1")
    ... ready["tcp_port"] ...
    process.terminate(); process.wait()
"""

import json
import os
import select
import subprocess

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pymodbus_peer.py")


def start_pymodbus_peer(*arguments, wait_seconds=15):
    """Returns the running process and its ready report (tcp_port and/or rtu_path)."""
    process = subprocess.Popen(["/usr/bin/python3", SCRIPT, *arguments], stdout=subprocess.PIPE, text=True)
    readable, _, _ = select.select([process.stdout], [], [], wait_seconds)
    line = process.stdout.readline() if readable else ""
    if not line:
        process.kill()
        process.wait()
        raise RuntimeError("the pymodbus peer did not report ready")
    return process, json.loads(line)
