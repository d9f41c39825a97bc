import { foldAccents } from './classNames';
import type { Subject } from './documentTypes';

/**
 * "S.V.T", "s v t" and "SVT" → "SVT"; "sciences  PHYSIQUES" → "SCIENCESPHYSIQUES": accents and
 * case folded, letters and digits only (the LV1 of "Anglais LV1" tells it from LV2).
 */
export function subjectKey(text: string): string {
  return foldAccents(text)
    .toUpperCase()
    .replace(/[^A-Z0-9]/g, '');
}

/**
 * The forms under which schools write one subject, each list's first key standing for all: a
 * timetable says "MATHS" where the project says "Mathématiques", an exam plan "PC" where the
 * project says "Sciences physiques".
 */
const abbreviations: readonly (readonly string[])[] = [
  ['MATHS', 'MATH', 'MATHEMATIQUES', 'MATHEMATIQUE'],
  ['SVT', 'SCIENCESDELAVIEETDELATERRE', 'SCIENCESDELAVIEETTERRE', 'SCIENCESNATURELLES'],
  ['PC', 'SP', 'SCIENCESPHYSIQUES', 'SCPHYSIQUES', 'PHYSIQUECHIMIE', 'SCIENCESPHYSIQUESETCHIMIQUES'],
  ['HG', 'HISTGEO', 'HISTOIREGEO', 'HISTOIREGEOGRAPHIE', 'HISTOIREETGEOGRAPHIE'],
  ['EPS', 'EDUCATIONPHYSIQUEETSPORTIVE', 'EDUCATIONPHYSIQUE'],
  ['FR', 'FRANC', 'FRANCAIS'],
  ['ANG', 'ANGL', 'ANGLAIS'],
  ['ESP', 'ESPAGNOL'],
  ['ALL', 'ALLEM', 'ALLEMAND'],
  ['AR', 'ARABE'],
  ['PHILO', 'PHILOSOPHIE'],
  ['ECM', 'EC', 'EDUCATIONCIVIQUE', 'EDUCATIONCIVIQUEETMORALE'],
  ['EF', 'ECONOMIEFAMILIALE'],
];

const standFor = new Map(abbreviations.flatMap((forms) => forms.map((form) => [form, forms[0]] as const)));

/** The key a subject name stands for once its abbreviations are read ("MATHEMATIQUES" → "MATHS"). */
export function subjectStandKey(text: string): string {
  const key = subjectKey(text);
  return standFor.get(key) ?? key;
}

/**
 * The project's subject a written name means: by its short name, then by its name, then either
 * read through the known abbreviations. One rule for the timetable import and the exam plans.
 */
export function findSubjectByName<S extends Pick<Subject, 'name' | 'short_name'>>(
  name: string,
  subjects: readonly S[],
): S | null {
  const key = subjectKey(name);
  if (key === '') return null;
  const stands = subjectStandKey(name);
  return (
    subjects.find((candidate) => subjectKey(candidate.short_name) === key) ??
    subjects.find((candidate) => subjectKey(candidate.name) === key) ??
    subjects.find((candidate) => subjectStandKey(candidate.short_name) === stands) ??
    subjects.find((candidate) => subjectStandKey(candidate.name) === stands) ??
    null
  );
}
