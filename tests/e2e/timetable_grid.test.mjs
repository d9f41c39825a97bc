// The timetable page edited by hand with the mouse, in Debian's Chromium against `vorne --serve`,
// on the small CEM after a generation: a drag onto a green cell, a swap, a lock and an unlock by
// click, a session taken off and placed back in two clicks, a bulk lock, the finder; each change
// undone and redone, and the backend's project checked after each step.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const fixture = path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json');

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
  const school = JSON.parse(await readFile(fixture, 'utf8'));
  assert.equal((await invoke(vorne, 'restore_institution', { institution: school })).status, 200);
  assert.equal((await invoke(vorne, 'generate_timetable', { maxIterations: 200 })).status, 200);
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
});

const project = async () => (await invoke(vorne, 'get_institution')).body;
const placementOf = (school, key) =>
  school.last_generation.placements.find((p) => `${p.activity_id}-${p.block_index}` === key);
const lockOf = (school, key) => {
  const cut = key.lastIndexOf('-');
  const activity = school.activities.find((a) => a.id === key.slice(0, cut));
  return activity.blocks[Number(key.slice(cut + 1))].locked_slot;
};
const cellOf = (placement) => `${placement.start.day}-${placement.start.period}`;
/** The grid cells a placed session covers. */
const ownCells = (school, placement) => {
  const activity = school.activities.find((a) => a.id === placement.activity_id);
  const { duration } = activity.blocks[placement.block_index];
  return Array.from({ length: duration }, (_, i) => `${placement.start.day}-${placement.start.period + i}`);
};

