import { useEffect, useState } from 'react';
import { durationText } from './loggerTexts';

const tickMs = 1000;

/** "REC " and the time since `startedAt`, counted once a second; its tick draws this text and nothing else. */
export function RecordingClock({ startedAt }: { startedAt: number }) {
  const [elapsedMs, setElapsedMs] = useState(() => Date.now() - startedAt);
  useEffect(() => {
    const timer = setInterval(() => setElapsedMs(Date.now() - startedAt), tickMs);
    return () => clearInterval(timer);
  }, [startedAt]);
  return `REC ${durationText(elapsedMs)}`;
}
