import { afterEach, describe, expect, test } from 'vitest';

import { setTransportForTests } from '../../lib/host/host';
import { installFakeHost, makeProject } from '../../lib/fakeHost';
import type { Institution, StudentSet } from '../../lib/documentTypes';
import { activityCsv } from './activityCsv';
import { classCsv } from './classCsv';
import { parseFile, parseRows, rowsToImport, type CsvFormat } from './csvFormat';
import { readCsv, splitCells, templateText } from './csvReader';
import { roomCsv } from './roomCsv';
import { subjectCsv } from './subjectCsv';
import { teacherCsv } from './teacherCsv';

afterEach(() => setTransportForTests(null));

const template = <V>(format: CsvFormat<V>) =>
  templateText(format.template.note, format.template.header, format.template.rows);

/** A small school that knows the names of the course template. */
function school(): Institution {
  const set = (id: string, name: string, level: StudentSet['level'] = 'Class'): StudentSet => ({
    id,
    name,
    parent_id: null,
    level,
    student_count: 40,
    member_class_ids: [],
    vacation_id: null,
  });
  const teacher = (id: string, name: string) => ({
    id,
    name,
    short_name: '',
    subject_ids: [],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  });
  const subject = (id: string, name: string) => ({
    id,
    name,
    short_name: '',
    color: '#2a78d6',
    hours_by_level: {},
  });
  const room = (id: string, name: string, type: string | null) => ({
    id,
    name,
    capacity: 30,
    is_shared: false,
    room_type: type,
    main_class_id: null,
  });
  return makeProject({
    subjects: [
      subject('maths', 'Mathématiques'),
      subject('svt', 'Sciences de la Vie et de la Terre'),
      subject('info', 'Informatique'),
    ],
    teachers: [
      teacher('diop', 'Awa Diop'),
      teacher('ndiaye', 'Mamadou Ndiaye'),
      teacher('sarr', 'Fatou Sarr'),
    ],
    student_sets: [set('6a', '6ème A'), set('6b', '6ème B'), set('5a', '5ème A')],
    rooms: [
      room('labo1', 'Labo 1', 'Labo'),
      room('labo2', 'Labo 2', 'Labo'),
      room('info1', 'Salle info', 'Informatique'),
    ],
  });
}

describe('templates', () => {
  test('a template is UTF-8 text with a byte order mark, CR LF breaks and no final break', () => {
    expect(template(teacherCsv)).toBe(
      '\uFEFF# Nom (obligatoire) ; Matricule et Heures officielles (optionnels, nombre) — nom court et matières se gèrent depuis la fiche enseignant, pas ici.\r\n' +
        'Nom;Matricule;Heures officielles\r\nAwa Diop;ENS-0001;18\r\nMamadou Ndiaye;ENS-0002;18',
    );
  });

  test.each([
    { name: 'teachers', format: teacherCsv, rows: 2 },
    { name: 'subjects', format: subjectCsv, rows: 2 },
    { name: 'rooms', format: roomCsv, rows: 3 },
    { name: 'classes', format: classCsv, rows: 2 },
    { name: 'courses', format: activityCsv(school()), rows: 3 },
  ])('the $name template reads back as valid rows from line 3', ({ format, rows }) => {
    const parsed = parseRows(template(format as CsvFormat<unknown>), format as CsvFormat<unknown>);
    expect(parsed.map((row) => row.errors)).toEqual(Array.from({ length: rows }, () => []));
    expect(parsed[0].line).toBe(3);
  });
});

