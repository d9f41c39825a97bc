// The invigilation page in Debian's Chromium against `vorne --serve --test-dialogs DIR`: a period
// and a level's exams made through the dialogs, the plan generated, read on the results tab and
// the board, two surveillants swapped and the swap undone, and the calendar printed as PDF.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { readPdf } from '../../ui/src/documents/testing/readPdf.mjs';
import { invoke, launchChromium, startVorne } from './harness.mjs';

// The interface's own copy of the spreadsheet library reads what the page wrote.
const ExcelJS = createRequire(path.resolve(import.meta.dirname, '../../ui/package.json'))('exceljs');
const shots = path.resolve(import.meta.dirname, '../../build/screenshots');

let folder;
let vorne;
let browser;
let page;
const problems = [];

/** A CEM with one level of three classes, their rooms, four teachers and one staff member. */
function examSchool() {
  const set = (id, name, level, parent_id = null) => ({
    id,
    name,
    parent_id,
    level,
    student_count: 40,
    member_class_ids: [],
    vacation_id: null,
  });
  const teacher = (id, name) => ({
    id,
    name,
    short_name: name.slice(0, 3).toUpperCase(),
    subject_ids: [],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  });
  const room = (id, name, main_class_id) => ({ id, name, capacity: 45, is_shared: false, room_type: null, main_class_id });
  return {
    name: 'CEM Keur Massar',
    info: {
      school_type: 'Cem',
      address: '',
      region: 'Dakar',
      academie: 'Pikine-Guédiawaye',
      ief: 'Keur Massar',
      director_name: '',
      phone: '',
      email: '',
      school_year: '2026-2027',
    },
    time_grid: { days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'], periods: [] },
    teachers: [
      teacher('awa', 'Awa Diop'),
      teacher('moussa', 'Moussa Fall'),
      teacher('fatou', 'Fatou Sarr'),
      teacher('ibou', 'Ibrahima Ndiaye'),
    ],
    subjects: [{ id: 'maths', name: 'Mathématiques', short_name: 'MATH', color: '#2a78d6', hours_by_level: {} }],
    rooms: [room('r1', 'Salle 1', '6a'), room('r2', 'Salle 2', '6b'), room('r3', 'Salle 3', '6c')],
    student_sets: [
      set('six', 'Sixième', 'Year'),
      set('6a', '6e A', 'Class', 'six'),
      set('6b', '6e B', 'Class', 'six'),
      set('6c', '6e C', 'Class', 'six'),
    ],
    activities: [],
    constraints: [],
    vacations: [],
    additional_staff: [{ id: 'pion', name: 'Abdou Surveillant' }],
  };
}

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-invigilation-'));
  vorne = await startVorne({ dialogsFolder: folder });
  const restored = await invoke(vorne, 'restore_institution', { institution: examSchool() });
  assert.equal(restored.status, 200, JSON.stringify(restored.body));
  browser = await launchChromium();
  page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().includes('status of 422')) problems.push(message.text());
  });
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Surveillances' }).click();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  await rm(folder, { recursive: true, force: true });
});

async function shoot(name) {
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `invigilation-${name}.png`) });
}

