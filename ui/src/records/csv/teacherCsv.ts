import { commandClient } from '../../lib/commandClient';
import { asStoredWhole, readDecimalWithComma } from '../shared/numbers';
import { shortNameOf } from '../shared/shortName';
import { nameKey, quoted, type CsvFormat } from './csvFormat';

export interface TeacherRow {
  name: string;
  shortName: string;
  matricule: string | null;
  officialHours: number | null;
}

export const teacherCsv: CsvFormat<TeacherRow> = {
  fields: [
    { aliases: ['nom'], defaultColumn: 1 },
    { aliases: ['matricule'], defaultColumn: 2 },
    { aliases: ['heures officielles', 'heures'], defaultColumn: 3 },
  ],
  isHeader: (cells) => cells.some((cell) => cell.includes('nom')),
  readRow: ([name, matricule, hours]) => {
    const errors: string[] = [];
    if (name === '') errors.push('Nom manquant');
    let officialHours: number | null = null;
    if (hours !== '') {
      // Official hours are whole hours: "18,5" or "18h" cannot be stored.
      officialHours = asStoredWhole(readDecimalWithComma(hours));
      if (officialHours === null) {
        errors.push(`Heures officielles invalides (${quoted(hours)}) — attendu un nombre, ex: 18`);
      }
    }
    return {
      value: { name, shortName: shortNameOf(name), matricule: matricule || null, officialHours },
      errors,
    };
  },
  sameness: {
    isName: true,
    ofRow: (row) => nameKey(row.name),
    ofProject: (project) => project.teachers.map((teacher) => nameKey(teacher.name)),
  },
  template: {
    fileName: 'modele-enseignants.csv',
    note: 'Nom (obligatoire) ; Matricule et Heures officielles (optionnels, nombre) — nom court et matières se gèrent depuis la fiche enseignant, pas ici.',
    header: 'Nom;Matricule;Heures officielles',
    rows: ['Awa Diop;ENS-0001;18', 'Mamadou Ndiaye;ENS-0002;18'],
  },
  preview: {
    title: 'Importer des enseignants depuis un CSV',
    columns: ['Ligne', 'Nom', 'Nom court', 'Matricule', 'Heures', 'Statut'],
    cells: (row) => [row.name, row.shortName, row.matricule ?? '', row.officialHours?.toString() ?? ''],
    noun: ' enseignant(s)',
  },
  importSteps: (rows) =>
    rows.map(
      (row) => () =>
        commandClient.addTeacher(row.name, row.shortName, [], row.matricule, row.officialHours, []),
    ),
};
