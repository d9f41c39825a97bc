// A school of the Mixte kind on the timetable import page, in Debian's Chromium against
// `vorne --serve --test-dialogs`: two teachers of one name and subject in different classes, and an
// LV2 option group shared by three classes of which one is imported alone.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, startVorne } from './harness.mjs';
import { planeteWorkbook } from './planete_files.mjs';

const shots = path.resolve(import.meta.dirname, '../../build/screenshots');

let vorne;
let browser;
let folder;

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-namesakes-'));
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

async function offerFiles(files) {
  await rm(folder, { recursive: true, force: true });
  await mkdir(folder);
  for (const [name, bytes] of Object.entries(files)) await writeFile(path.join(folder, name), bytes);
}

async function openImportPage() {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  await page.getByRole('navigation').getByRole('button', { name: 'Import emploi du temps', exact: true }).click();
  return { page, problems };
}

/** Weekly LV2 courses by subject name: what a partial import must leave as it was. */
const lv2Courses = (school) => {
  const names = Object.fromEntries(school.subjects.map((subject) => [subject.id, subject.name]));
  const counts = {};
  for (const activity of school.activities) {
    const name = names[activity.subject_id];
    if (['Espagnol', 'Arabe'].includes(name)) counts[name] = (counts[name] ?? 0) + activity.blocks.length;
  }
  return counts;
};

const teacherOf = (school, classId, subjectId) =>
  school.activities
    .filter((activity) => activity.subject_id === subjectId && activity.student_set_ids.includes(classId))
    .map((activity) => activity.teacher_ids.join('+'));

test('a class imported alone: its Khady Cissé is told apart, the shared LV2 group is not doubled', async () => {
  assert.equal((await invoke(vorne, 'restore_institution', { institution: mixteSchool() })).status, 200);
  const before = await project();
  assert.deepEqual(lv2Courses(before), { Espagnol: 2, Arabe: 2 });
  await offerFiles({
    'emploi_temps_QUA_3_2026.xlsx': await planeteWorkbook([
      {
        name: 'Qua 3',
        className: 'Qua 3',
        courses: [
          { day: 0, rows: [1, 1], text: '08:00 - 09:00\nS.V.T\nKHADY CISSE' },
          { day: 1, rows: [1, 1], text: '08:00 - 09:00\nMathematiques\nAWA DIOP' },
          { day: 4, rows: [1, 1], text: '08:00 - 09:00\nESPAGNOL\nRAMA BA' },
          { day: 4, rows: [2, 2], text: '09:00 - 10:00\nARABE\nOMAR LY' },
        ],
      },
    ]),
  });
  const { page, problems } = await openImportPage();
  await page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' }).click();
  const review = page.getByRole('region', { name: '2. Vérifier les classes' });
  await review.waitFor();
  assert.equal(await review.getByLabel('Classe VORNE pour Qua 3').inputValue(), 'q3');
  // Qua 3's Khady Cissé is the one who teaches it: nothing is asked.
  assert.equal(await review.getByText('portés par plusieurs enseignants', { exact: false }).count(), 0);
  await review.getByRole('radio', { name: /Les remplacer par ces fichiers/ }).check();
  await review.getByRole('button', { name: 'Importer 4 cours (1 classes)' }).click();

  const done = page.getByRole('region', { name: 'Import terminé' });
  await done.getByText('2 cours sur 4 importés, pour 1 classe(s).').waitFor();
  await done
    .getByText(
      'Groupe « LV2 Qua » gardé avec ses cours : il sert aussi Qua 1, Qua 2, qui ne sont pas dans cet import. Ses matières ne sont pas reprises du fichier pour cette classe : ses heures restent celles du groupe.',
    )
    .waitFor();
  await done.getByText(' 2 point(s) à reprendre').waitFor();
  await done
    .getByText(
      'Qua 3 — ESPAGNOL (RAMA BA) : heures déjà données à la classe par le groupe « LV2 Qua », gardé car il sert aussi Qua 1, Qua 2 — cours du fichier non ajouté.',
    )
    .waitFor();
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'import-files-kept-group-result.png'), fullPage: true });

  const school = await projectWhere((p) => p.activities.length === before.activities.length, 'the import done');
  assert.deepEqual(lv2Courses(school), lv2Courses(before));
  assert.deepEqual(teacherOf(school, 'q3', 'svt'), ['cisse-3']);
  assert.deepEqual(teacherOf(school, 'q3', 'maths'), ['diop']);
  assert.deepEqual(school.teachers.map((t) => t.id), before.teachers.map((t) => t.id));
  assert.deepEqual(problems, []);
  await page.close();
});

