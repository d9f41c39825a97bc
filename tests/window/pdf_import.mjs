// The several-files import in the real WebKitGTK window under Xvfb: a class PDF chosen in the GTK
// file chooser is read by pdf.js, whose worker must load from the embedded files (vorne://), and
// imported. The places to press, and the colour each shows once it stands there, are measured
// first in Chromium at the window's size.
// Usage: node pdf_import.mjs VORNE_BINARY SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from '../e2e/harness.mjs';
import { classPage, textPdf } from '../e2e/planete_files.mjs';
import { colourDistance, desktop, pixelOf, sleep } from './desktop.mjs';

const [vorneBinary, shots] = process.argv.slice(2);
const width = 1600;
const height = 1000;

const session = await desktop(vorneBinary, 'pdf-import', { width, height });
try {
  const files = path.join(session.work, 'planete');
  await mkdir(files, { recursive: true });
  const pdf = path.join(files, 'emploi_temps_6e_A_2025.pdf');
  await writeFile(
    pdf,
    textPdf([
      classPage('CEM de Thiès · Classe : 6e A · Année 2025-2026', [
        { day: 0, top: 500, lines: ['08:00 - 10:00', 'Mathématiques', 'M. Diop'] },
        { day: 3, top: 500, lines: ['08:00 - 09:00', 'SVT', 'Mme Fall'] },
      ]),
    ]),
  );
  const grid = {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: ['8h-9h', '9h-10h', '10h-11h'].map((label) => ({ label, is_break: false })),
  };
  await session.serve(async (server) => {
    await invoke(server, 'set_time_grid', { grid });
    await invoke(server, 'persist_current_session');
  });

  // Where to press, measured in Chromium at the window's size on the same project. A button is
  // recognised by the colour of its own background (a point beside its label): the drop zone
  // greys while the files are read, so a mere change of colour there proves nothing.
  const vorne = await startVorne({ dialogsFolder: files });
  const browser = await launchChromium();
  const chromiumShot = path.join(session.work, 'chromium.png');
  let plan;
  try {
    await invoke(vorne, 'set_time_grid', { grid });
    await invoke(vorne, 'persist_current_session');
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(vorne.url);
    await page.getByTestId('project-name').waitFor();
    const at = async (locator) => {
      const box = await locator.boundingBox();
      return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
    };
    /** A button's middle (to press) and a point of its background beside the label, with its colour. */
    const button = async (locator) => {
      await locator.waitFor();
      const box = await locator.boundingBox();
      const background = { x: Math.round(box.x + 5), y: Math.round(box.y + box.height / 2) };
      await page.mouse.move(0, height - 1);
      await page.screenshot({ path: chromiumShot });
      return { press: await at(locator), background, colour: await pixelOf(chromiumShot, background) };
    };
    const menuButton = page.getByRole('navigation').getByRole('button', { name: 'Import emploi du temps', exact: true });
    const menu = await at(menuButton);
    await menuButton.click();
    const dropButton = page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' });
    const drop = await at(dropButton);
    await dropButton.click();
    const importButton = await button(page.getByRole('button', { name: 'Importer 2 cours (1 classes)' }));
    await page.mouse.click(importButton.press.x, importButton.press.y);
    const undoButton = await button(page.getByRole('button', { name: 'Annuler cet import' }));
    plan = { menu, drop, import: importButton, undo: undoButton };
  } finally {
    await browser.close();
    await vorne.stop();
  }

  await session.open();
  const screen = path.join(session.work, 'screen.png');
  /** Waits (up to 90 s: the machine may be loaded) until the button shows its own colour. */
  const waitFor = async (target, what) => {
    for (let i = 0; i < 180; i++) {
      await session.screenshot(screen);
      if (colourDistance(await pixelOf(screen, target.background), target.colour) <= 24) return;
      await sleep(500);
    }
    await session.screenshot(path.join(shots, `window-import-pdf-failed.png`));
    assert.fail(`the window never showed ${what}:\n${session.log}`);
  };
  await mkdir(shots, { recursive: true });
  await session.click(plan.menu);
  await sleep(2500);
  await session.click(plan.drop);
  // The GTK file chooser: its location field takes the whole path.
  await sleep(3000);
  await session.xdo('search', '--sync', '--name', 'Ouvrir', 'windowactivate', '--sync');
  await sleep(500);
  await session.xdo('key', 'ctrl+l');
  await sleep(500);
  await session.xdo('type', '--delay', '20', pdf);
  await sleep(500);
  await session.xdo('key', 'Return');
  // pdf.js reads the file in its worker, loaded from the embedded files; the preview follows.
  await session.xdo('mousemove', '0', String(height - 1));
  await waitFor(plan.import, 'the preview of the PDF');
  await session.screenshot(path.join(shots, 'window-import-pdf-preview.png'));
  await session.click(plan.import.press);
  await session.xdo('mousemove', '0', String(height - 1));
  await waitFor(plan.undo, 'the import result');
  await session.screenshot(path.join(shots, 'window-import-pdf-result.png'));
  // The window is ended at once, inside the autosave's delay: it must still write the import
  // into the saved session as it ends.
  await session.closeWindow();

  const saved = await session.serve(async (server) => (await invoke(server, 'load_current_session')).body);
  const classes = saved.student_sets.filter((set) => set.level === 'Class').map((set) => set.name);
  assert.deepEqual(classes, ['6e A'], `the window did not import the PDF:\n${session.log}`);
  assert.equal(saved.activities.length, 2);
  console.log('window import: the PDF was read by pdf.js in the window and its 2 courses imported');
} finally {
  await session.close();
}
process.exit(process.exitCode ?? 0);
