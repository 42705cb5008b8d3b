import { Grid3x3, Table } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { SelectField } from '../../common/SelectField';
import { useConnectionStore } from '../../stores/connectionStore';
import { useDemoStore } from '../../stores/demoStore';
import { HeatMap } from './HeatMap';
import { ResultTable } from './ResultTable';
import type { SortKey } from './rowOrder';
import { ScanControls } from './ScanControls';
import { estimateScanTime, rangeAddress } from './scanEstimate';
import { ScanProgressBlock } from './ScanProgressBlock';
import { fcShortLabels, scanFunctionCodes, typeHints } from './scanTables';
import { useRegisterScan } from './useRegisterScan';

const heatMapHelp =
  'De heatmap toont alle 65.536 mogelijke registeradressen als een grid. Gekleurde blokken zijn adressen waar het apparaat op reageert. Dit geeft je in een oogopslag een overzicht van welke adresgebieden het apparaat gebruikt.';
const hintHelp =
  'De scanner probeert automatisch te raden welk datatype een register bevat. Dit is een schatting op basis van de ruwe waarden. Controleer altijd met de apparaat-documentatie.';

type ViewMode = 'table' | 'heatmap';

const modeButtonClass = (active: boolean) =>
  `flex items-center gap-1.5 rounded px-3 py-1.5 text-xs ${
    active ? 'bg-[#3B82F6] text-white' : 'text-neutral-400 hover:text-neutral-200'
  }`;

export function ScannerView() {
  const status = useConnectionStore((state) => state.status);
  const connectionType = useConnectionStore((state) => state.connectionType);
  const demoActive = useDemoStore((state) => state.active);
  const demoResults = useDemoStore((state) => state.scanResults);
  const usable = status === 'connected' || demoActive;

  const [selectedCodes, setSelectedCodes] = useState<ReadonlySet<number>>(() => new Set([3, 4]));
  const [startText, setStartText] = useState('0');
  const [endText, setEndText] = useState('999');
  const [batchSize, setBatchSize] = useState(100);
  const [viewMode, setViewMode] = useState<ViewMode>('table');
  const [sortKey, setSortKey] = useState<SortKey>('address');
  const [ascending, setAscending] = useState(true);
  const [fcFilter, setFcFilter] = useState<number | null>(null);
  const [typeFilter, setTypeFilter] = useState('all');
  const [nonZeroOnly, setNonZeroOnly] = useState(false);
  const scan = useRegisterScan();
  const { showResults } = scan;

  useEffect(() => {
    if (demoActive) showResults(demoResults);
  }, [demoActive, demoResults, showResults]);

  const toggleCode = useCallback((code: number) => {
    setSelectedCodes((selected) => {
      const next = new Set(selected);
      if (!next.delete(code)) next.add(code);
      return next;
    });
  }, []);

  const sortBy = useCallback(
    (key: SortKey) => {
      if (key === sortKey) {
        setAscending((up) => !up);
      } else {
        setSortKey(key);
        setAscending(true);
      }
    },
    [sortKey],
  );

  if (!usable) {
    return (
      <div className="flex h-full items-center justify-center text-sm text-neutral-500">
        <p>Maak eerst verbinding via het Connect tabblad</p>
      </div>
    );
  }

  const start = () => {
    if (selectedCodes.size === 0) return;
    void scan.start({
      functionCodes: [...selectedCodes].sort((a, b) => a - b),
      startAddress: rangeAddress(startText),
      endAddress: rangeAddress(endText),
      batchSize,
    });
  };

  const hasResults = scan.results.length > 0;
  return (
    <>
      <div className="space-y-4">
        <ScanControls
          selectedCodes={selectedCodes}
          onToggleCode={toggleCode}
          startText={startText}
          endText={endText}
          onRangeChange={(nextStart, nextEnd) => {
            setStartText(nextStart);
            setEndText(nextEnd);
          }}
          batchSize={batchSize}
          onBatchSizeChange={setBatchSize}
          scanning={scan.scanning}
          estimate={estimateScanTime(startText, endText, batchSize, selectedCodes.size, connectionType)}
          onStart={start}
          onStop={scan.stop}
        />
        {scan.progress.size > 0 && (
          <ScanProgressBlock progress={scan.progress} resultCount={scan.results.length} scanning={scan.scanning} />
        )}
        {hasResults && (
          <section className="space-y-3">
            <div className="flex flex-wrap items-center gap-3">
              <div className="flex gap-1 rounded-md bg-[#1a1a1a] p-1">
                <button
                  type="button"
                  onClick={() => setViewMode('table')}
                  className={modeButtonClass(viewMode === 'table')}
                >
                  <Table size={14} />
                  Tabel
                </button>
                <button
                  type="button"
                  onClick={() => setViewMode('heatmap')}
                  className={modeButtonClass(viewMode === 'heatmap')}
                >
                  <Grid3x3 size={14} />
                  Heatmap
                </button>
              </div>
              <HelpTip text={heatMapHelp} />
              {viewMode === 'table' && (
                <>
                  <SelectField
                    aria-label="Function code filter"
                    value={fcFilter ?? ''}
                    onChange={(event) => setFcFilter(event.target.value === '' ? null : Number(event.target.value))}
                    className="h-8 pl-3 text-xs"
                  >
                    <option value="">Alle FC</option>
                    {scanFunctionCodes.map((code) => (
                      <option key={code} value={code}>
                        {fcShortLabels[code]}
                      </option>
                    ))}
                  </SelectField>
                  <SelectField
                    aria-label="Type filter"
                    value={typeFilter}
                    onChange={(event) => setTypeFilter(event.target.value)}
                    className="h-8 pl-3 text-xs"
                  >
                    <option value="all">Alle types</option>
                    {typeHints.map((hint) => (
                      <option key={hint} value={hint}>
                        {hint}
                      </option>
                    ))}
                  </SelectField>
                  <label className="flex items-center gap-2 text-xs text-neutral-300">
                    <input
                      type="checkbox"
                      checked={nonZeroOnly}
                      onChange={(event) => setNonZeroOnly(event.target.checked)}
                      className="h-3.5 w-3.5 accent-[#3B82F6]"
                    />
                    Non-zero
                  </label>
                  <HelpTip text={hintHelp} />
                </>
              )}
            </div>
            {viewMode === 'table' ? (
              <ResultTable
                results={scan.results}
                filters={{ functionCode: fcFilter, nonZeroOnly, typeHint: typeFilter }}
                sortKey={sortKey}
                ascending={ascending}
                onSort={sortBy}
              />
            ) : (
              <HeatMap results={scan.results} errors={scan.errors} startText={startText} endText={endText} />
            )}
          </section>
        )}
        {!scan.scanning && !hasResults && scan.progress.size === 0 && (
          <div className="py-16 text-center text-sm text-neutral-500">
            Selecteer function codes en klik "Start Scan"
          </div>
        )}
      </div>
    </>
  );
}
