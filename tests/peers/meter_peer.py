#!/usr/bin/python3
"""Simulated energy meters on pymodbus, independent of the program under test: an Eastron SDM630 and an Eastron
SDM120 as their manuals lay out their input registers, on one serial line (RTU on a pseudo-terminal) and on TCP
at 127.0.0.1.

  /usr/bin/python3 tests/peers/meter_peer.py --rtu --tcp 0 --sdm630 1 --sdm120 2

Every register is a Float32 in two input registers, high word first (ABCD). The values are plausible and drift
slowly: voltages about 230 V (400 V between lines), currents, powers, a power factor, frequency about 50 Hz, and
energy counters that only rise. A read that touches any address that the meter does not have, and every other
table, is answered with exception 2. When both servers listen it prints one JSON line, e.g.
{"tcp_port": 40311, "rtu_path": "/dev/pts/7"}. SIGUSR1 makes every meter fall silent, SIGUSR2 makes them answer
again; the line stays open meanwhile.
"""

import argparse
import asyncio
import json
import logging
import math
import signal
import struct
import sys
import time

from pymodbus.datastore import ModbusServerContext, ModbusSlaveContext
from pymodbus.datastore.store import BaseModbusDataBlock
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.framer.socket_framer import ModbusSocketFramer
from pymodbus.server.async_io import (
    ModbusConnectedRequestHandler,
    ModbusSerialServer,
    ModbusSingleRequestHandler,
    ModbusTcpServer,
)

from pymodbus_peer import PtyBridge, handler_class

# (address, label, unit) of each Float32 input register.
SDM630 = [
    (0, "Voltage L1", "V"), (2, "Voltage L2", "V"), (4, "Voltage L3", "V"),
    (6, "Current L1", "A"), (8, "Current L2", "A"), (10, "Current L3", "A"),
    (12, "Power L1", "W"), (14, "Power L2", "W"), (16, "Power L3", "W"),
    (18, "VA L1", "VA"), (20, "VA L2", "VA"), (22, "VA L3", "VA"),
    (24, "VAr L1", "VAr"), (26, "VAr L2", "VAr"), (28, "VAr L3", "VAr"),
    (30, "PF L1", ""), (32, "PF L2", ""), (34, "PF L3", ""),
    (36, "Phase Angle L1", "deg"), (38, "Phase Angle L2", "deg"), (40, "Phase Angle L3", "deg"),
    (42, "Average Voltage L-N", "V"), (46, "Average Current", "A"), (48, "Current Sum", "A"),
    (52, "Total Active Power", "W"), (56, "Total VA", "VA"), (60, "Total VAr", "VAr"), (62, "Total PF", ""),
    (66, "Total Phase Angle", "deg"), (70, "Frequency", "Hz"),
    (72, "Import kWh", "kWh"), (74, "Export kWh", "kWh"), (76, "Import kVArh", "kVArh"),
    (78, "Export kVArh", "kVArh"), (86, "Total kVAh", "kVAh"), (88, "Ah", "Ah"),
    (90, "Import Power W", "W"), (92, "Export Power W", "W"),
    (200, "Voltage L1-L2", "V"), (202, "Voltage L2-L3", "V"), (204, "Voltage L3-L1", "V"),
    (206, "Average Voltage L-L", "V"), (224, "Neutral Current", "A"),
    (234, "THD Voltage L1", "%"), (236, "THD Voltage L2", "%"), (238, "THD Voltage L3", "%"),
    (240, "THD Current L1", "%"), (242, "THD Current L2", "%"), (244, "THD Current L3", "%"),
    (256, "Total Active Power Demand", "W"), (258, "Max Total Active Power Demand", "W"),
    (260, "Import Power Demand", "W"), (262, "Max Import Power Demand", "W"),
    (264, "Export Power Demand", "W"), (266, "Max Export Power Demand", "W"),
    (268, "Total VA Demand", "VA"), (270, "Max Total VA Demand", "VA"),
    (272, "Neutral Current Demand", "A"), (274, "Max Neutral Current Demand", "A"),
    (346, "Import kWh L1", "kWh"), (348, "Import kWh L2", "kWh"), (350, "Import kWh L3", "kWh"),
    (352, "Export kWh L1", "kWh"), (354, "Export kWh L2", "kWh"), (356, "Export kWh L3", "kWh"),
    (358, "Total kWh L1", "kWh"), (360, "Total kWh L2", "kWh"), (362, "Total kWh L3", "kWh"),
    (384, "Resettable Import kWh", "kWh"), (386, "Resettable Export kWh", "kWh"),
    (388, "Resettable Import kVArh", "kVArh"), (390, "Resettable Export kVArh", "kVArh"),
    (392, "Resettable Total kWh", "kWh"), (394, "Resettable Total kVArh", "kVArh"),
    (396, "Net kWh", "kWh"), (398, "Net kVArh", "kVArh"),
]

