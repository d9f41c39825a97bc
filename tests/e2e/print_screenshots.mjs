// Screenshots of printing and of a long PDF's progress, for docs/screenshots (not part of the
// suite): `node tests/e2e/print_screenshots.mjs` after `make build`. The « Imprimer » entries (a
// teacher card, the rooms list, the timetable grid, « Aperçu global », the invigilation results),
// the progress of the large lycée's overview PDF, and the help's article and About panel.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const folder = await mkdtemp(path.join(tmpdir(), 'vorne-print-shots-'));
const school = JSON.parse(await readFile(path.join(root, 'tests/fixtures/cem_keur_massar.json'), 'utf8'));
const exams = JSON.parse(await readFile(path.join(root, 'tests/fixtures/exam_period_project.json'), 'utf8'));

const vorne = await startVorne({ dialogsFolder: folder });
const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  // The page loads the saved session into the backend as it starts: the project is restored
  // after that, and taken into the page's store.
  const open = async (project) => {
    await page.goto(`${vorne.url}&e2e`);
    await page.getByTestId('project-name').waitFor();
    await page.waitForFunction(() => window.__vorneTest?.documents !== undefined);
    await invoke(vorne, 'restore_institution', { institution: project });
    await page.evaluate(() => window.__vorneTest.documents.reload());
  };
  const menu = (name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();
  const shoot = async (name, { dark = false } = {}) => {
    await page.mouse.move(0, 799);
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    if (!dark) return;
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, `${name}-dark.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
  };

  await invoke(vorne, 'restore_institution', { institution: school });
  const generated = await invoke(vorne, 'generate_timetable', { maxIterations: 200 });
  await open({ ...(await invoke(vorne, 'get_institution')).body, last_generation: generated.body });

  await menu('Enseignants');
  await page.getByRole('button', { name: 'Vue cartes' }).click();
  await page.getByRole('button', { name: 'Imprimer' }).first().waitFor();
  await shoot('print-teacher-cards');
  await menu('Salles');
  await page.getByRole('button', { name: 'Imprimer' }).first().waitFor();
  await shoot('print-rooms-list');
  await menu('Emploi du temps');
  await page.getByRole('group', { name: 'Vue' }).waitFor();
  await page.getByRole('button', { name: /^6e A/ }).first().click();
  const grid = page.getByRole('dialog', { name: '6e A' });
  await grid.getByRole('button', { name: 'Imprimer' }).waitFor();
  await shoot('print-timetable-grid', { dark: true });
  await grid.getByRole('button', { name: 'Fermer' }).first().click();
  await grid.waitFor({ state: 'hidden' });
  await page.getByRole('button', { name: /Aperçu global/ }).click();
  await page.getByRole('dialog').getByRole('button', { name: 'Imprimer' }).waitFor();
  await shoot('print-overview', { dark: true });
  await page.keyboard.press('Escape');

  // The help: "imprimer" finds the article; the About panel lists the components.
  await page.keyboard.press('F1');
  await page.getByPlaceholder('Poser une question, ex: comment scinder un cours ?').fill('imprimer');
  await page.getByRole('button', { name: /Imprimer, exporter en PDF ou en Word/ }).click();
  await shoot('help-print-article');
  await page.getByRole('button', { name: /À propos/ }).click();
  await page.getByRole('region', { name: 'Composants inclus' }).waitFor();
  await shoot('help-about-components');
  await page.keyboard.press('F1');

  await open(exams);
  await menu('Surveillances');
  await page.getByRole('tab', { name: 'Résultats' }).click();
  const period = exams.evaluation_periods[0].name;
  await page.getByRole('button', { name: 'Période', exact: true }).click();
  await page.getByRole('option', { name: period, exact: true }).click();
  await page.getByRole('button', { name: 'Générer le calendrier' }).click();
  await page.getByRole('button', { name: 'Imprimer le calendrier' }).waitFor();
  await shoot('print-invigilation-results');

  // The large lycée's overview: its progress while the pages are drawn.
  const lycee = path.join(folder, 'lycee.json');
  await promisify(execFile)(path.join(root, 'build/vorne-bench'), ['school', 'lycee-large', '--out', lycee]);
  await open(JSON.parse(await readFile(lycee, 'utf8')));
  await invoke(vorne, 'generate_timetable', { maxIterations: 2 });
  await page.evaluate(() => window.__vorneTest.documents.reload());
  await menu('Emploi du temps');
  await page.getByRole('group', { name: 'Vue' }).waitFor();
  void page.evaluate(() => window.__vorneTest.documents.overviewPdf('class'));
  await page.getByRole('progressbar', { name: 'Création du document PDF' }).waitFor();
  await page.waitForFunction(() => {
    const bar = document.querySelector('[role="progressbar"]');
    return bar !== null && Number(bar.getAttribute('aria-valuenow')) >= 10;
  });
  await page.screenshot({ path: path.join(shots, 'print-progress.png') });
  await page.getByText(/^Document enregistré : /).waitFor({ timeout: 60000 });
  await page.screenshot({ path: path.join(shots, 'print-saved.png') });
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}