describe('reading a file', () => {
  test('a "," file with a mark, a note, CR LF and comment lines reads as the template, with true line numbers', () => {
    const text =
      '\uFEFF# liste\r\nNom,Capacité,Type,Partagée\r\n# à revoir\r\nSalle 12,45,,non\r\n\r\n"Labo, A",30,Informatique,oui';
    const parsed = parseRows(text, roomCsv);
    expect(parsed).toEqual([
      {
        line: 4,
        value: { name: 'Salle 12', capacity: 45, roomType: null, isShared: false },
        errors: [],
        duplicate: null,
      },
      {
        line: 6,
        value: { name: 'Labo, A', capacity: 30, roomType: 'Informatique', isShared: true },
        errors: [],
        duplicate: null,
      },
    ]);
  });

  test('as many "," as ";" on the first line splits at ";"', () => {
    expect(readCsv('Nom;A,B', teacherCsv.fields, teacherCsv.isHeader).separator).toBe(';');
    expect(readCsv('Nom,A,B;C', teacherCsv.fields, teacherCsv.isHeader).separator).toBe(',');
  });

  test.each([
    { text: '"Salle; 12";45', cells: ['Salle; 12', '45'] },
    { text: '"Le ""grand"" labo";30', cells: ['Le "grand" labo', '30'] },
    { text: 'Labo "A;B" bis;30', cells: ['Labo A;B bis', '30'] },
    { text: 'a;;', cells: ['a', '', ''] },
  ])('cells of $text', ({ text, cells }) => expect(splitCells(text, ';')).toEqual(cells));

  test('without a header, teacher lines are name, matricule, hours; a first line with a digit is never a header', () => {
    const plain = parseRows('Awa Diop;ENS-1;18\nIbou Fall;;', teacherCsv);
    expect(plain.map((row) => row.value)).toEqual([
      { name: 'Awa Diop', shortName: 'ADI', matricule: 'ENS-1', officialHours: 18 },
      { name: 'Ibou Fall', shortName: 'IFA', matricule: null, officialHours: null },
    ]);
    expect(parseRows('Nomade Sy;ENS-1;18\nIbou Fall;;', teacherCsv).map((row) => row.value.name)).toEqual([
      'Nomade Sy',
      'Ibou Fall',
    ]);
  });

  test('"Nom complet" and "Heures" map name by containment and hours by equality; the matricule falls back on column 2', () => {
    const [row] = parseRows('Nom complet;Heures\nAwa Diop;18', teacherCsv);
    expect(row.value).toEqual({ name: 'Awa Diop', shortName: 'ADI', matricule: '18', officialHours: 18 });
  });
});

describe('a first line that is no header of the list', () => {
  const refusal = (line: string, expected: string) =>
    `En-tête non reconnu : « ${line} », colonnes attendues : « ${expected} »`;
  test.each([
    {
      name: 'rooms headed with words of their own',
      format: roomCsv,
      text: 'Salle;Places;Genre;Partagée\nSalle 1;45;;non',
      refusal: refusal('Salle;Places;Genre;Partagée', 'Nom;Capacité;Type;Partagée'),
    },
    {
      name: 'the classes file chosen for teachers',
      format: teacherCsv,
      text: 'Niveau;Classe;Effectif\n6ème;6ème A;45\n6ème;6ème B;42',
      refusal: refusal('Niveau;Classe;Effectif', 'Nom;Matricule;Heures officielles'),
    },
    {
      name: 'subjects headed without "Nom"',
      format: subjectCsv,
      text: 'Matière;Abréviation\nMathématiques;MATH',
      refusal: refusal('Matière;Abréviation', 'Nom;Nom court'),
    },
    {
      name: 'the teachers file chosen for rooms: "Nom" passes, the other columns fit nothing',
      format: roomCsv,
      text: 'Nom;Matricule;Heures officielles\nAwa Diop;ENS-1;18',
      refusal: refusal('Nom;Matricule;Heures officielles', 'Nom;Capacité;Type;Partagée'),
    },
    {
      name: 'the activities file chosen for classes',
      format: classCsv,
      text: 'Matière;Enseignant(s);Classe(s);Salle;Type de salle;Séances;Durée;Jours différents',
      refusal: refusal(
        'Matière;Enseignant(s);Classe(s);Salle;Type de salle;Séances;Durée;Jours différents',
        'Niveau;Classe;Effectif',
      ),
    },
  ])('$name: refused whole', ({ format, text, refusal: expected }) => {
    const file = parseFile(text, format as CsvFormat<unknown>, null);
    expect(file).toEqual({ refusal: expected, rows: [] });
  });

  test.each([
    {
      name: 'a header with more columns than the list',
      format: teacherCsv,
      text: 'Nom;Prénom;Matricule;Téléphone\nDiop;Awa;ENS-1;77',
      rows: 1,
    },
    { name: 'a room without capacity', format: roomCsv, text: 'Salle des profs;;;', rows: 1 },
    { name: 'subjects without header', format: subjectCsv, text: 'Français;FR\nAnglais;ANG', rows: 2 },
  ])('$name: read as usual', ({ format, text, rows }) => {
    const file = parseFile(text, format as CsvFormat<unknown>, null);
    expect(file.refusal).toBeNull();
    expect(file.rows).toHaveLength(rows);
  });
});

