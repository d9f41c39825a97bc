// A school entered from nothing through the record pages, as a new administrator would, in Debian's
// Chromium against `vorne --serve`: every step is checked in the backend's own project, and a
// confirmed delete and an undo go through the same path.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { answerQuestion, invoke, launchChromium, startVorne } from './harness.mjs';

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

/** Waits until the backend's project satisfies `check`. */
async function projectWhere(check, what) {
  const deadline = Date.now() + 10_000;
  let last;
  while (Date.now() < deadline) {
    last = await project();
    if (check(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`the project never showed ${what}`);
}

/** Picks an entry of the kit's own select, whose list opens at the page's root. */
async function choose(page, scope, label, option) {
  await scope.getByRole('button', { name: label, exact: true }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

const goTo = (page, name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();

test('a small school from nothing: identity, grid, vacation, subjects, classes, teachers, room, courses, rules and the detail pages', async () => {
  const page = await browser.newPage({ viewport: { width: 1440, height: 1000 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();

  // Identity.
  await goTo(page, 'Paramètres');
  await page.getByLabel("Nom de l'établissement").fill('  CEM Ndiaye Diop  ');
  await page.getByLabel('Adresse').fill('Rue 10, Thiès');
  await choose(page, page, "Type d'établissement", 'CEM (Collège)');
  await page.getByRole('button', { name: 'Enregistrer' }).click();
  await page.getByText('Informations enregistrées.').waitFor();
  let school = await projectWhere((p) => p.name === 'CEM Ndiaye Diop', 'the name');
  assert.equal(school.info.address, 'Rue 10, Thiès');

  // Weekly grid: Saturday off, periods generated, a morning vacation.
  await page.getByRole('tab', { name: 'Grille horaire & vacations' }).click();
  const days = page.getByRole('region', { name: 'Jours de la semaine' });
  await days.getByRole('listitem').filter({ hasText: 'Samedi' }).getByRole('button', { name: 'Retirer' }).click();
  await projectWhere((p) => p.time_grid.days.length === 5, 'five days');
  await page.getByRole('button', { name: 'Générer' }).click();
  const generator = page.getByRole('dialog', { name: 'Générer la grille horaire' });
  await generator.getByLabel('Fin de journée').fill('13:00');
  await generator.getByRole('button', { name: 'Retirer cette pause' }).nth(1).click();
  await generator.getByText('Aperçu : 8h-9h · 9h-10h · 10h-10h15 (Récréation) · 10h15-11h15 · 11h15-12h15 · 12h15-13h').waitFor();
  await generator.getByRole('button', { name: 'Remplacer les créneaux' }).click();
  school = await projectWhere((p) => p.time_grid.periods.length === 6, 'the generated periods');
  assert.deepEqual(school.time_grid.periods[2], { label: '10h-10h15 (Récréation)', is_break: true });

  const vacations = page.getByRole('region', { name: 'Vacations' });
  await vacations.getByRole('button', { name: 'Ajouter' }).click();
  const vacation = page.getByRole('dialog', { name: 'Nouvelle vacation' });
  await vacation.getByPlaceholder('Ex: Matin').fill('Matin');
  await vacation.getByRole('button', { name: 'Lundi 8h-9h' }).click();
  await vacation.getByRole('button', { name: 'Mardi 9h-10h' }).click();
  assert.equal(await vacation.getByRole('button', { name: 'Lundi 10h-10h15 (Récréation)' }).count(), 0, 'breaks are not offered');
  await vacation.getByRole('button', { name: 'Enregistrer' }).click();
  await vacations.getByText('2 créneaux autorisés').waitFor();
  school = await project();
  assert.deepEqual(school.vacations[0].allowed_slots, [{ day: 0, period: 0 }, { day: 1, period: 1 }]);

  // Subjects from the catalogue, with a free one.
  await goTo(page, 'Matières');
  await page.getByRole('button', { name: 'Ajouter des matières' }).click();
  const catalogue = page.getByRole('dialog', { name: 'Ajouter des matières' });
  await catalogue.getByLabel('Mathématiques').check();
  await catalogue.getByLabel('Espagnol').check();
  await catalogue.getByLabel('Allemand').check();
  await catalogue.getByPlaceholder('Nom', { exact: true }).fill('robotique');
  await catalogue.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere((p) => p.subjects.length === 4, 'four subjects');
  assert.deepEqual(school.subjects.at(-1).short_name, 'robo');
  const subjectId = (name) => school.subjects.find((s) => s.name === name).id;

  // A standard level, two classes (one on the morning vacation) and an option group.
  await goTo(page, 'Classes & groupes');
  await page.getByRole('button', { name: 'Sixième', exact: true }).click();
  await projectWhere((p) => p.student_sets.some((s) => s.name === 'Sixième' && s.level === 'Year'), 'the level');
  for (const [name, morning] of [['6ème A', true], ['6ème B', false]]) {
    await page.getByRole('region', { name: 'Arborescence des classes' }).getByRole('button', { name: 'Ajouter', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Nouvel élément' });
    await choose(page, dialog, 'Niveau', 'Sixième');
    await dialog.getByLabel('Nom de la classe').fill(name);
    await dialog.getByLabel("Nombre d'élèves").fill(morning ? '45' : '38');
    if (morning) await choose(page, dialog, 'Vacation', 'Matin');
    await dialog.getByRole('button', { name: 'Ajouter' }).click();
    await dialog.waitFor({ state: 'detached' });
  }
  await page.getByRole('region', { name: 'Arborescence des classes' }).getByRole('button', { name: 'Ajouter', exact: true }).click();
  const groupDialog = page.getByRole('dialog', { name: 'Nouvel élément' });
  await groupDialog.getByRole('radio', { name: "Groupe d'options" }).click();
  await groupDialog.getByLabel('Nom du groupe').fill('LV2');
  await groupDialog.getByLabel('6ème A').check();
  await groupDialog.getByLabel('6ème B').check();
  await groupDialog.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere((p) => p.student_sets.length === 4, 'the level, two classes and a group');
  const set = (name) => school.student_sets.find((s) => s.name === name);
  assert.equal(set('6ème A').parent_id, set('Sixième').id);
  assert.equal(set('6ème A').student_count, 45);
  assert.equal(set('6ème A').vacation_id, school.vacations[0].id);
  assert.equal(set('6ème B').vacation_id, null);
  assert.deepEqual(set('LV2').member_class_ids, [set('6ème A').id, set('6ème B').id]);

  // Teachers: a typed fraction of hours is refused before anything is sent.
  await goTo(page, 'Enseignants');
  for (const [name, subject, hours] of [['Awa Diop', 'Mathématiques', '18'], ['Ali Sow', 'Espagnol', ''], ['Eva Kane', 'Allemand', '']]) {
    await page.getByRole('button', { name: 'Ajouter un enseignant' }).click();
    const dialog = page.getByRole('dialog', { name: 'Nouvel enseignant' });
    await dialog.getByLabel('Nom complet').fill(name);
    await dialog.getByLabel(subject).check();
    if (hours !== '') {
      await dialog.getByLabel('Heures officielles/semaine (optionnel)').fill('18.5');
      await dialog.getByRole('button', { name: 'Ajouter' }).click();
      await page.getByText('Heures officielles/semaine invalides — indiquez un nombre entier positif ou nul.').waitFor();
      await dialog.getByLabel('Heures officielles/semaine (optionnel)').fill(hours);
    }
    await dialog.getByRole('button', { name: 'Ajouter' }).click();
    await dialog.waitFor({ state: 'detached' });
  }
  school = await projectWhere((p) => p.teachers.length === 3, 'three teachers');
  const teacher = (name) => school.teachers.find((t) => t.name === name);
  assert.equal(teacher('Awa Diop').official_hours, 18);
  assert.deepEqual(teacher('Awa Diop').subject_ids, [subjectId('Mathématiques')]);

  // A room that is 6ème A's own.
  await goTo(page, 'Salles');
  await page.getByRole('button', { name: 'Ajouter une salle' }).click();
  const roomDialog = page.getByRole('dialog', { name: 'Nouvelle salle' });
  await roomDialog.getByLabel('Nom').fill('Salle 1');
  await choose(page, roomDialog, 'Classe principale (optionnel)', '6ème A');
  await roomDialog.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere((p) => p.rooms.length === 1, 'the room');

  // Courses: one filled in from the class's own room, then a grouped creation of the LV2.
  await goTo(page, 'Activités');
  await page.getByRole('button', { name: 'Ajouter une activité' }).click();
  let editor = page.getByRole('dialog', { name: 'Nouvelle activité' });
  await editor.getByLabel('Awa Diop').check();
  await editor.getByLabel('6ème A').check();
  await editor.getByLabel("Nombre total d'heures par semaine").fill('5');
  await editor.getByLabel('Réparti en séances égales, sur des jours différents').check();
  await editor.getByLabel('Durée de chaque séance').fill('2');
  await editor.getByText('le total doit être divisible par la durée').waitFor();
  await editor.getByRole('button', { name: 'Ajouter', exact: true }).click();
  await editor.getByText('« Durée de chaque séance » : le total doit être divisible par la durée.').waitFor();
  await editor.getByLabel("Nombre total d'heures par semaine").fill('4');
  await editor.getByText('heure(s) — 2 séance(s)').waitFor();
  await editor.getByRole('button', { name: 'Ajouter', exact: true }).click();
  school = await projectWhere((p) => p.activities.length === 1, 'the first course');
  assert.equal(school.activities[0].room_id, school.rooms[0].id, "the class's own room is filled in");
  assert.deepEqual(school.activities[0].blocks.map((b) => b.relation), ['Free', 'DifferentDay']);

  await page.getByRole('button', { name: 'Ajouter une activité' }).click();
  editor = page.getByRole('dialog', { name: 'Nouvelle activité' });
  await editor.getByLabel('Ali Sow').check();
  await editor.getByLabel('Eva Kane').check();
  await editor.getByLabel('LV2', { exact: true }).check();
  await editor.getByLabel("Nombre total d'heures par semaine").fill('2');
  await editor.getByTestId('grouped-summary').getByText('Création groupée activée — 2 activités seront créées, au même horaire :').waitFor();
  await editor.getByRole('button', { name: 'Ajouter', exact: true }).click();
  school = await projectWhere((p) => p.activities.length === 3, 'the grouped courses');
  const [, spanish, german] = school.activities;
  assert.deepEqual(spanish.teacher_ids, [teacher('Ali Sow').id]);
  assert.equal(spanish.subject_id, subjectId('Espagnol'));
  assert.equal(german.subject_id, subjectId('Allemand'));
  assert.match(spanish.option_group_id, /^grp_[0-9a-z]+$/);
  assert.equal(german.option_group_id, spanish.option_group_id);
  assert.deepEqual(spanish.student_set_ids, [set('LV2').id]);

  // The grouped creation is one undo step.
  await page.getByRole('button', { name: 'Annuler (Ctrl+Z)' }).click();
  await projectWhere((p) => p.activities.length === 1, 'the grouped courses undone together');
  await page.getByRole('button', { name: 'Rétablir (Ctrl+Y)' }).click();
  await projectWhere((p) => p.activities.length === 3, 'the grouped courses again');

  // A daily maximum for every class of a level, one constraint per class.
  await goTo(page, 'Contraintes');
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  const rule = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
  await rule.getByRole('radio', { name: 'Classes' }).click();
  await rule.getByRole('radio', { name: /^Max heures\/jour \(classe\)/ }).click();
  await rule.getByLabel('Sixième — toutes les classes').check();
  await rule.getByLabel('6ème A', { exact: true }).check();
  await rule.getByText('2 cible(s) concernée(s) au total.').waitFor();
  await rule.getByLabel("Maximum d'heures par jour").fill('5');
  await rule.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere((p) => p.constraints.length === 2, 'one constraint per class');
  assert.deepEqual(
    school.constraints.map((c) => c.kind),
    [set('6ème A'), set('6ème B')].map((s) => ({ MaxActivitiesPerDayStudentSet: { student_set_id: s.id, max: 5 } })),
  );
  await page.getByText('6ème B — max 5').waitFor();

  // The teacher's own page: figures, a rule of the teacher's own, and a typed short name kept.
  await goTo(page, 'Enseignants');
  await page.getByRole('listitem').filter({ hasText: 'Awa Diop' }).getByRole('button', { name: 'Voir la fiche détaillée' }).click();
  await page.getByRole('heading', { name: 'Awa Diop' }).waitFor();
  await page.getByText('Heures assignées').waitFor();
  await page.getByText('22%').waitFor(); // 4 of 18 official hours
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  const own = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
  await choose(page, own, 'Type de contrainte', 'Max heures/jour');
  await own.getByLabel("Maximum d'heures par jour").fill('');
  await own.getByRole('button', { name: 'Ajouter' }).click();
  await own.getByText("« Maximum d'heures par jour » : Indiquez un nombre entier positif ou nul.").waitFor();
  await own.getByLabel("Maximum d'heures par jour").fill('5');
  await own.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere((p) => p.constraints.length === 3, "the teacher's rule");
  assert.deepEqual(school.constraints[2].kind, { MaxActivitiesPerDayTeacher: { teacher_id: teacher('Awa Diop').id, max: 5 } });
  await page.getByText('Max 5').waitFor();
  await page.getByRole('button', { name: 'Modifier les informations' }).click();
  const info = page.getByRole('dialog', { name: "Modifier l'enseignant" });
  await info.getByLabel('Nom court / initiales').fill('AWD');
  await info.getByRole('button', { name: 'Enregistrer' }).click();
  school = await projectWhere((p) => p.teachers[0].short_name === 'AWD', 'the typed short name');
  await page.getByRole('button', { name: 'Retour aux enseignants' }).click();
  await page.getByRole('heading', { name: 'Liste des enseignants' }).waitFor();

  // A room's page: an unavailability; a class's page: its pupils changed, its figures.
  await goTo(page, 'Salles');
  await page.getByRole('listitem').filter({ hasText: 'Salle 1' }).click();
  await page.getByText('Capacité 40').waitFor();
  await page.getByRole('button', { name: 'Ajouter une indisponibilité' }).click();
  const closed = page.getByRole('dialog', { name: 'Nouvelle indisponibilité' });
  await closed.getByRole('button', { name: 'Mercredi 11h15-12h15' }).click();
  await closed.getByRole('button', { name: 'Ajouter' }).click();
  school = await projectWhere((p) => p.constraints.length === 4, 'the room unavailable');
  assert.deepEqual(school.constraints[3].kind, { RoomNotAvailable: { room_id: school.rooms[0].id, slots: [{ day: 2, period: 4 }] } });
  await page.getByText('1 créneau(x) bloqué(s)').waitFor();

  await goTo(page, 'Classes & groupes');
  await page.getByRole('listitem').filter({ hasText: /^6ème B/ }).getByRole('button', { name: 'Voir la fiche détaillée' }).click();
  await page.getByRole('heading', { name: '6ème B' }).waitFor();
  await page.getByText('Heures programmées').waitFor();
  await page.getByRole('button', { name: 'Modifier les informations' }).click();
  const info6b = page.getByRole('dialog', { name: 'Modifier' });
  await info6b.getByLabel("Nombre d'élèves").fill('41');
  await info6b.getByRole('button', { name: 'Enregistrer' }).click();
  school = await projectWhere((p) => p.student_sets.find((s) => s.name === '6ème B').student_count === 41, 'the pupils changed');
  assert.equal(school.student_sets.find((s) => s.name === '6ème B').parent_id, set('Sixième').id);
  await page.getByRole('button', { name: 'Retour aux classes' }).click();

  // A level's delete, confirmed, takes its classes with it.
  await goTo(page, 'Classes & groupes');
  await page.getByRole('listitem').filter({ hasText: 'Sixième' }).first().getByRole('button', { name: 'Supprimer' }).click();
  await answerQuestion(page);
  school = await projectWhere((p) => !p.student_sets.some((s) => s.level === 'Year' || s.level === 'Class'), 'the level and its classes gone');

  assert.deepEqual(problems, []);
});
