import type { Institution, SurveillantKind } from '../../lib/documentTypes';
import { teacherSubjectsAndClasses } from '../../lib/namesakes';
import { peopleNamed, personWords } from '../../lib/personNames';

export interface PersonRef {
  kind: SurveillantKind;
  id: string;
}

/** A surveillant's name that several people bear, nothing telling which: the preview asks. */
export interface SurveillantQuestion {
  key: string;
  line: number;
  name: string;
  /** The session it is asked for, by its position among the plan's items. */
  itemIndex: number;
  namesakes: PersonRef[];
}

type Person = PersonRef & { name: string };

/**
 * The people a written surveillant's name may mean: same words (civility, case and accents
 * folded, any order), else those whose name holds every written word ("Diop" for "Awa Diop").
 */
function candidates(name: string, people: readonly Person[]): Person[] {
  const named = peopleNamed(name, people);
  if (named.length > 0) return named;
  const words = personWords(name);
  if (words.length === 0) return [];
  return people.filter((person) => {
    const own = personWords(person.name);
    return words.every((word) => own.includes(word));
  });
}

/**
 * The surveillant a written name means for an exam of one class: the only candidate, else the
 * only teacher among them who teaches the discipline to that class; several or none left give
 * the namesakes to ask about, never the first of them.
 */
export function findSurveillant(
  name: string,
  subjectId: string | null,
  classId: string | null,
  project: Institution,
): { person: PersonRef | null; namesakes: PersonRef[] } {
  const people: Person[] = [
    ...project.teachers.map((t) => ({ kind: 'Teacher' as const, id: t.id, name: t.name })),
    ...project.additional_staff.map((s) => ({ kind: 'Staff' as const, id: s.id, name: s.name })),
  ];
  const found = candidates(name, people).map(({ kind, id }) => ({ kind, id }));
  if (found.length <= 1) return { person: found[0] ?? null, namesakes: found };
  const fitting = found.filter((person) => {
    const teacher = person.kind === 'Teacher' ? project.teachers.find((t) => t.id === person.id) : undefined;
    if (!teacher || subjectId === null || classId === null) return false;
    const has = teacherSubjectsAndClasses(teacher, project);
    return has.subjectIds.has(subjectId) && has.classIds.has(classId);
  });
  return { person: fitting.length === 1 ? fitting[0] : null, namesakes: found };
}
