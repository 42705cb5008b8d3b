#!/usr/bin/python3
"""A Modbus peer on pymodbus: TCP on a loopback address and RTU on a pseudo-terminal, with per-unit data and behaviour.

Run with Debian's interpreter (/usr/bin/python3), which has python3-pymodbus:

  /usr/bin/python3 tests/peers/pymodbus_peer.py --tcp 5020 --rtu --unit 1 --late 3:1500 --exception 7:200

When both servers listen it prints one JSON line, e.g. {"tcp_port": 5020, "rtu_path": "/dev/pts/7"}, and
serves until it is killed. Port 0 picks a free port. The RTU path is the client's end of a pty pair.
TCP listens on 127.0.0.1, or on another loopback address given with --host (discovery tests run several peers
on one port at distinct 127.x addresses); any address outside 127.0.0.0/8 is refused.
SIGUSR1 makes every unit fall silent and SIGUSR2 lets them answer again (the links stay open). With --log FILE
every request that arrives is appended to FILE as one line "{seconds} {unit} {function} {address} {count}", the
seconds from a monotonic clock, whether it is answered or not.

Units come from a JSON config (--config FILE or --config-json TEXT) and the shorthand options:
  {"units": {"1": {"coils": {"0": [1, 0, 1]}, "holding_registers": {"100": [7, 8]},
                   "discrete_inputs": {...}, "input_registers": {...},
                   "exception_ranges": [[200, 299, 2]], "exception": 6, "delay_ms": 1500, "silent": false}}}
Tables not given follow a pattern: coil n is on for even n, discrete input n for n divisible by 3,
holding register n holds n and input register n holds 65535 - n. Every table spans addresses 0-65535,
counted from 0. Units that are not configured stay silent.
"""

import argparse
import asyncio
import ipaddress
import json
import logging
import os
import signal
import sys
import time
import tty

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.framer.socket_framer import ModbusSocketFramer
from pymodbus.pdu import ExceptionResponse
from pymodbus.server.async_io import (
    ModbusConnectedRequestHandler,
    ModbusSerialServer,
    ModbusSingleRequestHandler,
    ModbusTcpServer,
)

TABLE_SIZE = 65536
PATTERNS = {
    "coils": lambda n: n % 2 == 0,
    "discrete_inputs": lambda n: n % 3 == 0,
    "holding_registers": lambda n: n,
    "input_registers": lambda n: 65535 - n,
}


class Unit:
    """One unit's data and how it answers."""

    def __init__(self, config):
        tables = {}
        for name, pattern in PATTERNS.items():
            values = [pattern(n) for n in range(TABLE_SIZE)]
            for start, given in config.get(name, {}).items():
                start = int(start)
                values[start:start + len(given)] = [type(values[0])(v) for v in given]
            tables[name] = ModbusSequentialDataBlock(0, values)
        self.context = ModbusSlaveContext(
            co=tables["coils"], di=tables["discrete_inputs"], hr=tables["holding_registers"],
            ir=tables["input_registers"], zero_mode=True)
        self.exception_ranges = [tuple(r) if len(r) == 3 else (r[0], r[1], 2)
                                 for r in config.get("exception_ranges", [])]
        self.exception = config.get("exception")
        self.delay = config.get("delay_ms", 0) / 1000
        self.silent = config.get("silent", False)

    def exception_for(self, request):
        """The exception code this unit answers the request with, or None."""
        if self.exception is not None:
            return self.exception
        first = request.address
        count = getattr(request, "count", None)
        if count is None:
            count = len(request.values) if isinstance(getattr(request, "values", None), list) else 1
        last = first + max(count, 1) - 1
        for low, high, code in self.exception_ranges:
            if first <= high and last >= low:
                return code
        return None


class Behaviour:
    """Answers requests per unit: pymodbus's own execution, or a chosen exception, late, or not at all."""

    def __init__(self, units, log=None):
        self.units = units
        self.log = log
        self.silenced = False

    def record(self, request):
        if self.log is None:
            return
        count = getattr(request, "count", None)
        if count is None:
            count = len(request.values) if isinstance(getattr(request, "values", None), list) else 1
        self.log.write(f"{time.monotonic():.6f} {request.unit_id} {request.function_code} {request.address} {count}\n")
        self.log.flush()

    def execute(self, handler, request, addr):
        self.record(request)
        unit = self.units.get(request.unit_id)
        if unit is None or unit.silent or self.silenced:
            return
        code = unit.exception_for(request)
        if code is not None:
            response = ExceptionResponse(request.function_code, code)
        else:
            response = request.execute(unit.context)
        response.transaction_id = request.transaction_id
        response.unit_id = request.unit_id
        if unit.delay:
            asyncio.get_running_loop().call_later(unit.delay, handler.send, response, *addr)
        else:
            handler.send(response, *addr)


def handler_class(base, behaviour):
    class Handler(base):
        def execute(self, request, *addr):
            behaviour.execute(self, request, addr)
    return Handler


