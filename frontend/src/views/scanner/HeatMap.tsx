import { useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import type { ScanError, ScanResult } from '../../types';
import { firstResultByAddress, heatMapColors, heatMapSize, hoveredAddress, hoverLines, paintHeatMap } from './heatMap';

interface HeatMapProps {
  results: readonly ScanResult[];
  errors: readonly ScanError[];
  startText: string;
  endText: string;
}

const legend = [
  { color: heatMapColors.unscanned, label: 'Niet gescand', border: true },
  { color: heatMapColors.zero, label: 'Waarde 0' },
  { color: heatMapColors.nonZero, label: 'Non-zero' },
  { color: heatMapColors.exception, label: 'Exception' },
];

/** All 65,536 addresses on one canvas, redrawn as one image. */
export function HeatMap({ results, errors, startText, endText }: HeatMapProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const imageRef = useRef<ImageData | null>(null);
  const [hovered, setHovered] = useState<number | null>(null);
  const firstAt = useMemo(() => firstResultByAddress(results), [results]);

  useEffect(() => {
    const context = canvasRef.current?.getContext('2d');
    if (!context) return;
    const image = (imageRef.current ??= context.createImageData(heatMapSize, heatMapSize));
    paintHeatMap(new Uint32Array(image.data.buffer), results, errors, Number(startText), Number(endText));
    context.putImageData(image, 0, 0);
  }, [results, errors, startText, endText]);

  const onMouseMove = (event: MouseEvent<HTMLCanvasElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    setHovered(hoveredAddress(event.clientX - box.left, event.clientY - box.top, box.width, box.height));
  };

  const found = hovered === null ? undefined : results[firstAt[hovered] - 1];
  return (
    <div className="inline-block">
      {/* The border sits outside the canvas, so that the canvas's box is the map itself. */}
      <div className="relative overflow-hidden rounded-lg border border-neutral-700">
        <canvas
          ref={canvasRef}
          width={heatMapSize}
          height={heatMapSize}
          aria-label="Heatmap"
          onMouseMove={onMouseMove}
          onMouseLeave={() => setHovered(null)}
          className="block cursor-crosshair [image-rendering:pixelated]"
          style={{ width: heatMapSize, height: heatMapSize }}
        />
        {hovered !== null && (
          <div
            role="tooltip"
            className="pointer-events-none absolute right-2 top-2 rounded border border-neutral-600 bg-[#1a1a1a]/95 px-3 py-2 font-mono text-[11px] text-neutral-200 shadow-lg"
          >
            {hoverLines(hovered, found).map((line) => (
              <div key={line.text} className={line.muted ? 'text-neutral-500' : undefined}>
                {line.text}
              </div>
            ))}
          </div>
        )}
      </div>
      <div className="mt-3 flex gap-4 text-xs text-neutral-400">
        {legend.map((entry) => (
          <span key={entry.label} className="flex items-center gap-1.5">
            <span
              className={`inline-block h-3 w-3 rounded-sm ${entry.border ? 'border border-[#404040]' : ''}`}
              style={{ backgroundColor: entry.color }}
            />
            {entry.label}
          </span>
        ))}
      </div>
    </div>
  );
}
