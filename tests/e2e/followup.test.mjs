// The daily follow-up page in Debian's Chromium against `vorne --serve`, as a new user meets it: a
// small school with a generated timetable, the school year set through "Calendrier scolaire", a
// session marked absent then made up (and the make-up undone), a collective event for one class
// declared and cancelled, the statistics against what the project implies, and a holiday. The
// page's clock is fixed on the day followed: the sessions after it are still to come ("À venir"),
// due but neither given nor lost, in the cards, the register, the statistics and the dashboard.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readdir, readFile, rm } from "node:fs/promises";
import { watch } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { isDeepStrictEqual } from "node:util";
import { after, before, test } from "node:test";

import { readPdf } from "../../ui/src/documents/testing/readPdf.mjs";
import { launchChromium, startVorne } from "./harness.mjs";

const fixture = path.resolve(
  import.meta.dirname,
  "../fixtures/cem_keur_massar.json",
);
const shots = path.resolve(import.meta.dirname, "../../build/screenshots");

/** The page as it stands, in the light theme and again in the dark one. */
async function screenshots(page, name) {
  await mkdir(shots, { recursive: true });
  const theme = (value) =>
    page.evaluate(
      (theme) => document.documentElement.setAttribute("data-theme", theme),
      value,
    );
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
  await theme("dark");
  await page.screenshot({ path: path.join(shots, `${name}-dark.png`) });
  await theme("light");
}

let vorne;
let browser;
let saved;

before(async () => {
  // The folder the save dialogs answer in.
  saved = await mkdtemp(path.join(tmpdir(), "vorne-followup-pdf-"));
  vorne = await startVorne({ dialogsFolder: saved });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  await rm(saved, { recursive: true, force: true });
});

// Civil-date steps for the test's own reckoning, read and written in UTC.
// The no-break spaces of French figures ("8 225 h") read as plain spaces.
const spaced = (text) => text.replace(/[\u00a0\u202f]/g, " ");
const dayOf = (text) => Date.parse(`${text}T00:00:00Z`) / 86_400_000;
const dateOf = (day) => new Date(day * 86_400_000).toISOString().slice(0, 10);
const plus = (text, days) => dateOf(dayOf(text) + days);
const weekday = (text) => new Date(`${text}T00:00:00Z`).getUTCDay();

/**
 * The hours the year owes, gives and has still to come on `today`, counted literally from the
 * project, session by session.
 */
function expectedHours(project, today) {
  const {
    year_start_date: start,
    year_end_date: end,
    non_teaching_periods: periods,
  } = project.calendar;
  const activities = new Map(
    project.activities.map((activity) => [activity.id, activity]),
  );
  let due = 0;
  let realized = 0;
  let upcoming = 0;
  for (const placement of project.last_generation.placements) {
    const activity = activities.get(placement.activity_id);
    const hours = activity.blocks[placement.block_index]?.duration ?? 1;
    for (let date = start; date <= end; date = plus(date, 1)) {
      if (weekday(date) !== (placement.start.day + 1) % 7) continue;
      if (
        periods.some(
          (period) => period.start_date <= date && date <= period.end_date,
        )
      )
        continue;
      const exception = project.attendance_exceptions.find(
        (entry) =>
          entry.activity_id === placement.activity_id &&
          entry.block_index === placement.block_index &&
          entry.date === date,
      );
      for (const _teacher of activity.teacher_ids) {
        if (exception?.status === "Cancelled" && exception.validated) continue;
        due += hours;
        if (exception && !exception.validated) continue;
        if (date > today) upcoming += hours;
        else if (!exception || exception.status === "MadeUp") realized += hours;
      }
    }
  }
  return { due, realized, upcoming };
}

/** Hours as the page writes them: "8 225 h", no-break spaces. */
const hoursText = (hours) =>
  `${new Intl.NumberFormat("fr-FR").format(hours).replace(/\u202f/g, "\u00a0")}\u00a0h`;

/** "2026-12-15" as the page writes it: "15/12/2026". */
const french = (text) => text.split("-").reverse().join("/");

