import type { ReactNode } from 'react';
import type { ChartKind } from './LogChart';

export interface FigureGroup {
  key: string;
  color?: string;
  label?: string;
  text: string;
}

interface RecordingPanelProps {
  sessionName: string;
  figures: FigureGroup[];
  kind: ChartKind;
  onKindChange: (kind: ChartKind) => void;
  status: ReactNode;
  chart: ReactNode;
}

const gap = '  ';

function KindButton({ active, onClick, children }: { active: boolean; onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={`rounded px-3 py-1 text-xs ${
        active ? 'bg-[#3B82F6] text-white' : 'bg-neutral-800 text-neutral-400 hover:text-neutral-200'
      }`}
    >
      {children}
    </button>
  );
}

/** The layout shared by the live recording and the demo example: figures, chart kind, status and chart. */
export function RecordingPanel({ sessionName, figures, kind, onKindChange, status, chart }: RecordingPanelProps) {
  return (
    <section className="space-y-3 rounded-lg border border-neutral-700 bg-[#171717] p-4">
      <p className="whitespace-pre-wrap font-mono text-xs text-neutral-300">
        <span className="text-white">{`Sessie: ${sessionName}`}</span>
        {figures.map((group) => (
          <span key={group.key}>
            {gap}
            {group.color && (
              <span
                role="img"
                aria-label={group.label}
                title={group.label}
                className="mr-1.5 inline-block h-2 w-2 rounded-full align-middle"
                style={{ backgroundColor: group.color }}
              />
            )}
            {group.text}
          </span>
        ))}
      </p>
      <div className="flex items-center gap-2">
        <KindButton active={kind === 'line'} onClick={() => onKindChange('line')}>
          Lijn
        </KindButton>
        <KindButton active={kind === 'bar'} onClick={() => onKindChange('bar')}>
          Staaf
        </KindButton>
        <div className="ml-auto text-xs">{status}</div>
      </div>
      {chart}
    </section>
  );
}
