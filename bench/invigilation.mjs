#!/usr/bin/env node
// The invigilation page on the synthetic exam period (400 sessions, 120 people, its plan made by
// `vorne-bench surveillance`), in Debian's Chromium against `vorne --serve`: the results tab
// shown, the board shown in its global overview, a drag started on the board (the drop colours
// of every row are worked out then) and the planning by person built as PDF. Medians printed.
//
//   node bench/invigilation.mjs [--repeat N] [--school NAME]   (pin with taskset on a shared machine)
//
// Last line: `results_ms=… board_ms=… drag_start_ms=… planning_pdf_s=…`.
// Needs build/vorne and build/vorne-bench (make build). Not part of the test suite.
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from '../tests/e2e/harness.mjs';

const root = path.resolve(import.meta.dirname, '..');
const option = (name, fallback) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : fallback);
const repeat = Number(option('--repeat', 3));
const school = option('--school', 'lycee-large');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const folder = await mkdtemp(path.join(tmpdir(), 'vorne-invigilation-bench-'));
const projectFile = path.join(folder, 'exam-period.json');
await promisify(execFile)(path.join(root, 'build/vorne-bench'), ['surveillance', '--school', school, '--out', projectFile]);
const project = JSON.parse(await readFile(projectFile, 'utf8'));
await rm(projectFile);
const counts = project.evaluation_periods.map((p) => project.surveillance_sessions.filter((s) => s.period_id === p.id).length);
const period = project.evaluation_periods[counts.indexOf(Math.max(...counts))];
const people = project.teachers.length + project.additional_staff.length;
console.log(`${school}: period "${period.name}", ${Math.max(...counts)} sessions, ${people} people`);

const vorne = await startVorne({ dialogsFolder: folder });
const browser = await launchChromium();
const figures = { results: [], board: [], drag: [], pdf: [] };
try {
  await invoke(vorne, 'restore_institution', { institution: project });
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Surveillances' }).click();
  await page.getByRole('tab', { name: 'Résultats' }).click();
  await page.getByRole('button', { name: 'Période', exact: true }).click();
  await page.getByRole('option', { name: period.name, exact: true }).click();

  for (let round = 0; round < repeat; round++) {
    await page.getByRole('tab', { name: 'Périodes & séances' }).click();
    let start = performance.now();
    await page.getByRole('tab', { name: 'Résultats' }).click();
    await page.getByText('Charge moyenne').waitFor();
    figures.results.push(performance.now() - start);

    start = performance.now();
    await page.getByRole('tab', { name: 'Aperçus' }).click();
    await page.getByRole('button', { name: 'Aperçu global', exact: true }).click();
    await page.getByTestId('planning-board').locator('[data-session]').first().waitFor();
    figures.board.push(performance.now() - start);

    figures.drag.push(
      await page.evaluate(() => {
        const block = document.querySelector('[data-testid="planning-board"] [data-session]');
        const began = performance.now();
        block.dispatchEvent(new DragEvent('dragstart', { bubbles: true, dataTransfer: new DataTransfer() }));
        return new Promise((resolve) =>
          requestAnimationFrame(() => {
            const spent = performance.now() - began;
            block.dispatchEvent(new DragEvent('dragend', { bubbles: true }));
            resolve(spent);
          }),
        );
      }),
    );

    await page.getByRole('tab', { name: 'Résultats' }).click();
    const file = `planning-surveillance-${period.name}.pdf`;
    await rm(path.join(folder, file), { force: true });
    start = performance.now();
    await page.getByRole('button', { name: 'Planning des enseignants' }).click();
    while (!(await readdir(folder)).includes(file)) await new Promise((resolve) => setTimeout(resolve, 50));
    figures.pdf.push(performance.now() - start);
  }
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}
const ms = (values) => Math.round(median(values));
console.log(
  `results_ms=${ms(figures.results)} board_ms=${ms(figures.board)} drag_start_ms=${ms(figures.drag)} planning_pdf_s=${(median(figures.pdf) / 1000).toFixed(2)}`,
);
