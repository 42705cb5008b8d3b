/** The one look of every input field; callers add size and spacing. */
export const inputFieldClass =
  'rounded bg-neutral-700 border border-neutral-600 text-neutral-50 outline-none focus:ring-2 focus:ring-blue-500';