test('a name no class tells apart: the preview asks among the teachers, then imports the one chosen', async () => {
  assert.equal((await invoke(vorne, 'restore_institution', { institution: mixteSchool() })).status, 200);
  await offerFiles({
    'emploi_temps_QUA_4_2026.xlsx': await planeteWorkbook([
      {
        name: 'Qua 4',
        className: 'Qua 4',
        courses: [
          { day: 0, rows: [1, 1], text: '08:00 - 09:00\nSVT\nKHADY CISSE' },
          { day: 2, rows: [1, 1], text: '08:00 - 09:00\nSVT\nMme Khady Cisse' },
        ],
      },
    ]),
  });
  const { page, problems } = await openImportPage();
  await page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' }).click();
  const review = page.getByRole('region', { name: '2. Vérifier les classes' });
  await review.getByText(
    '1 nom porté par plusieurs enseignants : choisissez celui qui donne ce cours (sinon il ne peut pas être importé).',
  ).waitFor();
  const choice = review.getByLabel('Enseignant pour Qua 4 — SVT — « KHADY CISSE » (2 cours)');
  const options = await choice.locator('option').allTextContents();
  assert.deepEqual(options.slice(0, 3), [
    "Choisir l'enseignant…",
    'Khady Cissé — SVT — Qua 1',
    'Khady Cissé — SVT — Qua 3',
  ]);
  const importButton = review.getByRole('button', { name: 'Importer 2 cours (1 classes)' });
  assert.equal(await importButton.isDisabled(), true);
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'import-files-namesakes.png'), fullPage: true });

  await choice.selectOption({ label: 'Khady Cissé — SVT — Qua 1' });
  await importButton.click();
  await page.getByRole('region', { name: 'Import terminé' }).getByText('2 cours sur 2 importés, pour 1 classe(s).').waitFor();
  const school = await projectWhere((p) => teacherOf(p, 'q4', 'svt').length === 2, 'the two SVT courses of Qua 4');
  assert.deepEqual(teacherOf(school, 'q4', 'svt'), ['cisse-1', 'cisse-1']);
  assert.deepEqual(problems, []);
  await page.close();
});

test('class by class, the result names the group kept and the LV2 rows it left out', async () => {
  assert.equal((await invoke(vorne, 'restore_institution', { institution: mixteSchool() })).status, 200);
  const before = await project();
  await offerFiles({
    'Qua 2.xlsx': await planeteWorkbook([
      {
        name: 'Qua 2',
        className: 'Qua 2',
        courses: [
          { day: 1, rows: [1, 1], text: '08:00 - 09:00\nFrancais\nAMINATA FALL' },
          { day: 4, rows: [1, 1], text: '08:00 - 09:00\nEspagnol\nRama Ba' },
        ],
      },
    ]),
  });
  const { page, problems } = await openImportPage();
  await page.getByRole('group', { name: "Mode d'import" }).getByRole('button', { name: 'Classe par classe' }).click();
  await page.getByRole('group', { name: 'Niveaux' }).getByRole('button', { name: 'Quatrième' }).click();
  await page.getByRole('group', { name: 'Classes' }).getByRole('button', { name: 'Qua 2' }).click();
  await page.getByRole('button', { name: 'Suivant' }).click();
  await page.getByRole('button', { name: 'Cliquer pour choisir un fichier' }).click();
  const preview = page.getByRole('region', { name: '3. Aperçu avant import' });
  await preview.getByRole('radio', { name: /Les remplacer par ce fichier/ }).check();
  await preview.getByRole('button', { name: 'Importer et verrouiller 2 cours' }).click();

  const done = page.getByRole('region', { name: 'Import terminé' });
  await done
    .getByText(
      'Groupe « LV2 Qua » gardé avec ses cours : il sert aussi Qua 1, Qua 3, qui ne sont pas dans cet import. Ses matières ne sont pas reprises du fichier pour cette classe : ses heures restent celles du groupe.',
    )
    .waitFor();
  await done.getByText(' 1 ligne(s) ignorée(s)').waitFor();
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'import-single-kept-group-result.png'), fullPage: true });
  const school = await projectWhere((p) => teacherOf(p, 'q2', 'fr').length === 1, 'the French course of Qua 2');
  assert.deepEqual(lv2Courses(school), lv2Courses(before));
  // The one Aminata Fall who teaches French.
  assert.deepEqual(teacherOf(school, 'q2', 'fr'), ['fall-fr']);
  assert.deepEqual(problems, []);
  await page.close();
});

