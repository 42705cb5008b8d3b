import { inputFieldClass } from '../../common/inputField';

/** The form's inputs and selects: full width, small monospaced text, the focus ring set off from the page. */
export const formFieldClass = `${inputFieldClass} w-full px-3 py-2 font-mono text-sm focus:ring-offset-2 focus:ring-offset-neutral-800 disabled:cursor-not-allowed disabled:opacity-60`;
