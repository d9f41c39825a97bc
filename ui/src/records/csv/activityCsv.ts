import { commandClient } from '../../lib/commandClient';
import type { ActivityBlock, ActivityInput, Institution } from '../../lib/documentTypes';
import { asStoredWhole, readDecimal } from '../shared/numbers';
import { splitBarList } from './csvReader';
import { quoted, type CsvFormat } from './csvFormat';

export interface ActivityRow {
  input: ActivityInput;
  teacherNames: string[];
  setNames: string[];
  roomCell: string;
  roomType: string;
  sessions: number;
  duration: number;
  differentDays: boolean;
}

/** Names in lower case → id; when two records share a name the later one wins. */
function nameTable(records: readonly { id: string; name: string }[]): Map<string, string> {
  return new Map(records.map((record) => [record.name.toLowerCase(), record.id]));
}

/** A course as the import compares it: its subject, its teachers and its classes, in any order. */
function courseKey(course: Pick<ActivityInput, 'subject_id' | 'teacher_ids' | 'student_set_ids'>): string {
  const sorted = (ids: readonly string[]) => [...ids].sort().join('|');
  return `${course.subject_id}/${sorted(course.teacher_ids)}/${sorted(course.student_set_ids)}`;
}

/** Blocks of a course read from a file: the first free, the others on different days when asked. */
export function csvBlocks(sessions: number, duration: number, differentDays: boolean): ActivityBlock[] {
  return Array.from({ length: Math.max(1, Math.trunc(sessions)) }, (_, index) => ({
    duration: Math.max(1, duration),
    relation: index > 0 && differentDays ? 'DifferentDay' : 'Free',
    locked_slot: null,
  }));
}

/** Courses name records that must exist already: the names are looked up in the project of now. */
export function activityCsv(project: Institution): CsvFormat<ActivityRow> {
  const subjects = nameTable(project.subjects);
  const teachers = nameTable(project.teachers);
  const sets = nameTable(project.student_sets);
  const rooms = nameTable(project.rooms);

  const readRow = (values: string[]) => {
    const [subjectCell, teacherCell, setCell, roomCell, roomType, sessionsCell, durationCell, daysCell] =
      values;
    const errors: string[] = [];
    const subjectId = subjects.get(subjectCell.toLowerCase()) ?? '';
    if (subjectCell === '') errors.push('Matière manquante');
    else if (subjectId === '') errors.push(`Matière inconnue : ${quoted(subjectCell)}`);

    const teacherNames = splitBarList(teacherCell);
    const unknownTeachers = teacherNames.filter((name) => !teachers.has(name.toLowerCase()));
    if (teacherNames.length === 0) errors.push('Enseignant(s) manquant(s)');
    else if (unknownTeachers.length > 0)
      errors.push(`Enseignant(s) inconnu(s) : ${unknownTeachers.join(', ')}`);

    const setNames = splitBarList(setCell);
    const unknownSets = setNames.filter((name) => !sets.has(name.toLowerCase()));
    if (setNames.length === 0) errors.push('Classe(s)/groupe(s) manquant(s)');
    else if (unknownSets.length > 0)
      errors.push(`Classe(s)/groupe(s) inconnu(s) : ${unknownSets.join(', ')}`);

    const roomId = roomCell === '' ? null : (rooms.get(roomCell.toLowerCase()) ?? null);
    if (roomCell !== '' && roomId === null) errors.push(`Salle inconnue : ${quoted(roomCell)}`);

    // Whole numbers from 1: a duration of "1.5" periods cannot be stored; a session count is
    // cut to its whole part.
    const sessions = sessionsCell === '' ? 1 : readDecimal(sessionsCell);
    if (sessions === null || sessions < 1 || sessions > 1000) {
      errors.push(`Nombre de séances invalide (${quoted(sessionsCell)})`);
    }
    const duration = durationCell === '' ? 1 : asStoredWhole(readDecimal(durationCell));
    if (duration === null || duration < 1) errors.push(`Durée invalide (${quoted(durationCell)})`);

    const daysFlag = daysCell.toLowerCase();
    const differentDays = daysFlag === '' || daysFlag === 'oui' || daysFlag === 'yes';
    const preferred =
      roomId === null && roomType !== ''
        ? project.rooms.filter((room) => room.room_type === roomType).map((room) => room.id)
        : [];
    const value: ActivityRow = {
      input: {
        subject_id: subjectId,
        teacher_ids: teacherNames.flatMap((name) => teachers.get(name.toLowerCase()) ?? []),
        student_set_ids: setNames.flatMap((name) => sets.get(name.toLowerCase()) ?? []),
        room_id: roomId,
        preferred_room_ids: preferred,
        blocks: csvBlocks(sessions ?? 1, duration ?? 1, differentDays),
        option_group_id: null,
      },
      teacherNames: teacherNames.filter((name) => teachers.has(name.toLowerCase())),
      setNames: setNames.filter((name) => sets.has(name.toLowerCase())),
      roomCell,
      roomType: roomId === null ? roomType : '',
      sessions: Math.trunc(sessions ?? 1),
      duration: duration ?? 1,
      differentDays,
    };
    return { value, errors };
  };

  return {
    fields: [
      { aliases: ['matiere'], defaultColumn: 1 },
      { aliases: ['enseignant'], defaultColumn: 2 },
      { aliases: ['classe'], defaultColumn: 3 },
      { aliases: ['salle'], defaultColumn: 4 },
      { aliases: ['type de salle'], defaultColumn: 5 },
      { aliases: ['seances', 'nombre de seances'], defaultColumn: 6 },
      { aliases: ['duree'], defaultColumn: 7 },
      { aliases: ['jours differents'], defaultColumn: 8 },
    ],
    isHeader: (cells) => cells.some((cell) => cell.includes('mati')),
    readRow,
    sameness: {
      ofRow: (row) => courseKey(row.input),
      ofProject: (school) => school.activities.map(courseKey),
    },
    template: activityTemplate,
    preview: {
      title: 'Importer des activités depuis un CSV',
      columns: ['Ligne', 'Matière', 'Enseignant(s)', 'Classe(s)', 'Salle', 'Séances', 'Statut'],
      cells: (row) => [
        row.input.subject_id === ''
          ? ''
          : (project.subjects.find((s) => s.id === row.input.subject_id)?.name ?? ''),
        row.teacherNames.join(', '),
        row.setNames.join(', '),
        row.roomCell !== '' ? row.roomCell : row.roomType !== '' ? `Type: ${row.roomType}` : '',
        `${row.sessions} × ${row.duration}h${row.differentDays ? ' (jours différents)' : ''}`,
      ],
      noun: ' activité(s)',
    },
    importSteps: (rows) => rows.map((row) => () => commandClient.addActivity(row.input)),
  };
}

export const activityTemplate = {
  fileName: 'modele-activites.csv',
  note: 'Matière/Enseignant(s)/Classe(s) obligatoires, doivent exister déjà dans VORNE ("|" pour plusieurs) ; Salle OU Type de salle ; Séances/Durée/Jours différents optionnels.',
  header: 'Matière;Enseignant(s);Classe(s);Salle;Type de salle;Séances;Durée;Jours différents',
  rows: [
    'Mathématiques;Awa Diop;6ème A;;;3;1;oui',
    'Sciences de la Vie et de la Terre;Mamadou Ndiaye;6ème A|6ème B;;Labo;1;2;non',
    'Informatique;Fatou Sarr;5ème A;;Informatique;2;1;oui',
  ],
};
