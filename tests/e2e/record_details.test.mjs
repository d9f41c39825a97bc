// The teacher's page and the cards views in Debian's Chromium against `vorne --serve`: the
// teacher's week drawn by the timetable grid, the exchange of a course with a colleague (one undo
// step; a refusal keeps the dialog open), and the PDF and Word buttons of the teacher and class
// cards written through the scripted save dialog.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, startVorne } from './harness.mjs';

let vorne;
let browser;
let folder;

const teacher = (id, name, subjects) => ({
  id,
  name,
  short_name: name.split(' ')[1].slice(0, 4).toUpperCase(),
  subject_ids: subjects,
  matricule: null,
  official_hours: 18,
  assigned_class_ids: [],
});
const course = (id, subject, teacherId, classId, durations) => ({
  id,
  subject_id: subject,
  teacher_ids: [teacherId],
  student_set_ids: [classId],
  room_id: null,
  preferred_room_ids: [],
  blocks: durations.map((duration) => ({
    duration,
    relation: 'Free',
    locked_slot: null,
  })),
  option_group_id: null,
});
const classOf = (id, name) => ({
  id,
  name,
  parent_id: null,
  level: 'Class',
  student_count: 40,
  member_class_ids: [],
  vacation_id: null,
});

const school = {
  name: 'CEM de Thiès',
  time_grid: {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({
      label,
      is_break: false,
    })),
  },
  subjects: [
    {
      id: 'maths',
      name: 'Mathématiques',
      short_name: 'MATH',
      color: '#2a78d6',
      hours_by_level: {},
    },
    {
      id: 'pc',
      name: 'Physique-Chimie',
      short_name: 'PC',
      color: '#c2410c',
      hours_by_level: {},
    },
  ],
  teachers: [
    teacher('diop', 'Awa Diop', ['maths']),
    teacher('fall', 'Moussa Fall', ['maths', 'pc']),
    teacher('sow', 'Fatou Sow', ['pc']),
  ],
  rooms: [],
  student_sets: [classOf('6a', '6ème A'), classOf('6b', '6ème B'), classOf('6c', '6ème C')],
  activities: [
    course('a', 'maths', 'diop', '6a', [2, 2]),
    course('b', 'maths', 'fall', '6b', [1, 3]),
    course('c', 'maths', 'fall', '6c', [2]),
    course('d', 'pc', 'fall', '6a', [2, 2]),
  ],
  constraints: [],
  vacations: [],
};

const project = async () => (await invoke(vorne, 'get_institution')).body;

async function projectWhere(check, what) {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const last = await project();
    if (check(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`the project never showed ${what}`);
}

/** Picks the colleague in the kit's own select, whose list opens at the page's root. */
async function choosePartner(page, dialog, name) {
  const select = dialog.getByRole('button', {
    name: 'Permuter avec',
    exact: true,
  });
  await select.click();
  await page.getByRole('option', { name, exact: true }).click();
  await dialog
    .getByRole('button', { name: 'Permuter avec', exact: true })
    .filter({ hasText: name })
    .waitFor();
}

const goTo = (page, name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-details-'));
  vorne = await startVorne({ dialogsFolder: folder });
  browser = await launchChromium();
  const restored = await invoke(vorne, 'restore_institution', {
    institution: school,
  });
  assert.equal(restored.status, 200, JSON.stringify(restored.body));
  // Course a is placed Monday 8h and Tuesday 10h; course b Wednesday 8h.
  for (const [activityId, blockIndex, day, period] of [
    ['a', 0, 0, 0],
    ['a', 1, 1, 2],
    ['b', 0, 2, 0],
  ]) {
    const moved = await invoke(vorne, 'move_block', {
      activityId,
      blockIndex,
      day,
      period,
    });
    assert.equal(moved.status, 200, JSON.stringify(moved.body));
  }
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  await rm(folder, { recursive: true, force: true });
});

/** `deaf`: the page never hears of another caller's change (its event stream is cut). */
async function openTeacher(name, { deaf = false } = {}) {
  const page = await browser.newPage({
    viewport: { width: 1440, height: 1000 },
  });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  if (deaf) await page.route((url) => url.pathname === '/events', (route) => route.abort());
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  await goTo(page, 'Enseignants');
  await page
    .getByRole('listitem')
    .filter({ hasText: name })
    .getByRole('button', { name: 'Voir la fiche détaillée' })
    .click();
  await page.getByRole('heading', { name }).waitFor();
  return { page, problems };
}

test("the teacher's page draws the teacher's week with the timetable grid", async () => {
  const { page, problems } = await openTeacher('Awa Diop');
  const week = page.getByRole('region', { name: 'Emploi du temps' });
  await week.getByRole('button', { name: 'Régénérer' }).waitFor();
  // Both placed sessions of the course are in the grid, and its days are the grid's own.
  await week.getByText('Mardi').waitFor();
  assert.equal(await week.getByText('6ème A').count(), 2);
  assert.deepEqual(problems, []);
  await page.close();
});

