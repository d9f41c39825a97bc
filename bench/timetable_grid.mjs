#!/usr/bin/env node
// The timetable page of the synthetic large lycée (36 classes, 76 teachers, about 1,000 weekly
// sessions), generated first, in Debian's Chromium against `vorne --serve`: each step timed in
// the page with performance.now(), from the user's action to the frame painted after it, ten
// times each, medians printed.
//
//   node bench/timetable_grid.mjs [--repeat N] [--seed N]   (pin it with taskset when the machine is shared)
//
// view_ms: the card list of another view; grid_ms: a class or a teacher grid opened; level_ms: the
// largest level's overview; finder_ms: the availability finder; shade_ms: drag start to the
// backend's green and red painted; drop_ms: drop to the moved session painted.
// Last line: `view_ms=… grid_ms=… level_ms=… finder_ms=… shade_ms=… drop_ms=…`.
// Needs build/vorne and build/vorne-bench (make build). Not part of the test suite.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from '../tests/e2e/harness.mjs';

const root = path.resolve(import.meta.dirname, '..');
const option = (name, fallback) => Number(process.argv[process.argv.indexOf(name) + 1]) || fallback;
const repeat = option('--repeat', 10);
const seed = option('--seed', 1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const folder = await mkdtemp(path.join(tmpdir(), 'vorne-grid-bench-'));
const schoolFile = path.join(folder, 'lycee-large.json');
await promisify(execFile)(path.join(root, 'build/vorne-bench'), [
  'school',
  'lycee-large',
  '--seed',
  String(seed),
  '--out',
  schoolFile,
]);
const school = JSON.parse(await readFile(schoolFile, 'utf8'));

const vorne = await startVorne();
const browser = await launchChromium();
try {
  await invoke(vorne, 'restore_institution', { institution: school });
  const generated = await invoke(vorne, 'generate_timetable', { maxIterations: 200 });
  console.log(
    `school=lycee-large seed=${seed} classes=${school.student_sets.filter((s) => s.level === 'Class').length} ` +
      `teachers=${school.teachers.length} placed=${generated.body.placements.length}`,
  );

  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await page.goto(vorne.url);
  await page.getByRole('button', { name: 'Emploi du temps' }).first().click();
  await page.getByRole('group', { name: 'Vue' }).waitFor();
  // The helpers the timings use, installed once in the page.
  await page.evaluate(() => {
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
    window.__gridBench = {
      async timed(act, ready) {
        const start = performance.now();
        act();
        while (!ready()) await new Promise((done) => requestAnimationFrame(done));
        await frame();
        return performance.now() - start;
      },
      button: (name) => [...document.querySelectorAll('main button')].find((b) => b.textContent.trim() === name),
      card: (name) =>
        [...document.querySelectorAll('main button')].find(
          (b) => b.firstElementChild?.firstElementChild?.textContent === name,
        ),
      /** Closes any open dialog and waits until it is gone. */
      async close() {
        document.querySelector('[role="dialog"] button[aria-label="Fermer"]')?.click();
        while (document.querySelector('[role="dialog"]') !== null) await frame();
      },
      drag(type, target, data) {
        const transfer = new DataTransfer();
        if (data) transfer.setData('application/json', data);
        const box = target.getBoundingClientRect();
        target.dispatchEvent(
          new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer, clientX: box.x + 5, clientY: box.y + 5 }),
        );
      },
    };
  });

  const rounds = async (name, body) => {
    const values = [];
    for (let round = 0; round < repeat; round++) values.push(await page.evaluate(body, round));
    const value = median(values);
    console.log(`case=${name} runs=${values.map((v) => v.toFixed(1)).join(',')} median=${value.toFixed(1)}`);
    return value;
  };

  const view = await rounds('view', (round) => {
    const bench = window.__gridBench;
    const label = ['Enseignants', 'Classes / groupes', 'Salles', 'Niveaux'][round % 4];
    const before = document.querySelector('main .grid')?.firstChild;
    return bench.timed(
      () => bench.button(label).click(),
      () => document.querySelector('main .grid')?.firstChild !== before,
    );
  });
  // A class grid and a teacher grid, a different record each round.
  const grid = [];
  for (const [viewName, listed] of [
    ['Classes / groupes', school.student_sets.filter((s) => s.level === 'Class').map((s) => s.name)],
    ['Enseignants', school.teachers.map((t) => t.name)],
  ]) {
    await page.evaluate(
      ([name, names]) => {
        window.__gridBench.button(name).click();
        document.body.dataset.benchNames = JSON.stringify(names);
      },
      [viewName, listed],
    );
    grid.push(
      await rounds(`grid ${viewName}`, async (round) => {
        const bench = window.__gridBench;
        await bench.close();
        const names = JSON.parse(document.body.dataset.benchNames);
        return bench.timed(
          () => bench.card(names[round % names.length]).click(),
          () => document.querySelector('[role="dialog"] [data-cell]') !== null,
        );
      }),
    );
    await page.evaluate(() => window.__gridBench.close());
  }

  const classes = school.student_sets.filter((s) => s.level === 'Class');
  const largest = school.student_sets
    .filter((s) => s.level === 'Year')
    .sort((a, b) => classes.filter((c) => c.parent_id === b.id).length - classes.filter((c) => c.parent_id === a.id).length)[0];
  await page.evaluate(() => window.__gridBench.button('Niveaux').click());
  await page.evaluate((name) => (document.body.dataset.benchLevel = name), largest.name);
  const level = await rounds('level', async () => {
    const bench = window.__gridBench;
    await bench.close();
    return bench.timed(
      () => bench.card(document.body.dataset.benchLevel).click(),
      () => document.querySelector('[role="dialog"] [data-level-course]') !== null,
    );
  });
  await page.evaluate(() => window.__gridBench.close());

  const finder = await rounds('finder', async () => {
    const bench = window.__gridBench;
    await bench.close();
    return bench.timed(
      () => bench.button('Disponibilités').click(),
      () => document.querySelectorAll('[role="dialog"] tbody tr').length > 10,
    );
  });
  await page.evaluate(() => window.__gridBench.close());

  // Drags on the first class's grid: the shading, then a drop on a green cell.
  await page.evaluate(() => window.__gridBench.button('Classes / groupes').click());
  await page.evaluate((name) => window.__gridBench.card(name).click(), classes[0].name);
  await page.locator('[role="dialog"] [data-session]').first().waitFor();
  const shade = await rounds('shade', async () => {
    const bench = window.__gridBench;
    const session = document.querySelector('[role="dialog"] [data-session]');
    const time = await bench.timed(
      () => bench.drag('dragstart', session),
      () => document.querySelector('[data-shade]') !== null,
    );
    bench.drag('dragend', session);
    await new Promise((done) => setTimeout(done, 50));
    return time;
  });
  const drop = await rounds('drop', async () => {
    const bench = window.__gridBench;
    const session = document.querySelector('[role="dialog"] [data-session]');
    const key = session.dataset.session;
    bench.drag('dragstart', session);
    while (document.querySelector('[data-shade="allowed"]') === null) {
      await new Promise((done) => requestAnimationFrame(done));
    }
    const target = document.querySelector('[data-shade="allowed"]');
    const [day, period] = target.dataset.cell.split('-').map(Number);
    const data = JSON.stringify({ activityId: key.slice(0, key.lastIndexOf('-')), blockIndex: Number(key.slice(key.lastIndexOf('-') + 1)) });
    const landed = () => {
      const moved = document.querySelector(`[data-session="${key}"]`);
      return moved !== null && moved.style.gridColumn === String(day + 2) && moved.style.gridRowStart === String(period + 2);
    };
    return bench.timed(() => bench.drag('drop', target, data), landed);
  });

  console.log(
    `view_ms=${view.toFixed(1)} grid_ms=${Math.max(...grid).toFixed(1)} level_ms=${level.toFixed(1)} ` +
      `finder_ms=${finder.toFixed(1)} shade_ms=${shade.toFixed(1)} drop_ms=${drop.toFixed(1)}`,
  );
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}
