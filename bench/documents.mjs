#!/usr/bin/env node
// The PDF documents of the synthetic schools, built in Debian's Chromium against `vorne --serve`
// as the pages build them, each timed from the call (or the click) to the file written (the save
// dialog answered by --test-dialogs), a few times each, medians printed:
// - the large lycée (36 classes, 980 weekly sessions, its planted timetable: the same week every
//   run): one class, one level of seven classes, « Imprimer » of the classes' statistics summary
//   (a PDF printed as pictures: timed to the moment its frame asks for the print dialog), the
//   overview of the 36 classes;
// - the large CEM (its planted timetable): the overview of all its classes;
// - the large lycée's exam period with its invigilation plan: the calendar and the planning by
//   person, from the results tab's buttons.
// While each document is built, a PerformanceObserver of long tasks watches the page's thread:
// "longest" is the longest task (ms), "blocked" the time over 50 ms of every long task, summed,
// and "over 100 ms" how many tasks lasted longer. The first line says under which conditions the
// figures were taken: the processors the run may use and the machine's load average (the page's
// line says how many processors the page sees: the PDF module starts its workers by it).
// The first build after the page loads also starts the PDF module: it is shown apart ("first").
//
//   node bench/documents.mjs [--repeat N] [--case NAME]   (pin it with taskset -c N,M when the machine is shared)
//
// --case runs the cases of that name only (class, level, print-statistics, print-statistics-click,
// overview-lycee-large,
// overview-cem-large, invigilation-calendar, invigilation-planning). VORNE_BIN names another
// build of the program to serve the page: the interface it embeds is the one measured.
//
// Last line: `pages=P renders=R seconds=S longest_ms=L` for the lycée's overview (R counts the
// layouts of the fitting tries and the whole renders). Needs build/vorne and build/vorne-bench
// (make build). Not part of the test suite.
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from '../tests/e2e/harness.mjs';
import { readPdf } from '../ui/src/documents/testing/readPdf.mjs';

const root = path.resolve(import.meta.dirname, '..');
const option = (name) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : undefined);
const repeat = Number(option('--repeat')) || 3;
const only = option('--case');
const wanted = (...names) => only === undefined || names.includes(only);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const bench = (...args) => promisify(execFile)(path.join(root, 'build/vorne-bench'), args, { maxBuffer: 1 << 28 });

const folder = await mkdtemp(path.join(tmpdir(), 'vorne-documents-bench-'));

async function projectOf(args) {
  const file = path.join(folder, 'project.json');
  await bench(...args, '--out', file);
  const project = JSON.parse(await readFile(file, 'utf8'));
  await rm(file);
  return project;
}

/**
 * Every long task of the page's thread, from the page's start on; and the moment a print frame
 * asks for the print dialog (`window.__printed`, with the document it prints), in place of the
 * dialog, which a headless browser does not show.
 */
function watchLongTasks() {
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longTasks.push(entry.duration);
  }).observe({ type: 'longtask' });
  const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow').get;
  Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
    get() {
      const inner = frameWindow.call(this);
      if (inner && this.srcdoc) inner.print = () => (window.__printed = { html: this.srcdoc });
      return inner;
    },
  });
}

/**
 * Builds one document with `build` and answers its time, its long tasks and its passes: until
 * `file` is written, or until the print dialog is asked for when `file` is null.
 */
async function measured(page, file, build) {
  if (file) await rm(path.join(folder, file), { force: true });
  await page.evaluate(() => {
    window.__longTasks = [];
    window.__printed = null;
  });
  const before = await page.evaluate(() => window.__vorneTest.documents.passes());
  const start = performance.now();
  await build();
  if (file) {
    while (!(await readdir(folder)).includes(file)) await sleep(20);
  } else {
    await page.waitForFunction(() => window.__printed !== null, null, { polling: 20, timeout: 0 });
  }
  const seconds = (performance.now() - start) / 1000;
  // Long-task entries reach the observer a moment after the task.
  await sleep(300);
  const tasks = await page.evaluate(() => window.__longTasks);
  const after = await page.evaluate(() => window.__vorneTest.documents.passes());
  const failures = await page.evaluate(() =>
    window.__vorneTest.documents.toasts().filter((toast) => toast.variant === 'error'),
  );
  if (failures.length > 0) throw new Error(failures.map((toast) => toast.message).join('\n'));
  return {
    seconds,
    over100: tasks.filter((duration) => duration > 100).length,
    longest: Math.round(Math.max(0, ...tasks)),
    blocked: Math.round(tasks.reduce((sum, duration) => sum + Math.max(0, duration - 50), 0)),
    passes: after.layouts + after.renders - before.layouts - before.renders,
  };
}

/** Runs a case `repeat` times after its first build, prints each run and the medians. */
async function report(name, page, file, build) {
  if (!wanted(name)) return null;
  const runs = [];
  for (let round = 0; round <= repeat; round++) {
    const run = await measured(page, file, build);
    console.log(
      `  ${name}${round === 0 ? ' (first)' : ''}: ${run.seconds.toFixed(2)} s, longest task ${run.longest} ms, ` +
        `blocked ${run.blocked} ms, over 100 ms ${run.over100}`,
    );
    if (round > 0) runs.push(run);
  }
  // A print counts the pictures of its document, one a sheet.
  const pages = file
    ? (await readPdf(await readFile(path.join(folder, file)))).pages.length
    : await page.evaluate(() => [...window.__printed.html.matchAll(/<img /g)].length);
  const figures = {
    pages,
    renders: runs.at(-1).passes,
    seconds: median(runs.map((run) => run.seconds)),
    longest: median(runs.map((run) => run.longest)),
    worst: Math.max(...runs.map((run) => run.longest)),
    over100: runs.reduce((sum, run) => sum + run.over100, 0),
  };
  console.log(
    `case=${name} pages=${figures.pages} renders=${figures.renders} runs=${runs.map((run) => run.seconds.toFixed(2)).join(',')} ` +
      `median=${figures.seconds.toFixed(2)} longest_task_ms=${figures.longest} worst_task_ms=${figures.worst} ` +
      `tasks_over_100ms=${figures.over100}`,
  );
  return figures;
}

