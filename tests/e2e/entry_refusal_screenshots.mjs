// Screenshots of what the record forms refuse, for docs/screenshots (not part of the suite):
// `node tests/e2e/entry_refusal_screenshots.mjs` after `make build`. A new school with one level
// and one class: a negative pupil count and a second « 6ème A » under another level, a teacher's
// preference opening soft on no slot, and six days off refused on a six-day week.
import path from "node:path";

import {
  choose,
  goTo,
  invoke,
  launchChromium,
  startVorne,
} from "./harness.mjs";

const root = path.resolve(import.meta.dirname, "../..");
const shots = path.join(root, "docs/screenshots");

async function ok(vorne, command, args) {
  const answer = await invoke(vorne, command, args);
  if (answer.status !== 200)
    throw new Error(`${command}: ${JSON.stringify(answer.body)}`);
  return answer.body;
}

const vorne = await startVorne();
const browser = await launchChromium();
try {
  const labels = ["8h-9h", "9h-10h", "10h-11h", "11h-12h", "12h-13h"];
  await ok(vorne, "set_time_grid", {
    grid: {
      days: ["Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"],
      periods: labels.map((label) => ({ label, is_break: false })),
    },
  });
  let p = await ok(vorne, "add_student_set", {
    name: "Sixième",
    parentId: null,
    level: "Year",
    studentCount: 0,
    memberClassIds: [],
  });
  p = await ok(vorne, "add_student_set", {
    name: "Cinquième",
    parentId: null,
    level: "Year",
    studentCount: 0,
    memberClassIds: [],
  });
  await ok(vorne, "add_student_set", {
    name: "6ème A",
    parentId: p.student_sets[0].id,
    level: "Class",
    studentCount: 42,
    memberClassIds: [],
  });
  await ok(vorne, "add_teacher", {
    name: "Fatou Sow",
    shortName: "FSO",
    subjectIds: [],
    matricule: null,
    officialHours: 18,
    assignedClassIds: [],
  });

  const page = await browser.newPage({
    viewport: { width: 1280, height: 800 },
  });
  await page.goto(vorne.url);
  await page.getByTestId("project-name").waitFor();

  await goTo(page, "Classes & groupes");
  await page
    .getByRole("region", { name: "Arborescence des classes" })
    .getByRole("button", { name: "Ajouter", exact: true })
    .click();
  const dialog = page.getByRole("dialog", { name: "Nouvel élément" });
  await choose(page, dialog, "Niveau", "Cinquième");
  await dialog.getByLabel("Nom de la classe").fill("6ème A");
  await dialog.getByLabel("Nombre d'élèves").fill("-10");
  await dialog.getByRole("button", { name: "Ajouter" }).click();
  await dialog.getByRole("alert").waitFor();
  await page.screenshot({
    path: path.join(shots, "entry-class-refusals-1280.png"),
  });
  await dialog.getByRole("button", { name: "Annuler" }).click();

  await goTo(page, "Contraintes");
  await page.getByRole("button", { name: "Ajouter une contrainte" }).click();
  const rule = page.getByRole("dialog", { name: "Nouvelle contrainte" });
  await rule
    .getByRole("radio", { name: /^Préférence horaire \(enseignant\)/ })
    .click();
  await rule.getByLabel("Fatou Sow").check();
  await rule.getByRole("button", { name: "Ajouter" }).click();
  await rule.getByRole("alert").waitFor();
  await page.screenshot({
    path: path.join(shots, "entry-preference-soft-1280.png"),
  });

  await rule.getByRole("radio", { name: "Règles générales" }).click();
  await rule
    .getByRole("radio", {
      name: /^Jour\(s\) libre\(s\) pour tous les enseignants/,
    })
    .click();
  await rule
    .getByLabel("Nombre minimum de jours sans cours par enseignant")
    .fill("6");
  await rule.getByRole("button", { name: "Ajouter" }).click();
  await page
    .getByRole("status")
    .getByText("Échec de l'ajout", { exact: false })
    .waitFor();
  await page.screenshot({
    path: path.join(shots, "entry-days-off-refused-1280.png"),
  });
} finally {
  await browser.close();
  await vorne.stop();
}
