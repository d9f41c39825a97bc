// Screenshots of what keeps the school's work when a project is replaced, for docs/screenshots (not
// part of the suite): `node tests/e2e/restore_screenshots.mjs` after `make build`. The restore
// points list after a restore and an open, the year field refusing a year no file can be named
// after, the top bar with a long stored year, and a stopped run worse than the timetable in place.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { goTo, invoke, launchChromium, startVorne } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const fixture = JSON.parse(await readFile(path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json'), 'utf8'));

async function ok(vorne, command, args) {
  const answer = await invoke(vorne, command, args);
  if (answer.status !== 200) throw new Error(`${command}: ${JSON.stringify(answer.body)}`);
  return answer.body;
}

const vorne = await startVorne();
const browser = await launchChromium();
try {
  // A restore point of the school, a rename, a restore of that point, then a file opened.
  await ok(vorne, 'restore_institution', { institution: fixture });
  await ok(vorne, 'persist_current_session');
  await ok(vorne, 'restore_institution', { institution: { ...fixture, name: 'CEM de Keur Massar (nouveau nom)' } });
  const [point] = await ok(vorne, 'list_backups');
  await ok(vorne, 'restore_backup', { filename: point.filename });
  const file = path.join(vorne.dataFolder, '..', 'lycee-mbour.tmxapp.json');
  await writeFile(file, JSON.stringify({ ...fixture, name: 'Lycée de Mbour', info: { ...fixture.info, school_year: '2027-2028' } }));
  await ok(vorne, 'load_project', { path: file });
  // The page starts from the session file, as the autosave would have written it.
  await ok(vorne, 'persist_current_session');

  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(vorne.url);
  await goTo(page, 'Paramètres');
  await page.getByRole('tab', { name: 'Projet & sauvegardes' }).click();
  await page.getByText('Avant ouverture').waitFor();
  await page.screenshot({ path: path.join(shots, 'settings-restore-points.png') });
  // The question before a restore names what is open and what the point holds.
  await page.getByRole('button', { name: 'Restaurer' }).last().click();
  const question = page.getByRole('dialog', { name: 'Restaurer une sauvegarde' });
  await question.waitFor();
  await page.waitForTimeout(400); // the dialog's entrance
  await page.screenshot({ path: path.join(shots, 'settings-restore-question.png') });
  await question.getByRole('button', { name: 'Annuler' }).click();

  await page.getByRole('tab', { name: 'Établissement' }).click();
  const year = page.getByLabel('Année scolaire', { exact: true });
  await year.fill('2'.repeat(283));
  await page.getByRole('alert').first().waitFor();
  await year.scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, 'settings-year-rule.png') });

  // A year stored before the rule: the top bar cuts it and keeps the page's title.
  await ok(vorne, 'restore_institution', {
    institution: { ...fixture, info: { ...fixture.info, school_year: `2026-2027 ${'année très longue '.repeat(16)}` } },
  });
  await ok(vorne, 'persist_current_session');
  await page.reload();
  await page.getByTestId('school-year').waitFor();
  await page.screenshot({ path: path.join(shots, 'top-bar-long-year.png'), clip: { x: 0, y: 0, width: 1280, height: 120 } });
  await page.close();

  // A timetable in place that the next run, stopped early, does not beat: its figure of soft
  // violations is set to none, so a stopped run with any is worse.
  await ok(vorne, 'restore_institution', { institution: fixture });
  await ok(vorne, 'generate_timetable', { maxIterations: 6 });
  const held = await ok(vorne, 'get_institution');
  await ok(vorne, 'restore_institution', {
    institution: { ...held, last_generation: { ...held.last_generation, soft_violations: 0 } },
  });
  await ok(vorne, 'persist_current_session');
  const timetable = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await timetable.goto(vorne.url);
  await goTo(timetable, 'Emploi du temps');
  await timetable.getByRole('button', { name: 'Générer', exact: true }).click();
  await timetable.getByRole('button', { name: 'Arrêter et garder le meilleur résultat' }).click();
  await timetable.getByRole('button', { name: 'Prendre le nouveau' }).waitFor();
  await timetable.waitForTimeout(400); // the dialog's entrance
  await timetable.screenshot({ path: path.join(shots, 'generation-stopped-worse.png') });
  await timetable.close();
} finally {
  await browser.close();
  await vorne.stop();
}
