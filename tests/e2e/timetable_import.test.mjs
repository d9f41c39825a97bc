// The timetable import page in Debian's Chromium against `vorne --serve --test-dialogs`, as a new
// user goes through it: PLANETE workbooks and PDFs read in the page, classes and levels created,
// courses placed and locked at their slots, and the whole import undone.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, startVorne } from './harness.mjs';
import { classPage, planeteWorkbook, textPdf, wordClassTable, wordDocument } from './planete_files.mjs';

const shots = path.resolve(import.meta.dirname, '../../build/screenshots');

let vorne;
let browser;
let folder;

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-import-'));
  vorne = await startVorne({ dialogsFolder: folder });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  await rm(folder, { recursive: true, force: true });
});

const project = async () => (await invoke(vorne, 'get_institution')).body;

async function projectWhere(check, what) {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const current = await project();
    if (check(current)) return current;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`the project never showed ${what}`);
}

/** The files the open dialog answers, and nothing else. */
async function offerFiles(files) {
  await rm(folder, { recursive: true, force: true });
  await mkdir(folder);
  for (const [name, bytes] of Object.entries(files)) await writeFile(path.join(folder, name), bytes);
}

async function screenshots(page, name) {
  await mkdir(shots, { recursive: true });
  // Colours change with a short transition: let it end before the picture.
  const theme = async (value) => {
    await page.evaluate((theme) => document.documentElement.setAttribute('data-theme', theme), value);
    await page.waitForTimeout(400);
  };
  await page.screenshot({ path: path.join(shots, `${name}.png`), fullPage: true });
  await theme('dark');
  await page.screenshot({ path: path.join(shots, `${name}-dark.png`), fullPage: true });
  await theme('light');
}

const grid = {
  days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
  periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({ label, is_break: false })),
};

async function openImportPage() {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  await page.getByRole('navigation').getByRole('button', { name: 'Import emploi du temps', exact: true }).click();
  return { page, problems };
}

