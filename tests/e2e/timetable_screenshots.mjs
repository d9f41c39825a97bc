// Screenshots of the timetable page's generation panel, for docs/screenshots (not part of the
// suite): `node tests/e2e/timetable_screenshots.mjs` after `make build`. Each in the light theme
// and again in the dark one.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { acceptQuestions, invoke, launchChromium, startVorne } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const school = JSON.parse(await readFile(path.join(root, 'tests/fixtures/cem_keur_massar.json'), 'utf8'));
// Abdoulaye Diallo teaches on one day at most: his courses' blocks cannot all keep to it, and the
// run keeps searching (a teacher never available would end it at once: his sessions have no start).
school.constraints.push({
  id: 'one-day',
  kind: { TeacherMaxDaysPerWeek: { teacher_id: 'ens-diallo', max: 1 } },
  is_hard: true,
});

const vorne = await startVorne();
const browser = await launchChromium();
try {
  await invoke(vorne, 'restore_institution', { institution: { ...school, constraints: [] } });
  await invoke(vorne, 'generate_timetable', { maxIterations: 5 });
  const generated = (await invoke(vorne, 'get_institution')).body;
  await invoke(vorne, 'restore_institution', { institution: { ...school, generation_history: generated.generation_history, last_generation: generated.last_generation } });
  await invoke(vorne, 'persist_current_session');

  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await acceptQuestions(page);
  await page.goto(vorne.url);
  await page.getByRole('navigation').getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  await page.getByRole('group', { name: 'Vue' }).waitFor();
  const shoot = async (name) => {
    await page.mouse.move(0, 899);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, `${name}-dark.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
  };

  await page.getByRole('button', { name: 'Générer', exact: true }).click();
  const anyway = page.getByRole('button', { name: 'Générer quand même' });
  await anyway.waitFor();
  await shoot('timetable-precheck');
  await anyway.click();
  const progress = page.getByRole('dialog', { name: 'Génération en cours' });
  await progress.getByText(/\(\d+ s \/ 60 s\)/).waitFor({ timeout: 60_000 });
  await page.waitForTimeout(2500);
  await shoot('timetable-progress');
  await progress.getByRole('button', { name: 'Arrêter et garder le meilleur résultat' }).click();
  const result = page.getByRole('dialog', { name: 'Emploi du temps généré' });
  await result.waitFor({ timeout: 60_000 });
  await shoot('timetable-result');
  await result.getByRole('button', { name: 'Ouvrir le Centre des problèmes' }).click();
  const centre = page.getByRole('dialog', { name: 'Centre des problèmes' });
  await centre.getByRole('list', { name: 'Problèmes' }).waitFor();
  await shoot('timetable-problems');
  await centre.getByRole('button', { name: 'Fermer' }).click();

  await page.getByRole('button', { name: 'Versions précédentes' }).click();
  await page.getByRole('dialog', { name: 'Versions précédentes' }).getByText('Version actuelle').waitFor();
  await shoot('timetable-history');
  await page.getByRole('dialog', { name: 'Versions précédentes' }).getByRole('button', { name: 'Fermer' }).last().click();

  await page.getByRole('button', { name: 'Autres façons de générer' }).click();
  await page.getByRole('menu').waitFor();
  await shoot('timetable-toolbar');
  await page.keyboard.press('Escape');

  await page.getByRole('group', { name: 'Vue' }).getByRole('button', { name: 'Enseignants' }).click();
  await page.getByRole('button', { name: 'Statistiques' }).click();
  await page.getByRole('table', { name: 'Synthèse' }).waitFor();
  await shoot('timetable-statistics');
  await page.getByRole('dialog').getByRole('button', { name: 'Fermer' }).click();

  await page.getByRole('group', { name: 'Vue' }).getByRole('button', { name: 'Classes / groupes' }).click();
  // The classes' detail, at the LV2 rows of 3e A: its rows add up to its total.
  await page.getByRole('button', { name: 'Statistiques' }).click();
  const detail = page.getByRole('table', { name: 'Détail — vérification' });
  await detail.getByRole('cell', { name: /\(cours à option\)/ }).first().scrollIntoViewIfNeeded();
  await shoot('timetable-statistics-classes');
  await page.getByRole('dialog').getByRole('button', { name: 'Fermer' }).click();
  await page.getByRole('button', { name: 'Aperçu global' }).click();
  await page.getByText('emploi(s) du temps — tous').waitFor();
  await page.waitForTimeout(500);
  await shoot('timetable-overview');

  // A large synthetic lycée: its first complete week comes at once, and the quality phase takes
  // the seconds it is given.
  const scratch = await mkdtemp(path.join(os.tmpdir(), 'vorne-shots-'));
  const lycee = path.join(scratch, 'lycee-large.json');
  execFileSync(path.join(root, 'build/vorne-bench'), ['school', 'lycee-large', '--seed', '1', '--out', lycee]);
  await invoke(vorne, 'restore_institution', { institution: JSON.parse(await readFile(lycee, 'utf8')) });
  await invoke(vorne, 'persist_current_session');
  await page.goto(vorne.url);
  await page.getByRole('navigation').getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  await page.getByRole('button', { name: 'Générer', exact: true }).click();
  await page.waitForTimeout(1500);
  const again = page.getByRole('button', { name: 'Générer quand même' });
  if (await again.isVisible().catch(() => false)) await again.click();
  const polishing = page.getByRole('dialog', { name: 'Génération en cours' });
  await polishing.getByText(/Amélioration de la qualité \([1-9] s \/ [0-9]+ s\)/).waitFor({ timeout: 60_000 });
  await shoot('timetable-progress-quality');
} finally {
  await browser.close();
  await vorne.stop();
}