SDM120 = [
    (0, "Voltage", "V"), (6, "Current", "A"), (12, "Active Power", "W"), (18, "Apparent Power", "VA"),
    (24, "Reactive Power", "VAr"), (30, "Power Factor", ""), (36, "Phase Angle", "deg"), (70, "Frequency", "Hz"),
    (72, "Import Active Energy", "kWh"), (74, "Export Active Energy", "kWh"),
    (76, "Import Reactive Energy", "kVArh"), (78, "Export Reactive Energy", "kVArh"),
    (84, "Total Active Power Demand", "W"), (86, "Max Total Active Power Demand", "W"),
    (88, "Import Power Demand", "W"), (90, "Max Import Power Demand", "W"),
    (92, "Current Demand", "A"), (94, "Max Current Demand", "A"),
    (342, "Total Active Energy", "kWh"), (344, "Total Reactive Energy", "kVArh"),
    (384, "Resettable Import kWh", "kWh"), (386, "Resettable Export kWh", "kWh"),
]

COUNTERS = {"kWh", "kVArh", "kVAh", "Ah"}


def level(label, unit):
    """The value a register swings about, and how far."""
    if unit == "V":
        return (400.0, 3.0) if label.endswith(("L1-L2", "L2-L3", "L3-L1", "L-L")) else (230.0, 2.0)
    if unit == "A":
        return (0.3, 0.05) if "Neutral" in label else (5.0, 1.0)
    if unit in ("W", "VA"):
        if label.startswith(("Export", "Max Export")):
            return (0.0, 0.0)
        return (3450.0, 300.0) if "Total" in label or "Demand" in label or "Power W" in label else (1150.0, 100.0)
    if unit == "VAr":
        return (150.0, 20.0)
    if unit == "":
        return (0.95, 0.02)
    if unit == "deg":
        return (18.0, 2.0)
    if unit == "Hz":
        return (50.0, 0.05)
    if unit == "%":
        return (2.5, 0.5)
    raise ValueError(unit)


class Meter(BaseModbusDataBlock):
    """The input registers of one meter, computed at the moment of each read."""

    def __init__(self, registers, started, phase):
        self.started = started
        self.registers = {}
        for index, (address, label, unit) in enumerate(registers):
            self.registers.setdefault(address, (label, unit, phase + index))
        self.addresses = {a for address in self.registers for a in (address, address + 1)}
        self.default_value = 0

    def value(self, address, seconds):
        label, unit, seed = self.registers[address]
        if unit in COUNTERS:
            # Rises by a few units per hour; the base depends on the register, so no two counters read alike.
            return 10000.0 + 97.0 * (seed % 13) + seconds * (0.002 + 0.0001 * (seed % 7))
        middle, swing = level(label, unit)
        return middle + swing * math.sin(seconds / 17.0 + seed)

    def validate(self, address, count=1):
        return count > 0 and all(a in self.addresses for a in range(address, address + count))

    def getValues(self, address, count=1):
        seconds = time.monotonic() - self.started
        words = []
        for a in range(address, address + count):
            start = a if a in self.registers else a - 1
            high, low = struct.unpack(">HH", struct.pack(">f", self.value(start, seconds)))
            words.append(high if a == start else low)
        return words

    def setValues(self, address, values):
        raise NotImplementedError("a meter's measurements cannot be written")


