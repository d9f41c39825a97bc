#!/usr/bin/env node
// The several-files timetable import on 40 one-page class PDFs (5 days × 5 one-hour courses each),
// chosen at once, in Debian's Chromium against `vorne --serve --test-dialogs`: from the click on
// the drop zone to "2. Vérifier les classes" (every file read with pdf.js, mapped and matched),
// then from the import button to "Import terminé" (the classes and their levels created, then
// one batch command). Medians of the rounds; each round starts again from the same empty project.
//
//   node bench/timetable_import.mjs [--repeat N] [--files N]   (pin with taskset on a shared machine)
//
// Last line: `files=40 courses=C read_seconds=S import_seconds=T`.
// Needs build/vorne (make build). Not part of the test suite.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from '../tests/e2e/harness.mjs';
import { classPage, textPdf } from '../tests/e2e/planete_files.mjs';

const option = (name, fallback) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : fallback);
const repeat = Number(option('--repeat', 3));
const files = Number(option('--files', 40));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const subjects = ['Mathématiques', 'Français', 'Anglais', 'SVT', 'Histoire-Géographie'];
const levels = ['6e', '5e', '4e', '3e', '2nde'];

const folder = await mkdtemp(path.join(tmpdir(), 'vorne-import-bench-'));
let courses = 0;
for (let index = 0; index < files; index++) {
  const name = `${levels[index % levels.length]} ${String.fromCharCode(65 + Math.floor(index / levels.length))}`;
  const cells = [];
  for (let day = 0; day < 5; day++) {
    for (let hour = 0; hour < 5; hour++) {
      const subject = subjects[(day + hour) % subjects.length];
      cells.push({
        day,
        top: 500 - 36 * hour,
        lines: [`${8 + hour}:00 - ${9 + hour}:00`, subject, `M. ${subject.slice(0, 4)} ${index}`],
      });
      courses++;
    }
  }
  await writeFile(path.join(folder, `emploi_temps_${name.replace(' ', '_')}_2025.pdf`), textPdf([classPage(`CEM de Thiès · Classe : ${name} · Année 2025-2026`, cells)]));
}

const grid = {
  days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
  periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h', '12h-13h'].map((label) => ({ label, is_break: false })),
};

const vorne = await startVorne({ dialogsFolder: folder });
const browser = await launchChromium();
const read = [];
const imported = [];
try {
  await invoke(vorne, 'set_time_grid', { grid });
  const empty = (await invoke(vorne, 'get_institution')).body;
  for (let round = 0; round < repeat; round++) {
    await invoke(vorne, 'restore_institution', { institution: empty });
    await invoke(vorne, 'persist_current_session');
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(vorne.url);
    await page.getByTestId('project-name').waitFor();
    await page.getByRole('navigation').getByRole('button', { name: 'Import emploi du temps', exact: true }).click();
    const choose = page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' });
    await choose.waitFor();
    let started = performance.now();
    await choose.click();
    await page.getByRole('region', { name: '2. Vérifier les classes' }).waitFor({ timeout: 120_000 });
    read.push((performance.now() - started) / 1000);
    const button = page.getByRole('button', { name: `Importer ${courses} cours (${files} classes)` });
    started = performance.now();
    await button.click();
    await page.getByRole('region', { name: 'Import terminé' }).waitFor({ timeout: 120_000 });
    imported.push((performance.now() - started) / 1000);
    console.log(`round ${round + 1}: read ${read.at(-1).toFixed(2)} s, import ${imported.at(-1).toFixed(2)} s`);
    await page.close();
  }
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}
console.log(`files=${files} courses=${courses} read_seconds=${median(read).toFixed(2)} import_seconds=${median(imported).toFixed(2)}`);
