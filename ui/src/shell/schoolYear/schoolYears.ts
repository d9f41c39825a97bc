/** The stored years and the current one, each once, in plain text order (UTF-16 code units). */
export function yearEntries(stored: readonly string[], current: string): string[] {
  const years = new Set(stored);
  if (current !== '') years.add(current);
  return [...years].sort();
}

export const progressTexts = [
  "Analyse de l'année précédente...",
  'Préparation des classes...',
  'Association des enseignants...',
  'Finalisation...',
] as const;
