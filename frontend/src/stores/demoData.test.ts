import { describe, expect, it } from 'vitest';
import { partsToText } from './consoleFrames';
import {
  demoDevices,
  demoTime,
  generateConsoleEntries,
  generateLogPoints,
  generateScanResults,
  jitterValue,
} from './demoData';

const fixed = (r: number) => () => r;
const noon = new Date(2024, 5, 1, 12, 0, 0, 0);

describe('jitterValue', () => {
  it.each([
    ['the lowest draw', 230.2, 3, 0, 228.7],
    ['the middle draw', 230.2, 3, 0.5, 230.2],
    ['a draw just below 1', 230.2, 3, 0.999999, 231.7],
    ['a frequency rounded up', 50.02, 0.1, 0, 50],
    ['a frequency rounded up past the tenth', 50.02, 0.1, 0.99, 50.1],
    ['a half rounded up', 1.25, 0, 0.5, 1.3],
    ['a negative half rounded up', -1.25, 0, 0.5, -1.2],
    ['no spread', 0, 0, 0.3, 0],
  ])('%s', (_case, value, spread, r, expected) => {
    expect(jitterValue(value, spread, fixed(r))).toBe(expected);
  });

  it('stays within half the spread and at one decimal', () => {
    for (let i = 0; i < 1000; i++) {
      const shown = jitterValue(12.4, 1);
      expect(shown).toBeGreaterThanOrEqual(11.9);
      expect(shown).toBeLessThanOrEqual(12.9);
      expect(Math.round(shown * 10) / 10).toBe(shown);
    }
  });
});

describe('demoTime', () => {
  it.each([
    [30, noon, '11:59:30'],
    [29.5, noon, '11:59:30'],
    [0.5, new Date(2024, 0, 1, 0, 0, 0, 0), '23:59:59'],
    [0, new Date(2024, 0, 1, 8, 5, 3, 999), '08:05:03'],
  ])('%s s before %o is %s', (seconds, now, text) => {
    expect(demoTime(seconds, now)).toBe(text);
  });
});

describe('demoDevices', () => {
  it('lists the three devices with their registers in order', () => {
    const rows = demoDevices.map((device) => [
      device.id,
      device.status,
      device.connType,
      device.details,
      device.slaveId,
    ]);
    expect(rows).toEqual([
      ['demo-1', 'online', 'tcp', '192.168.68.200:502', 1],
      ['demo-2', 'warning', 'tcp', '192.168.68.210:502', 2],
      ['demo-3', 'offline', 'rtu', 'COM3 @ 9600-8N1', 10],
    ]);
    expect(demoDevices.map((device) => device.registers.map((register) => register.label))).toEqual([
      ['Voltage L1', 'Current L1', 'Power L1', 'Frequency', 'Import kWh'],
      ['Watertemp', 'Buitentemp', 'COP'],
      ['Status', 'Charge Power'],
    ]);
  });
});

describe('generateLogPoints', () => {
  const now = noon.getTime();

  it('makes 500 points 3.6 s apart, from 30 minutes before load to 3.6 s before it', () => {
    const points = generateLogPoints(now, fixed(0.5));
    expect(points).toHaveLength(500);
    expect(points[0].ts).toBe(now - 1_800_000);
    expect(points[499].ts).toBe(now - 3_600);
    points.forEach((point, index) => expect(point.ts).toBe(now - 1_800_000 + index * 3_600));
    expect([points[0].time, points[1].time, points[499].time]).toEqual(['11:30:00', '11:30:03', '11:59:56']);
  });

  it('counts the energy up by 0.003 per point without rounding', () => {
    const points = generateLogPoints(now, fixed(0.5));
    expect(points[0]['Import kWh']).toBe(14523.7);
    expect(points[1]['Import kWh']).toBe(14523.7 + 0.003);
    expect(points[499]['Import kWh']).toBe(14523.7 + 499 * 0.003);
  });

  it('keeps voltage within 230.2 ± 1.5 and frequency at 50.0 or 50.1', () => {
    const points = generateLogPoints();
    for (const point of points) {
      expect(point['Voltage L1']).toBeGreaterThanOrEqual(228.7);
      expect(point['Voltage L1']).toBeLessThanOrEqual(231.7);
      expect([50, 50.1]).toContain(point.Frequency);
    }
  });

  it('ends 3.6 s before the time of the call by default', () => {
    const before = Date.now();
    const last = generateLogPoints().at(-1)!.ts;
    expect(last).toBeGreaterThanOrEqual(before - 3_600);
    expect(last).toBeLessThanOrEqual(Date.now() - 3_600);
  });
});

describe('generateScanResults', () => {
  const addresses = [0, 1, 2, 3, 6, 7, 12, 13, 14, 15, 30, 31, 40, 41, 42, 70, 71, 72, 73, 84, 85];

  it('gives 21 input-register results at the listed addresses, hinted by parity', () => {
    const results = generateScanResults(fixed(0.5));
    expect(results.map((result) => result.address)).toEqual(addresses);
    for (const result of results) {
      expect(result.function_code).toBe(4);
      expect(result.data_type_hint).toBe(result.address % 2 === 0 ? 'Float32 (high)' : 'Float32 (low)');
    }
    expect(results.find((result) => result.address === 41)?.data_type_hint).toBe('Float32 (low)');
    expect(results.find((result) => result.address === 42)?.data_type_hint).toBe('Float32 (high)');
  });

  it.each([
    [0, 0],
    [0.5, 32767],
    [0.99999999, 65534],
  ])('draws %s as the value %i', (r, value) => {
    expect(generateScanResults(fixed(r)).every((result) => result.value === value)).toBe(true);
  });
});

