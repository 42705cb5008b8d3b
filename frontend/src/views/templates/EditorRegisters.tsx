import { useVirtualizer, type Range } from '@tanstack/react-virtual';
import { useCallback, useRef, useState, type KeyboardEvent } from 'react';
import { flushSync } from 'react-dom';
import { AddRegisterButton, RemoveRegisterButton } from '../../common/FormButtons';
import { HelpTip } from '../../common/HelpTip';
import { inputFieldClass } from '../../common/inputField';
import { NumberField } from '../../common/NumberField';
import { itemsWithGaps, observeRectOrWindow, rangeKeeping, useOffsetWithin } from '../../common/virtualRows';
import type { TemplateRegister } from '../../types';
import { byteOrders, newRegister, registerFunctionCodes, templateDataTypes } from './templateChoices';

const cellField = `${inputFieldClass} w-full px-2 py-1 text-xs`;

// Every row has this height (the web view's selects with the cell's padding), so rows need no measuring.
const rowHeight = 43;

interface EditorRegistersProps {
  registers: TemplateRegister[];
  onChange: (registers: TemplateRegister[]) => void;
  /** The editor's scroller, in which the rows scroll below the template's fields; none until it is drawn. */
  scroller: HTMLElement | null;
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

interface RegisterRowProps {
  register: TemplateRegister;
  onChange: (fields: Partial<TemplateRegister>) => void;
  onRemove: () => void;
}

function RegisterCells({ register, onChange, onRemove }: RegisterRowProps) {
  return (
    <>
      <td className="py-1 pr-2">
        <NumberField
          aria-label="Adres"
          value={register.address}
          onValueChange={(address) => onChange({ address })}
          className={`${cellField} font-mono`}
        />
      </td>
      <td className="py-1 pr-2">
        <Choice
          label="FC"
          value={register.function_code}
          options={registerFunctionCodes}
          onChange={(value) => onChange({ function_code: Number(value) })}
        />
      </td>
      <td className="py-1 pr-2">
        <Choice
          label="Type"
          value={register.data_type}
          options={asOptions(templateDataTypes)}
          onChange={(data_type) => onChange({ data_type })}
        />
      </td>
      <td className="py-1 pr-2">
        <Choice
          label="Bytes"
          value={register.byte_order}
          options={asOptions(byteOrders)}
          onChange={(byte_order) => onChange({ byte_order })}
        />
      </td>
      <td className="py-1 pr-2">
        <input
          aria-label="Label"
          value={register.label}
          onChange={(event) => onChange({ label: event.target.value })}
          className={cellField}
        />
      </td>
      <td className="py-1 pr-2">
        <input
          aria-label="Eenheid"
          value={register.unit}
          onChange={(event) => onChange({ unit: event.target.value })}
          className={cellField}
        />
      </td>
      <td className="py-1 pr-2">
        <NumberField
          aria-label="Schaal"
          step={0.01}
          value={register.scale}
          onValueChange={(scale) => onChange({ scale })}
          className={`${cellField} font-mono`}
        />
      </td>
      <td className="py-1 pr-2">
        <input
          aria-label="Groep"
          value={register.group}
          onChange={(event) => onChange({ group: event.target.value })}
          className={cellField}
        />
      </td>
      <td className="py-1">
        <RemoveRegisterButton onClick={onRemove} />
      </td>
    </>
  );
}

const rowOf = (element: EventTarget | null) =>
  element instanceof Element ? element.closest<HTMLElement>('tr[data-index]') : null;
const fieldsOf = (row: Element | null | undefined) => [...(row?.querySelectorAll<HTMLElement>('input, select, button') ?? [])];

/**
 * The register table of the editor. Only the rows in sight are drawn, so a template of thousands of registers
 * opens at once and a key press repaints a few rows; every edit lives in the template, not in the drawn fields.
 */
export function EditorRegisters({ registers, onChange, scroller }: EditorRegistersProps) {
  // Row identities, so a removed row takes its own field texts with it.
  const [keys, setKeys] = useState(() => registers.map((_, index) => index));
  const bodyRef = useRef<HTMLTableSectionElement>(null);
  // The row that holds the focus stays drawn wherever the list is scrolled, so the focus never drops to the page.
  const [focusedRow, setFocusedRow] = useState<number | null>(null);
  const listStart = useOffsetWithin(scroller, bodyRef);
  // The first and the last row stay drawn too, so Tab from above the table and Shift+Tab from below it reach them.
  const rangeExtractor = useCallback(
    (range: Range) => rangeKeeping(range, [0, range.count - 1, focusedRow]),
    [focusedRow],
  );
  const virtualizer = useVirtualizer({
    count: registers.length,
    getScrollElement: () => scroller,
    estimateSize: () => rowHeight,
    overscan: 10,
    scrollMargin: listStart,
    rangeExtractor,
    observeElementRect: observeRectOrWindow,
  });
  const { drawn, gapAfter } = itemsWithGaps(virtualizer.getVirtualItems(), listStart, virtualizer.getTotalSize());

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

  // Tab from a row's last field (Shift+Tab from its first) goes to the next (previous) register's row, which
  // need not be drawn: it is drawn at once and takes the focus, and the web view scrolls it into sight.
  const tabAcrossRows = (event: KeyboardEvent<HTMLTableSectionElement>) => {
    const row = rowOf(event.target);
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey || !row) return;
    const backwards = event.shiftKey;
    const next = Number(row.dataset.index) + (backwards ? -1 : 1);
    const leaving = fieldsOf(row).at(backwards ? 0 : -1) === event.target;
    if (!leaving || next < 0 || next >= registers.length) return;
    event.preventDefault();
    flushSync(() => setFocusedRow(next));
    fieldsOf(bodyRef.current?.querySelector(`tr[data-index="${next}"]`))
      .at(backwards ? -1 : 0)
      ?.focus();
  };

  return (
    <section>
      <h3 className="mb-2 flex items-center text-sm font-medium text-neutral-300">
        {`Registers (${registers.length})`}
        <HelpTip topic="register-types" />
      </h3>
      <table aria-rowcount={registers.length + 1} className="w-full text-left text-xs">
        <thead className="text-neutral-500">
          <tr aria-rowindex={1}>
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
        <tbody
          ref={bodyRef}
          onKeyDown={tabAcrossRows}
          onFocus={(event) => {
            const row = rowOf(event.target);
            if (row) setFocusedRow(Number(row.dataset.index));
          }}
          onBlur={(event) => {
            if (!bodyRef.current?.contains(event.relatedTarget as Node | null)) setFocusedRow(null);
          }}
        >
          {drawn.flatMap(({ item: { index }, gapBefore }) => [
            ...(gapBefore > 0 ? [<tr key={`gap-${index}`} aria-hidden style={{ height: gapBefore }} />] : []),
            <tr key={keys[index] ?? `extra-${index}`} data-index={index} aria-rowindex={index + 2} style={{ height: rowHeight }}>
              <RegisterCells
                register={registers[index]}
                onChange={(fields) => change(index, fields)}
                onRemove={() => remove(index)}
              />
            </tr>,
          ])}
          {gapAfter > 0 && <tr aria-hidden style={{ height: gapAfter }} />}
        </tbody>
      </table>
      <AddRegisterButton onClick={add} />
    </section>
  );
}
