import { Unplug } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useConnectionStore } from '../../stores/connectionStore';
import type { ByteOrder } from '../../values/byteOrder';
import { addressFromText, readCount, takeTemplateHandOver, templatePollIntervalMs } from './readSettings';
import { ReadForm } from './ReadForm';
import { RegisterTable } from './RegisterTable';
import { WriteConfirmDialog } from './WriteConfirmDialog';
import { WriteForm } from './WriteForm';
import { deviceText, planWrite, type WriteDataType } from './writePlan';

interface ReadRows {
  values: number[];
  start: number;
}

function NotConnected() {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
      <Unplug size={48} className="text-neutral-600" />
      <h2 className="text-lg font-medium text-neutral-300">Explorer</h2>
      <div className="text-sm text-neutral-500">Maak eerst een verbinding via het Connect tabblad</div>
    </div>
  );
}

export function ExplorerView() {
  const status = useConnectionStore((state) => state.status);
  const connectionType = useConnectionStore((state) => state.connectionType);
  const ip = useConnectionStore((state) => state.ip);
  const port = useConnectionStore((state) => state.port);
  const portName = useConnectionStore((state) => state.portName);
  const slaveId = useConnectionStore((state) => state.slaveId);
  const readRegisters = useConnectionStore((state) => state.readRegisters);
  const writeCoil = useConnectionStore((state) => state.writeCoil);
  const writeRegister = useConnectionStore((state) => state.writeRegister);
  const writeMultipleRegisters = useConnectionStore((state) => state.writeMultipleRegisters);
  const connected = status === 'connected';

  // Taken once, as the view is created: the Templates view leaves it just before switching here.
  const [handOver] = useState(takeTemplateHandOver);
  const [functionCode, setFunctionCode] = useState(handOver?.functionCode ?? 4);
  const [startText, setStartText] = useState(handOver?.startText ?? '0');
  const [countText, setCountText] = useState(handOver?.countText ?? '10');
  const [pollInterval, setPollInterval] = useState(handOver ? templatePollIntervalMs : 0);
  const [autoPoll, setAutoPoll] = useState(false);
  const [reading, setReading] = useState(false);
  const [rows, setRows] = useState<ReadRows | null>(null);
  const [readError, setReadError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<ReadonlySet<number>>(() => new Set());
  const [note, setNote] = useState(handOver?.note ?? null);

  const [writeAddressText, setWriteAddressText] = useState('0');
  const [writeValueText, setWriteValueText] = useState('0');
  const [writeType, setWriteType] = useState<WriteDataType>('UInt16');
  const [writeOrder, setWriteOrder] = useState<ByteOrder>('ABCD');
  const [writing, setWriting] = useState(false);
  const [writeError, setWriteError] = useState<string | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);

  // Reads of this view still waiting for their answer, whoever started them. The reading flag cannot tell:
  // the first read to end clears it.
  const outstandingReads = useRef(0);

  const read = useCallback(async () => {
    if (!connected) return;
    outstandingReads.current += 1;
    setReading(true);
    setReadError(null);
    const start = addressFromText(startText);
    try {
      const values = await readRegisters(functionCode, start, readCount(countText));
      setRows({ values, start });
    } catch (error) {
      setReadError(String(error));
    } finally {
      outstandingReads.current -= 1;
      setReading(false);
    }
  }, [connected, functionCode, startText, countText, readRegisters]);

  // `read` changes with the connected state, the function code and both texts, so each of those restarts
  // the timer with an immediate read, as do the switch and the interval. A tick lets a read still out go
  // first: a device slower than the interval would otherwise pile up reads in the backend.
  const polling = autoPoll && pollInterval > 0 && connected;
  useEffect(() => {
    if (!polling) return;
    void read();
    const timer = setInterval(() => {
      if (outstandingReads.current === 0) void read();
    }, pollInterval);
    return () => clearInterval(timer);
  }, [polling, pollInterval, read]);

  const toggleRow = useCallback((index: number) => {
    setExpanded((open) => {
      const next = new Set(open);
      if (!next.delete(index)) next.add(index);
      return next;
    });
  }, []);

  const write = async () => {
    setDialogOpen(false);
    setWriting(true);
    setWriteError(null);
    const address = addressFromText(writeAddressText);
    const plan = planWrite(writeType, writeValueText, writeOrder);
    try {
      if (plan.kind === 'coil') await writeCoil(address, plan.state);
      else if (plan.kind === 'register') await writeRegister(address, plan.word);
      else await writeMultipleRegisters(address, plan.words);
    } catch (error) {
      setWriteError(String(error));
    } finally {
      setWriting(false);
    }
  };

  if (!connected) return <NotConnected />;

  return (
    <>
      <div className="space-y-4">
        <ReadForm
          functionCode={functionCode}
          onFunctionCodeChange={setFunctionCode}
          startText={startText}
          onStartTextChange={setStartText}
          countText={countText}
          onCountTextChange={setCountText}
          pollInterval={pollInterval}
          onPollIntervalChange={setPollInterval}
          autoPoll={autoPoll}
          onAutoPollChange={setAutoPoll}
          reading={reading}
          onRead={() => void read()}
          error={readError}
        />
        {note !== null && (
          <div className="flex items-center justify-between rounded-lg border border-blue-500/30 bg-blue-500/10 px-4 py-2 text-sm text-blue-400">
            <span>{note}</span>
            <button type="button" onClick={() => setNote(null)} className="text-xs text-blue-400 hover:text-blue-300">
              Sluiten
            </button>
          </div>
        )}
        {rows ? (
          <RegisterTable values={rows.values} start={rows.start} expanded={expanded} onToggle={toggleRow} />
        ) : (
          !readError && (
            <div className="rounded-lg border border-neutral-700 bg-[#1a1a1a] p-8 text-center text-sm text-neutral-500">
              Klik "Read" om registers te lezen
            </div>
          )
        )}
        <WriteForm
          addressText={writeAddressText}
          onAddressTextChange={setWriteAddressText}
          valueText={writeValueText}
          onValueTextChange={setWriteValueText}
          dataType={writeType}
          onDataTypeChange={setWriteType}
          byteOrder={writeOrder}
          onByteOrderChange={setWriteOrder}
          writing={writing}
          onWrite={() => setDialogOpen(true)}
          error={writeError}
        />
      </div>
      {/* Outside the spaced column, so that its overlay starts at the window's top. */}
      {dialogOpen && (
        <WriteConfirmDialog
          address={addressFromText(writeAddressText)}
          value={writeValueText}
          dataType={writeType}
          byteOrder={writeOrder}
          device={deviceText({ connectionType, ip, port, portName })}
          slaveId={slaveId}
          onCancel={() => setDialogOpen(false)}
          onConfirm={() => void write()}
        />
      )}
    </>
  );
}