describe('generateConsoleEntries', () => {
  const entries = generateConsoleEntries(noon, fixed(0.5));

  it('makes 28 entries with the ids 1 to 28, oldest first', () => {
    expect(entries.map((entry) => entry.id)).toEqual(Array.from({ length: 28 }, (_, index) => index + 1));
    const times = entries.map((entry) => entry.timestamp);
    expect(times).toEqual([...times].sort());
    expect(times[0]).toBe('11:59:30');
    expect(times.at(-1)).toBe('11:59:59');
    expect(times.every((time) => /^\d{2}:\d{2}:\d{2}$/.test(time))).toBe(true);
  });

  it('pairs twelve reads with their answers, then a read, an exception, a read and a time-out', () => {
    expect(entries.map((entry) => entry.direction)).toEqual([
      ...Array.from({ length: 12 }, () => ['TX', 'RX']).flat(),
      'TX',
      'ERROR',
      'TX',
      'ERROR',
    ]);
  });

  it('builds the reads from address 2i with the 12 values in their answers', () => {
    const reads = entries.slice(0, 24);
    expect(reads[0].message).toBe('01 03 00 00 00 02 XX XX');
    expect(reads[0].description).toBe('Read 2 registers from address 0');
    expect(reads[22].message).toBe('01 03 00 16 00 02 XX XX');
    expect(reads[22].description).toBe('Read 2 registers from address 22');
    expect(reads[22].timestamp).toBe('11:59:52');
    expect(reads[1].message).toBe('01 03 04 80 80 80 80 XX XX');
    expect(reads.filter((entry) => entry.direction === 'RX').map((entry) => entry.description)).toEqual([
      '231.4 (Float32)',
      '4.8 (Float32)',
      '2847.5 (Float32)',
      '50.0 (Float32)',
      '12.3 (Float32)',
      '0.9 (Float32)',
      '1523.2 (Float32)',
      '230.8 (Float32)',
      '5.0 (Float32)',
      '2801.3 (Float32)',
      '50.0 (Float32)',
      '11.9 (Float32)',
    ]);
  });

  it('colours the frame parts and keeps the message equal to their texts', () => {
    expect(entries[0].parts).toEqual([
      { text: '01', color: '#60A5FA' },
      { text: '03', color: '#22C55E' },
      { text: '00 00', color: '#A3A3A3' },
      { text: '00 02', color: '#FAFAFA' },
      { text: 'XX XX', color: '#FB923C' },
    ]);
    const answerColors = entries[1].parts?.map((part) => part.color);
    expect(answerColors).toEqual(['#60A5FA', '#22C55E', '#A3A3A3', '#FAFAFA', '#FB923C']);
    for (const entry of entries.filter((entry) => entry.parts)) {
      expect(entry.message).toBe(partsToText(entry.parts!));
    }
  });

  it('draws each answer byte at random', () => {
    const bytes = [0, 0.999, 0.5, 0.25];
    let draw = 0;
    const answer = generateConsoleEntries(noon, () => bytes[draw++ % bytes.length])[1];
    expect(answer.message).toBe('01 03 04 00 FF 80 40 XX XX');
  });

  it('ends with the fixed read, exception, read and time-out', () => {
    expect(entries.slice(24)).toEqual([
      {
        id: 25,
        timestamp: '11:59:54',
        direction: 'TX',
        message: '01 04 01 F4 00 02 XX XX',
        description: 'Read 2 registers from address 500',
        parts: [
          { text: '01', color: '#60A5FA' },
          { text: '04', color: '#22C55E' },
          { text: '01 F4', color: '#A3A3A3' },
          { text: '00 02', color: '#FAFAFA' },
          { text: 'XX XX', color: '#FB923C' },
        ],
      },
      {
        id: 26,
        timestamp: '11:59:54',
        direction: 'ERROR',
        message: '01 84 02 XX XX',
        description: 'Exception 02: Illegal Data Address — register 500 bestaat niet',
        parts: [
          { text: '01', color: '#60A5FA' },
          { text: '84', color: '#EF4444' },
          { text: '02', color: '#EF4444' },
          { text: 'XX XX', color: '#FB923C' },
        ],
      },
      {
        id: 27,
        timestamp: '11:59:57',
        direction: 'TX',
        message: '0A 03 00 00 00 0A XX XX',
        description: 'Read 10 Holding Registers from address 0 (slave 10)',
      },
      {
        id: 28,
        timestamp: '11:59:59',
        direction: 'ERROR',
        message: 'Timeout: geen antwoord van slave 10 binnen 1000ms',
        description: 'Controleer kabel, slave ID, en baudrate',
      },
    ]);
    expect(entries[26]).not.toHaveProperty('parts');
  });
});
