import type { BackupEntry } from '../../lib/commandAnswers';
import type { Institution } from '../../lib/documentTypes';

/** Day, month, year, hours and minutes, as the backups list writes a backup's time. */
export function backupTime(unixSecs: number): string {
  return new Date(unixSecs * 1000).toLocaleString('fr-FR', {
    day: '2-digit',
    month: '2-digit',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  });
}

/** « Lycée de Mbour », année 2026-2027 — or less, when the name or the year is missing. */
export function schoolAndYear(school: string, year: string): string {
  const named = school.trim() === '' ? 'établissement sans nom' : `« ${school.trim()} »`;
  return year.trim() === '' ? named : `${named}, année ${year.trim()}`;
}

/** What a restore point holds, as its row in the list says it. */
export function backupContents(backup: BackupEntry): string {
  if (backup.school === '' && backup.school_year === '') return 'Contenu illisible';
  return schoolAndYear(backup.school, backup.school_year);
}

const keptAs = (reason: string) =>
  `Le projet ouvert sera d'abord gardé comme point de restauration « ${reason} », que vous pourrez restaurer depuis cette même liste.`;

/** The question before a restore: what is open now, and what the point brings back. */
export function restoreQuestion(open: Institution, backup: BackupEntry): string {
  return (
    `Remplacer le projet ouvert (${schoolAndYear(open.name, open.info.school_year)}) par le point de ` +
    `restauration du ${backupTime(backup.unix_secs)} (${backupContents(backup)}) ?\n\n${keptAs('Avant restauration')}`
  );
}

/** The school and year in a project file's text, when it can be read as one. */
export function projectFileContents(text: string): { school: string; year: string } | null {
  try {
    const document = JSON.parse(text) as { name?: unknown; info?: { school_year?: unknown } };
    const school = typeof document.name === 'string' ? document.name : '';
    const year = typeof document.info?.school_year === 'string' ? document.info.school_year : '';
    return school === '' && year === '' ? null : { school, year };
  } catch {
    return null;
  }
}

/** The question before an open: what is open now, and the file that replaces it. */
export function openQuestion(open: Institution, path: string, text: string | null): string {
  const file = path.split(/[\\/]/).pop() ?? path;
  const contents = text === null ? null : projectFileContents(text);
  const incoming =
    contents === null ? `« ${file} »` : `« ${file} » (${schoolAndYear(contents.school, contents.year)})`;
  return (
    `Remplacer le projet ouvert (${schoolAndYear(open.name, open.info.school_year)}) par le fichier ${incoming} ?` +
    `\n\n${keptAs('Avant ouverture')}`
  );
}
