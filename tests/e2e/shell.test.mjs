// The interface's shell in Debian's Chromium against `vorne --serve`: a change made through the
// interface, undone and redone, saved by the autosave; and the theme kept across reloads.
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchChromium, startVorne } from './harness.mjs';

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  const status = await vorne?.stop();
  assert.deepEqual(status, { code: 0, signal: null }, 'vorne --serve ends cleanly on SIGTERM');
});

/** A page that fails the test on any script error or logged error. */
async function openApp() {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  return { page, problems };
}

async function shownYear(page, year) {
  await page.getByTestId('school-year').filter({ hasText: new RegExp(`^${year}$`) }).waitFor();
}

test('a new school year made in the interface starts its own undo history and is kept after a reload', async () => {
  const { page, problems } = await openApp();
  await page.getByRole('heading', { name: 'Tableau de bord' }).waitFor();
  await shownYear(page, 'Année scolaire');
  const undo = page.getByRole('button', { name: 'Annuler (Ctrl+Z)' });
  const redo = page.getByRole('button', { name: 'Rétablir (Ctrl+Y)' });
  assert.equal(await undo.isDisabled(), true);

  await page.getByRole('button', { name: 'Année scolaire' }).click();
  await page.getByRole('menuitem', { name: 'Nouvelle année...' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nouvelle année scolaire' });
  await dialog.getByLabel('Année scolaire').fill('2027-2028');
  await dialog.getByRole('button', { name: 'Créer' }).click();
  await dialog.getByText('Année « 2027-2028 » créée.').waitFor();
  await dialog.getByRole('button', { name: 'Continuer' }).click();
  await shownYear(page, '2027-2028');

  // Undo would bring the year left back without switching to it: the history starts here.
  assert.equal(await undo.isDisabled(), true);
  assert.equal(await redo.isDisabled(), true);
  await page.keyboard.press('Control+z');
  await shownYear(page, '2027-2028');

  // The autosave writes the session 1200 ms after the last change.
  const session = path.join(vorne.dataFolder, 'current-session.json');
  const deadline = Date.now() + 10_000;
  let saved = '';
  while (Date.now() < deadline && !saved.includes('"school_year": "2027-2028"')) {
    saved = await readFile(session, 'utf8').catch(() => '');
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  assert.match(saved, /"school_year": "2027-2028"/);

  await page.reload();
  await shownYear(page, '2027-2028');
  assert.equal(await page.getByRole('button', { name: 'Annuler (Ctrl+Z)' }).isDisabled(), true, 'history is not kept');
  await page.getByRole('button', { name: '2027-2028' }).click();
  await page.getByRole('menuitem', { name: '2027-2028' }).waitFor();
  assert.deepEqual(problems, []);
  await page.close();
});

test('the shell opens pages, finds nothing in an empty project and shows no window buttons in a browser', async () => {
  const { page, problems } = await openApp();
  const nav = page.getByRole('navigation', { name: 'Navigation principale' });
  await nav.getByRole('button', { name: 'Classes & groupes' }).click();
  await page.getByRole('heading', { name: 'Classes & groupes' }).waitFor();

  await page.keyboard.press('Control+k');
  const search = page.getByRole('textbox', { name: 'Rechercher' });
  await search.fill('Diop');
  await page.getByText('Aucun résultat pour « Diop ».').waitFor();
  await page.keyboard.press('Escape');
  await search.waitFor({ state: 'detached' });

  assert.equal(await page.getByRole('button', { name: 'Fermer', exact: true }).count(), 0);
  assert.equal(await page.getByRole('button', { name: 'Réduire', exact: true }).count(), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the theme follows the switch and is kept after a reload', async () => {
  const { page } = await openApp();
  const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
  assert.equal(await theme(), 'light', 'headless Chromium prefers the light appearance');
  await page.getByRole('button', { name: 'Passer en thème sombre' }).click();
  assert.equal(await theme(), 'dark');
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.equal(background, 'rgb(11, 14, 20)');

  await page.reload();
  await page.getByRole('button', { name: 'Passer en thème clair' }).waitFor();
  assert.equal(await theme(), 'dark');
  assert.equal(await page.evaluate(() => localStorage.getItem('tmxapp-theme')), 'dark');

  const shots = path.resolve(import.meta.dirname, '../../build/screenshots');
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'shell-dark.png') });

  await page.getByRole('button', { name: 'Passer en thème clair' }).click();
  assert.equal(await theme(), 'light');
  await page.close();
});
