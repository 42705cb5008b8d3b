import { useCallback, useState, type Dispatch, type SetStateAction } from 'react';
import { useConnectionStore } from '../stores/connectionStore';
import type { SerialPortEntry } from '../types';

/**
 * The system's serial ports for a form with a `serialPort` field: loading them chooses the first one when the
 * form has none yet; a failed listing keeps what was shown.
 */
export function useSerialPortList<Form extends { serialPort: string }>(setForm: Dispatch<SetStateAction<Form>>) {
  const listSerialPorts = useConnectionStore((state) => state.listSerialPorts);
  const [ports, setPorts] = useState<SerialPortEntry[]>([]);
  const [loadingPorts, setLoadingPorts] = useState(false);

  const loadPorts = useCallback(async () => {
    setLoadingPorts(true);
    try {
      const listed = await listSerialPorts();
      setPorts(listed);
      if (listed.length > 0) {
        setForm((current) => (current.serialPort === '' ? { ...current, serialPort: listed[0].name } : current));
      }
    } catch {
      // The list keeps what it showed.
    } finally {
      setLoadingPorts(false);
    }
  }, [listSerialPorts, setForm]);

  return { ports, loadingPorts, loadPorts };
}