// A page that hears of the change offers the exchange no more; one that has not yet heard of it
// (its event stream cut here) sends it, and the backend refuses.
test('a refused exchange says why and leaves the dialog open', async () => {
  const { page, problems } = await openTeacher('Awa Diop', { deaf: true });
  await page
    .getByRole('button', {
      name: 'Permuter avec un autre enseignant (même discipline et même volume horaire)',
    })
    .click();
  const dialog = page.getByRole('dialog', {
    name: 'Permuter une activité entre deux enseignants',
  });
  await choosePartner(page, dialog, 'Moussa Fall');
  await dialog.getByRole('button').filter({ hasText: '6ème B' }).click();
  // Meanwhile course b loses its teacher elsewhere: the backend refuses the exchange.
  const changed = await invoke(vorne, 'update_activity', {
    id: 'b',
    activity: { ...school.activities[1], teacher_ids: [] },
  });
  assert.equal(changed.status, 200);
  await dialog.getByRole('button', { name: 'Permuter', exact: true }).click();
  await page.getByText(/^Permutation impossible : .+/).waitFor();
  assert.equal(await dialog.isVisible(), true);
  assert.deepEqual((await project()).activities.find((a) => a.id === 'a').teacher_ids, ['diop']);
  await invoke(vorne, 'update_activity', {
    id: 'b',
    activity: school.activities[1],
  });
  assert.deepEqual(problems, []);
  await page.close();
});

test('a course is exchanged with a colleague of the same subject and hours, in one undo step', async () => {
  const before = await project();
  const { page, problems } = await openTeacher('Awa Diop');
  await page
    .getByRole('button', {
      name: 'Permuter avec un autre enseignant (même discipline et même volume horaire)',
    })
    .click();
  const dialog = page.getByRole('dialog', {
    name: 'Permuter une activité entre deux enseignants',
  });
  await dialog.getByText('Créneaux (2)').waitFor();
  await dialog.getByText('Lundi · 8h-9h').waitFor();
  await dialog.getByText('Mardi · 10h-11h').waitFor();
  await dialog.getByText('4h/semaine').waitFor();
  const exchange = dialog.getByRole('button', {
    name: 'Permuter',
    exact: true,
  });
  assert.equal(await exchange.isDisabled(), true);

  // Only Moussa Fall teaches maths besides her; of his courses only b (maths, 1h + 3h) fits.
  await dialog.getByRole('button', { name: 'Permuter avec', exact: true }).click();
  assert.deepEqual(await page.getByRole('option').allTextContents(), ['Moussa Fall']);
  await page.keyboard.press('Escape');
  await choosePartner(page, dialog, 'Moussa Fall');
  const offered = (text) => dialog.getByRole('button').filter({ hasText: text });
  assert.equal(await offered('6ème C').isDisabled(), true);
  await offered('6ème C').getByText('Volume horaire différent').waitFor();
  assert.equal(await offered('Physique-Chimie').isDisabled(), true);
  await offered('Physique-Chimie').getByText('Discipline différente').waitFor();
  await offered('6ème B').click();
  await exchange.click();
  await page.getByText('Activités permutées entre les deux enseignants.').waitFor();
  await dialog.waitFor({ state: 'detached' });

  const swapped = await projectWhere(
    (p) => p.activities.find((a) => a.id === 'a').teacher_ids[0] === 'fall',
    'the teachers exchanged',
  );
  assert.deepEqual(swapped.activities.find((a) => a.id === 'b').teacher_ids, ['diop']);
  assert.deepEqual(
    swapped.last_generation.placements,
    before.last_generation.placements,
    'the sessions stay',
  );
  // The page now lists course b for her.
  await page.getByRole('listitem').filter({ hasText: '6ème B · 4h/semaine' }).waitFor();

  await page.getByRole('button', { name: 'Annuler (Ctrl+Z)' }).click();
  const undone = await projectWhere(
    (p) => p.activities.find((a) => a.id === 'a').teacher_ids[0] === 'diop',
    'the exchange undone',
  );
  assert.deepEqual(undone.activities, before.activities);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the teacher and class cards write the record's timetable as PDF and Word", async () => {
  const page = await browser.newPage({
    viewport: { width: 1440, height: 1000 },
  });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();

  const written = async (name) => {
    // The PDF module loads on first use: slow on a busy machine.
    const deadline = Date.now() + 60_000;
    while (Date.now() < deadline) {
      const failure = page.getByText(/^Échec de l'export/);
      if ((await failure.count()) > 0) assert.fail(await failure.first().textContent());
      if ((await readdir(folder)).includes(name)) {
        const bytes = await readFile(path.join(folder, name));
        if (bytes.length > 0) return bytes;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.fail(`${name} was never written`);
  };

  await goTo(page, 'Enseignants');
  await page.getByRole('button', { name: 'Vue cartes' }).click();
  const card = page.getByRole('button').filter({ hasText: 'Awa Diop' });
  await card.getByRole('button', { name: 'Télécharger en PDF' }).click();
  assert.equal((await written('Awa Diop.pdf')).subarray(0, 5).toString(), '%PDF-');
  await card.getByRole('button', { name: 'Télécharger en Word' }).click();
  const word = (await written('Awa Diop.doc')).toString();
  assert.match(word, /Emploi du temps — Awa Diop/);
  assert.match(word, /Mathématiques/);
  // The buttons do not open the teacher's page.
  await page.getByRole('heading', { name: 'Liste des enseignants' }).waitFor();

  await goTo(page, 'Classes & groupes');
  await page.getByRole('button', { name: 'Vue cartes' }).click();
  await page.getByRole('button', { name: 'Télécharger en Word' }).nth(1).click();
  assert.match((await written('6ème B.doc')).toString(), /Emploi du temps — 6ème B/);
  await page.getByRole('button', { name: 'Télécharger en PDF' }).first().click();
  assert.equal((await written('6ème A.pdf')).subarray(0, 5).toString(), '%PDF-');
  assert.deepEqual(problems, []);
  await page.close();
});
