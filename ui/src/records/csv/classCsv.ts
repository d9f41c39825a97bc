import { standardLevelOf } from '../../lib/classNames';
import { commandClient } from '../../lib/commandClient';
import type { RunStep } from '../../lib/commandRun';
import type { Institution } from '../../lib/documentTypes';
import { asStoredWhole, readDecimalWithComma } from '../shared/numbers';
import { nameKey, quoted, type CsvFormat } from './csvFormat';

export interface ClassRow {
  levelName: string;
  className: string;
  studentCount: number;
}

/** A level as the import matches it: a standard level by any of its spellings, another by its name in lower case. */
const levelKey = (name: string) => standardLevelOf(name) ?? name.toLowerCase();

/**
 * Levels first, each made once at its first row (names compared in lower case, existing levels
 * reused), then the classes under them. A level's id comes from the answer that created it.
 */
function classImportSteps(rows: ClassRow[], project: Institution): RunStep[] {
  const levelIds = new Map<string, string>();
  for (const set of project.student_sets) {
    if (set.level === 'Year') levelIds.set(levelKey(set.name), set.id);
  }
  const steps: RunStep[] = [];
  const planned = new Set(levelIds.keys());
  for (const row of rows) {
    const key = levelKey(row.levelName);
    if (planned.has(key)) continue;
    planned.add(key);
    steps.push(async () => {
      const answer = await commandClient.addStudentSet(row.levelName, null, 'Year', 0, []);
      const created = answer.student_sets.findLast(
        (set) => set.level === 'Year' && levelKey(set.name) === key,
      );
      if (created) levelIds.set(key, created.id);
      return answer;
    });
  }
  for (const row of rows) {
    steps.push(() => {
      const parent = levelIds.get(levelKey(row.levelName));
      if (parent === undefined) return Promise.reject(`Niveau introuvable : ${row.levelName}`);
      return commandClient.addStudentSet(row.className, parent, 'Class', row.studentCount, []);
    });
  }
  return steps;
}

export const classCsv: CsvFormat<ClassRow> = {
  fields: [
    { aliases: ['niveau'], defaultColumn: 1 },
    { aliases: ['classe'], defaultColumn: 2 },
    { aliases: ['effectif', "nombre d'eleves"], defaultColumn: 3 },
  ],
  isHeader: (cells) => cells.some((cell) => cell.includes('niveau')),
  readRow: ([levelName, className, count]) => {
    const errors: string[] = [];
    if (levelName === '') errors.push('Niveau manquant');
    if (className === '') errors.push('Classe manquante');
    let studentCount = 0;
    if (count !== '') {
      const read = asStoredWhole(readDecimalWithComma(count));
      if (read === null) errors.push(`Effectif invalide (${quoted(count)}) — attendu un nombre, ex: 45`);
      else studentCount = read;
    }
    return { value: { levelName, className, studentCount }, errors };
  },
  // A class repeats a class or group of the same name; levels are matched by name anyway.
  sameness: {
    isName: true,
    ofRow: (row) => nameKey(row.className),
    ofProject: (project) =>
      project.student_sets.filter((set) => set.level !== 'Year').map((set) => nameKey(set.name)),
  },
  template: {
    fileName: 'modele-classes.csv',
    note: 'Niveau et Classe (obligatoires, ex: "6ème" / "6ème A" — le niveau se crée automatiquement) ; Effectif (optionnel, nombre).',
    header: 'Niveau;Classe;Effectif',
    rows: ['6ème;6ème A;45', '6ème;6ème B;42'],
  },
  preview: {
    title: 'Importer des niveaux/classes depuis un CSV',
    note: ' Les niveaux sont créés avant les classes qui en dépendent.',
    columns: ['Ligne', 'Niveau', 'Classe', 'Effectif', 'Statut'],
    cells: (row) => [row.levelName, row.className, String(row.studentCount)],
    noun: ' élément(s)',
  },
  importSteps: classImportSteps,
};