def read_config(args):
    config = {"units": {}}
    if args.config:
        with open(args.config, encoding="utf-8") as file:
            config = json.load(file)
    elif args.config_json:
        config = json.loads(args.config_json)
    units = {str(k): v for k, v in config.get("units", {}).items()}

    def unit(ident):
        return units.setdefault(str(int(ident)), {})

    for ident in args.unit:
        unit(ident)
    for ident in args.silent:
        unit(ident)["silent"] = True
    for spec in args.late:
        ident, delay = spec.split(":")
        unit(ident)["delay_ms"] = int(delay)
    for spec in args.exception:
        ident, code = spec.split(":")
        unit(ident)["exception"] = int(code)
    for spec in args.exception_range:
        parts = spec.split(":")
        first, last = parts[1].split("-")
        code = int(parts[2]) if len(parts) > 2 else 2
        unit(parts[0]).setdefault("exception_ranges", []).append([int(first), int(last), code])
    if not units:
        units["1"] = {}
    return {int(k): Unit(v) for k, v in units.items()}


class PtyBridge:
    """Two pty pairs joined master to master: the server opens one end, the client the other.

    Both slave ends stay open here as well, so that either side may close and reopen its end."""

    def __init__(self, loop):
        self.server_master, server_slave = os.openpty()
        self.client_master, client_slave = os.openpty()
        for fd in (server_slave, client_slave):
            tty.setraw(fd)
        self.held = (server_slave, client_slave)
        self.server_path = os.ttyname(server_slave)
        self.client_path = os.ttyname(client_slave)
        loop.add_reader(self.server_master, self.copy, self.server_master, self.client_master)
        loop.add_reader(self.client_master, self.copy, self.client_master, self.server_master)

    @staticmethod
    def copy(source, target):
        try:
            os.write(target, os.read(source, 4096))
        except OSError:
            pass


async def serve(args):
    behaviour = Behaviour(read_config(args), open(args.log, "a", encoding="utf-8") if args.log else None)
    loop = asyncio.get_running_loop()
    loop.add_signal_handler(signal.SIGUSR1, lambda: setattr(behaviour, "silenced", True))
    loop.add_signal_handler(signal.SIGUSR2, lambda: setattr(behaviour, "silenced", False))
    context = ModbusServerContext(slaves={k: v.context for k, v in behaviour.units.items()}, single=False)
    ready = {}
    keep = []
    if args.tcp is not None:
        server = ModbusTcpServer(context, framer=ModbusSocketFramer, address=(args.host, args.tcp),
                                 handler=handler_class(ModbusConnectedRequestHandler, behaviour),
                                 allow_reuse_address=True, ignore_missing_slaves=True)
        keep.append(asyncio.create_task(server.serve_forever()))
        await server.serving
        ready["tcp_port"] = server.server.sockets[0].getsockname()[1]
    if args.rtu:
        bridge = PtyBridge(loop)
        server = ModbusSerialServer(context, framer=ModbusRtuFramer, port=bridge.server_path,
                                    baudrate=args.baud, handler=handler_class(ModbusSingleRequestHandler, behaviour),
                                    ignore_missing_slaves=True)
        await server.start()
        keep.append(bridge)
        ready["rtu_path"] = bridge.client_path
    print(json.dumps(ready), flush=True)
    await asyncio.Event().wait()


def loopback_address(text):
    """Only loopback addresses: a peer never listens where the network could reach it."""
    try:
        address = ipaddress.IPv4Address(text)
    except ipaddress.AddressValueError:
        raise argparse.ArgumentTypeError(f"not an IPv4 address: {text}") from None
    if address not in ipaddress.IPv4Network("127.0.0.0/8"):
        raise argparse.ArgumentTypeError(f"not a loopback address: {text}")
    return str(address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tcp", type=int, metavar="PORT", help="serve Modbus TCP on HOST:PORT (0: any)")
    parser.add_argument("--host", type=loopback_address, default="127.0.0.1", metavar="ADDRESS",
                        help="the loopback address to listen on (127.x only; default 127.0.0.1)")
    parser.add_argument("--rtu", action="store_true", help="serve Modbus RTU on a pseudo-terminal")
    parser.add_argument("--baud", type=int, default=115200, help="the RTU server's line rate (a pty ignores it)")
    parser.add_argument("--config", help="JSON file with the units")
    parser.add_argument("--config-json", help="the units as JSON text")
    parser.add_argument("--unit", action="append", default=[], metavar="ID", help="a unit with the pattern data")
    parser.add_argument("--silent", action="append", default=[], metavar="ID", help="a unit that never answers")
    parser.add_argument("--late", action="append", default=[], metavar="ID:MS", help="a unit that answers late")
    parser.add_argument("--exception", action="append", default=[], metavar="ID:CODE",
                        help="a unit that answers every request with this exception code (0-255)")
    parser.add_argument("--exception-range", action="append", default=[], metavar="ID:FIRST-LAST[:CODE]",
                        help="addresses answered with an exception (default code 2)")
    parser.add_argument("--log", metavar="FILE", help="append one line per request that arrives to FILE")
    parser.add_argument("--verbose", action="store_true", help="log pymodbus's traffic to stderr")
    args = parser.parse_args()
    if args.tcp is None and not args.rtu:
        parser.error("give --tcp PORT, --rtu or both")
    # pymodbus configures logging when imported; take it over.
    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.CRITICAL, stream=sys.stderr, force=True)
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