async function choose(scope, label, option) {
  await scope.getByRole('button', { name: label, exact: true }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

const project = async () => (await invoke(vorne, 'get_institution')).body;
const plan = async () => (await project()).last_surveillance_generation;

test('a period and a level exam are made, planned, swapped, undone and printed', async () => {
  await page.getByRole('button', { name: 'Nouvelle période' }).click();
  const periodDialog = page.getByRole('dialog', { name: 'Nouvelle période' });
  await periodDialog.getByLabel('Nom').fill('Composition 1 — Semestre 1');
  await periodDialog.getByRole('button', { name: 'Enregistrer' }).click();
  await page.getByText('Séances — Composition 1 — Semestre 1').waitFor();

  await page.getByRole('button', { name: 'Ajouter une séance' }).click();
  const sessionDialog = page.getByRole('dialog', { name: 'Nouvelle séance' });
  await choose(sessionDialog, 'Discipline', 'Mathématiques');
  await choose(sessionDialog, 'Portée', 'Un niveau');
  await choose(sessionDialog, 'Niveau', 'Sixième');
  await sessionDialog.getByLabel('Date').fill('2027-03-08');
  await sessionDialog.getByText('Salle par classe (3) — attribuées automatiquement, modifiables').waitFor();
  await shoot('session-dialog');
  await sessionDialog.getByRole('button', { name: 'Enregistrer (3 séances)' }).click();
  await page.getByText('08/03/2027 à 08:00 · 2 h · Salle 3 · 1 surveillant(s)').waitFor();
  const sessions = (await project()).surveillance_sessions;
  assert.deepEqual(
    sessions.map((s) => [s.student_set_id, s.room_id]),
    [
      ['6a', 'r1'],
      ['6b', 'r2'],
      ['6c', 'r3'],
    ],
  );
  await shoot('sessions');

  await page.getByRole('tab', { name: 'Résultats' }).click();
  await page.getByRole('button', { name: 'Générer le calendrier' }).click();
  await page.getByText('Calendrier de surveillance généré.').waitFor();
  const generated = await plan();
  assert.equal(generated.assignments.length, 3);
  assert.deepEqual(generated.understaffed, []);
  await page.getByText('Charge moyenne').waitFor();
  await page.getByText('2 sur 5').waitFor();
  assert.equal(await page.getByText('Séances incomplètes').count(), 0);
  await shoot('results');

  // Swap the surveillants of 6e A and 6e C by two clicks.
  const nameOf = (a) => examSchool().teachers.concat(examSchool().additional_staff).find((p) => p.id === a.surveillant_id).name;
  const [first, , third] = generated.assignments;
  await page.getByRole('button', { name: nameOf(first), exact: true }).click();
  await page.getByText(`Cliquez sur une autre affectation pour permuter avec ${nameOf(first)}.`).waitFor();
  await page.getByRole('button', { name: nameOf(third), exact: true }).click();
  await page.waitForFunction(() => document.body.innerText.includes('permuter avec') === false);
  await assert.doesNotReject(async () => {
    for (let tries = 0; tries < 50; tries++) {
      const swapped = (await plan()).assignments;
      const of = (id) => swapped.find((a) => a.session_id === id).surveillant_id;
      if (of(first.session_id) === third.surveillant_id && of(third.session_id) === first.surveillant_id) return;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error('the swap did not reach the backend');
  });

  await page.getByRole('button', { name: 'Annuler (Ctrl+Z)' }).click();
  await assert.doesNotReject(async () => {
    for (let tries = 0; tries < 50; tries++) {
      const back = (await plan()).assignments;
      if (back.find((a) => a.session_id === first.session_id).surveillant_id === first.surveillant_id) return;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error('undo did not bring the first plan back');
  });

  await page.getByRole('button', { name: 'Exporter en PDF' }).click();
  const fileName = 'calendrier-surveillance-Composition 1 — Semestre 1.pdf';
  await waitForFile(fileName);
  const bytes = await readFile(path.join(folder, fileName));
  const pdf = await readPdf(new Uint8Array(bytes));
  assert.equal(pdf.pages.length, 1);
  assert.deepEqual(pdf.pages[0].size.map(Math.round), [842, 595]);
  assert.ok(pdf.pages[0].all.includes('Calendrier de surveillance — Composition 1 — Semestre 1'));
  assert.ok(pdf.pages[0].all.includes('lundi 8 mars 2027'));
  await pdfImage(path.join(folder, fileName), 'calendar-pdf');

  for (const [button, file, stem] of [
    ['Planning des enseignants', 'planning-surveillance-Composition 1 — Semestre 1.pdf', 'planning-people-pdf'],
    ['Planning des classes', 'planning-surveillance-classes-Composition 1 — Semestre 1.pdf', 'planning-classes-pdf'],
  ]) {
    await page.getByRole('button', { name: button }).click();
    await waitForFile(file);
    const planning = await readPdf(new Uint8Array(await readFile(path.join(folder, file))));
    assert.ok(planning.pages[0].all.includes('Total'));
    await pdfImage(path.join(folder, file), stem);
  }
  await page.getByRole('button', { name: 'Fiches individuelles' }).click();
  await page.getByRole('dialog', { name: 'Fiches de surveillance individuelles' }).getByRole('button', { name: /Toutes les fiches \(3\)/ }).click();
  const sheetsFile = 'fiches-surveillance-Composition 1 — Semestre 1.pdf';
  await waitForFile(sheetsFile);
  const sheets = await readPdf(new Uint8Array(await readFile(path.join(folder, sheetsFile))));
  assert.ok(sheets.pages[0].all.includes("Le Chef d'établissement"));
  await pdfImage(path.join(folder, sheetsFile), 'sheets-pdf');
  await page.keyboard.press('Escape');
  await page.getByRole('dialog').getByRole('button', { name: 'Fermer' }).click();

  assert.deepEqual(problems, []);
});

test('the board shows the period in its four views', async () => {
  await page.getByRole('tab', { name: 'Aperçus' }).click();
  const board = page.getByTestId('planning-board');
  for (const [view, stem] of [
    ['Par surveillant', 'board-people'],
    ['Par classe', 'board-classes'],
    ['Par salle', 'board-rooms'],
    ['Aperçu global', 'board-global'],
  ]) {
    await page.getByRole('button', { name: view, exact: true }).click();
    if (view === 'Par surveillant') await page.getByRole('button', { name: /^Awa Diop/ }).click();
    await board.waitFor();
    await shoot(stem);
  }
  // The global overview gathers the three classes' exam into one block.
  await board.getByText('3 classe(s)', { exact: true }).waitFor();
  await board.getByText('3/3 pourvue(s)').waitFor();

  // Dragged in the class view, 6e A's exam moves to 10:00 with its surveillant.
  await page.getByRole('button', { name: 'Par classe', exact: true }).click();
  await page.getByRole('button', { name: /^6e A/ }).click();
  const before = (await project()).surveillance_sessions.find((s) => s.student_set_id === '6a');
  await board.locator(`[data-session="${before.id}"]`).dragTo(board.locator('[data-drop="2027-03-08 10:00"]'));
  await page.getByText('Épreuve déplacée, avec ses surveillants.').waitFor();
  const after = (await project()).surveillance_sessions.find((s) => s.id === before.id);
  assert.equal(after.start_time, '10:00');
  assert.equal((await plan()).assignments.filter((a) => a.session_id === before.id).length, 1);
  await shoot('board-moved');
  assert.deepEqual(problems, []);
});

test('the other tabs show their records', async () => {
  await page.getByRole('tab', { name: 'Personnel & disciplines' }).click();
  await page.getByText('Abdou Surveillant').waitFor();
  await shoot('staff');
  await page.getByRole('tab', { name: 'Réglages & préférences' }).click();
  await page.getByText('Réglages généraux').waitFor();
  await shoot('settings');
  assert.deepEqual(problems, []);
});

/** PDFs are built in the page, then written by the backend: wait for the file, at most 60 s. */
async function waitForFile(name) {
  for (let tries = 0; tries < 600; tries++) {
    if ((await readdir(folder)).includes(name)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const toasts = await page.getByRole('status').allInnerTexts().catch(() => []);
  throw new Error(`${name} not written; folder: ${(await readdir(folder)).join(', ')}; toasts: ${toasts.join(' | ')}`);
}

test('the Excel template is written, read back, and imported; a bad file changes nothing', async () => {
  await page.getByRole('tab', { name: 'Périodes & séances' }).click();
  await page.getByRole('button', { name: 'Télécharger le modèle Excel du planning des évaluations' }).click();
  await page.getByText('Modèle enregistré : remplissez-le, puis importez-le ici.').waitFor();
  const template = path.join(folder, 'modele-planning-evaluations.xlsx');
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.readFile(template);
  const sheet = workbook.getWorksheet('Évaluations');
  assert.equal(workbook.worksheets.length, 1);
  assert.deepEqual(sheet.getRow(1).values.slice(1), [
    'Date',
    'Heure',
    'Durée (h)',
    'Discipline',
    'Classe ou niveau',
    'Salle',
    'Surveillants requis',
    'Surveillants',
  ]);
  assert.equal(sheet.getRow(1).font.bold, true);
  assert.deepEqual(sheet.getRow(2).values.slice(1), ['18/01/2027', '08:00', 2, 'Mathématiques', '6ème A', 'Salle 1', 1]);
  assert.equal(sheet.rowCount, 4);
  assert.deepEqual(sheet.columns.map((column) => column.width), Array(8).fill(18));

  // Fill it for this school: the level's three classes sit French, one named room, one surveillant.
  sheet.getRow(2).values = ['09/03/2027', '08:00', 2, 'Mathématiques', '6e B', 'Salle 2', 1, 'Moussa Fall'];
  sheet.getRow(3).values = ['09/03/2027', '10:15', '1h30', 'Dictée', 'Sixième', '', 2, ''];
  sheet.spliceRows(4, 1);
  // Two rows of an impossible date and time: named by line and value, nothing of them imported.
  sheet.getRow(4).values = ['32/13/2027', '08:00', 2, 'Mathématiques', '6e A', '', 1, ''];
  sheet.getRow(5).values = ['09/03/2027', '25h', 2, 'Mathématiques', '6e C', '', 1, ''];
  await rm(template);
  await workbook.xlsx.writeFile(path.join(folder, 'planning.xlsx'));
  await page.getByRole('button', { name: 'Importer le planning des évaluations (Excel)' }).click();
  const preview = page.getByRole('dialog', { name: 'Importer le planning des évaluations' });
  await preview.getByText(' : 4 séance(s) reconnue(s), dans 3 classe(s). 1 avec leurs surveillants déjà désignés (ils seront verrouillés).').waitFor();
  await preview.getByText('Ligne 4 : date « 32/13/2027 » impossible.').waitFor();
  await preview.getByText('Ligne 5 : heure « 25h » impossible.').waitFor();
  await preview.getByText('Dictée (nouvelle)').first().waitFor();
  await shoot('import-preview');
  await preview.getByRole('button', { name: 'Importer 4 séance(s)' }).click();
  await page.getByText('4 séance(s) importée(s).').waitFor();
  const imported = await project();
  const added = imported.surveillance_sessions.filter((s) => s.date === '2027-03-09');
  assert.equal(added.length, 4);
  const dictee = imported.surveillance_disciplines.find((d) => d.name === 'Dictée');
  assert.ok(dictee, 'the new discipline is created');
  assert.deepEqual(
    added.filter((s) => s.subject_id === dictee.id).map((s) => s.required_surveillants),
    [2, 2, 2],
  );
  const locked = imported.last_surveillance_generation.assignments.filter((a) => a.session_id === added[0].id);
  assert.deepEqual(locked.map((a) => [a.surveillant_id, a.locked]), [['moussa', true]]);
  await rm(path.join(folder, 'planning.xlsx'));

  // The commands refuse a malformed date or time themselves, and store nothing of the call.
  const stored = JSON.stringify(await project());
  const lateStart = await invoke(vorne, 'update_surveillance_session', {
    id: added[0].id,
    session: { ...added[0], start_time: '25:00' },
  });
  assert.notEqual(lateStart.status, 200);
  assert.match(JSON.stringify(lateStart.body), /Heure de séance « 25:00 » impossible/);
  const noDay = await invoke(vorne, 'add_surveillance_sessions_bulk', {
    sessions: [{ ...added[0], id: 'neuve-1' }, { ...added[0], id: 'neuve-2', date: '2027-13-32' }],
  });
  assert.notEqual(noDay.status, 200);
  assert.match(JSON.stringify(noDay.body), /Date de séance « 2027-13-32 » impossible/);
  assert.equal(JSON.stringify(await project()), stored);

  // A text file named .xlsx: the French reading error, and nothing sent.
  await writeFile(path.join(folder, 'faux.xlsx'), 'Ceci est un texte, pas un classeur.');
  const before = JSON.stringify(await project());
  await page.getByRole('button', { name: 'Importer le planning des évaluations (Excel)' }).click();
  await page
    .getByText("Lecture impossible : Ce fichier n'est pas un classeur Excel (.xlsx) lisible.", { exact: false })
    .waitFor();
  assert.equal(JSON.stringify(await project()), before);
  await rm(path.join(folder, 'faux.xlsx'));
  assert.deepEqual(problems, []);
});

test('the calendar dialog opens a new session on a free cell', async () => {
  await page.getByRole('tab', { name: 'Périodes & séances' }).click();
  await page.getByRole('button', { name: 'Vue calendrier' }).click();
  const calendar = page.getByRole('dialog', { name: 'Vue calendrier — placer les séances' });
  await calendar.getByText('Lun 08/03').waitFor();
  await shoot('calendar-dialog');
  await calendar.getByRole('button', { name: 'Placer une séance le 10/03/2027 à 14h' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nouvelle séance' });
  assert.equal(await dialog.getByLabel('Date').inputValue(), '2027-03-10');
  assert.equal(await dialog.getByLabel('Heure de début').inputValue(), '14:00');
  await dialog.getByRole('button', { name: 'Annuler' }).click();
  assert.deepEqual(problems, []);
});

test('an exam template is laid out on passing times and previewed', async () => {
  await page.getByRole('tab', { name: 'Périodes & séances' }).click();
  await page.getByRole('button', { name: 'Modèles de compositions' }).click();
  const templates = page.getByRole('dialog', { name: 'Modèles de compositions' });
  await templates.getByLabel('Premier jour').fill('2027-03-15');
  await templates.getByLabel('Nombre de jours').fill('2');
  await shoot('templates-dialog');
  await templates.getByRole('button', { name: 'Prévisualiser les séances' }).click();
  const preview = page.getByRole('dialog', { name: 'Importer le planning des évaluations' });
  // The collège template keeps the rows of Sixième: French, maths, English, history, life sciences.
  await preview.getByText(' : 15 séance(s) reconnue(s), dans 3 classe(s).').waitFor();
  await preview.getByRole('button', { name: 'Annuler' }).click();
  // The first row asked of series L only: no class of the school has it, and the preview says so.
  await page.getByRole('button', { name: 'Modèles de compositions' }).click();
  await templates.getByLabel('Premier jour').fill('2027-03-15');
  await templates.getByLabel('Série').first().selectOption('L');
  await templates.getByRole('button', { name: 'Prévisualiser les séances' }).click();
  await preview.getByText(' : 12 séance(s) reconnue(s), dans 3 classe(s).').waitFor();
  await preview
    .getByText('Français (Sixième, Cinquième, série L) : aucune classe de série L dans ce niveau — épreuve non posée.')
    .waitFor();
  await shoot('templates-preview');
  await preview.getByRole('button', { name: 'Annuler' }).click();
  assert.deepEqual(problems, []);
});

async function pdfImage(file, stem) {
  try {
    await promisify(execFile)('pdftoppm', ['-png', '-r', '80', '-f', '1', '-l', '1', '-singlefile', file, path.join(shots, `invigilation-${stem}`)]);
  } catch {
    // Without poppler-utils the documents are still checked; only the pictures are missing.
  }
}

test('a colliding exam is flagged before and after saving, and the board keeps five days in sight', async () => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.getByRole('tab', { name: 'Périodes & séances' }).click();
  await page.getByRole('button', { name: 'Ajouter une séance' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nouvelle séance' });
  await choose(dialog, 'Discipline', 'Mathématiques');
  // The class first: its home room, free on a day not chosen yet.
  await choose(dialog, 'Classe', '6e A');
  await dialog.getByRole('button', { name: 'Salle 1', exact: true }).waitFor();
  // On Monday at 08:30 the three rooms are taken, and 6e A sits its exam from 10:00: the room is
  // chosen again (none is free) and the clash of the class is named.
  await dialog.getByLabel('Date').fill('2027-03-08');
  await dialog.getByLabel('Heure de début').fill('08:30');
  await dialog.getByRole('button', { name: 'Salle...', exact: true }).waitFor();
  await dialog.getByText('6e A compose déjà Mathématiques à 10:00 (Salle 1).').waitFor();
  // At 13:00 the home room is free again, and nothing clashes.
  await dialog.getByLabel('Heure de début').fill('13:00');
  await dialog.getByRole('button', { name: 'Salle 1', exact: true }).waitFor();
  assert.equal(await dialog.getByRole('alert').count(), 0);
  // Back to 08:30, Salle 2 chosen by hand: kept, and flagged as taken by 6e B.
  await dialog.getByLabel('Heure de début').fill('08:30');
  await choose(dialog, 'Salle...', 'Salle 2');
  await dialog.getByText('Salle 2 déjà occupée par 6e B (Mathématiques à 08:00).').waitFor();
  await dialog.getByText("2 conflit(s) à cette heure — l'enregistrement reste possible").waitFor();
  await shoot('session-conflict');
  await dialog.getByRole('button', { name: 'Enregistrer', exact: true }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.getByText('3 séance(s) en conflit : une classe, une salle ou un surveillant est pris deux fois à la même heure.').waitFor();
  await page.getByText('Salle 2 déjà occupée par 6e A (Mathématiques à 08:30).').waitFor();
  const saved = (await project()).surveillance_sessions.filter((s) => s.start_time === '08:30');
  assert.deepEqual(saved.map((s) => [s.student_set_id, s.room_id]), [['6a', 'r2']]);
  await shoot('sessions-conflict');
  // « Résultats » flags the same sessions, with the same count.
  await page.getByRole('tab', { name: 'Résultats' }).click();
  const flagged = page.getByRole('region', { name: 'Séances en conflit' });
  await flagged
    .getByText('3 séance(s) en conflit : une classe, une salle ou un surveillant est pris deux fois à la même heure.')
    .waitFor();
  await flagged.getByText('Salle 2 déjà occupée par 6e A (Mathématiques à 08:30).').waitFor();
  await flagged.scrollIntoViewIfNeeded();
  await shoot('results-conflicts');

  // Three different papers at once on Wednesday, one paper on Thursday and on Friday.
  const periodId = (await project()).evaluation_periods[0].id;
  for (const name of ['Rédaction', 'Anglais oral']) assert.equal((await invoke(vorne, 'add_surveillance_discipline', { name })).status, 200);
  const disciplines = Object.fromEntries((await project()).surveillance_disciplines.map((d) => [d.name, d.id]));
  const exam = (subject_id, student_set_id, date, room_id) => ({
    id: `exam-${student_set_id}-${date}`,
    period_id: periodId,
    subject_id,
    student_set_id,
    date,
    start_time: '08:00',
    duration_hours: 2,
    room_id,
    required_surveillants: 1,
  });
  const added = await invoke(vorne, 'add_surveillance_sessions_bulk', {
    sessions: [
      exam('maths', '6a', '2027-03-10', 'r1'),
      exam(disciplines['Rédaction'], '6b', '2027-03-10', 'r2'),
      exam(disciplines['Anglais oral'], '6c', '2027-03-10', 'r3'),
      exam('maths', '6b', '2027-03-11', 'r2'),
      exam(disciplines['Rédaction'], '6c', '2027-03-12', 'r3'),
    ],
  });
  assert.equal(added.status, 200, JSON.stringify(added.body));
  // The page starts from the saved session.
  assert.equal((await invoke(vorne, 'persist_current_session')).status, 200);
  await page.reload();
  await page.getByTestId('project-name').waitFor();
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Surveillances' }).click();
  await page.getByRole('tab', { name: 'Aperçus' }).click();
  await page.getByRole('button', { name: 'Aperçu global', exact: true }).click();
  const board = page.getByTestId('planning-board');
  await board.getByText('ven. 12/03').waitFor();
  // Monday to Friday within the board's width: no sideways scrolling at 1280 px.
  const widths = await board.evaluate((element) => [element.scrollWidth, element.clientWidth]);
  assert.ok(widths[0] <= widths[1], `board ${widths[0]} px wide in ${widths[1]} px`);
  const more = board.getByRole('button', { name: /^\+2/ });
  await more.waitFor();
  await shoot('board-week-1280');
  await more.click();
  const list = page.getByRole('dialog', { name: /mer\. 10\/03 — 2 séance\(s\)/ });
  await list.getByText('Anglais oral — 6e C').waitFor();
  await shoot('board-crowded-list');
  await page.keyboard.press('Escape');
  assert.deepEqual(problems, []);
});
