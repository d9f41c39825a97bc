// What the record pages refuse or ask before anything is stored, in Debian's Chromium against
// `vorne --serve`: a class's daily limit left empty, a soft preference that must stay soft, a
// course taught by two teachers, a period typed backwards. Every stored rule is read back from
// the backend's own project.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { answerQuestion, choose, goTo, invoke, launchChromium, projectWhere, startVorne } from './harness.mjs';

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
});

const project = async () => (await invoke(vorne, 'get_institution')).body;

async function ok(command, args) {
  const answer = await invoke(vorne, command, args);
  assert.equal(answer.status, 200, `${command}: ${JSON.stringify(answer.body)}`);
  return answer.body;
}

test('a class limit and a soft preference are stored as typed; two teachers make one course; a backwards period is refused', async () => {
  const labels = ['8h-9h', '9h-10h', '10h-11h', '11h-12h', '12h-13h', '13h-15h (Pause déjeuner)', '15h-16h'];
  await ok('set_time_grid', {
    grid: {
      days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'],
      periods: labels.map((label) => ({ label, is_break: label.includes('Pause') })),
    },
  });
  let school = await ok('add_subject', { name: 'Mathématiques', shortName: 'MATH' });
  const maths = school.subjects[0].id;
  school = await ok('add_student_set', { name: '6ème', parentId: null, level: 'Year', studentCount: 0, memberClassIds: [] });
  school = await ok('add_student_set', {
    name: '6ème A', parentId: school.student_sets[0].id, level: 'Class', studentCount: 40, memberClassIds: [],
  });
  const classA = school.student_sets[1].id;
  for (const name of ['Fatou Sow', 'Moussa Ndiaye']) {
    school = await ok('add_teacher', {
      name, shortName: name.slice(0, 3), subjectIds: [maths], matricule: null, officialHours: 18, assignedClassIds: [],
    });
  }
  const [fatou, moussa] = school.teachers.map((teacher) => teacher.id);

  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();

  // The class's daily limit: an empty field is refused with the field named, 6 is stored hard.
  await goTo(page, 'Classes & groupes');
  await page.getByRole('listitem').filter({ hasText: /^6ème A/ }).getByRole('button', { name: 'Voir la fiche détaillée' }).click();
  await page.getByRole('heading', { name: '6ème A' }).waitFor();
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  let rule = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
  await choose(page, rule, 'Type de contrainte', 'Max heures/jour');
  await rule.getByLabel("Maximum d'heures par jour").fill('');
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  await rule.getByRole('alert').getByText("« Maximum d'heures par jour » : Indiquez un nombre entier positif ou nul.").waitFor();
  assert.deepEqual((await project()).constraints, [], 'nothing is stored');
  await rule.getByLabel("Maximum d'heures par jour").fill('6');
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere(vorne, (p) => p.constraints.length === 1, 'the class limit');
  assert.deepEqual(
    { kind: school.constraints[0].kind, is_hard: school.constraints[0].is_hard },
    { kind: { MaxActivitiesPerDayStudentSet: { student_set_id: classA, max: 6 } }, is_hard: true },
  );
  await page.getByRole('listitem').filter({ hasText: 'Max 6' }).getByText('Dure', { exact: true }).waitFor();

  // A teacher's subject preference opens soft, is stored soft, and reads back soft.
  await goTo(page, 'Enseignants');
  await page.getByRole('listitem').filter({ hasText: 'Fatou Sow' }).getByRole('button', { name: 'Voir la fiche détaillée' }).click();
  await page.getByRole('heading', { name: 'Fatou Sow' }).waitFor();
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  rule = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
  await choose(page, rule, 'Type de contrainte', 'Préférence horaire pour une matière (souple)');
  const hardBox = rule.getByLabel('Contrainte dure (le générateur essaiera très fortement de la respecter)');
  assert.equal(await hardBox.isChecked(), false);
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  await rule.getByRole('alert').getByText('Choisissez « Matière ».').waitFor();
  await choose(page, rule, 'Matière', 'Mathématiques');
  await rule.getByRole('button', { name: 'Samedi 12h-13h' }).click();
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere(vorne, (p) => p.constraints.length === 2, 'the preference');
  assert.deepEqual(
    { kind: school.constraints[1].kind, is_hard: school.constraints[1].is_hard },
    {
      kind: { TeacherSubjectAvoidSlots: { teacher_id: fatou, subject_id: maths, slots: [{ day: 5, period: 4 }] } },
      is_hard: false,
    },
  );
  const entry = page.getByRole('listitem').filter({ hasText: 'Mathématiques — 1 créneau(x) à éviter' });
  await entry.getByText('Souple', { exact: true }).waitFor();
  await entry.getByRole('button', { name: 'Modifier' }).click();
  rule = page.getByRole('dialog', { name: 'Modifier la contrainte' });
  assert.equal(await rule.getByLabel('Contrainte dure (le générateur essaiera très fortement de la respecter)').isChecked(), false);
  await rule.getByRole('button', { name: 'Annuler' }).click();

  // Two teachers ticked: the editor asks, and « Un cours à deux enseignants » makes one course.
  await goTo(page, 'Activités');
  await page.getByRole('button', { name: 'Ajouter une activité' }).click();
  const editor = page.getByRole('dialog', { name: 'Nouvelle activité' });
  await editor.getByLabel('Fatou Sow').check();
  await editor.getByLabel('Moussa Ndiaye').check();
  await editor.getByLabel('Un cours à deux enseignants').check();
  await editor.getByLabel('6ème A', { exact: true }).check();
  await editor.getByLabel("Nombre total d'heures par semaine").fill('2');
  await editor.getByRole('button', { name: 'Ajouter', exact: true }).click();
  school = await projectWhere(vorne, (p) => p.activities.length === 1, 'the course');
  assert.deepEqual(
    {
      subject: school.activities[0].subject_id,
      teachers: school.activities[0].teacher_ids,
      sets: school.activities[0].student_set_ids,
      group: school.activities[0].option_group_id,
    },
    { subject: maths, teachers: [fatou, moussa], sets: [classA], group: null },
  );

  // A period typed backwards is refused on the page, and by the backend with the same words.
  await goTo(page, 'Paramètres');
  await page.getByRole('tab', { name: 'Grille horaire & vacations' }).click();
  const periods = page.getByRole('region', { name: 'Créneaux horaires' });
  await periods.getByLabel('De', { exact: true }).fill('10:00');
  await periods.getByLabel('à', { exact: true }).fill('09:00');
  await periods.getByRole('button', { name: 'Ajouter' }).click();
  const refusal = "Le créneau « 10h-9h » ne finit pas après son début : l'heure « à » doit suivre l'heure « De ».";
  await periods.getByRole('alert').getByText(refusal).waitFor();
  assert.equal((await project()).time_grid.periods.length, labels.length);
  const backwards = await invoke(vorne, 'set_time_grid', {
    grid: { days: ['Lundi'], periods: [{ label: '10h-9h', is_break: false }] },
  });
  assert.deepEqual(backwards, { status: 422, body: refusal });

  assert.deepEqual(problems, []);
});

