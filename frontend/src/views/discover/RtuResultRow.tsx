import { memo } from 'react';
import { HelpTip } from '../../common/HelpTip';
import type { RtuDiscoveryResult } from '../../types';
import { ConnectButton } from './ConnectButton';
import { exceptionCell, hasException } from './discoverTexts';
import { resultCellClass, resultRowClass } from './resultTableStyle';
import { StatusCell } from './StatusCell';

export interface RtuConfig {
  port: string;
  baudRate: number;
  parity: string;
  stopBits: number;
}

function ExceptionCell({ code }: { code: number | null }) {
  if (!hasException(code)) return <>—</>;
  const { text, help } = exceptionCell(code);
  return (
    <span className="inline-flex items-center">
      {text}
      {help && <HelpTip text={help} />}
    </span>
  );
}

// Drawn again only when the form's serial settings change, not each time other results arrive.
export const RtuResultRow = memo(function RtuResultRow({ result, rtuConfig }: { result: RtuDiscoveryResult; rtuConfig: RtuConfig }) {
  return (
    <tr className={resultRowClass}>
      <td className={`${resultCellClass} font-mono`}>{result.slave_id}</td>
      <td className={resultCellClass}>
        <StatusCell exceptionCode={result.exception_code} />
      </td>
      <td className={`${resultCellClass} font-mono`}>{result.response_time_ms}ms</td>
      <td className={`${resultCellClass} font-mono`}>
        <ExceptionCell code={result.exception_code} />
      </td>
      <td className={resultCellClass}>
        <ConnectButton
          mode="rtu"
          slaveId={result.slave_id}
          rtuPort={rtuConfig.port}
          baudRate={rtuConfig.baudRate}
          parity={rtuConfig.parity}
          stopBits={rtuConfig.stopBits}
        />
      </td>
    </tr>
  );
});
