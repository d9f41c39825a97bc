import type { InstitutionInfo } from '../../lib/documentTypes';

/** The identity line of every document head: region — IA — IEF — school year, empty parts left out. */
export function headerSubtitle(info: InstitutionInfo): string {
  const parts: [string, string][] = [
    ['', info.region],
    ['IA : ', info.academie],
    ['IEF : ', info.ief],
    ['Année scolaire : ', info.school_year],
  ];
  return parts
    .filter(([, value]) => value !== '')
    .map(([prefix, value]) => prefix + value)
    .join(' — ');
}