describe('rows that repeat a record or an earlier row', () => {
  const project = makeProject({
    teachers: [
      {
        id: 'diop',
        name: 'Awa Diop',
        short_name: 'ADI',
        subject_ids: [],
        matricule: null,
        official_hours: null,
        assigned_class_ids: [],
      },
    ],
  });

  test('each is marked « Doublon », the first of a pair stays, and only a kept one is imported', () => {
    const file = parseFile(
      'Nom;Matricule;Heures officielles\nFatou Sow;ENS-1;18\nAWA  DIÔP;;\n;;\nfatou SÔW;ENS-1;18\n\nMoussa Ndiaye;;',
      teacherCsv,
      project,
    );
    expect(file.rows.map((row) => [row.line, row.duplicate, row.errors.length])).toEqual([
      [2, null, 0],
      [3, "Doublon — déjà dans l'établissement", 0],
      [4, null, 1],
      [5, 'Doublon de la ligne 2', 0],
      [7, null, 0],
    ]);
    expect(rowsToImport(file.rows, new Set()).map((row) => row.line)).toEqual([2, 7]);
    expect(rowsToImport(file.rows, new Set([5])).map((row) => row.line)).toEqual([2, 5, 7]);
    // A teacher's name is unique in the school: the commands would refuse it, so it is never kept.
    expect(teacherCsv.sameness.isName).toBe(true);
    expect(rowsToImport(file.rows, new Set([5]), true).map((row) => row.line)).toEqual([2, 7]);
  });

  test.each([
    { format: subjectCsv, text: 'Nom;Nom court\nÉducation civique;EC\neducation Civique;ECI' },
    { format: roomCsv, text: 'Nom;Capacité\nSalle 1;45\nsalle 1;40' },
    { format: classCsv, text: 'Niveau;Classe\n6ème;6ème A\n6e;6EME A' },
    {
      format: activityCsv(school()),
      text: 'Matière;Enseignant(s);Classe(s)\nMathématiques;Awa Diop|Fatou Sarr;6ème A\nmathématiques;fatou sarr|awa diop;6ème A',
    },
  ])('the second of two alike rows is a « Doublon »: $text', ({ format, text }) => {
    const rows = parseRows(text, format as CsvFormat<unknown>);
    expect(rows.map((row) => row.duplicate)).toEqual([null, 'Doublon de la ligne 2']);
  });
});

describe('row checks', () => {
  const teacherErrors = (hours: string) =>
    parseRows(`Nom;Matricule;Heures\nAwa Diop;;${hours}`, teacherCsv)[0];

  test.each([
    ['18', 18, []],
    ['', null, []],
    ['18,5', null, ['Heures officielles invalides ("18,5") — attendu un nombre, ex: 18']],
    ['18h', null, ['Heures officielles invalides ("18h") — attendu un nombre, ex: 18']],
    ['-2', null, ['Heures officielles invalides ("-2") — attendu un nombre, ex: 18']],
    ['0x10', null, ['Heures officielles invalides ("0x10") — attendu un nombre, ex: 18']],
    ['1e3', null, ['Heures officielles invalides ("1e3") — attendu un nombre, ex: 18']],
  ])('official hours %j', (hours, value, errors) => {
    const row = teacherErrors(hours);
    expect(row.value.officialHours).toBe(value);
    expect(row.errors).toEqual(errors);
  });

  test.each([
    ['Salle 1;;;', ['Capacité manquante']],
    ['Salle 1;beaucoup;;', ['Capacité invalide ("beaucoup") — attendu un nombre, ex: 45']],
    ['Salle 1;45.5;;', ['Capacité invalide ("45.5") — attendu un nombre, ex: 45']],
    [';45;;', ['Nom manquant']],
  ])('room line %j', (line, errors) => expect(parseRows(line, roomCsv)[0].errors).toEqual(errors));

  test('a room is shared for "oui", "yes", "true" and "1" only', () => {
    const flags = ['oui', 'YES', 'true', '1', 'non', '', '0'].map(
      (flag) => parseRows(`Salle;30;;${flag}`, roomCsv)[0].value.isShared,
    );
    expect(flags).toEqual([true, true, true, true, false, false, false]);
  });

  test('classes need a level and a class, and a whole number of pupils', () => {
    const rows = parseRows(
      'Niveau;Classe;Effectif\n;6ème A;40\n6ème;;\n6ème;6ème B;42,5\n6ème;6ème C;abc',
      classCsv,
    );
    expect(rows.map((row) => row.errors)).toEqual([
      ['Niveau manquant'],
      ['Classe manquante'],
      ['Effectif invalide ("42,5") — attendu un nombre, ex: 45'],
      ['Effectif invalide ("abc") — attendu un nombre, ex: 45'],
    ]);
  });

  test('a subject without a short name gets the first four letters of its name in capitals', () => {
    expect(parseRows('Nom;Nom court\nphilosophie;', subjectCsv)[0].value).toEqual({
      name: 'philosophie',
      shortName: 'PHIL',
    });
  });
});

