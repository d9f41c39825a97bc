// Follow-up declarations against a new timetable, in Debian's Chromium against `vorne --serve`:
// a new timetable applies from today, so the days before keep theirs: the statistics of the past
// read the same before and after a generation, and only declarations dated from today on can be
// left behind. "Générer" first names those it may leave without a session and can be stopped
// there; once the run has gone through, the follow-up page counts those left behind, lists them
// and deletes them.
import assert from "node:assert/strict";
import { mkdir, readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { answerQuestion, invoke, launchChromium, startVorne } from "./harness.mjs";

const fixture = path.resolve(
  import.meta.dirname,
  "../fixtures/cem_keur_massar.json",
);
const shots = path.resolve(import.meta.dirname, "../../build/screenshots");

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

const dayOf = (text) => Date.parse(`${text}T00:00:00Z`) / 86_400_000;
const dateOf = (day) => new Date(day * 86_400_000).toISOString().slice(0, 10);
const weekday = (text) => new Date(`${text}T00:00:00Z`).getUTCDay();
/** The last date before today that falls on the grid day (0 is Monday). */
const lastDateOn = (gridDay, today) => {
  let day = dayOf(today) - 1;
  while (weekday(dateOf(day)) !== (gridDay + 1) % 7) day -= 1;
  return dateOf(day);
};
/** The first date after today that falls on the grid day. */
const nextDateOn = (gridDay, today) => {
  let day = dayOf(today) + 1;
  while (weekday(dateOf(day)) !== (gridDay + 1) % 7) day += 1;
  return dateOf(day);
};

/** The placements in force on the date: a replaced timetable's up to the day before its end. */
function placementsOn(project, date) {
  const replaced = project.replaced_timetables.find((entry) => date < entry.replaced_on);
  return replaced ? replaced.placements : project.last_generation.placements;
}

/** The declarations no block in force on their date meets on its weekday, as the page counts them. */
function leftBehind(project) {
  const courses = new Set(project.activities.map((activity) => activity.id));
  return project.attendance_exceptions.filter(
    (exception) =>
      !placementsOn(project, exception.date).some(
        (placement) =>
          courses.has(placement.activity_id) &&
          placement.activity_id === exception.activity_id &&
          placement.block_index === exception.block_index &&
          weekday(exception.date) === (placement.start.day + 1) % 7,
      ),
  );
}

/** The statistics of the days before today by month: both tables' texts. */
async function pastStatistics(page, yearStart, today) {
  await page.getByRole("button", { name: "Statistiques" }).click();
  const statistics = page.getByRole("dialog", { name: "Statistiques" });
  await statistics.getByRole("radio", { name: "Personnalisée" }).click();
  await statistics.getByLabel("Du", { exact: true }).fill(yearStart);
  await statistics.getByLabel("Au", { exact: true }).fill(dateOf(dayOf(today) - 1));
  await statistics.getByRole("radio", { name: "Par mois" }).click();
  await statistics.getByRole("table", { name: "Répartition par motif" }).waitFor();
  const texts = await statistics.locator("table").allInnerTexts();
  await statistics.getByRole("button", { name: "Fermer" }).click();
  return texts;
}

test("a generation asks before leaving declarations behind, and the follow-up lists those left", async () => {
  const today = new Date().toLocaleDateString("sv-SE");
  const school = JSON.parse(await readFile(fixture, "utf8"));
  assert.equal(
    (await invoke(vorne, "restore_institution", { institution: school }))
      .status,
    200,
  );
  assert.equal(
    (await invoke(vorne, "generate_timetable", { maxIterations: 3 })).status,
    200,
  );
  let project = (await invoke(vorne, "get_institution")).body;
  // Four sessions a generation may move, declared absent on their own weekday of the past week
  // and of the coming one.
  const courses = new Map(
    project.activities.map((activity) => [activity.id, activity]),
  );
  const declared = project.last_generation.placements
    .filter(
      (placement) =>
        courses.get(placement.activity_id).blocks[placement.block_index]
          .locked_slot === null,
    )
    .slice(0, 4);
  await invoke(vorne, "set_academic_calendar", {
    yearStartDate: dateOf(dayOf(today) - 60),
    yearEndDate: dateOf(dayOf(today) + 60),
  });
  for (const placement of declared) {
    for (const date of [
      lastDateOn(placement.start.day, today),
      nextDateOn(placement.start.day, today),
    ]) {
      await invoke(vorne, "add_attendance_exception", {
        activityId: placement.activity_id,
        blockIndex: placement.block_index,
        date,
        status: "Absent",
        reason: "Strike",
      });
    }
  }
  const yearStart = dateOf(dayOf(today) - 60);
  const historyBefore = (await invoke(vorne, "get_institution")).body
    .generation_history.length;

  const page = await browser.newPage({
    viewport: { width: 1280, height: 800 },
  });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  const questions = [];
  await page.goto(`${vorne.url}&e2e`);
  await page.getByRole("button", { name: "Gestion quotidienne" }).click();
  const pastBefore = await pastStatistics(page, yearStart, today);
  await page
    .getByRole("navigation")
    .getByRole("button", { name: "Emploi du temps", exact: true })
    .click();

  const generate = page.getByRole("button", { name: "Générer", exact: true });
  await generate.click();
  questions.push(await answerQuestion(page, false));
  assert.equal(questions.length, 1);
  assert.equal(
    questions[0],
    "Jusqu'à 4 déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui " +
      "ou après ne correspondront plus à une séance de l'emploi du temps : cette génération peut " +
      "déplacer leurs séances. Continuer ?",
  );
  project = (await invoke(vorne, "get_institution")).body;
  assert.equal(
    project.generation_history.length,
    historyBefore,
    "declined: nothing ran",
  );

  await generate.click();
  questions.push(await answerQuestion(page, true));
  const result = page.getByRole("dialog", { name: "Emploi du temps généré" });
  await result.waitFor({ timeout: 120_000 });
  assert.equal(questions.length, 2);
  await result.getByRole("button", { name: "Voir l'emploi du temps" }).click();
  project = (await invoke(vorne, "get_institution")).body;
  assert.equal(project.generation_history.length, historyBefore + 1);
  // The timetable it replaced still counts the days before today.
  assert.deepEqual(
    project.replaced_timetables.map((entry) => entry.replaced_on),
    [today],
  );

  // One more declared on a day its course is not taught: left behind whatever the run did.
  const away = project.last_generation.placements[0];
  await invoke(vorne, "add_attendance_exception", {
    activityId: away.activity_id,
    blockIndex: away.block_index,
    date: nextDateOn((away.start.day + 1) % 6, today),
    status: "Cancelled",
    reason: "Strike",
  });
  project = (await invoke(vorne, "get_institution")).body;
  const behind = leftBehind(project);
  assert.ok(behind.length >= 1);
  assert.ok(
    behind.every((exception) => exception.date > today),
    "the past keeps its timetable: nothing declared before today is left behind",
  );

  // The page reloads the saved session: what was sent from here must be in it.
  await invoke(vorne, "persist_current_session");
  await page.reload();
  await page.getByRole("button", { name: "Gestion quotidienne" }).click();
  assert.deepEqual(
    await pastStatistics(page, yearStart, today),
    pastBefore,
    "the statistics of the days before today read the same",
  );
  const banner = page.getByRole("region", { name: "Déclarations sans séance" });
  await banner.waitFor();
  assert.equal(
    await banner.locator("span").first().textContent(),
    `${behind.length} déclaration(s) ne correspondent plus à une séance de l'emploi du temps`,
  );
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, "declarations-banner.png") });
  await banner.getByRole("button", { name: "Voir la liste" }).click();
  const list = page.getByRole("dialog", { name: "Déclarations sans séance" });
  assert.equal(
    await list.getByRole("listitem").count(),
    Math.min(behind.length, 10),
  );
  await page.screenshot({ path: path.join(shots, "declarations-list.png") });
  await list
    .getByRole("button", { name: `Tout supprimer (${behind.length})` })
    .click();
  questions.push(await answerQuestion(page, true));
  await list.getByText("Aucune déclaration sans séance").waitFor();
  assert.equal(
    questions.at(-1),
    `Supprimer les ${behind.length} déclaration(s) qui ne correspondent plus à une séance ?`,
  );
  project = (await invoke(vorne, "get_institution")).body;
  assert.deepEqual(leftBehind(project), []);
  assert.equal(
    project.attendance_exceptions.length,
    declared.length * 2 + 1 - behind.length,
    "only those left behind were deleted",
  );
  assert.deepEqual(problems, []);
  await page.close();
});
