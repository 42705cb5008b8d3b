import { useId } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import { SelectField } from '../../common/SelectField';
import { Spinner } from '../../common/Spinner';
import { byteOrders, type ByteOrder } from '../../values/byteOrder';
import type { WriteDataType } from './writePlan';

const writeHelp =
  'Let op: schrijven naar Modbus registers verandert de instelling of het gedrag van het apparaat. Controleer altijd in de apparaat-documentatie welke registers veilig beschrijfbaar zijn. Sommige registers zijn read-only en geven een exception bij schrijfpogingen.';

const dataTypes: { value: WriteDataType; label: string }[] = [
  { value: 'UInt16', label: 'UInt16' },
  { value: 'Int16', label: 'Int16' },
  { value: 'Float32', label: 'Float32' },
  { value: 'Bool', label: 'Bool (Coil)' },
];

interface WriteFormProps {
  addressText: string;
  onAddressTextChange: (text: string) => void;
  valueText: string;
  onValueTextChange: (text: string) => void;
  dataType: WriteDataType;
  onDataTypeChange: (dataType: WriteDataType) => void;
  byteOrder: ByteOrder;
  onByteOrderChange: (order: ByteOrder) => void;
  writing: boolean;
  onWrite: () => void;
  error: string | null;
}

const fieldClass = `${inputFieldClass} h-9 px-3 text-sm`;
const selectClass = `${inputFieldClass} h-9 pl-3 text-sm`;
const captionClass = 'mb-1 block text-xs text-neutral-400';

export function WriteForm(props: WriteFormProps) {
  const id = useId();
  return (
    <section className="rounded-lg border border-neutral-700 bg-[#1a1a1a] p-4">
      <h3 className="mb-3 flex items-center text-sm font-medium text-neutral-200">
        Schrijven
        <HelpTip text={writeHelp} />
      </h3>
      <div className="flex flex-wrap items-end gap-4">
        <div>
          <label htmlFor={`${id}-address`} className={captionClass}>
            Adres
          </label>
          <input
            id={`${id}-address`}
            value={props.addressText}
            onChange={(event) => props.onAddressTextChange(event.target.value)}
            className={`${fieldClass} w-28 font-mono`}
          />
        </div>
        <div>
          <label htmlFor={`${id}-value`} className={captionClass}>
            Waarde
          </label>
          <input
            id={`${id}-value`}
            value={props.valueText}
            onChange={(event) => props.onValueTextChange(event.target.value)}
            className={`${fieldClass} w-32 font-mono`}
          />
        </div>
        <div>
          <label htmlFor={`${id}-type`} className={captionClass}>
            Datatype
          </label>
          <SelectField
            id={`${id}-type`}
            value={props.dataType}
            onChange={(event) => props.onDataTypeChange(event.target.value as WriteDataType)}
            className={selectClass}
          >
            {dataTypes.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </SelectField>
        </div>
        {props.dataType === 'Float32' && (
          <div>
            <label htmlFor={`${id}-order`} className={captionClass}>
              Byte Order
            </label>
            <SelectField
              id={`${id}-order`}
              value={props.byteOrder}
              onChange={(event) => props.onByteOrderChange(event.target.value as ByteOrder)}
              className={selectClass}
            >
              {byteOrders.map((order) => (
                <option key={order} value={order}>
                  {order}
                </option>
              ))}
            </SelectField>
          </div>
        )}
        <button
          type="button"
          onClick={props.onWrite}
          disabled={props.writing}
          className="flex h-9 items-center gap-2 rounded bg-[#FB923C] px-5 text-sm font-medium text-white transition-colors hover:bg-orange-300 disabled:opacity-60"
        >
          {props.writing && <Spinner size={14} />}
          Schrijf
        </button>
      </div>
      {props.error !== null && <p className="mt-3 text-sm text-red-500">{props.error}</p>}
    </section>
  );
}
