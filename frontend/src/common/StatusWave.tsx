import { useMotion } from './useMotion';

export type WaveStatus = 'online' | 'offline' | 'alert' | 'warning' | 'info';

interface WaveLine {
  path: string;
  color: string;
  pulses?: boolean;
  dashArray?: string;
}

const waveLines: Record<WaveStatus, WaveLine> = {
  online: {
    path: 'M1 14 L6 14 L9 5 L12 14 L16 5 L19 14 L27 14',
    color: '#22C55E',
    pulses: true,
  },
  offline: { path: 'M1 9 L27 9', color: '#EF4444', dashArray: '3 3' },
  alert: { path: 'M1 14 L6 14 L9 1 L12 16 L15 6 L17 12 L19 14 L27 14', color: '#FB923C' },
  warning: { path: 'M1 14 L7 14 L9 5 L11 14 L13 6 L15 14 L17 5 L19 14 L27 14', color: '#EAB308' },
  info: { path: 'M1 14 L8 14 L10 10 L12 14 L16 10 L18 14 L27 14', color: '#3B82F6' },
};

function lineOf(status: string): WaveLine | undefined {
  return Object.hasOwn(waveLines, status) ? waveLines[status as WaveStatus] : undefined;
}

export function StatusWave({ status }: { status: string }) {
  const line = lineOf(status);
  const icon = useMotion<SVGSVGElement>('glow', line?.pulses === true);
  return (
    <svg
      ref={icon}
      role="img"
      aria-label={status}
      width={28}
      height={18}
      viewBox="0 0 28 18"
      fill="none"
      className="shrink-0"
    >
      {line && (
        <path
          d={line.path}
          stroke={line.color}
          strokeWidth={2}
          strokeLinecap="round"
          strokeLinejoin="round"
          strokeDasharray={line.dashArray}
        />
      )}
    </svg>
  );
}