/** Polls the backend until `check` holds for its project. */
async function backendShows(check, what) {
  for (let attempt = 0; attempt < 100; attempt++) {
    if (check(await project())) return;
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.fail(`the backend never showed ${what}`);
}

/**
 * The backend holds a change before the store records its answer, and the button stands enabled
 * for any earlier change: each caller first waits for the page to show the change it takes back.
 */
async function undo(page) {
  await page.waitForFunction(() => !document.querySelector('button[title="Annuler (Ctrl+Z)"]')?.disabled);
  await page.waitForTimeout(200);
  await page.keyboard.press('Control+z');
}

/**
 * Each redo here takes back the one undo before it, so the store has it once nothing is left to
 * redo. The grid redraws then: a press before that lands on a block about to move.
 */
async function redo(page) {
  await page.waitForFunction(() => !document.querySelector('button[title="Rétablir (Ctrl+Y)"]')?.disabled);
  await page.keyboard.press('Control+y');
  await page.waitForFunction(() => document.querySelector('button[title="Rétablir (Ctrl+Y)"]')?.disabled);
}

/** The grid shows a session's lock as answered: pressed or not, no longer dimmed as in flight. */
async function lockShown(page, key, locked) {
  await page.waitForFunction(
    ([key, pressed]) => {
      const block = document.querySelector(`[data-session="${key}"]`);
      return block?.getAttribute('aria-pressed') === pressed && block.style.opacity === '1';
    },
    [key, String(locked)],
  );
}

async function centre(locator) {
  const box = await locator.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** Presses on `source`, waits for the backend's shading, then drops on what `pickTarget` gives. */
async function dragWithMouse(page, source, pickTarget) {
  const from = await centre(source);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 12, from.y + 12, { steps: 4 });
  await page.locator('[data-shade]').first().waitFor();
  const target = await pickTarget();
  const to = await centre(target);
  await page.mouse.move(to.x, to.y, { steps: 10 });
  await page.mouse.up();
}

test('the grid of a class is edited with the mouse, each change undone and redone', async () => {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page.getByRole('button', { name: 'Emploi du temps' }).first().click();
  await page.getByRole('button', { name: /^6e A/ }).first().click();
  const dialog = page.getByRole('dialog', { name: '6e A' });
  await dialog.locator('[data-session]').first().waitFor();

  // A drag onto a green cell moves the session and locks it there.
  const source = dialog.locator('[data-session]').first();
  const key = await source.getAttribute('data-session');
  const start = await project();
  const before = placementOf(start, key);
  const lockBefore = lockOf(start, key);
  let targetCell;
  await dragWithMouse(page, source, async () => {
    // The cells under the session itself take a drop on itself: pick one it does not cover. The
    // generation differs from run to run, so that cell may be on the session's own day.
    const own = ownCells(start, before)
      .map((cell) => `:not([data-cell="${cell}"])`)
      .join('');
    const allowed = dialog.locator(`[data-shade="allowed"]${own}`).first();
    targetCell = await allowed.getAttribute('data-cell');
    return allowed;
  });
  await backendShows((s) => cellOf(placementOf(s, key)) === targetCell, `${key} moved to ${targetCell}`);
  const [day, period] = targetCell.split('-').map(Number);
  assert.deepEqual(lockOf(await project(), key), { day, period });

  await undo(page);
  await backendShows(
    (s) => cellOf(placementOf(s, key)) === cellOf(before) && JSON.stringify(lockOf(s, key)) === JSON.stringify(lockBefore),
    'the move undone',
  );
  await redo(page);
  await backendShows((s) => cellOf(placementOf(s, key)) === targetCell, 'the move redone');

  // A drop on another session of the class offers a swap.
  const sessions = dialog.locator('[data-session]');
  const first = sessions.nth(0);
  const firstKey = await first.getAttribute('data-session');
  const second = sessions.nth(1);
  const secondKey = await second.getAttribute('data-session');
  const beforeSwap = await project();
  await dragWithMouse(page, first, async () => second);
  const swapDialog = page.getByRole('dialog', { name: 'Échanger ces deux cours ?' });
  const strip = dialog.getByRole('alert');
  await Promise.race([swapDialog.waitFor(), strip.waitFor()]);
  if (await swapDialog.isVisible()) {
    await swapDialog.getByRole('button', { name: "Confirmer l'échange" }).click();
    await page.getByText('Cours échangés.').waitFor();
    await backendShows(
      (s) => cellOf(placementOf(s, firstKey)) === cellOf(placementOf(beforeSwap, secondKey)),
      'the swap applied',
    );
    await undo(page);
    await backendShows(
      (s) => cellOf(placementOf(s, firstKey)) === cellOf(placementOf(beforeSwap, firstKey)),
      'the swap undone',
    );
    await redo(page);
    await backendShows(
      (s) => cellOf(placementOf(s, firstKey)) === cellOf(placementOf(beforeSwap, secondKey)),
      'the swap redone',
    );
  } else {
    // The backend found no swap: its own text, and nothing changed.
    assert.match(await strip.textContent(), /\S/);
    assert.deepEqual((await project()).last_generation, beforeSwap.last_generation);
  }

  // A click toggles the lock of a session; another click toggles it back.
  const clicked = dialog.locator(`[data-session="${firstKey}"]`);
  const wasLocked = lockOf(await project(), firstKey) !== null;
  // A click while the last one is unanswered sends nothing: wait for the grid to show each answer.
  await clicked.click();
  await backendShows((s) => (lockOf(s, firstKey) !== null) !== wasLocked, 'a lock toggled by click');
  await lockShown(page, firstKey, !wasLocked);
  await clicked.click();
  await backendShows((s) => (lockOf(s, firstKey) !== null) === wasLocked, 'the lock toggled back by click');
  await lockShown(page, firstKey, wasLocked);
  await undo(page);
  await backendShows((s) => (lockOf(s, firstKey) !== null) !== wasLocked, 'the second toggle undone');
  await redo(page);
  await backendShows((s) => (lockOf(s, firstKey) !== null) === wasLocked, 'the second toggle redone');

  // Taken off, then placed back in two clicks.
  const removed = dialog.locator(`[data-session="${firstKey}"]`);
  await removed.hover();
  await removed.getByRole('button', { name: 'Retirer ce cours de la grille' }).click();
  await backendShows((s) => placementOf(s, firstKey) === undefined, 'the session taken off');
  await dialog.getByTitle('Glissez vers un créneau libre, ou cliquez puis cliquez sur un créneau vert').first().click();
  const green = dialog.locator('[data-shade="allowed"]').first();
  await green.waitFor();
  const greenCell = await green.getAttribute('data-cell');
  await green.click();
  await backendShows((s) => placementOf(s, firstKey) !== undefined, 'a session placed back');
  const placedBack = placementOf(await project(), firstKey);
  assert.equal(cellOf(placedBack), greenCell);
  // Nothing on the page says the answer has come but the session back in the grid: an undo
  // pressed before it would take back the removal, the change the store holds last.
  await dialog.locator(`[data-session="${firstKey}"]`).waitFor();
  await undo(page);
  await backendShows((s) => placementOf(s, firstKey) === undefined, 'the placing undone');
  await redo(page);
  await backendShows((s) => placementOf(s, firstKey) !== undefined, 'the placing redone');
  await dialog.getByRole('button', { name: 'Fermer' }).first().click();

  // Every placed session locked at once, then undone and redone.
  await page.getByRole('button', { name: 'Verrouiller / déverrouiller : tout, ou par classe, enseignant, salle' }).click();
  const lockDialog = page.getByRole('dialog', { name: "Verrouiller l'emploi du temps" });
  await lockDialog.getByRole('button', { name: 'Tout' }).click();
  await lockDialog.getByRole('button', { name: 'Verrouiller', exact: true }).click();
  await page.getByText(/séance\(s\) verrouillée\(s\)\./).waitFor();
  const allLocked = (s) => s.last_generation.placements.every((p) => lockOf(s, `${p.activity_id}-${p.block_index}`) !== null);
  await backendShows(allLocked, 'every session locked');
  await undo(page);
  await backendShows((s) => !allLocked(s), 'the bulk lock undone');
  await redo(page);
  await backendShows(allLocked, 'the bulk lock redone');

  // A name in the finder opens its timetable.
  await page.getByRole('button', { name: 'Disponibilités' }).click();
  const finder = page.getByRole('dialog', { name: 'Disponibilités — créneaux libres' });
  await finder.getByRole('button', { name: 'Abdoulaye Diallo' }).click();
  await page.getByRole('dialog', { name: 'Abdoulaye Diallo' }).locator('[data-session]').first().waitFor();

  assert.deepEqual(problems, []);
});
