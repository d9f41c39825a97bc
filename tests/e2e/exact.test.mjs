// The exact mode over the loopback server. The program runs from a folder of its own where the
// test solver stands beside it as `vorne-solver`, as the installed solver would; the solver's
// progress lines reach the event stream in their order, each turned into its payload, and the
// completed timetable becomes the project's.
import assert from 'node:assert/strict';
import { copyFile, link, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, openEventStream, startVorne, vorneBinary } from './harness.mjs';

const fixture = path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json');

let folder;
let vorne;

const progressLines = [
  { type: 'progress', phase: 0, placed: 10, total: 40, elapsed: 0.5 },
  { type: 'log', message: 'coupes ajoutées' },
  { type: 'progress', phase: 1, placed: 38, total: 40, elapsed: 7.9 },
  { type: 'progress', phase: 2, placed: 40, total: 40, elapsed: 31 },
  { type: 'progress', phase: 3, placed: 40, total: 40, elapsed: 75 },
];

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-e2e-exact-'));
  const program = path.join(folder, 'vorne');
  await link(vorneBinary, program).catch(() => copyFile(vorneBinary, program));
  await symlink(process.env.VORNE_TEST_SOLVER, path.join(folder, 'vorne-solver'));
  await writeFile(path.join(folder, 'test-solver-script.json'), JSON.stringify({ notes: ['Solution trouvée.'] }));
  const lines = progressLines.map((line) => JSON.stringify(line)).join('\r\n');
  await writeFile(path.join(folder, 'test-solver-stdout'), `${lines}\n`);
  vorne = await startVorne({ binary: program });
});

after(async () => {
  await vorne?.stop();
  await rm(folder, { recursive: true, force: true });
});

test('the solver progress reaches the event stream in order', async () => {
  const school = JSON.parse(await readFile(fixture, 'utf8'));
  assert.equal((await invoke(vorne, 'restore_institution', { institution: school })).status, 200);
  const stream = await openEventStream(vorne.origin, vorne.token);

  const answer = await invoke(vorne, 'generate_exact', { seconds: 60, minimalChange: false });
  assert.equal(answer.status, 200, JSON.stringify(answer.body));
  // Events travel on their own stream: the last ones may arrive after the answer.
  const isProgress = (event) => event.name === 'generation-progress';
  await stream.waitFor(() => stream.events.filter(isProgress).length >= 4);
  stream.close();

  const progress = stream.events.filter(isProgress);
  assert.deepEqual(
    progress.map((event) => event.payload),
    [
      { current: 0, total: 60, deep: true, step: 2, placed: 10, placed_total: 40 },
      { current: 7, total: 60, deep: true, step: 2, placed: 38, placed_total: 40 },
      { current: 31, total: 60, deep: true, step: 3, placed: 40, placed_total: 40 },
      { current: 60, total: 60, deep: true, step: 3, placed: 40, placed_total: 40 },
    ],
    'every progress line, in order',
  );

  const result = answer.body;
  assert.equal(result.cancelled, false);
  assert.equal(result.diagnostics[0], 'Solution trouvée.');
  assert.ok(result.placements.length > 0);
  const project = (await invoke(vorne, 'get_institution')).body;
  assert.deepEqual(project.last_generation, result);
  assert.equal(project.generation_history.length, 1);
});
