import { Search, Square } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { callCommand } from '../../bridge';
import { useSerialPortList } from '../../common/useSerialPortList';
import { initialForm, scanCall, type DiscoverForm } from './discoverForm';
import { emptyAreaText, localRange, type DiscoverMode } from './discoverTexts';
import { ProgressBlock } from './ProgressBlock';
import { ResultTable, type ResultColumn } from './ResultTable';
import { RtuResultRow, type RtuConfig } from './RtuResultRow';
import { RtuSettings } from './RtuSettings';
import { TcpResultRow } from './TcpResultRow';
import { TcpSettings } from './TcpSettings';
import { useDiscoveryScan } from './useDiscoveryScan';

const tcpColumns: ResultColumn[] = [
  { label: 'IP Adres', width: '24%' },
  { label: 'Poort', width: '14%' },
  { label: 'Status', width: '22%' },
  { label: 'Reactietijd', width: '18%' },
  { label: 'Actie', width: '22%' },
];
const rtuColumns: ResultColumn[] = [
  { label: 'Slave ID', width: '14%' },
  { label: 'Status', width: '20%' },
  { label: 'Reactietijd', width: '16%' },
  { label: 'Exception', width: '30%' },
  { label: 'Actie', width: '20%' },
];

const modeButtons: { mode: DiscoverMode; label: string; chosenClass: string }[] = [
  { mode: 'tcp', label: 'TCP Netwerk Scan', chosenClass: 'bg-[#3B82F6] text-white' },
  { mode: 'rtu', label: 'RTU Slave Scan', chosenClass: 'bg-[#FB923C] text-white' },
];

const startColors: Record<DiscoverMode, string> = {
  tcp: 'bg-[#3B82F6] hover:bg-[#60A5FA]',
  rtu: 'bg-[#FB923C] hover:bg-[#FDBA74]',
};

export function DiscoverView() {
  const [mode, setMode] = useState<DiscoverMode>('tcp');
  const [form, setForm] = useState<DiscoverForm>(initialForm);
  const { scanning, progress, results, startTime, start, stop } = useDiscoveryScan();

  const changeForm = useCallback((patch: Partial<DiscoverForm>) => setForm((current) => ({ ...current, ...patch })), []);

  const { ports, loadingPorts, loadPorts } = useSerialPortList(setForm);

  useEffect(() => {
    if (mode === 'rtu') void loadPorts();
  }, [mode, loadPorts]);

  const detectNetwork = useCallback(async () => {
    try {
      const range = localRange(await callCommand<string>('get_local_ip'));
      if (range) changeForm({ firstAddress: range.first, lastAddress: range.last });
    } catch {
      // Without a local address the range stays as typed.
    }
  }, [changeForm]);
  const onDetect = useCallback(() => void detectNetwork(), [detectNetwork]);
  const onRefreshPorts = useCallback(() => void loadPorts(), [loadPorts]);

  const startScan = () => {
    const { command, args } = scanCall(mode, form);
    void start(mode, command, args);
  };

  const resultCount = mode === 'tcp' ? results.tcp.length : results.rtu.length;
  const emptyText = emptyAreaText(scanning, resultCount, progress);
  const { serialPort, baudRate, parity, stopBits } = form;
  const rtuConfig = useMemo<RtuConfig>(
    () => ({ port: serialPort, baudRate, parity, stopBits }),
    [serialPort, baudRate, parity, stopBits],
  );

  return (
    <div className="flex h-full flex-col gap-4">
      <div className="flex gap-2">
        {modeButtons.map((choice) => (
          <button
            key={choice.mode}
            type="button"
            aria-pressed={choice.mode === mode}
            aria-disabled={scanning}
            onClick={() => {
              if (!scanning) setMode(choice.mode);
            }}
            className={`rounded px-4 py-1.5 text-sm font-medium transition-colors ${
              choice.mode === mode ? choice.chosenClass : 'bg-neutral-700 text-neutral-400 hover:bg-neutral-600'
            } ${scanning ? 'cursor-not-allowed opacity-60' : ''}`}
          >
            {choice.label}
          </button>
        ))}
      </div>

      <div className="flex flex-wrap items-end gap-4 rounded border border-neutral-700 bg-[#171717] p-4">
        {mode === 'tcp' ? (
          <TcpSettings form={form} scanning={scanning} onChange={changeForm} onDetect={onDetect} />
        ) : (
          <RtuSettings
            form={form}
            scanning={scanning}
            ports={ports}
            loadingPorts={loadingPorts}
            onChange={changeForm}
            onRefreshPorts={onRefreshPorts}
          />
        )}
        <div className="ml-auto">
          {scanning ? (
            <button
              type="button"
              onClick={stop}
              className="flex items-center gap-1.5 rounded border border-red-400 px-4 py-1.5 text-sm font-medium text-red-400 hover:bg-red-400/10"
            >
              <Square size={14} /> Stop
            </button>
          ) : (
            <button
              type="button"
              onClick={startScan}
              className={`flex items-center gap-1.5 rounded px-4 py-1.5 text-sm font-medium text-white ${startColors[mode]}`}
            >
              <Search size={14} /> Start Scan
            </button>
          )}
        </div>
      </div>

      {progress && (
        <ProgressBlock
          progress={progress}
          mode={mode}
          resultCount={resultCount}
          scanning={scanning}
          startTime={startTime}
        />
      )}

      {resultCount > 0 &&
        (mode === 'tcp' ? (
          <ResultTable
            columns={tcpColumns}
            items={results.tcp}
            renderRow={(result, index) => <TcpResultRow key={index} result={result} />}
          />
        ) : (
          <ResultTable
            columns={rtuColumns}
            items={results.rtu}
            renderRow={(result, index) => <RtuResultRow key={index} result={result} rtuConfig={rtuConfig} />}
          />
        ))}

      {emptyText && <p className="py-12 text-center text-sm text-neutral-500">{emptyText}</p>}
    </div>
  );
}