async function openPage(browser, vorne, project) {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await page.addInitScript(watchLongTasks);
  await page.goto(`${vorne.url}&e2e`);
  await page.getByTestId('project-name').waitFor();
  await page.waitForFunction(() => window.__vorneTest?.documents !== undefined);
  // The page starts on the saved session (which it loads into the backend): the project is
  // restored after it, and taken into the page's store.
  await invoke(vorne, 'restore_institution', { institution: project });
  await page.evaluate(() => window.__vorneTest.documents.reload());
  console.log(`page: hardwareConcurrency=${await page.evaluate(() => navigator.hardwareConcurrency)}`);
  return page;
}

/** The processors this process (and so the browser and the server it starts) may run on. */
async function allowedProcessors() {
  const status = await readFile('/proc/self/status', 'utf8').catch(() => '');
  return /^Cpus_allowed_list:\s*(.+)$/m.exec(status)?.[1] ?? 'all';
}
const load = () => loadavg().map((value) => value.toFixed(1)).join(',');

const vorne = await startVorne({ dialogsFolder: folder });
const browser = await launchChromium();
console.log(`date=${new Date().toISOString()} processors=${await allowedProcessors()} load=${load()} repeat=${repeat}`);
let last = '';
try {
  const schoolCases = {
    'lycee-large': ['class', 'level', 'print-statistics', 'print-statistics-click', 'overview-lycee-large'],
    'cem-large': ['overview-cem-large'],
  };
  for (const [school, cases] of Object.entries(schoolCases)) {
    if (!wanted(...cases)) continue;
    // The school's planted timetable: the same week on every run, so that runs (and builds) compare.
    const project = await projectOf(['school', school, '--timetable']);
    const { placements, unplaced_activity_ids: unplaced } = project.last_generation;
    console.log(`school=${school} placed=${placements.length} unplaced=${unplaced.length}`);
    const page = await openPage(browser, vorne, project);
    const classes = project.student_sets.filter((set) => set.level === 'Class');
    const entry = (name, ...args) => () => page.evaluate(([which, ...rest]) => window.__vorneTest.documents[which](...rest), [name, ...args]);
    if (school === 'lycee-large') {
      const level = project.student_sets.find(
        (set) => set.level === 'Year' && classes.filter((one) => one.parent_id === set.id).length === 7,
      );
      await report('class', page, `${classes[0].name}.pdf`, entry('timetablePdf', 'class', classes[0].id));
      await report('level', page, `emploi-du-temps-${level.name}.pdf`, entry('levelPdf', level.id));
    }
    if (school === 'lycee-large') {
      // « Imprimer » of the statistics' summary: from the click to the print dialog.
      await report('print-statistics', page, null, entry('printStatisticsSummary'));
      if (wanted('print-statistics-click')) await printFromTheDialog(project);
    }
    const overview = await report(
      `overview-${school}`,
      page,
      'Apercu global - Classes _ groupes.pdf',
      entry('overviewPdf', 'class', classes.map((one) => one.id)),
    );
    if (overview && school === 'lycee-large') {
      last = `pages=${overview.pages} renders=${overview.renders} seconds=${overview.seconds.toFixed(2)} longest_ms=${overview.longest}`;
    }
    await page.close();
  }

  if (wanted('invigilation-calendar', 'invigilation-planning')) await invigilationCases();
  console.log(last);
  console.log(`load=${load()} at the end`);
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}

/**
 * « Imprimer » of the summary clicked in the statistics dialog of a page just opened: the dialog
 * shows for two seconds first, as a person reads the table before printing, while the page loads
 * what printing needs in the background.
 */
async function printFromTheDialog(project) {
  const page = await openPage(browser, vorne, project);
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  await page.getByRole('button', { name: 'Statistiques' }).click();
  const dialog = page.getByRole('dialog');
  const print = dialog.getByRole('button', { name: 'Imprimer' }).first();
  await print.waitFor();
  await sleep(2000);
  await report('print-statistics-click', page, null, () => print.click());
  await page.close();
}

async function invigilationCases() {
  const exams = await projectOf(['surveillance', '--school', 'lycee-large']);
  const counts = exams.evaluation_periods.map((p) => exams.surveillance_sessions.filter((s) => s.period_id === p.id).length);
  const period = exams.evaluation_periods[counts.indexOf(Math.max(...counts))];
  console.log(`exam period "${period.name}": ${Math.max(...counts)} sessions`);
  const page = await openPage(browser, vorne, exams);
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Surveillances' }).click();
  await page.getByRole('tab', { name: 'Résultats' }).click();
  await page.getByRole('button', { name: 'Période', exact: true }).click();
  await page.getByRole('option', { name: period.name, exact: true }).click();
  await page.getByText('Charge moyenne').waitFor();
  await report('invigilation-calendar', page, `calendrier-surveillance-${period.name}.pdf`, () =>
    page.getByRole('button', { name: 'Exporter en PDF' }).first().click(),
  );
  await report('invigilation-planning', page, `planning-surveillance-${period.name}.pdf`, () =>
    page.getByRole('button', { name: 'Planning des enseignants' }).click(),
  );
}
