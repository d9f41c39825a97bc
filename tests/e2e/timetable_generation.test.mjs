// The timetable page's generation panel in Debian's Chromium against `vorne --serve`, on the small
// CEM: a run started from the page and its result panel, undone and redone; a run stuck searching
// for a teacher on one day at most, stopped from the progress dialog; "Compléter" after a
// session was taken off; an older version restored and then the newer one again; a critical
// finding whose class opens the highlighted grid and leads back to the same list; the statistics
// and the overview written as PDF through the scripted save dialog.
import assert from "node:assert/strict";
import { mkdtemp, readFile, readdir, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { answerQuestion, invoke, launchChromium, startVorne } from "./harness.mjs";

const fixture = path.resolve(
  import.meta.dirname,
  "../fixtures/cem_keur_massar.json",
);

let vorne;
let browser;
let dialogs;

before(async () => {
  dialogs = await mkdtemp(path.join(tmpdir(), "vorne-panel-"));
  vorne = await startVorne({ dialogsFolder: dialogs });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  await rm(dialogs, { recursive: true, force: true });
});

const project = async () => (await invoke(vorne, "get_institution")).body;

/** Puts `school` in the backend and its session file, then opens the timetable page on it. */
async function openPage(school) {
  assert.equal(
    (await invoke(vorne, "restore_institution", { institution: school }))
      .status,
    200,
  );
  assert.equal((await invoke(vorne, "persist_current_session")).status, 200);
  const page = await browser.newPage({
    viewport: { width: 1440, height: 900 },
  });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(vorne.url);
  await page
    .getByRole("navigation")
    .getByRole("button", { name: "Emploi du temps", exact: true })
    .click();
  await page.getByRole("group", { name: "Vue" }).waitFor();
  return { page, problems };
}

async function smallSchool(change = (school) => school) {
  return change(JSON.parse(await readFile(fixture, "utf8")));
}

const undoButton = 'button[title="Annuler (Ctrl+Z)"]';
const redoButton = 'button[title="Rétablir (Ctrl+Y)"]';

async function backendShows(check, what) {
  for (let attempt = 0; attempt < 100; attempt++) {
    if (check(await project())) return;
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.fail(`the backend never showed ${what}`);
}

/** Starts a full generation from the page; a critical pre-check finding is passed over. */
async function generate(page) {
  await page.getByRole("button", { name: "Générer", exact: true }).click();
  const anyway = page.getByRole("button", { name: "Générer quand même" });
  const result = page.getByRole("dialog", { name: "Emploi du temps généré" });
  await Promise.race([
    anyway.waitFor({ timeout: 60_000 }),
    result.waitFor({ timeout: 60_000 }),
  ]);
  if (await anyway.isVisible()) await anyway.click();
}

test("a run started from the page shows its result, then is undone and redone", async () => {
  const { page, problems } = await openPage(await smallSchool());
  assert.ok(
    await page
      .getByText("Aucun emploi du temps généré pour l'instant.", {
        exact: false,
      })
      .isVisible(),
  );
  await generate(page);
  const result = page.getByRole("dialog", { name: "Emploi du temps généré" });
  await result.waitFor({ timeout: 90_000 });
  const after = await project();
  const percent = Math.round(after.last_generation.score);
  assert.equal(
    await result.getByTestId("result-percent").textContent(),
    `${percent}%`,
  );
  assert.ok((await result.textContent()).includes("des activités placées"));
  await result.getByRole("button", { name: "Voir l'emploi du temps" }).click();
  assert.equal(after.generation_history.length, 1);

  await page.waitForFunction(
    (selector) => !document.querySelector(selector)?.disabled,
    undoButton,
  );
  await page.keyboard.press("Control+z");
  await backendShows(
    (s) => s.last_generation === null && s.generation_history.length === 0,
    "the run undone",
  );
  await page
    .getByText("Aucun emploi du temps généré pour l'instant.", { exact: false })
    .waitFor();
  await page.waitForFunction(
    (selector) => !document.querySelector(selector)?.disabled,
    redoButton,
  );
  await page.keyboard.press("Control+y");
  await backendShows(
    (s) =>
      JSON.stringify(s.last_generation) ===
      JSON.stringify(after.last_generation),
    "the run redone",
  );
  await page.getByTestId("status-badge").waitFor();
  assert.deepEqual(problems, []);
  await page.close();
});

test("a run searching for a teacher on one day at most is stopped from the progress dialog", async () => {
  // Each of Abdoulaye Diallo's courses has blocks on different days: on one day at most, all but
  // one block of each stays out whatever the search does, so the run searches for its whole
  // budget. (A teacher never available would not do: the run sees at once that his sessions have
  // no start and ends.)
  const { page, problems } = await openPage(
    await smallSchool((school) => ({
      ...school,
      constraints: [
        {
          id: "one-day",
          kind: { TeacherMaxDaysPerWeek: { teacher_id: "ens-diallo", max: 1 } },
          is_hard: true,
        },
      ],
    })),
  );
  await generate(page);
  const progress = page.getByRole("dialog", { name: "Génération en cours" });
  await progress.getByText(/\(\d+ s \/ 60 s\)/).waitFor({ timeout: 60_000 });
  const started = Date.now();
  await progress
    .getByRole("button", { name: "Arrêter et garder le meilleur résultat" })
    .click();
  const result = page.getByRole("dialog", { name: "Emploi du temps généré" });
  await result.waitFor({ timeout: 60_000 });
  const seconds = (Date.now() - started) / 1000;
  assert.ok(
    seconds < 30,
    `stopped well before the budget (took ${seconds.toFixed(1)} s after the click)`,
  );
  // The best week met when stopped: sessions left out, or Abdoulaye Diallo's day limit broken.
  const shown = await result.textContent();
  assert.ok(
    shown.includes("Non placée : ") || shown.includes("Abdoulaye Diallo"),
    `the result says what is wrong: ${shown.slice(0, 400)}`,
  );
  assert.deepEqual(problems, []);
  await page.close();
});

test('"Compléter" places the session taken off', async () => {
  await invoke(vorne, "restore_institution", {
    institution: await smallSchool(),
  });
  assert.equal(
    (await invoke(vorne, "generate_timetable", { maxIterations: 20 })).status,
    200,
  );
  assert.equal(
    (
      await invoke(vorne, "unplace_block", {
        activityId: "act-fr-6a",
        blockIndex: 0,
      })
    ).status,
    200,
  );
  const taken = await project();
  assert.ok(taken.last_generation.unplaced_activity_ids.includes("act-fr-6a"));
  const { page, problems } = await openPage(taken);
  await page
    .getByTestId("status-badge")
    .filter({ hasText: "1 non placée" })
    .waitFor();
  await page.getByRole("button", { name: "Compléter", exact: true }).click();
  const anyway = page.getByRole("button", { name: "Compléter quand même" });
  const result = page.getByRole("dialog", { name: "Emploi du temps généré" });
  await Promise.race([
    anyway.waitFor({ timeout: 60_000 }),
    result.waitFor({ timeout: 60_000 }),
  ]);
  if (await anyway.isVisible()) await anyway.click();
  await result.waitFor({ timeout: 90_000 });
  const completed = await project();
  assert.deepEqual(completed.last_generation.unplaced_activity_ids, []);
  assert.equal(
    await result.getByTestId("result-percent").textContent(),
    "100%",
  );
  assert.deepEqual(problems, []);
  await page.close();
});

test("an older version is restored, then the newer one again", async () => {
  await invoke(vorne, "restore_institution", {
    institution: await smallSchool(),
  });
  for (const attempts of [5, 6]) {
    assert.equal(
      (await invoke(vorne, "generate_timetable", { maxIterations: attempts }))
        .status,
      200,
    );
  }
  const { page, problems } = await openPage(await project());
  const [older, newer] = (await project()).generation_history;
  const restore = async (id) => {
    await page.getByRole("button", { name: "Versions précédentes" }).click();
    const dialog = page.getByRole("dialog", { name: "Versions précédentes" });
    const entry = dialog.locator(`[data-history="${id}"]`);
    await entry.getByRole("button", { name: "Restaurer" }).click();
    await answerQuestion(page);
    await page.getByText("Version restaurée.").first().waitFor();
  };
  await page.getByRole("button", { name: "Versions précédentes" }).click();
  let dialog = page.getByRole("dialog", { name: "Versions précédentes" });
  assert.ok(
    await dialog
      .locator(`[data-history="${newer.id}"]`)
      .getByText("Version actuelle")
      .isVisible(),
  );
  await dialog.getByRole("button", { name: "Fermer" }).last().click();

  await restore(older.id);
  await backendShows(
    (s) => JSON.stringify(s.last_generation) === JSON.stringify(older.result),
    "the older version",
  );
  await restore(newer.id);
  await backendShows(
    (s) => JSON.stringify(s.last_generation) === JSON.stringify(newer.result),
    "the newer version",
  );
  await page.getByRole("button", { name: "Versions précédentes" }).click();
  dialog = page.getByRole("dialog", { name: "Versions précédentes" });
  assert.equal(await dialog.getByText("Version actuelle").count(), 1);
  assert.ok(
    await dialog
      .locator(`[data-history="${newer.id}"]`)
      .getByText("Version actuelle")
      .isVisible(),
  );
  assert.equal((await project()).generation_history.length, 2);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a critical finding leads to the highlighted class grid and back to the same list", async () => {
  // History and geography of 5e A locked on Monday's first period, when its teacher is away.
  const { page, problems } = await openPage(
    await smallSchool((school) => {
      const activity = school.activities.find((a) => a.id === "act-hg-5a");
      activity.blocks[0] = {
        ...activity.blocks[0],
        locked_slot: { day: 0, period: 0 },
      };
      return school;
    }),
  );
  await page.getByRole("button", { name: "Générer", exact: true }).click();
  let list = page.getByRole("dialog", { name: "Diagnostic avant génération" });
  await list.waitFor();
  await list
    .getByTitle("Voir l'emploi du temps : 5e A (créneau mis en évidence)")
    .first()
    .click();
  const grid = page.getByRole("dialog", { name: "5e A" });
  await grid
    .getByRole("img", { name: "Créneau concerné par le problème" })
    .waitFor();
  assert.equal(await list.count(), 0);
  await grid.getByRole("button", { name: "Fermer" }).first().click();
  list = page.getByRole("dialog", { name: "Diagnostic avant génération" });
  await list.getByRole("button", { name: "Générer quand même" }).waitFor();
  assert.equal(
    (await project()).last_generation,
    null,
    "nothing ran meanwhile",
  );
  assert.deepEqual(problems, []);
  await page.close();
});

test("the statistics and the overview are written as PDF through the save dialog", async () => {
  await invoke(vorne, "restore_institution", {
    institution: await smallSchool(),
  });
  assert.equal(
    (await invoke(vorne, "generate_timetable", { maxIterations: 5 })).status,
    200,
  );
  const { page, problems } = await openPage(await project());
  await page.getByRole("button", { name: "Statistiques" }).click();
  const statistics = page.getByRole("dialog", {
    name: "Statistiques de l'emploi du temps — Classes / groupes",
  });
  await statistics
    .getByRole("table", { name: "Synthèse" })
    .getByText("6e A", { exact: true })
    .waitFor();
  await statistics
    .getByRole("button", { name: "Exporter en PDF" })
    .first()
    .click();
  await statistics
    .getByRole("button", { name: "Exporter en PDF" })
    .last()
    .click();
  await statistics.getByRole("button", { name: "Fermer" }).click();

  await page.getByRole("button", { name: "Aperçu global" }).click();
  const overview = page.getByRole("dialog", {
    name: "Aperçu global — Classes / groupes",
  });
  await overview.getByText("9 emploi(s) du temps — tous").waitFor();
  const frame = overview.locator(
    'iframe[title="Aperçu global des emplois du temps"]',
  );
  assert.equal(
    await frame.getAttribute("sandbox"),
    "allow-same-origin allow-modals",
  );
  await overview.getByRole("button", { name: "Télécharger en PDF" }).click();

  const expected = [
    "Apercu global - Classes _ groupes.pdf",
    "Détail vérifiable de l'emploi du temps — Classes _ groupes.pdf",
    "Statistiques de l'emploi du temps — Classes _ groupes.pdf",
  ];
  // PDFs are built in the page, one after the other; a busy machine takes its time.
  for (let attempt = 0; attempt < 2400; attempt++) {
    const written = (await readdir(dialogs)).sort();
    if (expected.every((name) => written.includes(name))) break;
    await new Promise((done) => setTimeout(done, 100));
  }
  for (const name of expected) {
    const bytes = await readFile(path.join(dialogs, name));
    assert.equal(bytes.subarray(0, 5).toString(), "%PDF-", name);
  }
  assert.deepEqual(problems, []);
  await page.close();
});
