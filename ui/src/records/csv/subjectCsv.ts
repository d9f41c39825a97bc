import { commandClient } from '../../lib/commandClient';
import { nameKey, type CsvFormat } from './csvFormat';

export interface SubjectRow {
  name: string;
  shortName: string;
}

export const subjectCsv: CsvFormat<SubjectRow> = {
  fields: [
    { aliases: ['nom'], defaultColumn: 1 },
    { aliases: ['nom court', 'court', 'abreviation'], defaultColumn: 2 },
  ],
  isHeader: (cells) => cells.some((cell) => cell.includes('nom')),
  readRow: ([name, short]) => ({
    value: { name, shortName: short || [...name].slice(0, 4).join('').toUpperCase() },
    errors: name === '' ? ['Nom manquant'] : [],
  }),
  sameness: {
    isName: true,
    ofRow: (row) => nameKey(row.name),
    ofProject: (project) => project.subjects.map((subject) => nameKey(subject.name)),
  },
  template: {
    fileName: 'modele-matieres.csv',
    note: 'Nom (obligatoire) ; Nom court (optionnel — généré automatiquement si vide).',
    header: 'Nom;Nom court',
    rows: ['Mathématiques;MATH', 'Sciences de la Vie et de la Terre;SVT'],
  },
  preview: {
    title: 'Importer des matières depuis un CSV',
    columns: ['Ligne', 'Nom', 'Nom court', 'Statut'],
    cells: (row) => [row.name, row.shortName],
    noun: ' matière(s)',
  },
  importSteps: (rows) => rows.map((row) => () => commandClient.addSubject(row.name, row.shortName)),
};
