// CSV lists imported through the record pages, as the schools' spreadsheets save them (Windows-1252,
// semicolons, CR LF), in Debian's Chromium against `vorne --serve --test-dialogs`: the preview
// shows the bad rows, only the good ones are added, accents survive, and one undo takes it back.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, startVorne } from './harness.mjs';

let vorne;
let browser;
let folder;

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-csv-'));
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

/** The only file the open dialog answers, as a spreadsheet on the schools' PCs writes it: Windows-1252, CR LF. */
async function writeList(name, lines) {
  await rm(folder, { recursive: true, force: true });
  await mkdir(folder);
  await writeFile(path.join(folder, name), Buffer.from(lines.join('\r\n'), 'latin1'));
}

test('teachers and courses from CSV lists: error rows shown and skipped, accents kept, one undo each', async () => {
  for (const [command, args] of [
    ['add_subject', { name: 'Mathématiques', shortName: 'MATH' }],
    ['add_student_set', { name: 'Sixième', parentId: null, level: 'Year', studentCount: 0, memberClassIds: [] }],
  ]) {
    assert.equal((await invoke(vorne, command, args)).status, 200);
  }
  const level = (await project()).student_sets[0].id;
  await invoke(vorne, 'add_student_set', { name: '6ème A', parentId: level, level: 'Class', studentCount: 40, memberClassIds: [] });

  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  const goTo = (name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();

  await writeList('enseignants.csv', [
    'Nom;Matricule;Heures officielles',
    'Aïssatou Ndèye Sèye;ENS-0001;18',
    'Babacar Sène;;18,5',
    'Élise Faye;ENS-0003;',
  ]);
  await goTo('Enseignants');
  await page.getByRole('button', { name: 'Importer depuis un CSV' }).click();
  const preview = page.getByRole('dialog', { name: 'Importer des enseignants depuis un CSV' });
  await preview.getByText('2 sur 3 ligne(s) seront importées.', { exact: false }).waitFor();
  await preview.getByText('Heures officielles invalides ("18,5") — attendu un nombre, ex: 18').waitFor();
  await preview.getByRole('button', { name: 'Importer 2 enseignant(s)' }).click();
  let school = await projectWhere((p) => p.teachers.length === 2, 'the two teachers');
  assert.deepEqual(
    school.teachers.map((t) => [t.name, t.matricule, t.official_hours]),
    [['Aïssatou Ndèye Sèye', 'ENS-0001', 18], ['Élise Faye', 'ENS-0003', null]],
  );
  await page.getByRole('button', { name: 'Annuler (Ctrl+Z)' }).click();
  await projectWhere((p) => p.teachers.length === 0, 'the import undone in one step');
  await page.getByRole('button', { name: 'Rétablir (Ctrl+Y)' }).click();
  school = await projectWhere((p) => p.teachers.length === 2, 'the import again');

  await writeList('activites.csv', [
    'Matière;Enseignant(s);Classe(s);Salle;Type de salle;Séances;Durée;Jours différents',
    'Mathématiques;Aïssatou Ndèye Sèye|Élise Faye;6ème A;;;2;2;oui',
    'Physique-Chimie;Élise Faye;6ème A;;;1;1,5;non',
  ]);
  await goTo('Activités');
  await page.getByRole('button', { name: 'Importer depuis un CSV' }).click();
  const courses = page.getByRole('dialog', { name: 'Importer des activités depuis un CSV' });
  await courses.getByText('Matière inconnue : "Physique-Chimie"', { exact: false }).waitFor();
  await courses.getByText('Durée invalide ("1,5")', { exact: false }).waitFor();
  await courses.getByRole('button', { name: 'Importer 1 activité(s)' }).click();
  school = await projectWhere((p) => p.activities.length === 1, 'the imported course');
  const [course] = school.activities;
  assert.deepEqual(course.teacher_ids, school.teachers.map((t) => t.id));
  assert.deepEqual(course.blocks.map((b) => [b.duration, b.relation]), [[2, 'Free'], [2, 'DifferentDay']]);
  await page.getByRole('button', { name: 'Annuler (Ctrl+Z)' }).click();
  await projectWhere((p) => p.activities.length === 0 && p.teachers.length === 2, 'the course import undone alone');

  assert.deepEqual(problems, []);
});
