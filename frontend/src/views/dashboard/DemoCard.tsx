import { StatusWave } from '../../common/StatusWave';
import type { DemoDevice } from '../../stores/demoData';
import { CardFooter, cardClass, LinkIcon, ReadingRow } from './CardParts';
import { demoValueKey } from './useDemoValues';

function demoWave(status: string): string {
  return status === 'online' || status === 'warning' ? status : 'offline';
}

export function DemoCard({ device, values }: { device: DemoDevice; values: Record<string, number> }) {
  return (
    <article aria-label={device.name} className={cardClass}>
      <div className="flex items-start gap-2 px-4 pb-2 pt-3">
        <StatusWave status={demoWave(device.status)} />
        <div className="min-w-0 flex-1">
          <div className="truncate text-sm font-medium text-white">{device.name}</div>
          <div className="mt-0.5 flex items-center gap-1.5 text-xs text-neutral-500">
            <LinkIcon serial={device.connType === 'rtu'} />
            <span className="truncate font-mono">{device.details}</span>
            <span className="shrink-0">{`ID: ${device.slaveId}`}</span>
          </div>
        </div>
      </div>
      <div className="flex-1 px-4 pb-2">
        {device.registers.map((register) => (
          <ReadingRow
            key={register.address}
            label={register.label}
            value={values[demoValueKey(device.id, register.address)] ?? register.value}
            unit={register.unit}
          />
        ))}
      </div>
      <CardFooter left="Demo apparaat" intervalSeconds={2} />
    </article>
  );
}
