import { Star } from 'lucide-react';
import { toHex } from '../../stores/consoleFrames';
import { byteOrders, orderedBytesHex, type ByteOrder } from '../../values/byteOrder';
import { decodeFloat32, decodeInt32, decodeUInt32, isPlausibleFloat } from '../../values/decode';
import { detectByteOrder } from '../../values/detectByteOrder';
import { formatFloat } from '../../values/formatFloat';

const byteOrderLabels: Record<ByteOrder, string> = {
  ABCD: 'AB CD',
  CDAB: 'CD AB',
  BADC: 'BA DC',
  DCBA: 'DC BA',
};

interface ByteOrderVisualizerProps {
  reg1: number;
  reg2: number;
  protoAddr: number;
}

const cellClass = 'px-3 py-1';

export function ByteOrderVisualizer({ reg1, reg2, protoAddr }: ByteOrderVisualizerProps) {
  const detected = detectByteOrder(reg1, reg2);
  return (
    <div className="rounded-md border border-neutral-700 bg-[#171717] p-3">
      <div className="mb-2 font-mono text-xs text-neutral-400">
        Register [0x{toHex(reg1, 4)}] + [0x{toHex(reg2, 4)}] — Adres {protoAddr} + {protoAddr + 1}
      </div>
      <table className="w-full font-mono text-xs">
        <thead className="text-neutral-500">
          <tr>
            <th className={`${cellClass} text-left font-medium`}>Byte Order</th>
            <th className={`${cellClass} text-left font-medium`}>Hex</th>
            <th className={`${cellClass} text-left font-medium`}>Float32</th>
            <th className={`${cellClass} text-left font-medium`}>Int32</th>
            <th className={`${cellClass} text-left font-medium`}>UInt32</th>
          </tr>
        </thead>
        <tbody>
          {byteOrders.map((order) => {
            const value = decodeFloat32(reg1, reg2, order);
            // A pair that no order made a candidate still marks ABCD when it decodes to zero there.
            const marked = order === detected && isPlausibleFloat(value);
            return (
              <tr
                key={order}
                aria-current={marked ? 'true' : undefined}
                className={marked ? 'bg-green-500/10 text-green-400' : 'text-neutral-300'}
              >
                <td className={cellClass}>{byteOrderLabels[order]}</td>
                <td className={cellClass}>{orderedBytesHex(reg1, reg2, order)}</td>
                <td className={cellClass}>
                  <span className="inline-flex items-center gap-1">
                    {formatFloat(value)}
                    {marked && (
                      <Star size={10} className="text-green-500" fill="currentColor" aria-label="Gedetecteerd" />
                    )}
                  </span>
                </td>
                <td className={cellClass}>{decodeInt32(reg1, reg2, order)}</td>
                <td className={cellClass}>{decodeUInt32(reg1, reg2, order)}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
