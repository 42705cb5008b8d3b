import { useEffect, useState } from 'react';
import { jitterValue, type DemoDevice } from '../../stores/demoData';

export function demoValueKey(deviceId: string, address: number): string {
  return `${deviceId}:${address}`;
}

function drawValues(devices: DemoDevice[], jitter: boolean): Record<string, number> {
  const values: Record<string, number> = {};
  for (const device of devices) {
    for (const register of device.registers) {
      values[demoValueKey(device.id, register.address)] = jitter
        ? jitterValue(register.value, register.jitter)
        : register.value;
    }
  }
  return values;
}

const demoRedrawMs = 2000;

/** The shown demo values: the base values at once, then every 2 s a fresh draw around each base value. */
export function useDemoValues(active: boolean, devices: DemoDevice[]): Record<string, number> {
  const [values, setValues] = useState<Record<string, number>>({});

  useEffect(() => {
    if (!active) return;
    setValues(drawValues(devices, false));
    const timer = setInterval(() => setValues(drawValues(devices, true)), demoRedrawMs);
    return () => clearInterval(timer);
  }, [active, devices]);

  return values;
}
