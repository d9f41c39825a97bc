import { foldAccents } from './classNames';

/** Words of address that files put before a person's name and the project never stores. */
const civilities = new Set([
  'M',
  'MR',
  'MME',
  'MLLE',
  'MELLE',
  'MONSIEUR',
  'MADAME',
  'MADEMOISELLE',
  'DR',
  'PR',
]);

/** "Mme KHADY SARR" and "Khady Sarr" → ["KHADY", "SARR"]: accents, case, punctuation and civility folded. */
export function personWords(name: string): string[] {
  const words = foldAccents(name)
    .toUpperCase()
    .split(/[^A-Z0-9]+/)
    .filter((word) => word !== '');
  while (words.length > 1 && civilities.has(words[0])) words.shift();
  return words;
}

/**
 * Every person a written name may mean: those with the same words, else those with the same
 * words in another order ("SARR Khady"). Two or more are namesakes, for the caller to tell apart.
 */
export function peopleNamed<T extends { name: string }>(name: string, people: readonly T[]): T[] {
  const words = personWords(name);
  if (words.length === 0) return [];
  const exact = people.filter((person) => personWords(person.name).join(' ') === words.join(' '));
  if (exact.length > 0) return exact;
  const sorted = [...words].sort().join(' ');
  return people.filter((person) => [...personWords(person.name)].sort().join(' ') === sorted);
}