/**
 * Four classes of Quatrième; « LV2 Qua » serves Qua 1 to Qua 3 with two Spanish and two Arabic
 * courses; two Khady Cissé teach SVT, one to Qua 1, the other to Qua 3; two Aminata Fall, one of
 * French (Qua 2 has her course), one of English.
 */
function mixteSchool() {
  const set = (id, name, level, parent_id = null, member_class_ids = []) => ({
    id,
    name,
    parent_id,
    level,
    student_count: 30,
    member_class_ids,
    vacation_id: null,
  });
  const teacher = (id, name, subject_ids, assigned_class_ids = []) => ({
    id,
    name,
    short_name: '',
    subject_ids,
    matricule: null,
    official_hours: null,
    assigned_class_ids,
  });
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
    course('lv2-esp-1', 'esp', 'ba', ['lv2'], 4, 0),
    course('lv2-esp-2', 'esp', 'ba', ['lv2'], 4, 1),
    course('lv2-ar-1', 'ar', 'ly', ['lv2'], 4, 0),
    course('lv2-ar-2', 'ar', 'ly', ['lv2'], 4, 1),
    course('q3-svt', 'svt', 'cisse-3', ['q3'], 0, 0),
    course('q3-maths', 'maths', 'diop', ['q3'], 1, 0),
    course('q2-fr', 'fr', 'fall-fr', ['q2'], 1, 0),
  ];
  return {
    name: 'Établissement mixte de Thiès',
    info: { school_type: 'Mixte', address: '', region: 'Thiès', academie: '', ief: '', director_name: '', phone: '', email: '', school_year: '2026-2027' },
    rooms: [],
    constraints: [],
    vacations: [],
    time_grid: {
      days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
      periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({ label, is_break: false })),
    },
    teachers: [
      teacher('cisse-1', 'Khady Cissé', ['svt'], ['q1']),
      teacher('cisse-3', 'Khady Cissé', ['svt'], ['q3']),
      teacher('fall-fr', 'Aminata Fall', ['fr']),
      teacher('fall-ang', 'Aminata Fall', ['ang']),
      teacher('diop', 'Awa Diop', ['maths']),
      teacher('ba', 'Rama Ba', ['esp']),
      teacher('ly', 'Omar Ly', ['ar']),
    ],
    subjects: [
      subject('svt', 'SVT', 'SVT'),
      subject('maths', 'Mathématiques', 'MATH'),
      subject('fr', 'Français', 'FR'),
      subject('ang', 'Anglais', 'ANG'),
      subject('esp', 'Espagnol', 'ESP'),
      subject('ar', 'Arabe', 'AR'),
    ],
    student_sets: [
      set('quatre', 'Quatrième', 'Year'),
      set('q1', 'Qua 1', 'Class', 'quatre'),
      set('q2', 'Qua 2', 'Class', 'quatre'),
      set('q3', 'Qua 3', 'Class', 'quatre'),
      set('q4', 'Qua 4', 'Class', 'quatre'),
      set('lv2', 'LV2 Qua', 'Group', null, ['q1', 'q2', 'q3']),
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
