import { ChevronDown } from 'lucide-react';
import type { SelectHTMLAttributes } from 'react';

interface SelectFieldProps extends SelectHTMLAttributes<HTMLSelectElement> {
  /** Width and placement of the box around the select. */
  wrapperClassName?: string;
}

/**
 * A select in the look of the input fields: the web view draws native selects in the system's light theme,
 * so the select draws no control of its own and the arrow is an icon.
 */
export function SelectField({ wrapperClassName = '', className = '', ...select }: SelectFieldProps) {
  return (
    <span className={`relative inline-block ${wrapperClassName}`}>
      <select {...select} className={`w-full appearance-none pr-8 ${className}`} />
      <ChevronDown
        size={14}
        aria-hidden="true"
        className="pointer-events-none absolute right-2.5 top-1/2 -translate-y-1/2 text-neutral-400"
      />
    </span>
  );
}
