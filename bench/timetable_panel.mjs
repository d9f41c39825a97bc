#!/usr/bin/env node
// The generation panel, the statistics and the global overview of the synthetic large lycée (36
// classes, about 1,000 weekly sessions, a full history of 15 versions), in Debian's Chromium
// against `vorne --serve`; each step timed in the page with performance.now() up to the frame
// painted after it, medians printed.
//
//   node bench/timetable_panel.mjs [--repeat N] [--seed N]   (pin it with taskset when the machine is shared)
//
// result_ms: the generation command's answer to the result panel painted (the page reloads the
// project and draws the panel; the run itself is answered at once by a stand-in so that each round
// does not spend the generator's minute); statistics_ms: "Statistiques" to its tables painted;
// overview_ms: "Aperçu global" of every class to the framed document loaded.
// Last line: `result_ms=… statistics_ms=… overview_ms=…`.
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

const folder = await mkdtemp(path.join(tmpdir(), 'vorne-panel-bench-'));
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
  const generated = (await invoke(vorne, 'generate_timetable', { maxIterations: 200 })).body;
  // A full history: fifteen versions of the same size, the last one the current timetable.
  const project = (await invoke(vorne, 'get_institution')).body;
  project.generation_history = Array.from({ length: 15 }, (_, k) => ({
    id: `00000000-0000-4000-8000-${String(k).padStart(12, '0')}`,
    generated_at: 1_780_000_000 + k * 3600,
    result: generated,
  }));
  await invoke(vorne, 'restore_institution', { institution: project });
  await invoke(vorne, 'persist_current_session');
  console.log(
    `school=lycee-large seed=${seed} classes=${school.student_sets.filter((s) => s.level === 'Class').length} ` +
      `placed=${generated.placements.length} history=15`,
  );

  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await page.goto(vorne.url);
  await page.getByRole('navigation').getByRole('button', { name: 'Emploi du temps', exact: true }).click();
  await page.getByRole('group', { name: 'Vue' }).waitFor();
  await page.evaluate(() => {
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
    // The run's command answers at once, and the moment it answers is kept.
    const realFetch = window.fetch.bind(window);
    window.fetch = async (input, init) => {
      const url = String(input);
      if (url.includes('/invoke/generate_timetable')) {
        window.__panelBench.answeredAt = performance.now();
        return new Response('{}', { status: 200 });
      }
      if (url.includes('/invoke/precheck_generation')) return new Response('[]', { status: 200 });
      return realFetch(input, init);
    };
    window.__panelBench = {
      answeredAt: 0,
      async until(ready) {
        while (!ready()) await new Promise((done) => requestAnimationFrame(done));
        await frame();
        return performance.now();
      },
      button: (name) => [...document.querySelectorAll('main button')].find((b) => b.textContent.trim() === name),
      async close() {
        document.querySelector('[role="dialog"] button[aria-label="Fermer"]')?.click();
        while (document.querySelector('[role="dialog"]') !== null) await frame();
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

  const result = await rounds('result', async () => {
    const bench = window.__panelBench;
    await bench.close();
    bench.button('Générer').click();
    const painted = await bench.until(() => document.querySelector('[data-testid="generation-result"]') !== null);
    return painted - bench.answeredAt;
  });
  await page.evaluate(() => window.__panelBench.close());

  const statistics = await rounds('statistics', async () => {
    const bench = window.__panelBench;
    await bench.close();
    const start = performance.now();
    bench.button('Statistiques').click();
    return (await bench.until(() => document.querySelectorAll('[role="dialog"] tbody tr').length > 36)) - start;
  });
  await page.evaluate(() => window.__panelBench.close());

  const overview = await rounds('overview', async () => {
    const bench = window.__panelBench;
    await bench.close();
    const start = performance.now();
    bench.button('Aperçu global').click();
    const loaded = () => {
      const frame = document.querySelector('[role="dialog"] iframe');
      return frame?.contentDocument?.readyState === 'complete' && frame.contentDocument.body?.childElementCount > 0;
    };
    return (await bench.until(loaded)) - start;
  });

  console.log(`result_ms=${result.toFixed(1)} statistics_ms=${statistics.toFixed(1)} overview_ms=${overview.toFixed(1)}`);
} finally {
  await browser.close();
  await vorne.stop();
  await rm(folder, { recursive: true, force: true });
}
