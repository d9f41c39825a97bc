// Screenshots of what keeps the school's entries from being lost, for docs/screenshots (not part
// of the suite): `node tests/e2e/entered_data_screenshots.mjs` after `make build`. The result
// panel of a stopped run placing fewer sessions than the timetable it replaced, and the
// follow-up's declarations left without a session; each in the light theme and the dark one.
import { readFile } from 'node:fs/promises';
import path from 'node:path';

import { acceptQuestions, invoke, launchChromium, openEventStream, startVorne } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const school = JSON.parse(await readFile(path.join(root, 'tests/fixtures/cem_keur_massar.json'), 'utf8'));

const vorne = await startVorne();
const browser = await launchChromium();
try {
  await invoke(vorne, 'restore_institution', { institution: school });
  await invoke(vorne, 'generate_timetable', { maxIterations: 5 });
  const generated = (await invoke(vorne, 'get_institution')).body;
  // Abdoulaye Diallo is never available from now on: a new run leaves his courses out, while the
  // timetable in use still has them.
  const everySlot = [];
  for (let day = 0; day < 6; day += 1) for (let period = 0; period < 9; period += 1) everySlot.push({ day, period });
  const absent = { id: 'absent', kind: { TeacherNotAvailable: { teacher_id: 'ens-diallo', slots: everySlot } }, is_hard: true };
  await invoke(vorne, 'restore_institution', {
    institution: { ...generated, constraints: [...generated.constraints, absent] },
  });
  await invoke(vorne, 'persist_current_session');

  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await acceptQuestions(page);
  await page.goto(vorne.url);
  const shoot = async (name) => {
    await page.mouse.move(0, 799);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, `${name}-dark.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
  };

  await page.getByRole('navigation').getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  const stream = await openEventStream(vorne.origin, vorne.token);
  await page.getByRole('button', { name: 'Générer', exact: true }).click();
  const anyway = page.getByRole('button', { name: 'Générer quand même' });
  await Promise.race([anyway.waitFor().then(() => anyway.click()), stream.waitFor((e) => e.name === 'generation-progress', 60_000)]);
  await stream.waitFor((event) => event.name === 'generation-progress' && event.payload.deep, 120_000);
  await page.getByRole('button', { name: 'Arrêter et garder le meilleur résultat' }).click();
  await page.getByRole('dialog', { name: 'Emploi du temps généré' }).waitFor({ timeout: 60_000 });
  stream.close();
  await shoot('generation-fewer-than-before');
  await page.getByRole('button', { name: "Garder l'emploi du temps précédent" }).click();
  await page.getByText("L'emploi du temps précédent est conservé.").waitFor();

  // Declarations on a day their course is not taught: left behind.
  const project = (await invoke(vorne, 'get_institution')).body;
  const today = new Date().toLocaleDateString('sv-SE');
  await invoke(vorne, 'set_academic_calendar', { yearStartDate: '2026-09-01', yearEndDate: '2027-07-15' });
  for (const placement of project.last_generation.placements.slice(0, 3)) {
    let day = new Date(`${today}T12:00:00Z`);
    do day = new Date(day.getTime() - 86_400_000);
    while (day.getUTCDay() !== ((placement.start.day + 2) % 7 || 1));
    await invoke(vorne, 'add_attendance_exception', {
      activityId: placement.activity_id,
      blockIndex: placement.block_index,
      date: day.toISOString().slice(0, 10),
      status: 'Absent',
      reason: 'PersonalLeave',
    });
  }
  const declared = (await invoke(vorne, 'get_institution')).body.attendance_exceptions;
  if (declared.length !== 3) throw new Error(`declarations: ${JSON.stringify(declared)}`);
  await invoke(vorne, 'persist_current_session');
  await page.reload();
  await page.getByRole('button', { name: 'Gestion quotidienne' }).click();
  await page.getByRole('region', { name: 'Déclarations sans séance' }).waitFor();
  await shoot('followup-declarations-left');
  await page.getByRole('button', { name: 'Voir la liste' }).click();
  await page.getByRole('dialog', { name: 'Déclarations sans séance' }).waitFor();
  await shoot('followup-declarations-list');
} finally {
  await browser.close();
  await vorne.stop();
}
