// One drag in the real WebKitGTK window under Xvfb, with a scripted X pointer (xdotool): a session
// of a class's grid dropped on a green cell must move there and be locked, as the backend keeps it.
// The places to press are measured first in Chromium on the same project at the window's size.
// Usage: node grid_drag.mjs VORNE_BINARY SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from '../e2e/harness.mjs';
import { desktop, sleep } from './desktop.mjs';

const [vorneBinary, shots] = process.argv.slice(2);
const width = 1600;
const height = 1000;

const session = await desktop(vorneBinary, 'grid-drag', { width, height });
try {
  const school = JSON.parse(await readFile(path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json'), 'utf8'));
  // The generated school becomes the window's saved session.
  const project = await session.serve(async (server) => {
    await invoke(server, 'restore_institution', { institution: school });
    await invoke(server, 'generate_timetable', { maxIterations: 20 });
    await invoke(server, 'persist_current_session');
    return (await invoke(server, 'get_institution')).body;
  }, ['--test-commands']);

  // Where to press, measured in Chromium on the same project and page size.
  const vorne = await startVorne();
  const browser = await launchChromium();
  let plan;
  try {
    await invoke(vorne, 'restore_institution', { institution: project });
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(vorne.url);
    const at = async (locator) => {
      const box = await locator.boundingBox();
      return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
    };
    const menu = await at(page.getByRole('button', { name: 'Emploi du temps' }).first());
    await page.getByRole('button', { name: 'Emploi du temps' }).first().click();
    const card = await at(page.getByRole('button', { name: /^6e A/ }).first());
    await page.getByRole('button', { name: /^6e A/ }).first().click();
    const sessions = page.getByRole('dialog', { name: '6e A' }).locator('[data-session]');
    await sessions.first().waitFor();
    // The first session that may go to another day (the cells under it take a drop on itself).
    for (let index = 0; index < (await sessions.count()) && plan === undefined; index++) {
      const session = sessions.nth(index);
      const key = await session.getAttribute('data-session');
      const cut = key.lastIndexOf('-');
      const own = project.last_generation.placements.find(
        (p) => p.activity_id === key.slice(0, cut) && p.block_index === Number(key.slice(cut + 1)),
      );
      await session.dispatchEvent('dragstart', { dataTransfer: await page.evaluateHandle(() => new DataTransfer()) });
      await page.locator('[data-shade]').first().waitFor();
      const green = page.locator(`[data-shade="allowed"]:not([data-cell^="${own.start.day}-"])`).first();
      if ((await green.count()) > 0) {
        plan = { menu, card, key, from: await at(session), to: await at(green), cell: await green.getAttribute('data-cell') };
      }
      await session.dispatchEvent('dragend', { dataTransfer: await page.evaluateHandle(() => new DataTransfer()) });
    }
    assert.ok(plan, 'no session of 6e A may go to another day');
  } finally {
    await browser.close();
    await vorne.stop();
  }

  // The window on a private display, with a window manager to maximise it.
  await session.open();
  const xdo = session.xdo;
  await xdo('mousemove', String(plan.menu.x), String(plan.menu.y), 'click', '1');
  await sleep(1500);
  await xdo('mousemove', String(plan.card.x), String(plan.card.y), 'click', '1');
  await sleep(2500);
  await xdo('mousemove', String(plan.from.x), String(plan.from.y), 'mousedown', '1');
  for (let step = 1; step <= 20; step++) {
    const x = plan.from.x + ((plan.to.x - plan.from.x) * step) / 20;
    const y = plan.from.y + ((plan.to.y - plan.from.y) * step) / 20;
    await xdo('mousemove', String(Math.round(x)), String(Math.round(y)));
    await sleep(step === 2 ? 1500 : 60);
    if (step === 10) {
      await mkdir(shots, { recursive: true });
      await session.screenshot(path.join(shots, 'window-grid-dragging.png'));
    }
  }
  await xdo('mouseup', '1');
  await sleep(3000);
  await session.screenshot(path.join(shots, 'window-grid-dropped.png'));
  await session.closeWindow();

  // What the window saved: the session moved to the measured cell and locked there.
  const saved = await session.serve(async (server) => (await invoke(server, 'load_current_session')).body, ['--test-commands']);
  const cut = plan.key.lastIndexOf('-');
  const [activityId, blockIndex] = [plan.key.slice(0, cut), Number(plan.key.slice(cut + 1))];
  const placement = saved.last_generation.placements.find((p) => p.activity_id === activityId && p.block_index === blockIndex);
  const [day, period] = plan.cell.split('-').map(Number);
  assert.deepEqual(placement.start, { day, period }, `the window did not move ${plan.key} to ${plan.cell}`);
  assert.deepEqual(saved.activities.find((a) => a.id === activityId).blocks[blockIndex].locked_slot, { day, period });
  const original = project.last_generation.placements.find((p) => p.activity_id === activityId && p.block_index === blockIndex);
  assert.notDeepEqual(original.start, placement.start);
  console.log(`window drag: ${plan.key} moved from ${JSON.stringify(original.start)} to ${plan.cell} and locked`);
} finally {
  await session.close();
}
// Nothing of the run may keep the process alive.
process.exit(process.exitCode ?? 0);