test('several PLANETE files: classes recognised, grid offered, imported, then undone', async () => {
  assert.equal((await invoke(vorne, 'set_time_grid', { grid })).status, 200);
  const before = await project();
  await offerFiles({
    'planete_6e.xlsx': await planeteWorkbook([
      {
        name: '6e A',
        className: '6ème A',
        courses: [
          { day: 0, rows: [1, 2], text: '08:00 - 10:00\nMATHEMATIQUES\nM. Diop' },
          { day: 1, rows: [1, 1], text: '08:00 - 09:00\nAnglais\nMme Fall' },
        ],
      },
      {
        name: '6e B',
        className: '6ème B',
        courses: [{ day: 0, rows: [3, 3], text: '10h-11h\nSVT\nM. Sarr' }],
      },
    ]),
    // Its afternoon course has no place in the project's morning grid.
    'emploi_temps_5e_A_2024.pdf': textPdf([
      classPage('CEM Pikine Est · Classe : 5e A · Année 2024-2025', [
        { day: 2, top: 500, lines: ['08:00 - 09:00', 'Français', 'Mme Ndiaye'] },
        { day: 2, top: 440, lines: ['15:00 - 17:00', 'EPS', 'M. Ba'] },
      ]),
    ]),
    'notes.txt': Buffer.from('pas un emploi du temps'),
  });

  const { page, problems } = await openImportPage();
  const modes = page.getByRole('group', { name: "Mode d'import" });
  assert.equal(await modes.getByRole('button', { name: 'Plusieurs fichiers PDF ou Excel' }).getAttribute('aria-pressed'), 'true');
  await page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' }).click();
  const review = page.getByRole('region', { name: '2. Vérifier les classes' });
  await review.waitFor();

  // The PDF comes first by name; the workbook gives two rows under one file name. On the
  // project's grid, 5e A's afternoon course has no place.
  const rows = review.locator('tbody tr');
  assert.deepEqual(await rows.evaluateAll((all) => all.map((row) => [...row.cells].slice(0, 3).map((cell) => cell.textContent))), [
    ['emploi_temps_5e_A_2024.pdf', '5e A', '1'],
    ['planete_6e.xlsx', '6ème A', '2'],
    ['planete_6e.xlsx', '6ème B', '1'],
  ]);
  // The files' grid is offered, never chosen for the user: the afternoon course is listed as lost.
  const gridBox = review.getByRole('checkbox');
  assert.equal(await gridBox.isChecked(), false);
  await review.getByText('8h-9h, 9h-10h, 10h-11h, 15h-16h, 16h-17h', { exact: false }).waitFor();
  await review.getByText('1 cours n\'a aucune place dans la grille actuelle', { exact: false }).waitFor();
  await review.getByText('5e A — Cours "EPS" (Mercredi 15:00-17:00)', { exact: false }).waitFor();
  await review.getByRole('button', { name: 'Importer 4 cours (3 classes)' }).waitFor();
  await screenshots(page, 'import-files-preview');

  // Ticked, the afternoon course comes back; no other class has placed courses to move.
  await gridBox.check();
  await review.getByText("Aucune séance d'autres classes ne change d'horaire.").waitFor();
  await review.getByRole('button', { name: 'Importer 5 cours (3 classes)' }).click();

  const done = page.getByRole('region', { name: 'Import terminé' });
  await done.waitFor();
  await done.getByText('5 cours sur 5 importés, pour 3 classe(s).').waitFor();
  await screenshots(page, 'import-files-result');

  const school = await projectWhere((p) => p.activities.length === 5, 'the five imported courses');
  const sets = Object.fromEntries(school.student_sets.map((set) => [set.id, set]));
  assert.deepEqual(
    school.student_sets.map((set) => [set.name, set.level, sets[set.parent_id]?.name ?? null]),
    [
      ['Cinquième', 'Year', null],
      ['5e A', 'Class', 'Cinquième'],
      ['Sixième', 'Year', null],
      ['6ème A', 'Class', 'Sixième'],
      ['6ème B', 'Class', 'Sixième'],
    ],
  );
  assert.deepEqual(school.time_grid.periods.map((period) => period.label), ['8h-9h', '9h-10h', '10h-11h', '15h-16h', '16h-17h']);
  const subjects = Object.fromEntries(school.subjects.map((subject) => [subject.id, subject.name]));
  const placed = school.activities
    .map((activity) => [
      sets[activity.student_set_ids[0]].name,
      subjects[activity.subject_id],
      activity.blocks.map((block) => [block.duration, block.locked_slot?.day, block.locked_slot?.period]),
    ])
    .sort((a, b) => `${a[0]}${a[1]}`.localeCompare(`${b[0]}${b[1]}`));
  assert.deepEqual(placed, [
    ['5e A', 'EPS', [[2, 2, 3]]],
    ['5e A', 'Français', [[1, 2, 0]]],
    ['6ème A', 'Anglais', [[1, 1, 0]]],
    ['6ème A', 'MATHEMATIQUES', [[2, 0, 0]]],
    ['6ème B', 'SVT', [[1, 0, 2]]],
  ]);

  await done.getByRole('button', { name: 'Annuler cet import' }).click();
  await page.getByRole('region', { name: 'Import annulé' }).getByText("Le projet est revenu à son état d'avant l'import.").waitFor();
  const restored = await projectWhere((p) => p.activities.length === 0, 'the import undone');
  assert.deepEqual(restored.time_grid, before.time_grid);
  assert.deepEqual(restored.student_sets, []);
  assert.deepEqual([restored.teachers, restored.subjects], [[], []]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('damaged files are named in French and left out, the others go on', async () => {
  const { page, problems } = await openImportPage();
  // The page has loaded the saved session, whatever the last test left unsaved.
  const courses = (await project()).activities.length;
  const choose = page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' });
  const damagedPdf = Buffer.from('%PDF-1.4\nceci est coupé');
  const unreadablePdf = "Ce fichier n'est pas un PDF lisible (fichier endommagé ou protégé par un mot de passe).";
  const readablePdf = textPdf([
    classPage('CEM · Classe : 6e A · Année 2025-2026', [{ day: 0, top: 500, lines: ['08:00 - 09:00', 'SVT', 'Mme Fall'] }]),
  ]);
  for (const [files, text] of [
    [{ 'abime.pdf': damagedPdf }, `abime.pdf — ${unreadablePdf}`],
    [{ 'ancien.xls': Buffer.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0]) }, "ancien.xls — Ce fichier n'est pas un classeur Excel (.xlsx) lisible. Un fichier .xls doit d'abord être enregistré au format .xlsx."],
  ]) {
    await offerFiles(files);
    await choose.click();
    // Named on the first step, where it stays: a toast may be gone on a loaded machine.
    await page.getByRole('region', { name: '1. Choisir les fichiers' }).getByText(text).waitFor();
  }
  // Files are read several at a time: one damaged file among readable ones is named and left out.
  await offerFiles({ 'a_6e_A.pdf': readablePdf, 'b_abime.pdf': damagedPdf, 'c_6e_B.pdf': readablePdf });
  await choose.click();
  const review = page.getByRole('region', { name: '2. Vérifier les classes' });
  await review.getByText(`b_abime.pdf — ${unreadablePdf}`).waitFor();
  assert.equal(await review.locator('tbody tr').count(), 2);
  await review.getByRole('button', { name: 'Retour' }).click();
  assert.equal((await project()).activities.length, courses);
  assert.deepEqual(problems, []);
  await page.close();
});

/** A project with the level Sixième, its classes 6e A and 6e B, and a morning grid. */
async function sixiemeProject() {
  assert.equal((await invoke(vorne, 'restore_institution', { institution: { ...(await project()), student_sets: [], activities: [], teachers: [], subjects: [] } })).status, 200);
  assert.equal((await invoke(vorne, 'set_time_grid', { grid })).status, 200);
  await invoke(vorne, 'add_student_set', { name: 'Sixième', parentId: null, level: 'Year', studentCount: 0, memberClassIds: [] });
  const level = (await project()).student_sets[0].id;
  for (const name of ['6e A', '6e B']) {
    await invoke(vorne, 'add_student_set', { name, parentId: level, level: 'Class', studentCount: 30, memberClassIds: [] });
  }
  // The page starts from the saved session: save this one, not what an earlier test left.
  assert.equal((await invoke(vorne, 'persist_current_session')).status, 200);
  return project();
}

const courseRows = (school) => {
  const subjects = Object.fromEntries(school.subjects.map((subject) => [subject.id, subject.name]));
  const teachers = Object.fromEntries(school.teachers.map((teacher) => [teacher.id, teacher.name]));
  const sets = Object.fromEntries(school.student_sets.map((set) => [set.id, set.name]));
  return school.activities
    .map((activity) => [
      activity.student_set_ids.map((id) => sets[id]).join('+'),
      subjects[activity.subject_id],
      activity.teacher_ids.map((id) => teachers[id]).join('+'),
      activity.blocks.map((block) => [block.duration, block.locked_slot?.day, block.locked_slot?.period]),
    ])
    .sort((a, b) => `${a[0]}${a[1]}`.localeCompare(`${b[0]}${b[1]}`));
};

test('one class from a Word document: table chosen, a row corrected and one removed, imported, undone', async () => {
  const before = await sixiemeProject();
  await offerFiles({
    'emplois_sixieme.docx': await wordDocument([
      { paragraph: 'CEM de Pikine Est' },
      { table: wordClassTable([['Maths\nM. Diop', 'SVT\nMme Fall'], ['Maths\nM. Diop', 'Anglais\nM. Sy']]) },
      { table: wordClassTable([['EPS\nM. Ba'], ['', 'Arabe\nM. Kane']]) },
    ]),
  });
  const { page, problems } = await openImportPage();
  await page.getByRole('group', { name: "Mode d'import" }).getByRole('button', { name: 'Classe par classe' }).click();
  await page.getByRole('group', { name: 'Niveaux' }).getByRole('button', { name: 'Sixième' }).click();
  await page.getByRole('group', { name: 'Classes' }).getByRole('button', { name: '6e A' }).click();
  await page.getByRole('button', { name: 'Suivant' }).click();
  await page.getByRole('button', { name: 'Cliquer pour choisir un fichier' }).click();

  const choice = page.getByRole('region', { name: '2. Choisir la classe dans le document' });
  await choice.getByText('2 cours reconnu(s)').waitFor();
  await choice.getByRole('button', { name: /Tableau 1/ }).click();

  const preview = page.getByRole('region', { name: '3. Aperçu avant import' });
  const table = preview.locator('tbody tr');
  const cells = () => table.evaluateAll((rows) => rows.map((row) => [...row.cells].slice(0, 5).map((cell) => cell.textContent)));
  assert.deepEqual(await cells(), [
    ['Lundi', '8h-9h', '2', 'Maths', 'M. Diop'],
    ['Mardi', '8h-9h', '1', 'SVT', 'Mme Fall'],
    ['Mardi', '9h-10h', '1', 'Anglais', 'M. Sy'],
  ]);
  await screenshots(page, 'import-single-preview');

  // SVT moves to Wednesday 10h with another teacher; English is left out.
  await table.nth(1).getByRole('button', { name: 'Modifier' }).click();
  await preview.getByLabel('Jour').selectOption({ label: 'Mercredi' });
  await preview.getByLabel('Début').selectOption({ label: '10h-11h' });
  await preview.getByLabel('Enseignant', { exact: true }).fill('Mme Diallo');
  await preview.getByRole('button', { name: 'Enregistrer' }).click();
  await table.nth(2).getByRole('button', { name: "Retirer de l'import" }).click();
  assert.deepEqual(await cells(), [
    ['Lundi', '8h-9h', '2', 'Maths', 'M. Diop'],
    ['Mercredi', '10h-11h', '1', 'SVT', 'Mme Diallo'],
  ]);
  await preview.getByRole('button', { name: 'Importer et verrouiller 2 cours' }).click();
  const done = page.getByRole('region', { name: 'Import terminé' });
  await done.getByText("2 cours importé(s) et verrouillé(s) à leur créneau d'origine.").waitFor();
  await screenshots(page, 'import-single-result');

  const school = await projectWhere((p) => p.activities.length === 2, 'the two courses of 6e A');
  assert.deepEqual(courseRows(school), [
    ['6e A', 'Maths', 'M. Diop', [[2, 0, 0]]],
    ['6e A', 'SVT', 'Mme Diallo', [[1, 2, 2]]],
  ]);
  await done.getByRole('button', { name: 'Annuler cet import' }).click();
  await page.getByRole('region', { name: 'Import annulé' }).getByText("Les 2 cours importés ont été retirés de l'emploi du temps.").waitFor();
  const restored = await projectWhere((p) => p.activities.length === 0, 'the import undone');
  assert.deepEqual([restored.teachers, restored.subjects, restored.student_sets], [before.teachers, before.subjects, before.student_sets]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a Word document of several classes: associated, imported class by class, undone', async () => {
  await sixiemeProject();
  await offerFiles({
    'etablissement.docx': await wordDocument([
      { paragraph: 'Emploi du temps de la 6e A' },
      { table: wordClassTable([['Maths\nM. Diop'], ['Maths\nM. Diop', 'SVT\nMme Fall']]) },
      { paragraph: 'Classe : 6ème B (31 élèves)' },
      { table: wordClassTable([['Français\nMme Sow', 'EPS\nM. Ba'], []]) },
    ]),
  });
  const { page, problems } = await openImportPage();
  await page.getByRole('group', { name: "Mode d'import" }).getByRole('button', { name: 'Document Word complet (plusieurs classes)' }).click();
  await page.getByRole('button', { name: 'Cliquer pour choisir un document Word (.docx)' }).click();
  const associate = page.getByRole('region', { name: '2. Associer chaque classe détectée' });
  await associate.waitFor();
  assert.equal(await associate.getByLabel('Classe VORNE pour 6e A').inputValue(), (await project()).student_sets[1].id);
  // "6ème B" is 6e B by the class matching of every mode; set by mistake to 6e A, the page
  // refuses to import.
  const second = associate.getByLabel('Classe VORNE pour 6ème B');
  assert.equal(await second.inputValue(), (await project()).student_sets[2].id);
  await associate.getByRole('button', { name: 'Importer 2 classe(s)' }).waitFor();
  await second.selectOption({ label: '6e A' });
  await associate.getByText('Une même classe VORNE est associée à plusieurs tableaux du document', { exact: false }).waitFor();
  assert.equal(await associate.getByRole('button', { name: 'Importer 2 classe(s)' }).isDisabled(), true);
  await second.selectOption({ label: '6e B' });
  await associate.getByRole('button', { name: 'Importer 2 classe(s)' }).click();

  const done = page.getByRole('region', { name: 'Import en lot terminé' });
  await done.getByText("4 cours importé(s) et verrouillé(s) à leur créneau d'origine, au total sur 2 classe(s) traitée(s).").waitFor();
  await screenshots(page, 'import-word-batch-result');
  const school = await projectWhere((p) => p.activities.length === 4, 'the batch imported');
  assert.deepEqual(courseRows(school), [
    ['6e A', 'Maths', 'M. Diop', [[2, 0, 0]]],
    ['6e A', 'SVT', 'Mme Fall', [[1, 1, 1]]],
    ['6e B', 'EPS', 'M. Ba', [[1, 1, 0]]],
    ['6e B', 'Français', 'Mme Sow', [[1, 0, 0]]],
  ]);
  await done.getByRole('button', { name: "Annuler tout l'import" }).click();
  await page.getByRole('region', { name: 'Import en lot annulé' }).waitFor();
  const undone = await projectWhere((p) => p.activities.length === 0, 'the batch undone');
  assert.deepEqual(undone.teachers.map((teacher) => teacher.name).sort(), ['M. Ba', 'M. Diop', 'Mme Fall', 'Mme Sow']);
  assert.deepEqual(problems, []);
  await page.close();
});

/**
 * A school already in place: a grid with its 11h break, 5e A's courses placed (one at 11h15, one at
 * 9h), 6e A's old SVT course, and the option group « Espagnol 6e A/B » with its own placed course.
 */
function schoolInPlace() {
  const set = (id, name, level, parent_id = null, member_class_ids = []) => ({
    id,
    name,
    parent_id,
    level,
    student_count: 30,
    member_class_ids,
    vacation_id: null,
  });
  const teacher = (id, name, subject_ids) => ({ id, name, short_name: '', subject_ids, matricule: null, official_hours: null, assigned_class_ids: [] });
  const subject = (id, name, short_name) => ({ id, name, short_name, color: '#2a78d6', hours_by_level: {} });
  const course = (id, subject_id, teacher_id, classes, day, period) => ({
    id,
    subject_id,
    teacher_ids: [teacher_id],
    student_set_ids: classes,
    room_id: null,
    preferred_room_ids: [],
    blocks: [{ duration: 1, relation: 'Free', locked_slot: { day, period } }],
    option_group_id: null,
  });
  const activities = [
    course('c-5a-fr', 'fr', 'dieng', ['5a'], 0, 4),
    course('c-5a-fr2', 'fr', 'dieng', ['5a'], 2, 1),
    course('c-6a-svt', 'svt', 'sarr', ['6a'], 3, 0),
    course('c-esp', 'esp', 'kane', ['og-esp'], 4, 0),
  ];
  return {
    ...examSchoolBase(),
    time_grid: {
      days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
        { label: '10h-11h', is_break: false },
        { label: '11h-11h15', is_break: true },
        { label: '11h15-12h15', is_break: false },
        { label: '12h15-13h15', is_break: false },
      ],
    },
    teachers: [
      teacher('sarr', 'Khady Sarr', ['svt']),
      teacher('seck', 'Alioune Seck', ['eps']),
      teacher('kane', 'Awa Kane', ['esp']),
      teacher('dieng', 'Cheikh Dieng', ['fr']),
    ],
    subjects: [
      subject('svt', 'Sciences de la vie et de la terre', 'SVT'),
      subject('eps', 'Éducation physique et sportive', 'EPS'),
      subject('esp', 'Espagnol', 'ESP'),
      subject('fr', 'Français', 'FR'),
    ],
    student_sets: [
      set('six', 'Sixième', 'Year'),
      set('6a', '6e A', 'Class', 'six'),
      set('6b', '6e B', 'Class', 'six'),
      set('cinq', 'Cinquième', 'Year'),
      set('5a', '5e A', 'Class', 'cinq'),
      set('og-esp', 'Espagnol 6e A/B', 'Group', null, ['6a', '6b']),
    ],
    activities,
    last_generation: {
      placements: activities.map((activity) => ({ activity_id: activity.id, block_index: 0, start: activity.blocks[0].locked_slot, room_id: null })),
      unplaced_activity_ids: [],
      soft_violations: 0,
      score: 100,
      diagnostics: [],
      unplaced_explanations: [],
      cancelled: false,
      quality_breakdown: null,
    },
  };
}

function examSchoolBase() {
  return {
    name: 'CEM Pikine Est',
    info: { school_type: 'Cem', address: '', region: 'Dakar', academie: '', ief: '', director_name: '', phone: '', email: '', school_year: '2026-2027' },
    rooms: [],
    constraints: [],
    vacations: [],
  };
}

test('one odd course and PLANETE spellings: the grid and the other classes stay, option groups are replaced', async () => {
  assert.equal((await invoke(vorne, 'restore_institution', { institution: schoolInPlace() })).status, 200);
  assert.equal((await invoke(vorne, 'persist_current_session')).status, 200);
  const before = await project();
  await offerFiles({
    'emploi_temps_6EME_A_2026.xlsx': await planeteWorkbook([
      {
        name: '6EME A',
        className: '6EME A',
        courses: [
          { day: 0, rows: [1, 1], text: '08:00 - 09:00\nS.V.T\nMme KHADY SARR' },
          { day: 4, rows: [1, 1], text: '08:00 - 09:00\nESPAGNOL\nMme AWA KANE' },
        ],
      },
    ]),
    'emploi_temps_6EME_B_2026.pdf': textPdf([
      classPage('CEM Pikine Est · Classe : 6EME B · Année 2026-2027', [
        { day: 1, top: 500, lines: ['08:00 - 09:00', 'E.P.S', 'M. ALIOUNE SECK'] },
        { day: 1, top: 380, lines: ['13:15 - 14:15', 'ETUDE', 'M. Ba'] },
      ]),
    ]),
    'planning_abime.xlsx': Buffer.from('PK\u0003\u0004 coupé en route'),
  });
  const { page, problems } = await openImportPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' }).click();
  const review = page.getByRole('region', { name: '2. Vérifier les classes' });
  await review.waitFor();

  // The damaged workbook is named and left out; the two good files go on, their classes found.
  await review.getByText('planning_abime.xlsx — Ce fichier n\'est pas un classeur Excel (.xlsx) lisible', { exact: false }).waitFor();
  assert.deepEqual(await review.locator('tbody tr').evaluateAll((all) => all.map((row) => row.cells[1].textContent)), ['6EME A', '6EME B']);
  assert.equal(await review.getByLabel('Classe VORNE pour 6EME A').inputValue(), '6a');
  assert.equal(await review.getByLabel('Classe VORNE pour 6EME B').inputValue(), '6b');
  // The study hour fits no period: listed with its time, the grid box left unticked.
  await review.getByText('6EME B — Cours "ETUDE" (Mardi 13:15-14:15) : aucune période de la grille horaire ne correspond à cet horaire.').waitFor();
  const gridBox = review.getByRole('checkbox');
  assert.equal(await gridBox.isChecked(), false);
  // Before anything is done the box says what the files' grid would do to 5e A.
  await review.getByText("1 séance d'une autre classe changera d'horaire et 1 ne sera plus placée.").waitFor();
  await review.getByText(' 2 cours existent déjà dans ces classes').waitFor();
  await review.getByRole('radio', { name: /Les remplacer par ces fichiers/ }).check();
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'import-files-odd-course.png'), fullPage: true });
  await review.getByRole('button', { name: 'Importer 3 cours (2 classes)' }).click();

  const done = page.getByRole('region', { name: 'Import terminé' });
  await done.getByText('3 cours sur 3 importés, pour 2 classe(s).').waitFor();
  await done.getByText('2 ancien(s) cours remplacé(s).').waitFor();
  assert.equal(await done.getByText('créé(s)').count(), 0);
  await page.screenshot({ path: path.join(shots, 'import-files-odd-course-result.png'), fullPage: true });

  const school = await projectWhere((p) => p.activities.length === 5, 'the old courses replaced');
  assert.deepEqual(school.time_grid, before.time_grid);
  assert.deepEqual(
    school.last_generation.placements.filter((placement) => placement.activity_id.startsWith('c-5a')).map((placement) => placement.start),
    [
      { day: 0, period: 4 },
      { day: 2, period: 1 },
    ],
  );
  assert.deepEqual(school.subjects.map((subject) => subject.name), before.subjects.map((subject) => subject.name));
  assert.deepEqual(school.teachers.map((teacher) => teacher.name), before.teachers.map((teacher) => teacher.name));
  assert.deepEqual(courseRows(school), [
    ['5e A', 'Français', 'Cheikh Dieng', [[1, 0, 4]]],
    ['5e A', 'Français', 'Cheikh Dieng', [[1, 2, 1]]],
    ['6e A', 'Espagnol', 'Awa Kane', [[1, 4, 0]]],
    ['6e A', 'Sciences de la vie et de la terre', 'Khady Sarr', [[1, 0, 0]]],
    ['6e B', 'Éducation physique et sportive', 'Alioune Seck', [[1, 1, 0]]],
  ]);
  assert.deepEqual(problems, []);
  await page.close();
});
