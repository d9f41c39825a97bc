// Timetable generation driven from the page in Debian's Chromium against `vorne --serve`: the
// progress events reach the page in order while the command runs, the result becomes the
// project's timetable and enters the history, and a run stuck in its search is cancelled from the
// page while the first call is still waiting, and stopping the server stops a run.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, openEventStream, startVorne } from './harness.mjs';

const fixture = path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json');

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
});

// Abdoulaye Diallo teaches on one day at most: each of his courses has blocks on different days,
// so all but one block of each stays out whatever the search does, and the run searches for its
// whole budget. (A teacher never available would not do: the run sees at once that his sessions
// have no start and ends.)
const oneDayForDiallo = {
  id: 'one-day',
  kind: { TeacherMaxDaysPerWeek: { teacher_id: 'ens-diallo', max: 1 } },
  is_hard: true,
};

/** Whether a run's week leaves sessions out or breaks Abdoulaye Diallo's day limit. */
function brokenOrShort(result) {
  return (
    result.unplaced_activity_ids.length > 0 ||
    result.diagnostics.some((line) => line.includes('Abdoulaye Diallo'))
  );
}

/** The small CEM fixture as a whole project, with `rules` in place of its constraints. */
async function smallSchool(rules) {
  const school = JSON.parse(await readFile(fixture, 'utf8'));
  return { ...school, constraints: rules };
}

async function openHost() {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(() => window.__vorneTest !== undefined);
  return { page, problems };
}

