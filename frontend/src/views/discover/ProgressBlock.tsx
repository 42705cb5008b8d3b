import { Spinner } from '../../common/Spinner';
import type { DiscoveryProgress } from '../../types';
import { barPercent, foundText, progressText, timeLeftText, type DiscoverMode } from './discoverTexts';

const barColors: Record<DiscoverMode, string> = { tcp: 'bg-[#3B82F6]', rtu: 'bg-[#FB923C]' };

interface ProgressBlockProps {
  progress: DiscoveryProgress;
  mode: DiscoverMode;
  resultCount: number;
  scanning: boolean;
  startTime: number | null;
}

export function ProgressBlock({ progress, mode, resultCount, scanning, startTime }: ProgressBlockProps) {
  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between text-sm">
        <span className="text-neutral-300">{progressText(progress, mode)}</span>
        <span className="flex items-center gap-2 text-neutral-400">
          <span>{foundText(resultCount)}</span>
          {scanning && (
            <>
              <span className="font-mono text-xs text-neutral-500">{timeLeftText(progress, startTime, Date.now())}</span>
              <Spinner size={12} />
            </>
          )}
        </span>
      </div>
      <div className="h-2 overflow-hidden rounded bg-neutral-700">
        <div
          role="progressbar"
          aria-valuenow={barPercent(progress)}
          aria-valuemin={0}
          aria-valuemax={100}
          className={`h-full ${barColors[mode]}`}
          style={{ width: `${barPercent(progress)}%` }}
        />
      </div>
    </div>
  );
}