class NoTable(BaseModbusDataBlock):
    """A table that the meter does not have: every address is illegal."""

    default_value = 0

    def validate(self, address, count=1):
        return False

    def getValues(self, address, count=1):
        return []

    def setValues(self, address, values):
        raise NotImplementedError


class Meters:
    """Answers each meter's unit with pymodbus's own execution, or nothing while silenced."""

    def __init__(self, contexts):
        self.contexts = contexts
        self.silent = False

    def execute(self, handler, request, addr):
        context = self.contexts.get(request.unit_id)
        if context is None or self.silent:
            return
        response = request.execute(context)
        response.transaction_id = request.transaction_id
        response.unit_id = request.unit_id
        handler.send(response, *addr)


def meter_context(registers, started, phase):
    return ModbusSlaveContext(
        co=NoTable(), di=NoTable(), hr=NoTable(), ir=Meter(registers, started, phase), zero_mode=True
    )


async def serve(args):
    started = time.monotonic()
    contexts = {}
    if args.sdm630 is not None:
        contexts[args.sdm630] = meter_context(SDM630, started, 0)
    if args.sdm120 is not None:
        contexts[args.sdm120] = meter_context(SDM120, started, 40)
    meters = Meters(contexts)
    loop = asyncio.get_running_loop()
    loop.add_signal_handler(signal.SIGUSR1, lambda: setattr(meters, "silent", True))
    loop.add_signal_handler(signal.SIGUSR2, lambda: setattr(meters, "silent", False))
    context = ModbusServerContext(slaves=contexts, single=False)
    ready = {}
    keep = []
    if args.tcp is not None:
        server = ModbusTcpServer(context, framer=ModbusSocketFramer, address=("127.0.0.1", args.tcp),
                                 handler=handler_class(ModbusConnectedRequestHandler, meters),
                                 allow_reuse_address=True, ignore_missing_slaves=True)
        keep.append(asyncio.create_task(server.serve_forever()))
        await server.serving
        ready["tcp_port"] = server.server.sockets[0].getsockname()[1]
    if args.rtu:
        bridge = PtyBridge(loop)
        server = ModbusSerialServer(context, framer=ModbusRtuFramer, port=bridge.server_path, baudrate=args.baud,
                                    handler=handler_class(ModbusSingleRequestHandler, meters),
                                    ignore_missing_slaves=True)
        await server.start()
        keep.append(bridge)
        ready["rtu_path"] = bridge.client_path
    print(json.dumps(ready), flush=True)
    await asyncio.Event().wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tcp", type=int, metavar="PORT", help="serve Modbus TCP on 127.0.0.1:PORT (0: any)")
    parser.add_argument("--rtu", action="store_true", help="serve Modbus RTU on a pseudo-terminal")
    parser.add_argument("--baud", type=int, default=9600, help="the line rate (a pty ignores it)")
    parser.add_argument("--sdm630", type=int, metavar="UNIT", help="the unit id of the SDM630")
    parser.add_argument("--sdm120", type=int, metavar="UNIT", help="the unit id of the SDM120")
    args = parser.parse_args()
    if args.tcp is None and not args.rtu:
        parser.error("give --tcp PORT, --rtu or both")
    if args.sdm630 is None and args.sdm120 is None:
        parser.error("give --sdm630 UNIT, --sdm120 UNIT or both")
    logging.basicConfig(level=logging.CRITICAL, stream=sys.stderr, force=True)
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