test('a generation sends its progress to the page and becomes the timetable', async () => {
  const { page, problems } = await openHost();
  const school = await smallSchool([]);
  const { result, events, project } = await page.evaluate(async (institution) => {
    const host = window.__vorneTest;
    await host.invokeCommand('restore_institution', { institution });
    const events = [];
    const stop = await host.listenToEvent('generation-progress', (event) => events.push(event.payload));
    const result = await host.invokeCommand('generate_timetable', { maxIterations: 6 });
    // Events travel on their own stream: the last one may arrive after the answer.
    const deadline = performance.now() + 10_000;
    while (!events.some((event) => event.step === 0 && event.current === 6) && performance.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    stop();
    const project = await host.invokeCommand('get_institution', {});
    return { result, events, project };
  }, school);

  assert.ok(events.length >= 1, 'at least one progress event');
  for (const event of events) {
    assert.deepEqual(Object.keys(event), ['current', 'total', 'deep', 'step', 'placed', 'placed_total']);
    assert.equal(event.placed, null);
  }
  // The attempts, then (the week being complete with a penalty) the quality phase in seconds:
  // 5 at first, more once the solver's polish finds a better week, never fewer than those shown.
  const attempts = events.filter((event) => event.step === 0);
  const polishing = events.filter((event) => event.step !== 0);
  assert.deepEqual(events, [...attempts, ...polishing], 'the quality phase comes after the attempts');
  for (const event of attempts) {
    assert.equal(event.total, 6);
    assert.equal(event.deep, false);
  }
  for (const event of polishing) {
    assert.equal(event.step, 2);
    assert.ok(event.total >= 5 && event.current <= event.total, `${event.current} s of ${event.total}`);
    assert.equal(event.deep, true);
  }
  for (const list of [attempts, polishing]) {
    const currents = list.map((event) => event.current);
    assert.deepEqual(currents, [...currents].sort((a, b) => a - b), 'events arrive in order');
  }
  assert.equal(attempts.at(-1).current, 6, 'the last attempt event reaches the total');

  assert.equal(result.cancelled, false);
  assert.deepEqual(result.unplaced_activity_ids, []);
  assert.ok(result.placements.length > 0);
  assert.deepEqual(project.last_generation, result);
  assert.equal(project.generation_history.length, 1);
  assert.deepEqual(project.generation_history[0].result, result);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a run searching for what it cannot place is cancelled from the page', async () => {
  const { page, problems } = await openHost();
  // Abdoulaye Diallo on one day at most: the search runs for its whole budget unless cancelled.
  const school = await smallSchool([
    oneDayForDiallo,
  ]);
  const { result, deepEvents, seconds, history } = await page.evaluate(async (institution) => {
    const host = window.__vorneTest;
    await host.invokeCommand('restore_institution', { institution });
    let deepEvents = 0;
    let cancelling;
    const stop = await host.listenToEvent('generation-progress', (event) => {
      if (!event.payload.deep) return;
      deepEvents += 1;
      cancelling ??= host.invokeCommand('cancel_generation', {});
    });
    const started = performance.now();
    const result = await host.invokeCommand('generate_timetable', { maxIterations: 3 });
    const seconds = (performance.now() - started) / 1000;
    await cancelling;
    stop();
    const project = await host.invokeCommand('get_institution', {});
    return { result, deepEvents, seconds, history: project.generation_history.length };
  }, school);

  assert.ok(deepEvents >= 1, 'the search reported its progress');
  assert.ok(seconds < 40, `cancelled well before the 60 s budget (took ${seconds.toFixed(1)} s)`);
  assert.equal(result.cancelled, true, 'a run stopped in its search says it was stopped');
  assert.equal(result.quality_breakdown, null);
  assert.ok(brokenOrShort(result), 'the stopped run is the best week met, which keeps him to no day');
  assert.equal(history, 1, 'the stopped run is recorded: it is the timetable in use');
  assert.deepEqual(problems, []);
  await page.close();
});

test('stopping the server during a run stops the run, keeps its timetable and saves it', async () => {
  const own = await startVorne();
  const school = await smallSchool([
    oneDayForDiallo,
  ]);
  assert.equal((await invoke(own, 'restore_institution', { institution: school })).status, 200);
  const stream = await openEventStream(own.origin, own.token);
  const running = invoke(own, 'generate_timetable', { maxIterations: 3 }).catch(() => null);
  await stream.waitFor((event) => event.name === 'generation-progress' && event.payload.deep, 30_000);
  let session = '';
  const status = await own.stop(async () => {
    session = await readFile(path.join(own.dataFolder, 'current-session.json'), 'utf8');
  });
  await running;
  stream.close();
  assert.deepEqual(status, { code: 0, signal: null });
  const saved = JSON.parse(session);
  assert.equal(saved.last_generation.cancelled, true, 'the run was stopped, not left to its budget');
  assert.ok(saved.last_generation.placements.length > 0);
});

test('stopping the server during a run worse than the timetable in place keeps that one and records the run', async () => {
  const own = await startVorne();
  // A complete timetable first; then Abdoulaye Diallo on one day at most, so the stopped run
  // places less.
  const generated = await invoke(own, 'restore_institution', { institution: await smallSchool([]) });
  assert.equal(generated.status, 200);
  const complete = await invoke(own, 'generate_timetable', { maxIterations: 6 });
  assert.equal(complete.status, 200);
  assert.equal(complete.body.unplaced_activity_ids.length, 0);
  const { body: held } = await invoke(own, 'get_institution');
  const school = {
    ...held,
    constraints: [
      oneDayForDiallo,
    ],
  };
  assert.equal((await invoke(own, 'restore_institution', { institution: school })).status, 200);
  const stream = await openEventStream(own.origin, own.token);
  const running = invoke(own, 'generate_timetable', { maxIterations: 3 }).catch(() => null);
  await stream.waitFor((event) => event.name === 'generation-progress' && event.payload.deep, 30_000);
  let session = '';
  const status = await own.stop(async () => {
    session = await readFile(path.join(own.dataFolder, 'current-session.json'), 'utf8');
  });
  await running;
  stream.close();
  assert.deepEqual(status, { code: 0, signal: null });
  const saved = JSON.parse(session);
  assert.deepEqual(saved.last_generation, held.last_generation, 'the previous timetable stays current');
  const newest = saved.generation_history.at(-1).result;
  assert.equal(newest.cancelled, true, 'the stopped run is in the history');
  assert.ok(brokenOrShort(newest), 'the stopped run is worse than the complete timetable');
});
