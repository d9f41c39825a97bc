import type { SurveillanceConstraintKind, SurveillantKind } from '../../lib/documentTypes';
import { readWhole } from '../formReaders';

export type ConstraintType =
  | 'SubjectPreference'
  | 'ClassPreference'
  | 'RoomPreference'
  | 'NotAvailable'
  | 'MaxAssignments'
  | 'MaxPerDay'
  | 'RequiredSurveillants';

export const constraintTypeOptions: { value: ConstraintType; label: string }[] = [
  { value: 'SubjectPreference', label: 'Discipline (préférer/éviter)' },
  { value: 'ClassPreference', label: 'Classe (préférer/éviter)' },
  { value: 'RoomPreference', label: 'Salle (préférer/éviter)' },
  { value: 'NotAvailable', label: 'Indisponible sur des séances précises' },
  { value: 'MaxAssignments', label: 'Plafonner le nombre de séances' },
  { value: 'MaxPerDay', label: 'Plafonner les séances par jour' },
  { value: 'RequiredSurveillants', label: 'Nombre de surveillants pour une classe ou un niveau' },
];

export interface ConstraintForm {
  type: ConstraintType;
  pool: SurveillantKind;
  personId: string;
  prefer: boolean;
  subjectId: string;
  studentSetId: string;
  roomId: string;
  number: string;
  /** In the order they were ticked. */
  sessionIds: string[];
}

export const emptyConstraintForm: ConstraintForm = {
  type: 'SubjectPreference',
  pool: 'Teacher',
  personId: '',
  prefer: false,
  subjectId: '',
  studentSetId: '',
  roomId: '',
  number: '2',
  sessionIds: [],
};

export type ConstraintChoice = { kind: SurveillanceConstraintKind; isHard: boolean } | { error: string };

/** The rule the form describes, or the first thing missing from it. */
export function constraintOf(form: ConstraintForm): ConstraintChoice {
  const count = readWhole(form.number);
  const countMissing = Number.isNaN(count) || count < 1;
  if (form.type === 'RequiredSurveillants') {
    if (form.studentSetId === '') return { error: 'Choisissez une classe ou un niveau.' };
    if (countMissing) return { error: 'Nombre de surveillants invalide.' };
    return { kind: { RequiredSurveillants: { student_set_id: form.studentSetId, count } }, isHard: true };
  }
  if (form.personId === '') return { error: 'Choisissez une personne.' };
  const person = { kind: form.pool, id: form.personId };
  switch (form.type) {
    case 'MaxPerDay':
      if (countMissing) return { error: 'Nombre maximum invalide.' };
      return { kind: { MaxPerDay: { ...person, max: count } }, isHard: true };
    case 'NotAvailable':
      if (form.sessionIds.length === 0) return { error: 'Choisissez au moins une séance.' };
      return { kind: { NotAvailable: { ...person, session_ids: form.sessionIds } }, isHard: true };
    case 'SubjectPreference':
      if (form.subjectId === '') return { error: 'Choisissez une discipline.' };
      return {
        kind: { SubjectPreference: { ...person, subject_id: form.subjectId, prefer: form.prefer } },
        isHard: false,
      };
    case 'ClassPreference':
      if (form.studentSetId === '') return { error: 'Choisissez une classe.' };
      return {
        kind: { ClassPreference: { ...person, student_set_id: form.studentSetId, prefer: form.prefer } },
        isHard: false,
      };
    case 'RoomPreference':
      if (form.roomId === '') return { error: 'Choisissez une salle.' };
      return {
        kind: { RoomPreference: { ...person, room_id: form.roomId, prefer: form.prefer } },
        isHard: false,
      };
    case 'MaxAssignments':
      if (countMissing) return { error: 'Nombre maximum invalide.' };
      return { kind: { MaxAssignments: { ...person, max: count } }, isHard: false };
  }
}
