import { memo } from 'react';
import type { TcpDiscoveryResult } from '../../types';
import { ConnectButton } from './ConnectButton';
import { resultCellClass, resultRowClass } from './resultTableStyle';
import { StatusCell } from './StatusCell';

// Rows never change once found; only new ones are drawn when results arrive.
export const TcpResultRow = memo(function TcpResultRow({ result }: { result: TcpDiscoveryResult }) {
  return (
    <tr className={resultRowClass}>
      <td className={`${resultCellClass} font-mono`}>{result.ip}</td>
      <td className={`${resultCellClass} font-mono`}>{result.port}</td>
      <td className={resultCellClass}>
        <StatusCell exceptionCode={result.exception_code} />
      </td>
      <td className={`${resultCellClass} font-mono`}>{result.response_time_ms}ms</td>
      <td className={resultCellClass}>
        <ConnectButton mode="tcp" ip={result.ip} port={result.port} slaveId={result.slave_id} />
      </td>
    </tr>
  );
});
