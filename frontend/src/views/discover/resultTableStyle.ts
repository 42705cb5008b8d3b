export const resultRowClass = 'h-10 border-b border-neutral-800 text-neutral-300';
export const resultCellClass = 'px-3 py-0';
