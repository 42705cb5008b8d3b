import { useEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import { onMotionFrame } from '../../common/pulse';
import { durationText } from './loggerTexts';

const secondOf = (milliseconds: number) => Math.floor(milliseconds / 1000);

/**
 * "REC " and the time since `startedAt` in whole seconds, counted on the motion frames that move the dot
 * beside it and drawn at once, in the frame the dot pays for; its tick draws this text and nothing else.
 */
export function RecordingClock({ startedAt }: { startedAt: number }) {
  const [elapsedSeconds, setElapsedSeconds] = useState(() => secondOf(Date.now() - startedAt));
  useEffect(
    () => onMotionFrame(() => flushSync(() => setElapsedSeconds(secondOf(Date.now() - startedAt)))),
    [startedAt],
  );
  return `REC ${durationText(elapsedSeconds * 1000)}`;
}
