import { fireEvent, render } from '@testing-library/react';
import { Bar, BarChart, CartesianGrid, Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { describe, expect, it, vi } from 'vitest';
import { chartPoint, pointValue, thinnedTicks, type ChartPoint } from './chartPoints';
import { chartMargin, LogChart, type ChartSeries } from './LogChart';
import { tightRows } from './SeriesTooltip';

// The live chart's look drawn by the library alone, with its own time axis: a <Line> or a <Bar> per label.
function LibraryChart({ points, series, kind }: { points: ChartPoint[]; series: ChartSeries[]; kind: 'line' | 'bar' }) {
  const tick = { fill: '#888', fontSize: 10 };
  const frame = [
    <CartesianGrid key="grid" strokeDasharray="3 3" stroke="#333" />,
    <XAxis key="x" dataKey="time" ticks={thinnedTicks(points, 10)} interval={0} tick={tick} />,
    <YAxis key="y" tick={tick} />,
  ];
  const readerOf = (label: string) => (point: ChartPoint) => pointValue(point, label);
  return (
    <ResponsiveContainer width="100%" height={192} initialDimension={{ width: 600, height: 192 }}>
      {kind === 'bar' ? (
        <BarChart data={points} margin={chartMargin}>
          {frame}
          {series.map(({ label, color }) => (
            <Bar key={label} dataKey={readerOf(label)} name={label} fill={color} isAnimationActive={false} />
          ))}
        </BarChart>
      ) : (
        <LineChart data={points} margin={chartMargin}>
          {frame}
          <Tooltip
            contentStyle={{ backgroundColor: '#262626', border: '1px solid #444', borderRadius: 8, fontSize: 12 }}
            isAnimationActive={false}
            itemSorter={(entry) => series.findIndex(({ label }) => label === entry.name)}
          />
          {series.map(({ label, color }) => (
            <Line
              key={label}
              type="monotone"
              dataKey={readerOf(label)}
              name={label}
              stroke={color}
              strokeWidth={2}
              dot={false}
              isAnimationActive={false}
            />
          ))}
        </LineChart>
      )}
    </ResponsiveContainer>
  );
}

const series: ChartSeries[] = [
  { label: 'Voltage L1', color: '#3B82F6' },
  { label: 'Frequency', color: '#FB923C' },
  { label: 'P.tot [kW]', color: '#22C55E' },
];

function pointsOf(value: (index: number, series: number) => number | null, count = 40): ChartPoint[] {
  return Array.from({ length: count }, (_, index) =>
    chartPoint(
      `12:00:${String(index).padStart(2, '0')}`,
      series.map(({ label }, number): [string, number | null] => [label, value(index, number)]),
    ),
  );
}

// What places and colours an element of the time axis or the grid.
const drawnAttributes: Record<string, string[]> = {
  line: ['class', 'x1', 'y1', 'x2', 'y2', 'stroke', 'fill', 'stroke-dasharray'],
  text: ['class', 'x', 'y', 'stroke', 'fill', 'font-size', 'text-anchor'],
  tspan: ['x', 'dy'],
};

function drawing(container: HTMLElement) {
  const texts = (selector: string) => [...container.querySelectorAll(selector)].map((element) => element.textContent);
  return {
    curves: [...container.querySelectorAll('.recharts-line path.recharts-curve')].map((path) => [
      path.getAttribute('d'),
      path.getAttribute('stroke'),
      path.getAttribute('stroke-width'),
    ]),
    valueTicks: texts('.recharts-yAxis-tick-labels .recharts-cartesian-axis-tick-value'),
    timeTicks: texts('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value'),
    // Where the time axis, its labels, their tick lines and the grid's lines stand, and how they look.
    timeAxis: [
      ...container.querySelectorAll(
        '.recharts-xAxis line, .recharts-xAxis-tick-labels text, .recharts-xAxis-tick-labels tspan, .recharts-cartesian-grid line',
      ),
    ].map((element) => drawnAttributes[element.tagName].map((name) => element.getAttribute(name))),
    bars: [...container.querySelectorAll('.recharts-bar-rectangle path')].map((bar) => [
      bar.getAttribute('d'),
      bar.getAttribute('fill'),
    ]),
  };
}

async function hovered(chart: JSX.Element, clientX: number) {
  const { container, unmount } = render(chart);
  fireEvent.mouseMove(container.querySelector('.recharts-wrapper')!, { clientX, clientY: 100 });
  await new Promise((resolve) => setTimeout(resolve, 20));
  const box = container.querySelector<HTMLElement>('.recharts-tooltip-wrapper');
  const seen = {
    shown: box?.style.visibility,
    tooltip: box?.innerHTML,
    dots: [...container.querySelectorAll('.recharts-active-dot circle')].map((dot) => dot.outerHTML),
    cursor: container.querySelector('.recharts-tooltip-cursor')?.getAttribute('d'),
  };
  unmount();
  return seen;
}

const liveChart = (points: ChartPoint[], kind: 'line' | 'bar' = 'line') => (
  <LogChart points={points} series={series} kind={kind} height={192} strokeWidth={2} animate={false} timeLabels={10} />
);

describe('the live line chart', () => {
  it.each<[string, (index: number, series: number) => number | null]>([
    ['mains values', (index, number) => 230 + number + Math.sin(index / 5)],
    ['negative values', (index, number) => -5 - number + Math.cos(index)],
    ['values around zero', (index, number) => (index % 7) - 3 + number / 10],
    ['gaps', (index, number) => (index % 5 === 2 ? null : 50 + index * number)],
    ['one flat value', () => 7],
    ['tiny values', (index, number) => 0.001 * (index + number)],
  ])('draws its curves, axes and grid as the library lines would: %s', (_name, value) => {
    const points = pointsOf(value);
    const library = render(<LibraryChart points={points} series={series} kind="line" />);
    const expected = drawing(library.container);
    library.unmount();
    const { container } = render(liveChart(points));
    expect(expected.curves).toHaveLength(3);
    expect(drawing(container)).toEqual(expected);
  });

  it('draws its bars, axes and grid as the library bars would', () => {
    const points = pointsOf((index, number) => (index % 5 === 2 ? null : 50 + index * number));
    const library = render(<LibraryChart points={points} series={series} kind="bar" />);
    const expected = drawing(library.container);
    library.unmount();
    const { container } = render(liveChart(points, 'bar'));
    expect(expected.bars.length).toBeGreaterThan(0);
    expect(drawing(container)).toEqual(expected);
  });

  // Measuring a text lays the page out there and then; a label of a new clock second would be measured on
  // every drawing.
  it.each<'line' | 'bar'>(['line', 'bar'])('draws a new point of its %ss without measuring any text', (kind) => {
    const points = pointsOf((_index, number) => 230 + number, 41);
    const { rerender } = render(liveChart(points.slice(0, 40), kind));
    const measured = vi.spyOn(Element.prototype, 'getBoundingClientRect');
    try {
      rerender(liveChart(points.slice(1), kind));
      expect(drawing(document.body).timeTicks.at(-1)).toBe('12:00:40');
      expect(measured).not.toHaveBeenCalled();
    } finally {
      measured.mockRestore();
    }
  });

  it.each<[string, 'line' | 'bar', boolean | undefined]>([
    ['live', 'line', false],
    ['stored', 'line', undefined],
    ['bar', 'bar', false],
  ])('leaves room right of the %s chart for the second half of its last time label', (_name, kind, animate) => {
    const { container } = render(
      <LogChart points={pointsOf(() => 1)} series={series} kind={kind} height={192} strokeWidth={2} animate={animate} />,
    );
    const labels = container.querySelectorAll('.recharts-xAxis-tick-labels .recharts-cartesian-axis-tick-value');
    const last = labels[labels.length - 1];
    expect(last.getAttribute('text-anchor')).toBe('middle');
    // Half of "12:00:39" at size 10 takes some 22 px.
    expect(600 - Number(last.getAttribute('x'))).toBeGreaterThanOrEqual(24);
  });

  it('shows the tooltip, its cursor and the dots under the pointer as the library lines would', async () => {
    const points = pointsOf((index, number) => (number === 1 && index === 5 ? null : 230 + index - number), 10);
    for (const clientX of [330, 360]) {
      const expected = await hovered(<LibraryChart points={points} series={series} kind="line" />, clientX);
      expect(expected.tooltip).toContain('recharts-tooltip-item');
      expect(expected.shown).toBe('visible');
      expect(await hovered(liveChart(points), clientX)).toEqual(expected);
    }
  });
});

describe('the tooltip of many series', () => {
  // The live chart leaves 187 px below the plot's top: 37 px of box and time, 24 px a roomy entry, 15 a tight one.
  it.each([
    [2, 187, undefined],
    [6, 187, undefined],
    [7, 187, 10],
    [50, 187, 10],
    [50, 100, 4],
    [20, 40, 1],
  ])('stands %d entries in %d px as the library does, or in columns of tight lines: %s a column', (entries, room, rows) => {
    expect(tightRows(entries, room)).toBe(rows);
  });

  // The logger's rows as "Register toevoegen" names them: not in the alphabet's order.
  const many: ChartSeries[] = ['Voltage L1', 'Frequency', ...Array.from({ length: 48 }, (_, n) => `Reg ${n + 3}`)].map(
    (label, index) => ({ label, color: index % 2 ? '#FB923C' : '#3B82F6' }),
  );
  const points = Array.from({ length: 10 }, (_, index) =>
    chartPoint(
      `12:00:${String(index).padStart(2, '0')}`,
      many.map(({ label }, number): [string, number] => [label, 230 + number + index / 10]),
    ),
  );

  it.each<[string, 'line' | 'bar', boolean | undefined]>([
    ['live lines', 'line', false],
    ['live bars', 'bar', false],
    ['stored lines', 'line', undefined],
  ])('lists the %s in row order, in columns that stay within the chart', async (_name, kind, animate) => {
    const { container } = render(
      <LogChart points={points} series={many} kind={kind} height={192} strokeWidth={2} animate={animate} />,
    );
    fireEvent.mouseMove(container.querySelector('.recharts-wrapper')!, { clientX: 300, clientY: 100 });
    await new Promise((resolve) => setTimeout(resolve, 20));
    const box = container.querySelector<HTMLElement>('.recharts-default-tooltip')!;
    const names = [...box.querySelectorAll('.recharts-tooltip-item-name')].map((name) => name.textContent);
    expect(names).toEqual(many.map(({ label }) => label));

    // jsdom lays nothing out: the box's own measures say how far it reaches. The grid's lines span the plot.
    const grid = container.querySelector('.recharts-cartesian-grid-horizontal line')!;
    const plotWidth = Number(grid.getAttribute('x2')) - Number(grid.getAttribute('x1'));
    const plotTop = Math.min(
      ...[...container.querySelectorAll('.recharts-cartesian-grid-horizontal line')].map((line) => Number(line.getAttribute('y1'))),
    );
    const list = box.querySelector<HTMLElement>('.recharts-tooltip-item-list')!;
    const [, rows, linePx] = /^repeat\((\d+), (\d+)px\)$/.exec(list.style.gridTemplateRows)!.map(Number);
    expect(box.style.lineHeight).toBe(`${linePx}px`);
    // Down each column, the columns side by side.
    expect(list).toHaveClass('grid', 'grid-flow-col');
    expect(box).toHaveStyle({ padding: '10px', border: '1px solid #444' });
    // The library places a box that fits the plot's width inside it, and none above the plot's top.
    expect(2 * 1 + 2 * 10 + linePx + rows * linePx).toBeLessThanOrEqual(192 - plotTop);
    expect(parseFloat(box.style.maxWidth)).toBeLessThanOrEqual(plotWidth);
  });
});