describe('courses', () => {
  const header = 'Matière;Enseignant(s);Classe(s);Salle;Type de salle;Séances;Durée;Jours différents\n';
  const read = (line: string) => parseRows(header + line, activityCsv(school()))[0];

  test('sessions on different days: the first block free, the others on other days; "non" leaves all free', () => {
    expect(read('mathématiques;AWA DIOP;6ème A;;;3;1;oui').value.input.blocks.map((b) => b.relation)).toEqual(
      ['Free', 'DifferentDay', 'DifferentDay'],
    );
    expect(read('Mathématiques;Awa Diop;6ème A;;;3;2;non').value.input).toEqual({
      subject_id: 'maths',
      teacher_ids: ['diop'],
      student_set_ids: ['6a'],
      room_id: null,
      preferred_room_ids: [],
      blocks: Array.from({ length: 3 }, () => ({ duration: 2, relation: 'Free', locked_slot: null })),
      option_group_id: null,
    });
  });

  test.each([
    ['', true],
    ['oui', true],
    ['yes', true],
    ['1', false],
    ['true', false],
    ['non', false],
  ])('different days %j is %j', (flag, different) =>
    expect(read(`Mathématiques;Awa Diop;6ème A;;;2;1;${flag}`).value.differentDays).toBe(different),
  );

  test('a known room wins over the type; a type names every room of that exact type; an unknown type names none', () => {
    expect(read('Informatique;Fatou Sarr;5ème A;Labo 1;Informatique;1;1;').value.input).toMatchObject({
      room_id: 'labo1',
      preferred_room_ids: [],
    });
    expect(read('Informatique;Fatou Sarr;5ème A;;Labo;1;1;').value.input.preferred_room_ids).toEqual([
      'labo1',
      'labo2',
    ]);
    const unknownType = read('Informatique;Fatou Sarr;5ème A;;labo;1;1;');
    expect(unknownType.value.input.preferred_room_ids).toEqual([]);
    expect(unknownType.errors).toEqual([]);
  });

  test('every error of a row is kept, in the order of the fields', () => {
    expect(read('Latin;Awa Diop|Personne|Inconnu;6ème Z;Grenier;;0;1.5;').errors).toEqual([
      'Matière inconnue : "Latin"',
      'Enseignant(s) inconnu(s) : Personne, Inconnu',
      'Classe(s)/groupe(s) inconnu(s) : 6ème Z',
      'Salle inconnue : "Grenier"',
      'Nombre de séances invalide ("0")',
      'Durée invalide ("1.5")',
    ]);
    expect(read(';;;;;;;').errors).toEqual([
      'Matière manquante',
      'Enseignant(s) manquant(s)',
      'Classe(s)/groupe(s) manquant(s)',
    ]);
  });

  test('a fractional session count is cut to its whole part', () => {
    const row = read('Mathématiques;Awa Diop;6ème A;;;2.7;1;');
    expect(row.errors).toEqual([]);
    expect(row.value.input.blocks).toHaveLength(2);
  });
});

test('a level written in several cases or spellings is created once, and its classes go under it', async () => {
  let project = makeProject({
    student_sets: [
      {
        id: 'cinq',
        name: '5ème',
        parent_id: null,
        level: 'Year',
        student_count: 0,
        member_class_ids: [],
        vacation_id: null,
      },
    ],
  });
  let counter = 0;
  const host = installFakeHost({
    add_student_set: (args) => {
      counter += 1;
      const set: StudentSet = {
        id: `set-${counter}`,
        name: args.name as string,
        parent_id: args.parentId as string | null,
        level: args.level as StudentSet['level'],
        student_count: args.studentCount as number,
        member_class_ids: [],
        vacation_id: null,
      };
      project = { ...project, student_sets: [...project.student_sets, set] };
      return project;
    },
  });
  const rows = parseRows(
    'Niveau;Classe;Effectif\n6ème;6ème A;45\n6ÈME;6ème B;\n5ème;5ème A;30\nCinquième;5ème B;31\n5e;5ème C;',
    classCsv,
  );
  for (const step of classCsv.importSteps(
    rows.map((row) => row.value),
    project,
  ))
    await step();
  expect(host.sent.map((call) => [call.args.name, call.args.parentId, call.args.level])).toEqual([
    ['6ème', null, 'Year'],
    ['6ème A', 'set-1', 'Class'],
    ['6ème B', 'set-1', 'Class'],
    ['5ème A', 'cinq', 'Class'],
    ['5ème B', 'cinq', 'Class'],
    ['5ème C', 'cinq', 'Class'],
  ]);
});
