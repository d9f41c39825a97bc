// Screenshots of the record pages on a generated school, for docs/screenshots (not part of the
// suite): `node tests/e2e/record_screenshots.mjs [school]` after `make build`.
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const school = process.argv[2] ?? 'cem-small';
const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const work = await mkdtemp(path.join(tmpdir(), 'vorne-shots-'));
const file = path.join(work, 'school.tmxapp.json');
execFileSync(path.join(root, 'build/vorne-bench'), ['school', school, '--out', file], { stdio: 'ignore' });

const dialogs = path.join(work, 'dialogs');
await mkdir(dialogs);
await writeFile(
  path.join(dialogs, 'enseignants.csv'),
  Buffer.from(
    [
      'Nom;Matricule;Heures officielles',
      'Ndèye Fatou Sène;ENS-0101;18',
      'Ousmane Diédhiou;ENS-0102;18,5',
      ';ENS-0103;21',
      'Khadija Ba;ENS-0104;21',
    ].join('\r\n'),
    'latin1',
  ),
);

const vorne = await startVorne({ dialogsFolder: dialogs });
const browser = await launchChromium();
try {
  const loaded = await invoke(vorne, 'load_project', { path: file });
  if (loaded.status !== 200) throw new Error(`load_project: ${JSON.stringify(loaded.body)}`);
  // A timetable, so the detail pages' week and the exchange show placed sessions.
  const generated = await invoke(vorne, 'generate_timetable', { maxIterations: 200 });
  if (generated.status !== 200) throw new Error(`generate_timetable: ${JSON.stringify(generated.body)}`);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  const goTo = (name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();
  const shoot = async (name) => {
    await page.mouse.move(0, 899);
    await page.waitForTimeout(300); // colour transitions end
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
  };
  /** The same view in the light theme, then in the dark one. */
  const shootBoth = async (name) => {
    await shoot(name);
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    await page.waitForTimeout(700); // the buttons' colour transitions end, on a busy machine too
    await shoot(`${name}-dark`);
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
  };

  await goTo('Enseignants');
  await page.getByRole('heading', { name: 'Liste des enseignants' }).waitFor();
  await shoot('records-teachers');
  await page.getByRole('button', { name: 'Importer depuis un CSV' }).click();
  const preview = page.getByRole('dialog', { name: 'Importer des enseignants depuis un CSV' });
  await preview.waitFor();
  await shoot('records-csv-preview');
  await preview.getByRole('button', { name: 'Annuler', exact: true }).click();
  await page.getByRole('button', { name: 'Voir la fiche détaillée' }).first().click();
  await page.getByText('Contraintes applicables').waitFor();
  await shoot('records-teacher-detail');
  await page.getByRole('region', { name: 'Emploi du temps' }).getByRole('button', { name: 'Régénérer' }).scrollIntoViewIfNeeded();
  await shootBoth('records-teacher-timetable');
  // A mathematics teacher, who has colleagues of the same subject to exchange with.
  await goTo('Enseignants');
  await page.getByPlaceholder('Rechercher un enseignant, une matière, un matricule...').fill('Mathématiques');
  await page.getByRole('button', { name: 'Voir la fiche détaillée' }).first().click();
  await page.getByText('Contraintes applicables').waitFor();
  await page
    .getByRole('button', { name: 'Permuter avec un autre enseignant (même discipline et même volume horaire)' })
    .first()
    .click();
  const exchange = page.getByRole('dialog', { name: 'Permuter une activité entre deux enseignants' });
  const partner = exchange.getByRole('button', { name: 'Permuter avec', exact: true });
  if ((await partner.count()) > 0) {
    await partner.click();
    await page.getByRole('option').first().click();
    const fits = exchange.locator('li button:enabled');
    if ((await fits.count()) > 0) await fits.first().click();
  }
  await shootBoth('records-teacher-exchange');
  await exchange.getByRole('button', { name: 'Annuler' }).click();
  await goTo('Enseignants');
  await page.getByPlaceholder('Rechercher un enseignant, une matière, un matricule...').fill('');
  await page.getByRole('button', { name: 'Vue cartes' }).click();
  await shootBoth('records-teacher-cards');
  await page.getByRole('button', { name: 'Vue liste' }).click();

  await goTo('Classes & groupes');
  await page.getByRole('heading', { name: 'Arborescence des classes' }).waitFor();
  await shoot('records-classes');
  await page.getByRole('button', { name: 'Vue cartes' }).click();
  await shootBoth('records-class-cards');

  await goTo('Activités');
  await page.getByRole('heading', { name: 'Liste des activités' }).waitFor();
  await shoot('records-activities');

  await page.getByRole('button', { name: 'Ajouter une activité' }).click();
  const editor = page.getByRole('dialog', { name: 'Nouvelle activité' });
  const teachers = editor.getByRole('checkbox');
  await teachers.nth(1).check();
  await teachers.nth(2).check();
  await editor.getByTestId('grouped-summary').scrollIntoViewIfNeeded();
  await shoot('records-grouped-creation');
  await editor.getByRole('button', { name: 'Annuler' }).click();

  await goTo('Contraintes');
  await page.getByRole('heading', { name: 'Liste des contraintes' }).waitFor();
  await shoot('records-constraints');
  await page.getByRole('button', { name: 'Ajouter une contrainte' }).click();
  const rule = page.getByRole('dialog', { name: 'Nouvelle contrainte' });
  await rule.getByRole('radio', { name: 'Classes' }).click();
  await rule.getByRole('radio', { name: /^Max heures\/jour \(classe\)/ }).click();
  const firstLevel = rule.getByText(/ — toutes les classes$/).first();
  await firstLevel.click();
  await rule.getByText(/cible\(s\) concernée\(s\) au total/).scrollIntoViewIfNeeded();
  await shoot('records-constraint-form');
  await rule.getByRole('button', { name: 'Annuler' }).click();

  await goTo('Paramètres');
  await page.getByRole('tab', { name: 'Grille horaire & vacations' }).click();
  await page.getByRole('heading', { name: 'Créneaux horaires' }).waitFor();
  await shoot('records-settings-grid');
  await page.getByRole('button', { name: 'Générer' }).click();
  await page.getByRole('dialog', { name: 'Générer la grille horaire' }).waitFor();
  await shoot('records-period-generator');
} finally {
  await browser.close();
  await vorne.stop();
  await rm(work, { recursive: true, force: true });
}
