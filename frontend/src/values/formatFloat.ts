/** The display text of a decoded float. The range is chosen on the unrounded value; toFixed and toExponential
 * round the exact value with halves away from zero. */
export function formatFloat(value: number): string {
  if (value === Infinity) return '+Inf';
  if (value === -Infinity) return '-Inf';
  if (Number.isNaN(value)) return 'NaN';
  const magnitude = Math.abs(value);
  if (magnitude === 0) return '0.0';
  if (magnitude >= 1e6 || magnitude < 0.01) return value.toExponential(2);
  if (magnitude < 10) return value.toFixed(3);
  if (magnitude < 1000) return value.toFixed(1);
  return value.toFixed(0);
}
