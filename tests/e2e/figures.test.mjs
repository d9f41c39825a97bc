// One figure, one number, wherever the school reads it: the small CEM with its LV2 groups (3e
// Espagnol and 3e Arabe side by side over 3e A and 3e B), Saturday afternoon off for the whole
// school, and two teachers who can only come on Monday mornings, generated from the page in
// Debian's Chromium against `vorne --serve`. The unplaced sessions are counted alike by the
// result panel, the badge, the problems centre and the dashboard; each class's detail rows add up
// to its total; the pre-check's capacity and the explanations count the same week.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, startVorne } from './harness.mjs';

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

const oneHour = { duration: 1, relation: 'Free', locked_slot: null };
const SATURDAY = 5;
const LAST_MORNING_PERIOD = 5; // 12h15-13h15; 15h-16h, 16h-17h and 17h-18h are the afternoon

/** The small CEM, its Saturday afternoon closed, with two teachers only free on Monday mornings. */
async function school() {
  const project = JSON.parse(
    await readFile(path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json'), 'utf8'),
  );
  const { days, periods } = project.time_grid;
  // Away all week but Monday's first three periods. Nobody marks Saturday afternoon: the school is
  // closed then, which the day-end rule says once for everyone.
  const awayButMondayMorning = days.flatMap((_, day) =>
    periods.flatMap((period, index) =>
      period.is_break ||
      (day === 0 && index <= 2) ||
      (day === SATURDAY && index > LAST_MORNING_PERIOD)
        ? []
        : [{ day, period: index }],
    ),
  );
  const teacher = (id, name) => ({
    id,
    name,
    short_name: '',
    subject_ids: [],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  });
  const course = (id, subject, teacherId, set, hours) => ({
    id,
    subject_id: subject,
    teacher_ids: [teacherId],
    student_set_ids: [set],
    room_id: null,
    preferred_room_ids: [],
    blocks: Array.from({ length: hours }, () => oneHour),
    option_group_id: null,
  });
  project.teachers.push(teacher('ens-sy', 'Awa Sy'), teacher('ens-kane', 'Ibou Kane'));
  project.activities.push(
    course('act-svt-6b', 'mat-svt', 'ens-sy', 'cl-6b', 4),
    course('act-hg-4a', 'mat-hg', 'ens-kane', 'cl-4a', 5),
  );
  project.constraints.push(
    {
      id: 'samedi-apres-midi',
      kind: { DayEndsAfterPeriod: { day: SATURDAY, last_period: LAST_MORNING_PERIOD } },
      is_hard: true,
    },
    ...['ens-sy', 'ens-kane'].map((id) => ({
      id: `lundi-matin-${id}`,
      kind: { TeacherNotAvailable: { teacher_id: id, slots: awayButMondayMorning } },
      is_hard: true,
    })),
  );
  // The week the school is open: every teaching period, less Saturday afternoon.
  const teaching = periods.filter((period) => !period.is_break).length;
  const closed = periods.filter((period, index) => !period.is_break && index > LAST_MORNING_PERIOD).length;
  return { project, openWeek: days.length * teaching - closed };
}

const project = async () => (await invoke(vorne, 'get_institution')).body;

test('the same counts in every place that shows them', async () => {
  const { project: start, openWeek } = await school();
  assert.equal(openWeek, 45);
  assert.equal((await invoke(vorne, 'restore_institution', { institution: start })).status, 200);
  assert.equal((await invoke(vorne, 'persist_current_session')).status, 200);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByRole('navigation').getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  await page.getByRole('group', { name: 'Vue' }).waitFor();

  // The pre-check: Awa Sy's 4 hours against the 3 periods Monday morning leaves her, Saturday
  // afternoon not counted as open.
  await page.getByRole('button', { name: 'Générer', exact: true }).click();
  const precheck = page.getByRole('dialog', { name: 'Diagnostic avant génération' });
  await precheck.waitFor({ timeout: 60_000 });
  const capacity = Number(
    /Awa Sy a 4 h de cours mais ne peut en recevoir que (\d+) h \(1 jour\(s\) disponible\(s\)/.exec(
      await precheck.textContent(),
    )?.[1],
  );
  assert.equal(capacity, 3);
  await precheck.getByRole('button', { name: 'Générer quand même' }).click();

  // The result panel: its line and its list count the timetable's unplaced sessions.
  const result = page.getByRole('dialog', { name: 'Emploi du temps généré' });
  await result.waitFor({ timeout: 120_000 });
  const generated = (await project()).last_generation;
  const unplaced = generated.unplaced_activity_ids.length;
  // Awa Sy gives 3 of her 4 hours at most, Ibou Kane 3 of his 5.
  assert.ok(unplaced >= 3, `${unplaced} unplaced`);
  const resultText = await result.textContent();
  assert.ok(resultText.includes(`${unplaced} activité(s) non placée(s)`), resultText);
  assert.equal(await result.getByText(/^Non placée : /).count(), unplaced);
  // Her sessions are explained over the same open week: unavailable at every start but the
  // periods the pre-check left her.
  const explained = /Sciences de la vie et de la terre — 6e B \(Awa Sy\)[^]*?l'enseignant est marqué indisponible \((\d+)\/(\d+) créneaux\)/.exec(
    resultText,
  );
  assert.ok(explained, resultText);
  assert.equal(Number(explained[2]), openWeek);
  assert.equal(Number(explained[1]), openWeek - capacity);
  await result.getByRole('button', { name: "Voir l'emploi du temps" }).click();

  // The badge, then the problems centre's chip and cards, one card per session.
  const badge = page.getByTestId('status-badge');
  assert.match((await badge.textContent()).trim(), new RegExp(`^${unplaced} non placées`));
  await badge.click();
  const centre = page.getByRole('dialog', { name: 'Centre des problèmes' });
  const chip = centre.getByRole('group', { name: 'Catégories' }).getByRole('button', { name: /^Non placés \d+$/ });
  await chip.waitFor();
  assert.equal(await chip.textContent(), `Non placés ${unplaced}`);
  await chip.click();
  const cards = centre.getByRole('list', { name: 'Problèmes' }).locator(':scope > li');
  assert.equal(await cards.count(), unplaced);
  const messages = await cards.evaluateAll((items) => items.map((item) => item.textContent));
  assert.equal(new Set(messages).size, unplaced, 'two sessions of one course are two cards that read apart');
  await centre.getByRole('button', { name: 'Fermer' }).click();
  await centre.waitFor({ state: 'hidden' });

  // The statistics' detail: a class's rows add up to its total, which is its hours in the list.
  await page.getByRole('button', { name: 'Statistiques' }).click();
  const statistics = page.getByRole('dialog', { name: "Statistiques de l'emploi du temps — Classes / groupes" });
  const rowsOf = (name) =>
    statistics
      .getByRole('table', { name })
      .locator('tbody tr')
      .evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
  const summary = new Map((await rowsOf('Synthèse')).map(([name, hours]) => [name, hours]));
  const detail = await rowsOf('Détail — vérification');
  const hours = (text) => Number(text.replace('h', ''));
  const classes = start.student_sets.filter((set) => set.level === 'Class').map((set) => set.name);
  for (const name of classes) {
    const rows = detail.filter(([set]) => set === name);
    const sum = rows.reduce((total, row) => total + hours(row[3]), 0);
    assert.ok(rows.length > 0, name);
    assert.ok(
      rows.every((row) => row[4] === summary.get(name)),
      `${name}: totals ${rows.map((row) => row[4])} against ${summary.get(name)}`,
    );
    assert.equal(`${sum}h`, summary.get(name), `${name}: rows ${JSON.stringify(rows)}`);
  }
  // The LV2 hours stand under both classes of the groups, once.
  for (const name of ['3e A', '3e B']) {
    const option = detail.filter(([set, , subject]) => set === name && subject.includes('(cours à option)'));
    assert.deepEqual(
      option.map((row) => row[3]),
      ['3h'],
      `${name}: ${JSON.stringify(option)}`,
    );
  }
  await statistics.getByRole('button', { name: 'Fermer' }).click();

  // The dashboard says the same number.
  await page.getByRole('button', { name: 'Tableau de bord' }).first().click();
  await page.getByText(`${unplaced} activité(s) non placée(s) dans l'emploi du temps généré.`).waitFor();
  await page.getByText(new RegExp(`^${unplaced} non placée\\(s\\) · `)).waitFor();
  assert.deepEqual(problems, []);
  await page.close();
});
