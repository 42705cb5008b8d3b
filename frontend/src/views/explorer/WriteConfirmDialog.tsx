import { TriangleAlert } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import type { ByteOrder } from '../../values/byteOrder';
import {
  planWrite,
  protocolAddressHex,
  writeDataModelAddress,
  writeFunctionText,
  writeValueBytes,
  type WriteDataType,
} from './writePlan';

interface WriteConfirmDialogProps {
  address: number;
  value: string;
  dataType: WriteDataType;
  byteOrder: ByteOrder;
  device: string;
  slaveId: number;
  onCancel: () => void;
  onConfirm: () => void;
}

function Line({ caption, children }: { caption: string; children: ReactNode }) {
  return (
    <div className="flex justify-between gap-4">
      <span className="text-neutral-500">{caption}</span>
      <span className="text-right font-mono text-neutral-100">{children}</span>
    </div>
  );
}

/** The last look before a write; only its two buttons close it. */
export function WriteConfirmDialog(props: WriteConfirmDialogProps) {
  const titleId = useId();
  const plan = planWrite(props.dataType, props.value, props.byteOrder);
  const functionText = writeFunctionText(props.dataType);
  // On the page itself: the view area is contained, and the overlay covers the whole window.
  return createPortal(
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/60">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="w-[420px] rounded-lg border border-neutral-700 bg-[#1a1a1a] p-5 shadow-xl"
      >
        <div className="mb-3 flex items-center gap-2">
          <TriangleAlert size={20} className="text-orange-400" />
          <h2 id={titleId} className="text-base font-semibold text-white">
            Register Schrijven
          </h2>
        </div>
        <p className="mb-3 text-sm text-neutral-300">Je staat op het punt om te schrijven:</p>
        <div className="mb-3 space-y-1.5 rounded-md border border-neutral-700 bg-[#171717] p-3 text-sm">
          <Line caption="Adres:">
            {writeDataModelAddress(props.dataType, props.address)} (0x{protocolAddressHex(props.address)},{' '}
            {functionText})
          </Line>
          <Line caption="Waarde:">
            {props.value} (0x{writeValueBytes(plan)})
          </Line>
          {props.dataType === 'Float32' && <Line caption="Byte Order:">{props.byteOrder}</Line>}
          <Line caption="Apparaat:">
            {props.device} (ID: {props.slaveId})
          </Line>
        </div>
        <p className="mb-4 text-xs text-orange-400">
          Schrijven naar een verkeerd register kan het apparaat beschadigen of onverwacht gedrag veroorzaken.
        </p>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={props.onCancel}
            className="rounded border border-neutral-600 px-4 py-1.5 text-sm text-neutral-300 hover:bg-neutral-700"
          >
            Annuleren
          </button>
          <button
            type="button"
            onClick={props.onConfirm}
            className="rounded bg-[#FB923C] px-4 py-1.5 text-sm font-medium text-white hover:bg-orange-300"
          >
            Schrijf
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
