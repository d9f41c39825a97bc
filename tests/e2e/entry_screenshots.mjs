// Screenshots of the pages where a school is entered, for docs/screenshots (not part of the suite):
// `node tests/e2e/entry_screenshots.mjs` after `make build`. A small CEM (Monday to Saturday,
// 8h-13h and 15h-18h with a lunch break) with its timetable generated and locked; each layout at
// 1280x800 and 1920x1080, in the light theme and again in the dark one.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const work = await mkdtemp(path.join(tmpdir(), 'vorne-entry-shots-'));
const dialogs = path.join(work, 'dialogs');
await mkdir(dialogs);
await writeFile(
  path.join(dialogs, 'enseignants.csv'),
  Buffer.from(
    ['Nom;Matricule;Heures officielles', 'Khadija Ba;ENS-10;21', 'Fatou Sow;ENS-01;18', 'KHADIJA  BÂ;ENS-10;21'].join(
      '\r\n',
    ),
    'latin1',
  ),
);

async function ok(vorne, command, args) {
  const answer = await invoke(vorne, command, args);
  if (answer.status !== 200) throw new Error(`${command}: ${JSON.stringify(answer.body)}`);
  return answer.body;
}

/** The CEM: its grid, subjects, two levels of two classes, an LV2 group, teachers, rooms and courses. */
async function enterSchool(vorne) {
  const labels = ['8h-9h', '9h-10h', '10h-11h', '11h-12h', '12h-13h', '13h-15h (Pause déjeuner)', '15h-16h', '16h-17h', '17h-18h'];
  const periods = labels.map((label) => ({ label, is_break: label.includes('Pause') }));
  await ok(vorne, 'set_time_grid', { grid: { days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'], periods } });
  let p;
  for (const [name, shortName] of [
    ['Mathématiques', 'MATH'], ['Français', 'FR'], ['Anglais', 'ANG'], ['Histoire-Géographie', 'HG'],
    ['Sciences de la Vie et de la Terre', 'SVT'], ['Sciences Physiques', 'PC'],
    ['Éducation Physique et Sportive', 'EPS'], ['Espagnol', 'ESP'], ['Allemand', 'ALL'],
  ]) {
    p = await ok(vorne, 'add_subject', { name, shortName });
  }
  const subject = (name) => p.subjects.find((s) => s.name === name).id;
  for (const level of ['Sixième', 'Cinquième']) {
    p = await ok(vorne, 'add_student_set', { name: level, parentId: null, level: 'Year', studentCount: 0, memberClassIds: [] });
  }
  const set = (name) => p.student_sets.find((s) => s.name === name).id;
  for (const [name, level] of [['6ème A', 'Sixième'], ['6ème B', 'Sixième'], ['5ème A', 'Cinquième'], ['5ème B', 'Cinquième']]) {
    p = await ok(vorne, 'add_student_set', { name, parentId: set(level), level: 'Class', studentCount: 42, memberClassIds: [] });
  }
  p = await ok(vorne, 'add_student_set', {
    name: 'LV2 6ème', parentId: null, level: 'Group', studentCount: 84, memberClassIds: [set('6ème A'), set('6ème B')],
  });
  for (const [name, subjects] of [
    ['Fatou Sow', ['Mathématiques']], ['Moussa Ndiaye', ['Mathématiques', 'Sciences Physiques']],
    ['Aïssatou Bâ', ['Français']], ['Ibrahima Fall', ['Anglais']], ['Mariama Diallo', ['Histoire-Géographie']],
    ['Cheikh Mbaye', ['Sciences de la Vie et de la Terre']], ['Ousmane Sarr', ['Éducation Physique et Sportive']],
    ['Ndèye Faye', ['Espagnol']], ['Abdou Kane', ['Allemand']],
  ]) {
    const shortName = name.split(' ').map((word) => word[0]).join('');
    p = await ok(vorne, 'add_teacher', {
      name, shortName, subjectIds: subjects.map(subject), matricule: null, officialHours: 18, assignedClassIds: [],
    });
  }
  for (const name of ['Salle 1', 'Salle 2', 'Salle 3', 'Salle 4', 'Labo']) {
    p = await ok(vorne, 'add_room', { name, capacity: 45, isShared: false, roomType: null, mainClassId: null });
  }
  const teacher = (name) => p.teachers.find((t) => t.name === name).id;
  const course = (subjectName, teacherNames, sets, durations, group = null) => ({
    subject_id: subject(subjectName),
    teacher_ids: teacherNames.map(teacher),
    student_set_ids: sets.map(set),
    room_id: null,
    preferred_room_ids: [],
    blocks: durations.map((duration, index) => ({ duration, relation: index === 0 ? 'Free' : 'DifferentDay', locked_slot: null })),
    option_group_id: group,
  });
  for (const activity of [
    course('Mathématiques', ['Fatou Sow'], ['6ème A'], [2, 1, 1]), course('Mathématiques', ['Fatou Sow'], ['6ème B'], [2, 1, 1]),
    course('Mathématiques', ['Moussa Ndiaye'], ['5ème A'], [2, 1, 1]), course('Français', ['Aïssatou Bâ'], ['6ème A'], [2, 2, 1]),
    course('Français', ['Aïssatou Bâ'], ['6ème B'], [2, 2, 1]), course('Anglais', ['Ibrahima Fall'], ['6ème A'], [1, 1, 1]),
    course('Histoire-Géographie', ['Mariama Diallo'], ['6ème A'], [2, 1]),
    course('Sciences de la Vie et de la Terre', ['Cheikh Mbaye'], ['6ème A'], [2]),
    course('Sciences Physiques', ['Moussa Ndiaye', 'Cheikh Mbaye'], ['6ème A'], [1]),
    course('Éducation Physique et Sportive', ['Ousmane Sarr'], ['6ème A'], [2]),
    course('Espagnol', ['Ndèye Faye'], ['LV2 6ème'], [2, 1], 'lv2-6eme'), course('Allemand', ['Abdou Kane'], ['LV2 6ème'], [2, 1], 'lv2-6eme'),
  ]) {
    p = await ok(vorne, 'add_activity', { activity });
  }
  for (const [kind, is_hard] of [
    [{ MaxActivitiesPerDayStudentSet: { student_set_id: set('6ème A'), max: 6 } }, true],
    [{ StudentSetAvoidSlots: { student_set_id: set('6ème B'), slots: [{ day: 5, period: 4 }] } }, false],
    [{ DayEndsAfterPeriod: { day: 5, last_period: 4 } }, true],
  ]) {
    p = await ok(vorne, 'add_constraint', { constraint: { id: `regle-${p.constraints.length}`, kind, is_hard } });
  }
  await ok(vorne, 'generate_timetable', { maxIterations: 200 });
  await ok(vorne, 'set_locks_bulk', { scope: 'all', ids: [], lock: true });
}

const vorne = await startVorne({ dialogsFolder: dialogs });
const browser = await launchChromium();
try {
  await enterSchool(vorne);
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(vorne.url);
    await page.getByTestId('project-name').waitFor();
    const goTo = (name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();
    /** Light, then dark; buttons fade their colours on a change of theme, so each picture waits past that. */
    const shoot = async (name) => {
      await page.mouse.move(0, height - 1);
      await page.waitForTimeout(700);
      await page.screenshot({ path: path.join(shots, `${name}-${width}.png`) });
      await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
      await page.waitForTimeout(700);
      await page.screenshot({ path: path.join(shots, `${name}-${width}-dark.png`) });
      await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
    };

    // A class's week: the named lunch break's label and locked sessions with long subject names.
    await goTo('Classes & groupes');
    await page.getByRole('listitem').filter({ hasText: /^6ème A/ }).getByRole('button', { name: 'Voir la fiche détaillée' }).click();
    const week = page.getByRole('region', { name: 'Emploi du temps' });
    await week.locator('[data-session]').first().waitFor();
    await week.getByRole('button', { name: 'Régénérer' }).evaluate((button) => button.scrollIntoView({ block: 'start' }));
    await shoot('entry-class-week');

    // The activity editor, long: two teachers asked about, custom sessions, the footer in view.
    await goTo('Activités');
    await page.getByRole('button', { name: 'Ajouter une activité' }).click();
    const editor = page.getByRole('dialog', { name: 'Nouvelle activité' });
    await editor.getByLabel('Fatou Sow').check();
    await editor.getByLabel('Moussa Ndiaye').check();
    await editor.getByLabel('Un cours à deux enseignants').check();
    await editor.getByLabel('6ème B', { exact: true }).check();
    await editor.getByRole('group', { name: 'Plusieurs enseignants cochés' }).evaluate((box) => box.scrollIntoView({ block: 'center' }));
    await shoot('entry-co-teaching');
    await editor.getByLabel('Personnalisé (durée et placement de chaque séance)').check();
    await editor.getByRole('button', { name: 'Ajouter une séance' }).click();
    await editor.getByRole('button', { name: 'Ajouter une séance' }).evaluate((button) => button.scrollIntoView({ block: 'end' }));
    await shoot('entry-activity-editor');
    await editor.getByRole('button', { name: 'Annuler' }).click();

    // The rules: the list with its search, then a slot table of six days.
    await goTo('Contraintes');
    await page.getByRole('heading', { name: 'Liste des contraintes' }).waitFor();
    await shoot('entry-constraints');
    await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
    const rule = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
    await rule.getByRole('radio', { name: 'Classes', exact: true }).click();
    await rule.getByRole('radio', { name: /^Préférence horaire \(classe\)/ }).click();
    await rule.getByLabel('6ème A', { exact: true }).check();
    await rule.getByRole('button', { name: 'Samedi 12h-13h' }).click();
    await rule.getByRole('table', { name: 'Créneaux à éviter' }).evaluate((table) => table.scrollIntoView({ block: 'center' }));
    await shoot('entry-slot-table');
    await rule.getByRole('button', { name: 'Annuler' }).click();

    if (width === 1280) {
      // What the forms say: a rule's number left empty, a CSV with a duplicate, a reversed day.
      await goTo('Classes & groupes');
      await page.getByRole('listitem').filter({ hasText: /^6ème B/ }).getByRole('button', { name: 'Voir la fiche détaillée' }).click();
      await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
      const own = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
      await own.getByRole('button', { name: 'Type de contrainte', exact: true }).click();
      await page.getByRole('option', { name: 'Max heures/jour', exact: true }).click();
      await own.getByLabel("Maximum d'heures par jour").fill('');
      await own.getByRole('button', { name: 'Ajouter' }).click();
      await own.getByRole('alert').waitFor();
      await shoot('entry-rule-problem');
      await own.getByRole('button', { name: 'Annuler' }).click();

      await goTo('Enseignants');
      await page.getByRole('button', { name: 'Importer depuis un CSV' }).click();
      const preview = page.getByRole('dialog', { name: 'Importer des enseignants depuis un CSV' });
      await preview.getByText('Doublon de la ligne 2').waitFor();
      await shoot('entry-csv-duplicates');
      await preview.getByRole('button', { name: 'Annuler', exact: true }).click();

      await goTo('Paramètres');
      await page.getByRole('tab', { name: 'Grille horaire & vacations' }).click();
      await page.getByRole('button', { name: 'Générer' }).click();
      const generator = page.getByRole('dialog', { name: 'Générer la grille horaire' });
      await generator.getByLabel('Fin de journée').fill('07:00');
      await generator.getByRole('alert').waitFor();
      await shoot('entry-generator-refusal');
      await generator.getByRole('button', { name: 'Annuler' }).click();
    }
    await page.close();
  }
} finally {
  await browser.close();
  await vorne.stop();
  await rm(work, { recursive: true, force: true });
}
