import { StatusWave } from '../../common/StatusWave';
import { hasException } from './discoverTexts';

/** "Online", or "Exception" when the probe read got an exception response. */
export function StatusCell({ exceptionCode }: { exceptionCode: number | null }) {
  const exception = hasException(exceptionCode);
  return (
    <span className="flex items-center gap-2">
      <StatusWave status={exception ? 'warning' : 'online'} />
      <span className={exception ? 'text-yellow-400' : 'text-green-400'}>{exception ? 'Exception' : 'Online'}</span>
    </span>
  );
}