test("a day followed from the page: absence, make-up, undo, collective event, statistics", async () => {
  const page = await browser.newPage({
    viewport: { width: 1440, height: 1000 },
  });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(() => window.__vorneTest !== undefined);

  const school = JSON.parse(await readFile(fixture, "utf8"));
  const project = await page.evaluate(async (institution) => {
    const host = window.__vorneTest;
    await host.invokeCommand("restore_institution", { institution });
    await host.invokeCommand("generate_timetable", { maxIterations: 3 });
    await host.invokeCommand("persist_current_session", {});
    return host.invokeCommand("get_institution", {});
  }, school);
  assert.ok(project.last_generation.placements.length > 20);

  // The day followed: a weekday on which one class has the most sessions, from a fixed date on; the
  // year around it, with a holiday a week later. The page's clock is set to that day.
  const activities = new Map(
    project.activities.map((activity) => [activity.id, activity]),
  );
  const placements = project.last_generation.placements;
  const pairs = project.student_sets
    .filter((set) => set.level === "Class")
    .flatMap((set) =>
      [0, 1, 2, 3, 4, 5].map((gridDay) => ({
        set,
        gridDay,
        sessions: placements.filter(
          (placement) =>
            placement.start.day === gridDay &&
            activities
              .get(placement.activity_id)
              .student_set_ids.includes(set.id),
        ),
      })),
    )
    .sort((a, b) => b.sessions.length - a.sessions.length);
  // The day also needs three sessions of other classes: one absent, one made up, one held.
  const others = ({ gridDay, sessions }) =>
    placements.filter((placement) => placement.start.day === gridDay).length -
    sessions.length;
  // A session of another class whose first teacher's earliest session of the day (the one the
  // card marks absent) is not the class's: the class's event then cancels its sessions, two or
  // more, which the collective event's "Gérer" tab groups (it groups two and more).
  const byPeriod = (a, b) => a.start.period - b.start.period;
  const teacherSession = ({ gridDay, sessions }) => {
    const onDay = placements
      .filter((placement) => placement.start.day === gridDay)
      .sort(byPeriod);
    const earliestOf = (teacherId) =>
      onDay.find((placement) =>
        activities.get(placement.activity_id).teacher_ids.includes(teacherId),
      );
    return onDay.find(
      (placement) =>
        !sessions.includes(placement) &&
        !sessions.includes(
          earliestOf(activities.get(placement.activity_id).teacher_ids[0]),
        ),
    );
  };
  const chosen = pairs.find(
    (pair) =>
      pair.sessions.length >= 2 &&
      others(pair) >= 3 &&
      teacherSession(pair) !== undefined,
  );
  assert.ok(chosen, "a class has several sessions on a day with others");
  const { set: chosenClass, gridDay } = chosen;
  let day = "2027-03-01";
  while (weekday(day) !== (gridDay + 1) % 7) day = plus(day, 1);
  const yearStart = plus(day, -14);
  const yearEnd = plus(day, 27);
  const holiday = plus(day, 7);

  await page.clock.setFixedTime(new Date(`${day}T10:00:00`));
  await page.reload();
  await page.getByRole("button", { name: "Gestion quotidienne" }).click();
  await page.getByText("Calendrier scolaire non configuré").waitFor();

  await page.getByRole("button", { name: "Calendrier scolaire" }).click();
  const calendar = page.getByRole("dialog", { name: "Calendrier scolaire" });
  await calendar.getByLabel("Début des cours").fill(yearStart);
  await calendar.getByLabel("Fin du programme").fill(yearEnd);
  await calendar.getByRole("button", { name: "Enregistrer" }).click();
  await calendar.getByText("Calendrier enregistré.").waitFor();
  await calendar.getByRole("button", { name: "Ajouter une période" }).click();
  const periodDialog = page.getByRole("dialog", {
    name: "Nouvelle période non comptée",
  });
  await periodDialog.getByLabel("Libellé").fill("Fête nationale");
  await periodDialog.getByLabel("Du").fill(holiday);
  await periodDialog.getByLabel("Au").fill(holiday);
  await periodDialog.getByRole("button", { name: "Ajouter" }).click();
  await calendar.getByText(`Du ${french(holiday)} au ${french(holiday)}`).waitFor();
  await calendar.getByRole("button", { name: "Fermer" }).click();
  assert.equal(
    await page.getByText("Calendrier scolaire non configuré").count(),
    0,
  );

  await page.getByLabel("Jour", { exact: true }).fill(day);
  // A teacher who teaches another class that day, with one of their sessions.
  const first = teacherSession(chosen);
  const teacher = project.teachers.find(
    (entry) => entry.id === activities.get(first.activity_id).teacher_ids[0],
  );
  const card = page.getByRole("article", { name: teacher.name });
  const figures = async () => {
    const text = spaced(await card.getByText(/h dues · /).textContent());
    const [, due, realized] = /^([\d ]+) h dues · ([\d ]+) h réal\.$/.exec(text);
    return { due: Number(due.replaceAll(" ", "")), realized: Number(realized.replaceAll(" ", "")) };
  };
  // The card's figures follow the project the store holds: on a busy machine they may be painted
  // a frame after the badge, so they are read again until they match or five seconds pass.
  const expectFigures = async (expected) => {
    const deadline = Date.now() + 5000;
    let seen = await figures();
    while (!isDeepStrictEqual(seen, expected) && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      seen = await figures();
    }
    assert.deepEqual(seen, expected);
  };
  const before = await figures();
  // The card's first "Marquer absent" is the teacher's earliest session of the day, which may
  // come before `first`; it is not one of the chosen class's (teacherSession).
  const earliest = placements
    .filter(
      (placement) =>
        placement.start.day === gridDay &&
        activities.get(placement.activity_id).teacher_ids.includes(teacher.id),
    )
    .sort((a, b) => a.start.period - b.start.period)[0];
  const hours = activities.get(earliest.activity_id).blocks[earliest.block_index]
    .duration;

  await card.getByRole("button", { name: "Marquer absent" }).first().click();
  await page
    .getByRole("dialog", { name: "Déclarer une absence" })
    .getByRole("button", { name: "Confirmer" })
    .click();
  await card.getByText("Absence", { exact: true }).waitFor();
  await expectFigures({
    due: before.due,
    realized: before.realized - hours,
  });

  await card.getByRole("button", { name: "Rattrapée" }).click();
  const makeUp = page.getByRole("dialog", {
    name: "Marquer la séance comme rattrapée",
  });
  await makeUp.getByLabel("Rattrapée le").fill(plus(day, 2));
  await makeUp.getByRole("button", { name: "Confirmer" }).click();
  await makeUp.waitFor({ state: "detached" });
  // The badge reads as the button did; the button goes once the session is made up.
  await card
    .getByRole("button", { name: "Rattrapée" })
    .waitFor({ state: "detached" });
  await card.getByText("Rattrapée", { exact: true }).waitFor();
  await expectFigures(before);

  await page.getByRole("button", { name: "Annuler (Ctrl+Z)" }).click();
  await card.getByRole("button", { name: "Rattrapée" }).waitFor();
  await card.getByText("Absence", { exact: true }).waitFor();
  await expectFigures({
    due: before.due,
    realized: before.realized - hours,
  });

  // A class council cancels the day's sessions of that class.
  const className = chosenClass.name;
  // The session marked absent above is another class's, so the event cancels all of the class's.
  assert.ok(!chosen.sessions.includes(earliest));
  const undeclared = chosen.sessions.length;
  await page.getByRole("button", { name: "Événement collectif" }).click();
  const event = page.getByRole("dialog", { name: "Événement collectif" });
  await event.getByRole("button", { name: "Portée" }).click();
  await page
    .getByRole("option", { name: "Une classe / un groupe précis" })
    .click();
  await event.getByRole("button", { name: "Classe / groupe" }).click();
  await page.getByRole("option", { name: className, exact: true }).click();
  await event.getByText(`${undeclared} séance(s) seront annulées.`).waitFor();
  await event.getByRole("button", { name: `Déclarer (${undeclared})` }).click();
  await event.waitFor({ state: "detached" });
  await page.getByText("Annulée", { exact: true }).first().waitFor();
  assert.equal(
    await page.getByText("Annulée", { exact: true }).count(),
    undeclared,
  );

  // A session already made up when its absence is declared is recorded so at once.
  const madeUpBadges = page.locator("span", { hasText: /^Rattrapée$/ });
  const madeUpBefore = await madeUpBadges.count();
  await page.getByRole("button", { name: "Marquer absent" }).first().click();
  const declare = page.getByRole("dialog", { name: "Déclarer une absence" });
  await declare.getByLabel("Déjà rattrapée le (optionnel)").fill(plus(day, 1));
  await declare.getByRole("button", { name: "Confirmer" }).click();
  await declare.waitFor({ state: "detached" });
  await madeUpBadges.nth(madeUpBefore).waitFor();
  for (const status of ["Tenue", "Absence", "Rattrapée", "Annulée"]) {
    assert.ok(
      (await page.getByText(status, { exact: true }).count()) > 0,
      status,
    );
  }

  await screenshots(page, "followup-today");

  // The day's situation saved as PDF through the save dialog.
  const file = `Situation-du-jour-${day}.pdf`;
  // Files are written to a temporary name, then renamed: the rename brings the whole file.
  const written = new Promise((resolve) => {
    const watcher = watch(saved, (_event, name) => {
      if (name === file) {
        watcher.close();
        resolve();
      }
    });
  });
  await page.getByRole("button", { name: "Exporter en PDF" }).click();
  await written;
  const pdf = await readPdf(await readFile(path.join(saved, file)));
  assert.equal(pdf.header, "%PDF-");
  assert.match(pdf.pages[0].all, /Situation du jour — /);
  assert.match(pdf.pages[0].all, /Motif \/ note/);
  assert.match(pdf.pages[0].all, new RegExp(teacher.name));

  const afterEvent = await page.evaluate(() =>
    window.__vorneTest.invokeCommand("get_institution", {}),
  );
  const expected = expectedHours(afterEvent, day);
  assert.ok(expected.upcoming > 0 && expected.realized > 0);
  await page.getByRole("button", { name: "Statistiques" }).click();
  const statistics = page.getByRole("dialog", { name: "Statistiques" });
  const tile = (label) =>
    statistics
      .getByText(label, { exact: true })
      .locator("xpath=preceding-sibling::div");
  assert.equal(await tile("Heures dues").textContent(), hoursText(expected.due));
  assert.equal(
    await tile("Heures réalisées").textContent(),
    hoursText(expected.realized),
  );
  assert.equal(await tile("À venir").textContent(), hoursText(expected.upcoming));
  const total = statistics.locator("tfoot tr td");
  assert.equal(
    await total.nth(7).textContent(),
    hoursText(expected.upcoming),
    "the table's total of the sessions to come",
  );
  await screenshots(page, "followup-statistics");
  await statistics.getByRole("button", { name: "Fermer" }).click();

  await page.getByRole("button", { name: "Événement collectif" }).click();
  await event.getByRole("radio", { name: "Gérer (1)" }).click();
  await event.getByText(`${undeclared} séance(s)`, { exact: true }).click();
  await event
    .getByRole("button", { name: `Tout annuler (${undeclared})` })
    .click();
  await event.getByText("Aucun événement collectif").waitFor();
  await event.getByRole("button", { name: "Fermer" }).click();
  assert.equal(await page.getByText("Annulée", { exact: true }).count(), 0);

  await card.getByRole("button").first().click();
  const register = page.getByRole("dialog", {
    name: `Registre — ${teacher.name}`,
  });
  await register
    .getByText("Vue d'ensemble — année scolaire complète")
    .waitFor();
  await register.getByLabel("Date", { exact: true }).fill(day);
  await register.getByText("Absence", { exact: true }).waitFor();
  // A line names its date, period, subject and classes: two sessions of one day are told apart.
  const subjectOf = (activity) =>
    afterEvent.subjects.find((subject) => subject.id === activity.subject_id).name;
  const earliestLine = [
    french(day),
    afterEvent.time_grid.periods[earliest.start.period].label.split("-")[0],
  ].join(" — ");
  const lines = await register.locator("li").allInnerTexts();
  assert.ok(
    lines.some(
      (line) =>
        line.includes(earliestLine) &&
        line.includes(subjectOf(activities.get(earliest.activity_id))),
    ),
    `${earliestLine} among ${JSON.stringify(lines)}`,
  );
  await screenshots(page, "followup-register");
  // A week later the teacher's sessions are still to come.
  await register.getByLabel("Date", { exact: true }).fill(plus(day, 14));
  await register.getByText("À venir", { exact: true }).first().waitFor();
  assert.equal(await register.getByText("Tenue", { exact: true }).count(), 0);
  await register.getByRole("button", { name: "Fermer" }).click();

  await page.getByLabel("Jour", { exact: true }).fill(holiday);
  await page.getByText("Fête nationale").waitFor();
  await page
    .getByText(`Du ${french(holiday)} au ${french(holiday)} — aucun cours prévu.`)
    .waitFor();
  assert.equal(await page.getByRole("article").count(), 0);
  await page.getByLabel("Jour", { exact: true }).fill(plus(yearEnd, 1));
  await page
    .getByText(
      `L'année est configurée du ${french(yearStart)} au ${french(yearEnd)}.`,
    )
    .waitFor();

  // The dashboard: the year's hours due, those given up to today, and the rate of what was due
  // so far.
  const final = expectedHours(
    await page.evaluate(() => window.__vorneTest.invokeCommand("get_institution", {})),
    day,
  );
  await page.getByRole("button", { name: "Tableau de bord" }).first().click();
  // French figures: "8 225 h réalisées / 29 918 h dues".
  const quantumText = spaced(await page.getByTestId("quantum-hours").innerText());
  const frenchHours = (hours) => spaced(new Intl.NumberFormat("fr-FR").format(hours));
  assert.match(
    quantumText,
    new RegExp(
      `^${frenchHours(final.realized)} h réalisées / ${frenchHours(final.due)} h dues\\s+dont ${frenchHours(final.upcoming)} h à venir`,
    ),
  );
  assert.equal(
    await page.getByTestId("realisation-rate").innerText(),
    `${Math.round((final.realized / (final.due - final.upcoming)) * 100)}%`,
  );

  assert.deepEqual(problems, []);
  await page.close();
});
