import { AddRegisterButton, RemoveRegisterButton } from '../../common/FormButtons';
import { useState } from 'react';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import { NumberField } from '../../common/NumberField';
import type { TemplateRegister } from '../../types';
import { byteOrders, newRegister, registerFunctionCodes, templateDataTypes } from './templateChoices';

const cellField = `${inputFieldClass} w-full px-2 py-1 text-xs`;

interface EditorRegistersProps {
  registers: TemplateRegister[];
  onChange: (registers: TemplateRegister[]) => void;
}

function Choice({ label, value, options, onChange }: {
  label: string;
  value: string | number;
  options: readonly { value: string | number; caption: string }[];
  onChange: (value: string) => void;
}) {
  return (
    <select
      aria-label={label}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      // Never narrower than the web view draws it for its longest choice, beside its own arrow.
      className={`${cellField} min-w-max`}
    >
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.caption}
        </option>
      ))}
    </select>
  );
}

const asOptions = (values: string[]) => values.map((value) => ({ value, caption: value }));

export function EditorRegisters({ registers, onChange }: EditorRegistersProps) {
  // Row identities, so a removed row takes its own field texts with it.
  const [keys, setKeys] = useState(() => registers.map((_, index) => index));
  const change = (index: number, fields: Partial<TemplateRegister>) =>
    onChange(registers.map((register, at) => (at === index ? { ...register, ...fields } : register)));
  const remove = (index: number) => {
    setKeys(keys.filter((_, at) => at !== index));
    onChange(registers.filter((_, at) => at !== index));
  };
  const add = () => {
    setKeys([...keys, Math.max(-1, ...keys) + 1]);
    onChange([...registers, newRegister()]);
  };

  return (
    <section>
      <h3 className="mb-2 flex items-center text-sm font-medium text-neutral-300">
        {`Registers (${registers.length})`}
        <HelpTip topic="register-types" />
      </h3>
      <table className="w-full text-left text-xs">
        <thead className="text-neutral-500">
          <tr>
            <th className="w-20 pb-1 font-normal">Adres</th>
            <th className="w-20 pb-1 font-normal">FC</th>
            <th className="w-24 pb-1 font-normal">Type</th>
            <th className="w-20 pb-1 font-normal">Bytes</th>
            <th className="pb-1 font-normal">Label</th>
            <th className="w-20 pb-1 font-normal">Eenheid</th>
            <th className="w-20 pb-1 font-normal">
              <span className="flex items-center">
                Schaal
                <HelpTip topic="scale-factor" />
              </span>
            </th>
            <th className="w-28 pb-1 font-normal">Groep</th>
            <th className="w-8 pb-1" />
          </tr>
        </thead>
        <tbody>
          {registers.map((register, index) => (
            <tr key={keys[index] ?? `extra-${index}`}>
              <td className="py-1 pr-2">
                <NumberField
                  aria-label="Adres"
                  value={register.address}
                  onValueChange={(address) => change(index, { address })}
                  className={`${cellField} font-mono`}
                />
              </td>
              <td className="py-1 pr-2">
                <Choice
                  label="FC"
                  value={register.function_code}
                  options={registerFunctionCodes}
                  onChange={(value) => change(index, { function_code: Number(value) })}
                />
              </td>
              <td className="py-1 pr-2">
                <Choice
                  label="Type"
                  value={register.data_type}
                  options={asOptions(templateDataTypes)}
                  onChange={(data_type) => change(index, { data_type })}
                />
              </td>
              <td className="py-1 pr-2">
                <Choice
                  label="Bytes"
                  value={register.byte_order}
                  options={asOptions(byteOrders)}
                  onChange={(byte_order) => change(index, { byte_order })}
                />
              </td>
              <td className="py-1 pr-2">
                <input
                  aria-label="Label"
                  value={register.label}
                  onChange={(event) => change(index, { label: event.target.value })}
                  className={cellField}
                />
              </td>
              <td className="py-1 pr-2">
                <input
                  aria-label="Eenheid"
                  value={register.unit}
                  onChange={(event) => change(index, { unit: event.target.value })}
                  className={cellField}
                />
              </td>
              <td className="py-1 pr-2">
                <NumberField
                  aria-label="Schaal"
                  step={0.01}
                  value={register.scale}
                  onValueChange={(scale) => change(index, { scale })}
                  className={`${cellField} font-mono`}
                />
              </td>
              <td className="py-1 pr-2">
                <input
                  aria-label="Groep"
                  value={register.group}
                  onChange={(event) => change(index, { group: event.target.value })}
                  className={cellField}
                />
              </td>
              <td className="py-1">
                <RemoveRegisterButton onClick={() => remove(index)} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <AddRegisterButton onClick={add} />
    </section>
  );
}
