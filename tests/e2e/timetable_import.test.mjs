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

  // The PDF comes first by name; the workbook gives two rows under one file name.
  const rows = review.locator('tbody tr');
  assert.deepEqual(await rows.evaluateAll((all) => all.map((row) => [...row.cells].slice(0, 3).map((cell) => cell.textContent))), [
    ['emploi_temps_5e_A_2024.pdf', '5e A', '2'],
    ['planete_6e.xlsx', '6ème A', '2'],
    ['planete_6e.xlsx', '6ème B', '1'],
  ]);
  const gridBox = review.getByRole('checkbox');
  assert.equal(await gridBox.isChecked(), true);
  await review.getByText('8h-9h, 9h-10h, 10h-11h, 15h-16h, 16h-17h', { exact: false }).waitFor();
  await review.getByText('1 cours n\'ont aucune place dans la grille actuelle', { exact: false }).waitFor();
  await screenshots(page, 'import-files-preview');

  // Unticked, the afternoon course is lost on the project's grid; ticked again, it comes back.
  await gridBox.uncheck();
  await review.getByText('5e A — Cours "EPS" (Mercredi 15:00-17:00)', { exact: false }).waitFor();
  await review.getByRole('button', { name: 'Importer 4 cours (3 classes)' }).waitFor();
  await gridBox.check();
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

test('damaged files are refused in French and import nothing', async () => {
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
    [{ 'abime.pdf': damagedPdf }, unreadablePdf],
    [{ 'ancien.xls': Buffer.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0, 0]) }, "Ce fichier n'est pas un classeur Excel (.xlsx) lisible. Un fichier .xls doit d'abord être enregistré au format .xlsx."],
    // Files are read several at a time: one damaged file among readable ones still stops them all.
    [{ 'a_6e_A.pdf': readablePdf, 'b_abime.pdf': damagedPdf, 'c_6e_A.pdf': readablePdf, 'd_6e_A.pdf': readablePdf, 'e_6e_A.pdf': readablePdf }, unreadablePdf],
  ]) {
    await offerFiles(files);
    // An earlier round's toast with the same text may still be shown on a slow machine: wait for
    // one more of them, not for the first.
    const refusal = page.getByText(`Échec de la lecture des fichiers : ${text}`);
    const shown = await refusal.count();
    await choose.click();
    await refusal.nth(shown).waitFor();
    await page.getByRole('region', { name: '1. Choisir les fichiers' }).waitFor();
  }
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
  await preview.getByLabel('Enseignant').fill('Mme Diallo');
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
  // "6ème B" is no spelling of "6e B" for the label matching: the user associates it by hand,
  // first by mistake with 6e A, which the page refuses to import.
  const second = associate.getByLabel('Classe VORNE pour 6ème B');
  assert.equal(await second.inputValue(), '');
  await associate.getByRole('button', { name: 'Importer 1 classe(s)' }).waitFor();
  await second.selectOption({ label: '6e A' });
  await associate.getByText('Une même classe VORNE est associée à plusieurs tableaux du document', { exact: false }).waitFor();
  assert.equal(await associate.getByRole('button', { name: 'Importer 2 classe(s)' }).isDisabled(), true);
  await second.selectOption({ label: '6e B' });
  await associate.getByRole('button', { name: 'Importer 2 classe(s)' }).click();

  const done = page.getByRole('region', { name: 'Import en lot terminé' });
  await done.getByText('4 cours importé(s) au total sur 2 classe(s) traitée(s).').waitFor();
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
