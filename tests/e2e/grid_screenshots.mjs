// Screenshots of the timetable grid edited by hand, for docs/screenshots (not part of the suite):
// `node tests/e2e/grid_screenshots.mjs` after `make build`. A class grid while a session is
// dragged, the swap dialog, the finder with a chosen slot, the lock dialog and a level overview,
// each in the light theme and again in the dark one.
import { readFile } from 'node:fs/promises';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const shots = path.join(root, 'docs/screenshots');
const school = JSON.parse(await readFile(path.join(root, 'tests/fixtures/cem_keur_massar.json'), 'utf8'));

const vorne = await startVorne();
const browser = await launchChromium();
try {
  await invoke(vorne, 'restore_institution', { institution: school });
  await invoke(vorne, 'generate_timetable', { maxIterations: 200 });

  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(vorne.url);
  await page.getByRole('navigation').getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  await page.getByRole('group', { name: 'Vue' }).waitFor();

  /**
   * Light, then dark; `still` keeps the pointer where it is (a drag in progress). Buttons fade their
   * colours on a change of theme: each picture waits well past that.
   */
  const shoot = async (name, { still = false } = {}) => {
    if (!still) await page.mouse.move(0, 899);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(shots, `${name}-dark.png`) });
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'light'));
  };
  const centre = async (locator) => {
    const box = await locator.boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  /** Presses on `source` and moves until the backend's shading shows. */
  const pickUp = async (source) => {
    const from = await centre(source);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 12, from.y + 12, { steps: 4 });
    await page.locator('[data-shade]').first().waitFor();
    return from;
  };

  await page.getByRole('button', { name: /^6e A/ }).first().click();
  const grid = page.getByRole('dialog', { name: '6e A' });
  const sessions = grid.locator('[data-session]');
  await sessions.first().waitFor();

  // A session held over a green cell, then put back where it was (a drop on itself changes nothing).
  const from = await pickUp(sessions.first());
  const to = await centre(grid.locator('[data-shade="allowed"]').first());
  await page.mouse.move(to.x, to.y, { steps: 10 });
  await shoot('timetable-grid-dragging', { still: true });
  await page.mouse.move(from.x, from.y, { steps: 10 });
  await page.mouse.up();

  // A session dropped on another one of the class: where the backend answers "Conflit", a swap is
  // offered (another refusal only shows in the strip, and the next pair is tried).
  const swap = page.getByRole('dialog', { name: 'Échanger ces deux cours ?' });
  const count = await sessions.count();
  search: for (let held = 0; held < count; held++) {
    for (let other = 0; other < count; other++) {
      if (other === held) continue;
      await pickUp(sessions.nth(held));
      const target = await centre(sessions.nth(other));
      await page.mouse.move(target.x, target.y, { steps: 10 });
      await page.mouse.up();
      const offered = await swap.waitFor({ timeout: 3000 }).then(
        () => true,
        () => false,
      );
      if (offered) break search;
    }
  }
  await shoot('timetable-swap');
  await swap.getByRole('button', { name: 'Annuler' }).click();
  await grid.getByRole('button', { name: 'Fermer' }).first().click();

  await page.getByRole('button', { name: 'Disponibilités' }).click();
  const finder = page.getByRole('dialog', { name: 'Disponibilités — créneaux libres' });
  await finder.getByTitle('Mardi 9h-10h — qui est libre ?').click();
  await finder.getByRole('region', { name: 'Libres le Mardi 9h-10h' }).waitFor();
  await shoot('timetable-finder');
  await finder.getByRole('button', { name: 'Fermer' }).first().click();

  await page.getByRole('button', { name: 'Verrouiller / déverrouiller : tout, ou par classe, enseignant, salle' }).click();
  const locks = page.getByRole('dialog', { name: "Verrouiller l'emploi du temps" });
  await locks.getByRole('button', { name: 'Par classe' }).click();
  await locks.getByRole('checkbox').first().check();
  await shoot('timetable-locks');
  await locks.getByRole('button', { name: 'Annuler' }).click();

  await page.getByRole('group', { name: 'Vue' }).getByRole('button', { name: 'Niveaux' }).click();
  await page.getByRole('button', { name: /^Sixième/ }).first().click();
  await page.locator('[role="dialog"] [data-level-course]').first().waitFor();
  await shoot('timetable-level');
} finally {
  await browser.close();
  await vorne.stop();
}
