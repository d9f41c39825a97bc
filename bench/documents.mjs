#!/usr/bin/env node
// The PDF documents of the synthetic large lycée (36 classes, about 1,000 weekly sessions), built
// in Debian's Chromium against `vorne --serve`, as the pages build them: one class, one level of
// seven classes, and the overview of the 36 classes, each timed from the call to the file
// written (the save dialog answered by --test-dialogs), a few times each, medians printed.
//
//   node bench/documents.mjs [--repeat N]      (pin it with taskset -c N,M when the machine is shared)
//
// Last line: `pages=P renders=R seconds=S` for the overview (R counts the layouts of the fitting
// tries and the whole renders, so a run fitted literally, page by page and scale by scale, shows).
// Needs build/vorne and build/vorne-bench (make build). Not part of the test suite.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { launchChromium, startVorne } from '../tests/e2e/harness.mjs';
import { readPdf } from '../ui/src/documents/testing/readPdf.mjs';

const root = path.resolve(import.meta.dirname, '..');
const repeat = Number(process.argv[process.argv.indexOf('--repeat') + 1]) || 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const folder = await mkdtemp(path.join(tmpdir(), 'vorne-documents-bench-'));
const schoolFile = path.join(folder, 'lycee-large.tmxapp.json');
await promisify(execFile)(path.join(root, 'build/vorne-bench'), [
  'school',
  'lycee-large',
  '--out',
  schoolFile,
]);
const school = JSON.parse(await readFile(schoolFile, 'utf8'));
await rm(schoolFile);

const vorne = await startVorne({ dialogsFolder: folder });
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(() => window.__vorneTest?.documents !== undefined);
  const generation = await page.evaluate(async (institution) => {
    const host = window.__vorneTest;
    await host.invokeCommand('restore_institution', { institution });
    const result = await host.invokeCommand('generate_timetable', { maxIterations: 2 });
    await host.documents.reload();
    return { placed: result.placements.length, unplaced: result.unplaced_activity_ids.length };
  }, school);
  console.log(`school=lycee-large placed=${generation.placed} unplaced=${generation.unplaced}`);

  const classes = school.student_sets.filter((set) => set.level === 'Class');
  const level = school.student_sets.find(
    (set) => set.level === 'Year' && classes.filter((one) => one.parent_id === set.id).length === 7,
  );
  const cases = [
    { name: 'class', file: `${classes[0].name}.pdf`, run: ['timetablePdf', 'class', classes[0].id] },
    { name: 'level', file: `emploi-du-temps-${level.name}.pdf`, run: ['levelPdf', level.id] },
    {
      name: 'overview',
      file: 'Apercu global - Classes _ groupes.pdf',
      run: ['overviewPdf', 'class', classes.map((one) => one.id)],
    },
  ];
  // The first build loads the PDF module: load it before timing.
  await page.evaluate(() => window.__vorneTest.documents.passes());

  let last = '';
  for (const { name, file, run } of cases) {
    const seconds = [];
    let passes = 0;
    for (let round = 0; round < repeat; round++) {
      const measured = await page.evaluate(async ([entry, ...args]) => {
        const documents = window.__vorneTest.documents;
        const before = await documents.passes();
        const start = performance.now();
        await documents[entry](...args);
        const elapsed = (performance.now() - start) / 1000;
        const after = await documents.passes();
        const failures = documents.toasts().filter((toast) => toast.variant === 'error');
        if (failures.length > 0) throw new Error(failures.map((toast) => toast.message).join('\n'));
        return {
          elapsed,
          passes: after.layouts + after.renders - before.layouts - before.renders,
          layoutSeconds: (after.layoutMs - before.layoutMs) / 1000,
          renderSeconds: (after.renderMs - before.renderMs) / 1000,
        };
      }, run);
      seconds.push(measured.elapsed);
      passes = measured.passes;
      console.log(
        `  ${name}: ${measured.elapsed.toFixed(2)} s, fitting ${measured.layoutSeconds.toFixed(2)} s, ` +
          `rendering ${measured.renderSeconds.toFixed(2)} s`,
      );
    }
    const { pages } = await readPdf(await readFile(path.join(folder, file)));
    const scales = seconds.map((value) => value.toFixed(2)).join(',');
    console.log(
      `case=${name} pages=${pages.length} renders=${passes} runs=${scales} median=${median(seconds).toFixed(2)}`,
    );
    last = `pages=${pages.length} renders=${passes} seconds=${median(seconds).toFixed(2)}`;
  }
  console.log(last);
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}
