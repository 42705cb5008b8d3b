import { useMemo } from 'react';
import { BackButton } from '../../common/FormButtons';
import { Spinner } from '../../common/Spinner';
import type { LogDataPoint, LogSession } from '../../types';
import { chartSample, sessionChart } from './chartPoints';
import { sessionStatistics } from './figures';
import { LogChart } from './LogChart';
import { dateTimeText, fixedText, seriesColor } from './loggerTexts';
import { SessionTable } from './SessionTable';

export const shownRowLimit = 2000;

interface SessionScreenProps {
  sessionId: string;
  session: LogSession | undefined;
  rows: LogDataPoint[];
  loading: boolean;
  onBack: () => void;
}

function SessionContent({ rows }: { rows: LogDataPoint[] }) {
  const chart = useMemo(() => {
    const { points, labels } = sessionChart(rows);
    return { points: chartSample(points, labels), labels };
  }, [rows]);
  const statistics = useMemo(() => sessionStatistics(rows), [rows]);
  const shown = rows.length > shownRowLimit ? rows.slice(0, shownRowLimit) : rows;
  return (
    <>
      <div className="rounded-lg border border-neutral-700 bg-[#171717] p-4">
        <LogChart
          points={chart.points}
          series={chart.labels.map((label, index) => ({ label, color: seriesColor(index) }))}
          kind="line"
          height={256}
          strokeWidth={1.5}
        />
      </div>
      <section>
        <h3 className="mb-2 text-sm font-medium text-neutral-300">Statistieken</h3>
        <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
          {statistics.map((entry) => (
            <div key={entry.label} className="rounded-lg border border-neutral-700 bg-[#1a1a1a] p-3 text-xs">
              <div className="mb-1 font-medium text-white">{entry.label}</div>
              <div className="space-y-0.5 font-mono text-neutral-400">
                <div>{`Min: ${fixedText(entry.min, 1)}`}</div>
                <div>{`Max: ${fixedText(entry.max, 1)}`}</div>
                <div>{`Gem: ${fixedText(entry.mean, 2)}`}</div>
                <div>{`SD: ${fixedText(entry.sd, 2)}`}</div>
              </div>
            </div>
          ))}
        </div>
      </section>
      <section>
        <SessionTable rows={shown} />
        {rows.length > shownRowLimit && (
          <p className="mt-2 text-xs text-neutral-500">{`Eerste ${shownRowLimit} van ${rows.length} records getoond`}</p>
        )}
      </section>
    </>
  );
}

export function SessionScreen({ sessionId, session, rows, loading, onBack }: SessionScreenProps) {
  const started = session ? `${dateTimeText(session.start_time)} | ` : '';
  return (
    <div className="space-y-4">
      <header className="flex items-center gap-4">
        <BackButton onClick={onBack}>Terug</BackButton>
        <div>
          <h2 className="text-lg font-semibold text-white">{session?.name ?? sessionId}</h2>
          <p className="text-xs text-neutral-500">{`${started}${rows.length} records`}</p>
        </div>
      </header>
      {loading ? (
        <div className="flex justify-center py-12">
          <Spinner size={24} className="text-neutral-500" role="img" aria-label="laden" />
        </div>
      ) : (
        <SessionContent rows={rows} />
      )}
    </div>
  );
}
