/**
 * A teacher's short name made from the full name: one word gives its first four letters, several
 * words the first letter of the first and the first two of the last ("Awa Diop" → "ADI"), in
 * capitals.
 */
export function shortNameOf(name: string): string {
  const words = name
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '');
  if (words.length === 0) return '';
  if (words.length === 1) return [...words[0]].slice(0, 4).join('').toUpperCase();
  const first = [...words[0]][0];
  const last = [...words[words.length - 1]].slice(0, 2).join('');
  return `${first}${last}`.toUpperCase();
}
