import { ChevronDown, ChevronRight } from 'lucide-react';
import { Fragment } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { toHex } from '../../stores/consoleFrames';
import { decodeFloat32 } from '../../values/decode';
import { detectByteOrder } from '../../values/detectByteOrder';
import { formatFloat } from '../../values/formatFloat';
import { toInt16, toUInt16 } from '../../values/words';
import { ByteOrderVisualizer } from './ByteOrderVisualizer';

const float32Help =
  'Modbus stuurt 16-bit registers, maar veel waarden zijn 32-bit (float of integer). Hoe de twee registers gecombineerd worden heet de byte-volgorde. Verschillende fabrikanten gebruiken verschillende volgordes. AB CD (Big Endian) is het meest voorkomend.';

interface RegisterTableProps {
  values: number[];
  start: number;
  expanded: ReadonlySet<number>;
  onToggle: (index: number) => void;
}

/** Each word paired with the next one, under the order detected for that pair. */
function pairedFloatText(word: number, next: number | undefined): string {
  if (next === undefined) return '—';
  return formatFloat(decodeFloat32(word, next, detectByteOrder(word, next)));
}

const headClass = 'px-3 py-2 text-left font-medium';

export function RegisterTable({ values, start, expanded, onToggle }: RegisterTableProps) {
  return (
    <section className="overflow-x-auto rounded-lg border border-neutral-700 bg-[#1a1a1a]">
      <table className="w-full font-mono text-xs">
        <thead className="border-b border-neutral-700 text-neutral-400">
          <tr>
            <th className={headClass}>#</th>
            <th className={headClass}>Protocol</th>
            <th className={headClass}>Data Model</th>
            <th className={headClass}>Raw Hex</th>
            <th className={headClass}>Int16</th>
            <th className={headClass}>UInt16</th>
            <th className={headClass}>
              <span className="inline-flex items-center">
                Float32
                <HelpTip text={float32Help} />
              </span>
            </th>
            <th className="w-8" />
          </tr>
        </thead>
        <tbody>
          {values.map((word, index) => {
            const next = values[index + 1];
            const open = expanded.has(index);
            return (
              <Fragment key={index}>
                <tr className="border-b border-neutral-800 hover:bg-neutral-800/50">
                  <td className="px-3 py-1.5 text-neutral-500">{index + 1}</td>
                  <td className="px-3 py-1.5 text-neutral-400">{start + index}</td>
                  <td className="px-3 py-1.5 text-white">{start + index + 1}</td>
                  <td className="px-3 py-1.5 text-blue-400">0x{toHex(word, 4)}</td>
                  <td className="px-3 py-1.5">{toInt16(word)}</td>
                  <td className="px-3 py-1.5">{toUInt16(word)}</td>
                  <td className="px-3 py-1.5 text-green-400">{pairedFloatText(word, next)}</td>
                  <td className="px-2 py-1.5">
                    {next !== undefined && (
                      <button
                        type="button"
                        aria-label="Byte Order"
                        aria-expanded={open}
                        onClick={() => onToggle(index)}
                        className="text-neutral-500 hover:text-white"
                      >
                        {open ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
                      </button>
                    )}
                  </td>
                </tr>
                {open && next !== undefined && (
                  <tr className="border-b border-neutral-800">
                    <td colSpan={8} className="px-3 py-2">
                      <ByteOrderVisualizer reg1={word} reg2={next} protoAddr={start + index} />
                    </td>
                  </tr>
                )}
              </Fragment>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
