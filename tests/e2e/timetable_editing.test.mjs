// Editing the timetable by hand, driven through the page's command client in Debian's Chromium
// against `vorne --serve`: the free starts of a session, a move to one of them and onto a taken
// cell, a swap previewed and applied, and an option-group session taken off the grid.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, startVorne } from "./harness.mjs";

const fixture = path.resolve(
  import.meta.dirname,
  "../fixtures/cem_keur_massar.json",
);

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
});

const placed = (activity_id, block_index, day, period, room_id = null) => ({
  activity_id,
  block_index,
  start: { day, period },
  room_id,
});

/**
 * The small CEM without its rules (6e A keeps its morning shift), with part of a week placed:
 * French and maths of 6e A, Spanish and Arabic (one option group) of 3e.
 */
async function schoolWithTimetable() {
  const school = JSON.parse(await readFile(fixture, "utf8"));
  return {
    ...school,
    constraints: [],
    last_generation: {
      placements: [
        placed("act-maths-6a", 0, 0, 0, "salle-1"),
        placed("act-maths-6a", 1, 1, 0, "salle-1"),
        placed("act-maths-6a", 2, 2, 0, "salle-1"),
        placed("act-fr-6a", 0, 0, 4, "salle-1"),
        placed("act-fr-6a", 1, 3, 0, "salle-1"),
        placed("act-fr-6a", 2, 4, 0, "salle-1"),
        placed("act-esp-3e", 0, 2, 4, "salle-5"),
        placed("act-ar-3e", 0, 2, 4, "salle-3"),
      ],
      unplaced_activity_ids: [],
      soft_violations: 0,
      score: 100,
    },
  };
}

const block = (project, id, index) =>
  project.activities.find((a) => a.id === id).blocks[index];
const placementOf = (project, id, index) =>
  project.last_generation.placements.find(
    (p) => p.activity_id === id && p.block_index === index,
  );

test("a session is moved, refused on a taken cell, swapped and taken off the grid", async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(
    () => window.__vorneTest?.commandClient !== undefined,
  );

  const outcome = await page.evaluate(
    async (institution) => {
      const client = window.__vorneTest.commandClient;
      const refusal = (promise) =>
        promise.then(
          () => null,
          (reason) => reason,
        );
      await client.restoreInstitution(institution);
      const free = await client.checkSlotAvailability("act-fr-6a", 0);
      const moved = await client.moveBlock("act-fr-6a", 0, 5, 4);
      const conflict = await refusal(client.moveBlock("act-fr-6a", 0, 1, 0));
      const preview = await client.previewSwap("act-fr-6a", 0, 1, 0);
      const swapped = await client.applySwap("act-fr-6a", 0, 1, 0);
      const unplaced = await client.unplaceBlock("act-esp-3e", 0);
      const current = await client.getInstitution();
      return { free, moved, conflict, preview, swapped, unplaced, current };
    },
    await schoolWithTimetable(),
  );

  const { free, moved, conflict, preview, swapped, unplaced, current } =
    outcome;
  assert.ok(
    free.some((slot) => slot.day === 5 && slot.period === 4),
    "Saturday 11h15 is free",
  );
  assert.ok(
    !free.some((slot) => slot.period >= 5),
    "6e A is taught in the morning only",
  );
  assert.ok(!free.some((slot) => slot.period === 3), "a break is never free");
  assert.ok(
    !free.some((slot) => slot.day === 1 && slot.period === 0),
    "maths holds Tuesday 8h",
  );
  for (let i = 1; i < free.length; i += 1) {
    const [a, b] = [free[i - 1], free[i]];
    assert.ok(
      a.day < b.day || (a.day === b.day && a.period < b.period),
      "day by day, period by period",
    );
  }

  assert.deepEqual(
    placementOf(moved, "act-fr-6a", 0),
    placed("act-fr-6a", 0, 5, 4, "salle-1"),
  );
  assert.deepEqual(block(moved, "act-fr-6a", 0).locked_slot, {
    day: 5,
    period: 4,
  });

  assert.equal(
    conflict,
    'Conflit : ce créneau est déjà occupé ou interdit par une contrainte "dure".',
  );

  assert.deepEqual(Object.keys(preview), [
    "occupant_activity_id",
    "occupant_block_index",
    "relocated_slot",
  ]);
  assert.equal(preview.occupant_activity_id, "act-maths-6a");
  assert.equal(preview.occupant_block_index, 1);
  assert.deepEqual(Object.keys(preview.relocated_slot), ["day", "period"]);

  assert.deepEqual(placementOf(swapped, "act-fr-6a", 0).start, {
    day: 1,
    period: 0,
  });
  assert.deepEqual(block(swapped, "act-fr-6a", 0).locked_slot, {
    day: 1,
    period: 0,
  });
  const occupant = placementOf(swapped, "act-maths-6a", 1);
  assert.notDeepEqual(occupant.start, { day: 1, period: 0 });
  assert.deepEqual(
    block(swapped, "act-maths-6a", 1).locked_slot,
    occupant.start,
  );

  for (const id of ["act-esp-3e", "act-ar-3e"]) {
    assert.equal(
      placementOf(unplaced, id, 0),
      undefined,
      `${id} left the grid`,
    );
    assert.equal(block(unplaced, id, 0).locked_slot, null, `${id} unlocked`);
    assert.ok(unplaced.last_generation.unplaced_activity_ids.includes(id));
  }
  assert.deepEqual(current, unplaced, "the last answer is the project");
  assert.deepEqual(problems, []);
  await page.close();
});
