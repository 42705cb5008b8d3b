import { useCallback, useEffect, useRef, type Dispatch, type SetStateAction } from 'react';
import { callCommand } from '../../bridge';
import { clockTime } from '../../stores/consoleFrames';
import { registerValue, timerKey, type DashboardCard, type DashboardRegister } from './dashboardCards';

type SetCards = Dispatch<SetStateAction<DashboardCard[]>>;

// Reads one register after the other over the card's own link; null as soon as one read fails, undefined when
// the view was left before the cycle ended (its remaining registers are not read).
async function readCard(
  connectionId: string,
  registers: DashboardRegister[],
  shown: () => boolean,
): Promise<Record<number, number> | null | undefined> {
  const values: Record<number, number> = {};
  for (const register of registers) {
    if (!shown()) return undefined;
    let words: number[];
    try {
      words = await callCommand<number[]>('read_registers', {
        functionCode: register.fc,
        startAddress: register.address,
        count: register.isFloat32 ? 2 : 1,
        connectionId,
      });
    } catch {
      return null;
    }
    values[register.address] = registerValue(words, register.isFloat32);
  }
  return values;
}

// The outcome goes to the card as it stands when the cycle ends; a card closed meanwhile stays closed.
async function pollCard(card: DashboardCard, setCards: SetCards, shown: () => boolean): Promise<void> {
  const values = await readCard(card.connectionId, card.registers, shown);
  if (values === undefined) return;
  const lastPoll = clockTime(new Date());
  setCards((cards) =>
    cards.map((current) => {
      if (current.connectionId !== card.connectionId) return current;
      return values ? { ...current, values, lastPoll, status: 'online' } : { ...current, status: 'error' };
    }),
  );
}

/**
 * One repeating poll per card. Whenever a card comes or goes or an interval changes, every timer stops and
 * every card polls at once and starts again. A tick starts no cycle while that card's last one still runs, so
 * a device slower than the interval gets no queue of reads. Returns the function that stops one card's timer.
 */
export function useCardPolling(cards: DashboardCard[], setCards: SetCards): (connectionId: string) => void {
  const cardsRef = useRef(cards);
  cardsRef.current = cards;
  const timers = useRef(new Map<string, ReturnType<typeof setInterval>>());
  // Per card, its cycles that have not ended; a restart's immediate cycle may join one still running.
  const runningCycles = useRef(new Map<string, number>());
  const key = timerKey(cards);
  const mounted = useRef(false);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    const running = timers.current;
    const cycles = runningCycles.current;
    for (const card of cardsRef.current) {
      const id = card.connectionId;
      const count = (change: number) => cycles.set(id, (cycles.get(id) ?? 0) + change);
      const poll = async () => {
        count(1);
        try {
          await pollCard(card, setCards, () => mounted.current);
        } finally {
          count(-1);
        }
      };
      void poll();
      running.set(
        id,
        setInterval(() => {
          if (!cycles.get(id)) void poll();
        }, card.pollInterval),
      );
    }
    return () => {
      for (const timer of running.values()) clearInterval(timer);
      running.clear();
    };
  }, [key, setCards]);

  return useCallback((connectionId: string) => {
    clearInterval(timers.current.get(connectionId));
    timers.current.delete(connectionId);
  }, []);
}