// What a new school's deputy head runs into: a negative count, a second class of one name, a
// preference left hard, a rule on no slot, six days off on a six-day week, and the question before
// deleting a teacher who teaches. Nothing the user did not mean is stored.
test('counts, twin names, soft preferences and a week-emptying rule are refused; deleting a teacher names the courses', async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  // The page opens on the saved session; what it holds from here on is the test's starting point.
  // Moussa Ndiaye teaches one course alone besides the one he shares with Fatou Sow.
  let school = await project();
  await ok('add_activity', {
    activity: {
      subject_id: school.subjects[0].id,
      teacher_ids: [school.teachers[1].id],
      student_set_ids: [school.student_sets.find((s) => s.name === '6ème A').id],
      room_id: null,
      preferred_room_ids: [],
      blocks: [{ duration: 2, relation: 'Free', locked_slot: null }],
      option_group_id: null,
    },
  });
  const before = await project();
  const teacherCount = before.teachers.length;

  // -10 pupils, then a second « 6ème A » under another level: each named, nothing stored.
  await goTo(page, 'Classes & groupes');
  await page.getByRole('button', { name: 'Cinquième', exact: true }).click();
  school = await projectWhere(vorne, (p) => p.student_sets.some((s) => s.name === 'Cinquième'), 'the level');
  await page.getByRole('region', { name: 'Arborescence des classes' }).getByRole('button', { name: 'Ajouter', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Nouvel élément' });
  await choose(page, dialog, 'Niveau', 'Cinquième');
  await dialog.getByLabel('Nom de la classe').fill('5ème A');
  await dialog.getByLabel("Nombre d'élèves").fill('-10');
  await dialog.getByRole('button', { name: 'Ajouter' }).click();
  await dialog.getByRole('alert').getByText("« Nombre d'élèves » : Indiquez un nombre entier positif ou nul.").waitFor();
  await dialog.getByLabel("Nombre d'élèves").fill('38');
  await dialog.getByLabel('Nom de la classe').fill('6EME  a');
  await dialog
    .getByRole('alert')
    .getByText('« Nom de la classe » : une classe porte déjà le nom « 6ème A » (niveau 6ème) — choisissez un autre nom.')
    .waitFor();
  await dialog.getByRole('button', { name: 'Ajouter' }).click();
  assert.equal((await project()).student_sets.length, before.student_sets.length + 1, 'nothing is stored');
  await dialog.getByLabel('Nom de la classe').fill('5ème A');
  await dialog.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere(vorne, (p) => p.student_sets.some((s) => s.name === '5ème A'), 'the new class');
  assert.equal(school.student_sets.find((s) => s.name === '5ème A').student_count, 38);

  // A teacher's preference opens soft and needs a slot; an unavailability chosen after it is hard.
  await goTo(page, 'Contraintes');
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  const rule = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
  const hardBox = rule.getByLabel('Contrainte dure (le générateur essaiera très fortement de la respecter)');
  await rule.getByRole('radio', { name: /^Préférence horaire \(enseignant\)/ }).click();
  assert.equal(await hardBox.isChecked(), false);
  await rule.getByLabel('Fatou Sow').check();
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  await rule.getByRole('alert').getByText('Cochez au moins un créneau dans « Créneaux à éviter ».').waitFor();
  await rule.getByRole('button', { name: 'Samedi 12h-13h' }).click();
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere(vorne, (p) => p.constraints.length === before.constraints.length + 1, 'the preference');
  assert.deepEqual(
    { kind: Object.keys(school.constraints.at(-1).kind)[0], is_hard: school.constraints.at(-1).is_hard },
    { kind: 'TeacherAvoidSlots', is_hard: false },
  );

  // « Jour(s) libre(s) » opens at 1; six on a six-day week is refused by the backend, with why.
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  await rule.getByRole('radio', { name: 'Règles générales' }).click();
  await rule.getByRole('radio', { name: /^Jour\(s\) libre\(s\) pour tous les enseignants/ }).click();
  const daysOff = rule.getByLabel('Nombre minimum de jours sans cours par enseignant');
  assert.equal(await daysOff.inputValue(), '1');
  assert.equal(await hardBox.isChecked(), true);
  await daysOff.fill('6');
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  await page
    .getByRole('status')
    .getByText(
      "Échec de l'ajout : Cette contrainte dure ne laisse aucun créneau de cours : 6 jours libres sur une semaine de 6 jours — aucun enseignant ne pourrait plus faire cours.",
    )
    .waitFor();
  assert.equal((await project()).constraints.length, before.constraints.length + 1, 'nothing is stored');
  await daysOff.fill('1');
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  await projectWhere(vorne, (p) => p.constraints.length === before.constraints.length + 2, 'one day off');

  // Deleting Moussa Ndiaye: the question says what becomes of his two courses.
  await goTo(page, 'Enseignants');
  await page.getByRole('listitem').filter({ hasText: 'Moussa Ndiaye' }).getByRole('button', { name: 'Supprimer' }).click();
  assert.equal(
    await answerQuestion(page),
    'Supprimer l\'enseignant "Moussa Ndiaye" ? Son cours (6ème A) restera sans enseignant : il sera signalé dans le ' +
      'Centre des problèmes. Son cours partagé (6ème A) garde ses autres enseignants.',
  );
  school = await projectWhere(vorne, (p) => p.teachers.length === teacherCount - 1, 'the teacher deleted');
  const issues = (await invoke(vorne, 'precheck_generation')).body;
  assert.ok(
    issues.some((issue) => issue.message === "Mathématiques — 6ème A (sans enseignant) n'a aucun enseignant."),
    JSON.stringify(issues.map((issue) => issue.message)),
  );

  // Every road is covered: the command refuses a twin name too.
  const twin = await invoke(vorne, 'add_teacher', {
    name: 'fatou  SOW', shortName: 'FS', subjectIds: [], matricule: null, officialHours: null, assignedClassIds: [],
  });
  assert.deepEqual(twin, { status: 422, body: 'Un enseignant porte déjà le nom « Fatou Sow » — choisissez un autre nom.' });
  assert.deepEqual(problems, []);
});
