import type { Institution, StudentSetLevel } from '../../lib/documentTypes';

export type SearchKind = 'teacher' | 'class' | 'room' | 'subject';

export interface SearchResult {
  id: string;
  kind: SearchKind;
  label: string;
  sublabel: string;
}

export const maxSearchResults = 30;

const levelNames: Partial<Record<StudentSetLevel, string>> = { Class: 'Classe', Year: 'Niveau' };

/**
 * Teachers (by name or matricule), student sets, rooms, then subjects, each in the project's order.
 * Case is ignored, accents are not: "eleve" does not find "élève".
 */
export function searchProject(institution: Institution | null, query: string): SearchResult[] {
  const q = query.trim().toLowerCase();
  if (q === '' || institution === null) return [];
  const has = (text: string) => text.toLowerCase().includes(q);
  const results: SearchResult[] = [
    ...institution.teachers
      .filter((teacher) => has(teacher.name) || (teacher.matricule !== null && has(teacher.matricule)))
      .map((teacher) => ({
        id: teacher.id,
        kind: 'teacher' as const,
        label: teacher.name,
        sublabel: teacher.matricule ?? 'Enseignant',
      })),
    ...institution.student_sets
      .filter((set) => has(set.name))
      .map((set) => ({
        id: set.id,
        kind: 'class' as const,
        label: set.name,
        sublabel: levelNames[set.level] ?? "Groupe d'options",
      })),
    ...institution.rooms
      .filter((room) => has(room.name))
      .map((room) => ({
        id: room.id,
        kind: 'room' as const,
        label: room.name,
        sublabel: room.room_type ?? 'Salle',
      })),
    ...institution.subjects
      .filter((subject) => has(subject.name))
      .map((subject) => ({
        id: subject.id,
        kind: 'subject' as const,
        label: subject.name,
        sublabel: 'Matière',
      })),
  ];
  return results.slice(0, maxSearchResults);
}
