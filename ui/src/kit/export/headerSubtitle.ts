import type { InstitutionInfo } from '../../lib/documentTypes';

/** The school's region, academy, inspection and year, as every document's header gives them. */
export function headerSubtitle(info: InstitutionInfo): string {
  return [
    info.region,
    info.academie && `IA : ${info.academie}`,
    info.ief && `IEF : ${info.ief}`,
    info.school_year && `Année scolaire : ${info.school_year}`,
  ]
    .filter((part) => part !== '')
    .join(' — ');
}
