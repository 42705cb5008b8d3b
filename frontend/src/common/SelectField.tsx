import { ChevronDown } from 'lucide-react';
import type { SelectHTMLAttributes } from 'react';
import { inputFieldClass } from './inputField';

/** A list box in the one look of input fields; the web view's own drop-down button is replaced by a chevron,
 * since it draws in the desktop theme's colours. */
export function SelectField({ className = '', ...props }: SelectHTMLAttributes<HTMLSelectElement>) {
  return (
    <span className="relative inline-flex">
      <select {...props} className={`${inputFieldClass} appearance-none pr-8 ${className}`} />
      <ChevronDown
        size={14}
        aria-hidden="true"
        className="pointer-events-none absolute right-2.5 top-1/2 -translate-y-1/2 text-neutral-400"
      />
    </span>
  );
}
