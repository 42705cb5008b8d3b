import { useState, type InputHTMLAttributes } from 'react';

interface NumberFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange'> {
  value: number;
  onValueChange: (value: number) => void;
}

/** A number field that stores the numeric value of its text (an empty field stores 0) and keeps what was typed. */
export function NumberField({ value, onValueChange, ...inputProps }: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  // A value changed from outside replaces the typed text.
  const shown = Number(text) === value ? text : String(value);
  return (
    <input
      {...inputProps}
      type="number"
      value={shown}
      onChange={(event) => {
        setText(event.target.value);
        onValueChange(Number(event.target.value));
      }}
    />
  );
}
