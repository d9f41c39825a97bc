import type { StudentSet } from './documentTypes';

/** Letters without their accents ("é" → "e"). */
export function foldAccents(text: string): string {
  return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
}

/** "6ème A" → "6EMEA": accents folded, upper case, only A–Z, 0–9 and the apostrophe kept. */
export function compactKey(text: string): string {
  return foldAccents(text)
    .toUpperCase()
    .replace(/[^A-Z0-9']/g, '');
}

/**
 * "6ème A" → "6A", "2nde S1" → "2S1", "Terminale L2" and "Tle L2" → "TL2"; "6e" alone stays "6E".
 * "Tle" is how schools abbreviate Terminale: without it, "TL1" also fitted "Tle S1" loosely.
 */
export function shortClassKey(text: string): string {
  return compactKey(text)
    .replace(/^(\d)(?:NDE|ERE|IERE|EME|E)(?=[A-Z'])/, '$1')
    .replace(/^TERMINALE|^TLE(?=[A-Z0-9'])/, 'T');
}

function only<T>(found: T[]): T | null {
  return found.length === 1 ? found[0] : null;
}

/** Whether the characters of `short` appear in `long` in order. */
function inOrder(short: string, long: string): boolean {
  let at = 0;
  for (const character of long) if (character === short[at]) at++;
  return at === short.length;
}

/**
 * The class a written name means ("6EME A", "6 a", "Term S2"), or null when none or several
 * match equally well: exact compact form, then short form, then same first and last character
 * with the shorter form's characters in order in the longer.
 */
export function findClassByName<T extends Pick<StudentSet, 'name'>>(
  name: string,
  classes: readonly T[],
): T | null {
  const key = compactKey(name);
  const exact = classes.filter((set) => compactKey(set.name) === key);
  if (exact.length > 0) return only(exact);
  const short = shortClassKey(name);
  const byShort = classes.filter((set) => shortClassKey(set.name) === short);
  if (byShort.length > 0) return only(byShort);
  const loose = classes.filter((set) => {
    const other = shortClassKey(set.name);
    const [shorter, longer] = other.length < short.length ? [other, short] : [short, other];
    return (
      shorter.length > 0 &&
      shorter[0] === longer[0] &&
      shorter.at(-1) === longer.at(-1) &&
      inOrder(shorter, longer)
    );
  });
  return only(loose);
}

const levelRules: { test: RegExp; name: string; forms: string[] }[] = [
  { test: /^6/, name: 'Sixième', forms: ['6EME', '6E', '6', 'SIXIEME'] },
  { test: /^5/, name: 'Cinquième', forms: ['5EME', '5E', '5', 'CINQUIEME'] },
  { test: /^4/, name: 'Quatrième', forms: ['4EME', '4E', '4', 'QUATRIEME'] },
  { test: /^3/, name: 'Troisième', forms: ['3EME', '3E', '3', 'TROISIEME'] },
  { test: /^2/, name: 'Seconde', forms: ['2NDE', '2', 'SECONDE'] },
  { test: /^1/, name: 'Première', forms: ['1ERE', '1', 'PREMIERE'] },
  { test: /^T/, name: 'Terminale', forms: ['TERMINALE', 'TLE', 'T'] },
];

/**
 * The level of a class name ("3e B" → Troisième) and the existing level set written in one of
 * that level's forms, or null when the name begins with neither a digit nor "T".
 */
export function levelOfClassName<T extends Pick<StudentSet, 'name'>>(
  name: string,
  levels: readonly T[],
): { name: string; existing: T | null } | null {
  const key = compactKey(name);
  const rule = levelRules.find((entry) => entry.test.test(key));
  if (!rule) return null;
  return {
    name: rule.name,
    existing: levels.find((level) => rule.forms.includes(compactKey(level.name))) ?? null,
  };
}

/**
 * The standard level a level's own name writes, its common spellings folded ("6ème", "6e",
 * "6EME", "Sixième" → "Sixième"), or null for a name that is no standard level ("6ème A").
 */
export function standardLevelOf(name: string): string | null {
  const key = compactKey(name);
  return levelRules.find((rule) => rule.forms.includes(key))?.name ?? null;
}
