import { AddRegisterButton, RemoveRegisterButton } from '../../common/FormButtons';
import { inputFieldClass } from '../../common/inputField';
import { NumberField } from '../../common/NumberField';
import { dataTypes, withNewRow, type RegisterRow } from './registerRows';

const cellField = `${inputFieldClass} w-full px-2 py-1 text-xs`;

interface RegisterTableProps {
  rows: RegisterRow[];
  onChange: (rows: RegisterRow[]) => void;
}

export function RegisterTable({ rows, onChange }: RegisterTableProps) {
  const change = (key: number, fields: Partial<RegisterRow>) =>
    onChange(rows.map((row) => (row.key === key ? { ...row, ...fields } : row)));

  return (
    <div>
      <h3 className="mb-2 text-sm font-medium text-neutral-300">Registers</h3>
      <table className="w-full text-xs">
        <thead className="text-left text-neutral-500">
          <tr>
            <th className="w-10 pb-1 font-normal">Aan</th>
            <th className="w-24 pb-1 font-normal">Adres</th>
            <th className="w-24 pb-1 font-normal">FC</th>
            <th className="pb-1 font-normal">Label</th>
            <th className="w-28 pb-1 font-normal">Datatype</th>
            <th className="w-8 pb-1" />
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.key}>
              <td className="py-1 pr-2">
                <input
                  type="checkbox"
                  aria-label="Aan"
                  checked={row.active}
                  onChange={(event) => change(row.key, { active: event.target.checked })}
                  className="accent-[#3B82F6]"
                />
              </td>
              <td className="py-1 pr-2">
                <NumberField
                  aria-label="Adres"
                  value={row.address}
                  onValueChange={(address) => change(row.key, { address })}
                  className={`${cellField} font-mono`}
                />
              </td>
              <td className="py-1 pr-2">
                <select
                  aria-label="FC"
                  value={row.function_code}
                  onChange={(event) => change(row.key, { function_code: Number(event.target.value) })}
                  className={cellField}
                >
                  {[1, 2, 3, 4].map((code) => (
                    <option key={code} value={code}>{`FC0${code}`}</option>
                  ))}
                </select>
              </td>
              <td className="py-1 pr-2">
                <input
                  aria-label="Label"
                  value={row.label}
                  onChange={(event) => change(row.key, { label: event.target.value })}
                  className={cellField}
                />
              </td>
              <td className="py-1 pr-2">
                <select
                  aria-label="Datatype"
                  value={row.data_type}
                  onChange={(event) => change(row.key, { data_type: event.target.value })}
                  className={cellField}
                >
                  {dataTypes.map((type) => (
                    <option key={type} value={type}>
                      {type}
                    </option>
                  ))}
                </select>
              </td>
              <td className="py-1">
                <RemoveRegisterButton onClick={() => onChange(rows.filter((other) => other.key !== row.key))} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <AddRegisterButton onClick={() => onChange(withNewRow(rows))} />
    </div>
  );
}
