/** The font faces that the first frame draws with (the Latin subset of each), by family, weight and the name
 *  that the font package gives its file. */
export const firstFrameFaces = [
  { family: 'Inter', weight: 400, file: 'inter-latin-400-normal' },
  { family: 'Inter', weight: 500, file: 'inter-latin-500-normal' },
  { family: 'Inter', weight: 600, file: 'inter-latin-600-normal' },
  { family: 'DM Mono', weight: 400, file: 'dm-mono-latin-400-normal' },
] as const;
