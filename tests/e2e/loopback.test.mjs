// The interface served by `vorne --serve`, in Debian's Chromium.
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { invoke, launchChromium, openEventStream, startVorne } from './harness.mjs';

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  const status = await vorne?.stop();
  assert.deepEqual(status, { code: 0, signal: null }, 'vorne --serve ends cleanly on SIGTERM');
});

test('the page loads, reports frontend-ready, calls commands and receives events in order', async () => {
  const stream = await openEventStream(vorne.origin, vorne.token);
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    // Refused commands answer 422, which the browser logs as a failed resource: expected here.
    if (message.type() === 'error' && !message.text().includes('status of 422')) problems.push(message.text());
  });

  await page.goto(`${vorne.url}&e2e`);
  await stream.waitFor((event) => event.name === 'frontend-ready');
  assert.equal(await page.title(), 'VORNE — BRANTEX');
  await page.getByRole('heading', { name: 'VORNE' }).waitFor();

  const result = await page.evaluate(async () => {
    const host = window.__vorneTest;
    const steps = [];
    await host.listenToEvent('generation-progress', (event) => steps.push([event.id, event.payload.step]));
    const echo = await host.invokeCommand('test_echo', { value: { niveau: '6e', effectif: 42 } });
    await host.invokeCommand('test_emit', { count: 5 });
    const refusals = [];
    for (const name of ['test_fail', 'Test_echo', 'test_throw']) {
      try {
        await host.invokeCommand(name, {});
      } catch (text) {
        refusals.push(text);
      }
    }
    const deadline = Date.now() + 5000;
    while (steps.length < 5 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    return { echo, steps, refusals };
  });

  assert.deepEqual(result.echo, { effectif: 42, niveau: '6e' });
  assert.deepEqual(result.steps.map(([, step]) => step), [1, 2, 3, 4, 5]);
  const ids = result.steps.map(([id]) => id);
  assert.deepEqual(ids, [...ids].sort((a, b) => a - b), 'event ids grow with delivery');
  assert.deepEqual(result.refusals, [
    'Échec volontaire de la commande de test.',
    'Command Test_echo not found',
    'exception volontaire de la commande de test',
  ]);
  assert.deepEqual(problems, []);

  const shots = path.resolve(import.meta.dirname, '../../build/screenshots');
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'browser.png') });
  stream.close();
  await page.close();
});

test('the page shows the project the backend holds, and its changes after a reload', async () => {
  const page = await browser.newPage();
  await page.goto(`${vorne.url}&e2e`);
  await page.getByTestId('project-name').filter({ hasText: 'Nouvel établissement' }).waitFor();

  const renamed = await page.evaluate(async () => {
    const host = window.__vorneTest;
    const project = await host.invokeCommand('get_institution', {});
    project.name = 'Lycée Blaise Diagne';
    return (await host.invokeCommand('restore_institution', { institution: project })).name;
  });
  assert.equal(renamed, 'Lycée Blaise Diagne');
  await page.reload();
  await page.getByTestId('project-name').filter({ hasText: 'Lycée Blaise Diagne' }).waitFor();
  await page.close();
});

test("another caller's change is shown at once, and no reload puts the page's saved copy back", async () => {
  const own = await startVorne();
  const stream = await openEventStream(own.origin, own.token);
  const page = await browser.newPage();
  await page.goto(`${own.url}&e2e`);
  const shows = (name) => page.getByTestId('project-name').filter({ hasText: name }).waitFor();
  await shows('Nouvel établissement');

  // The page's copy, written as its autosave writes it, then another caller's newer project.
  const project = (await invoke(own, 'get_institution')).body;
  project.name = 'CEM de Kolda';
  assert.equal((await invoke(own, 'restore_institution', { institution: project })).status, 200);
  assert.equal((await invoke(own, 'persist_current_session')).status, 200);
  project.name = 'Lycée de Sédhiou';
  assert.equal((await invoke(own, 'restore_institution', { institution: project })).status, 200);
  await stream.waitFor((event) => event.name === 'project-changed' && event.payload.revision >= 2);

  await shows('Lycée de Sédhiou');
  await page.reload();
  await shows('Lycée de Sédhiou');
  const profile = await browser.newContext();
  const fresh = await profile.newPage();
  await fresh.goto(`${own.url}&e2e`);
  await fresh.getByTestId('project-name').filter({ hasText: 'Lycée de Sédhiou' }).waitFor();
  assert.equal((await invoke(own, 'get_institution')).body.name, 'Lycée de Sédhiou');
  await profile.close();
  await page.close();
  stream.close();
  assert.deepEqual(await own.stop(), { code: 0, signal: null });
});

test('a second call is answered while a first is still running', async () => {
  const page = await browser.newPage();
  await page.goto(`${vorne.url}&e2e`);
  // If calls ran one after the other, the waiting call would hold the line and give up after 30 s.
  const answers = await page.evaluate(async () => {
    const host = window.__vorneTest;
    const waiting = host.invokeCommand('test_wait', {});
    const released = await host.invokeCommand('test_release', {});
    return [await waiting, released];
  });
  assert.deepEqual(answers, ['released', null]);
  await page.close();
});

test('the server refuses calls without the token and pages of other origins', async () => {
  const withoutToken = await fetch(`${vorne.origin}/invoke/test_echo`, { method: 'POST', body: '{}' });
  assert.equal(withoutToken.status, 401);
  const wrongToken = await fetch(`${vorne.origin}/invoke/test_echo`, {
    method: 'POST',
    headers: { 'X-Vorne-Token': '0'.repeat(64) },
    body: '{}',
  });
  assert.equal(wrongToken.status, 401);
  const events = await fetch(`${vorne.origin}/events`);
  assert.equal(events.status, 401);
  const foreign = await fetch(`${vorne.origin}/invoke/test_echo`, {
    method: 'POST',
    headers: { 'X-Vorne-Token': vorne.token, Origin: 'http://evil.example' },
    body: '{}',
  });
  assert.equal(foreign.status, 403);

  // A page of another origin cannot call the server, even knowing its address.
  const page = await browser.newPage();
  await page.goto('data:text/html,<title>ailleurs</title>');
  const status = await page.evaluate(async ([origin, token]) => {
    try {
      const response = await fetch(`${origin}/invoke/test_echo`, {
        method: 'POST',
        headers: { 'X-Vorne-Token': token },
        body: '{}',
      });
      return response.status;
    } catch {
      return 'blocked';
    }
  }, [vorne.origin, vorne.token]);
  assert.ok(status === 403 || status === 'blocked', `foreign page got ${status}`);
  await page.close();
});

test('a change not yet saved by the interface is saved when the server is stopped', async () => {
  const own = await startVorne();
  const headers = { 'X-Vorne-Token': own.token };
  const project = await (await fetch(`${own.origin}/invoke/get_institution`, { method: 'POST', headers })).json();
  project.name = 'CEM de Ziguinchor';
  const restored = await fetch(`${own.origin}/invoke/restore_institution`, {
    method: 'POST',
    headers,
    body: JSON.stringify({ institution: project }),
  });
  assert.equal(restored.status, 200);
  let session = '';
  const status = await own.stop(async () => {
    session = await readFile(path.join(own.dataFolder, 'current-session.json'), 'utf8');
  });
  assert.deepEqual(status, { code: 0, signal: null });
  assert.match(session, /"name": "CEM de Ziguinchor"/);
});

test('the interface files are served with a content-security policy', async () => {
  const response = await fetch(`${vorne.origin}/`);
  assert.equal(response.status, 200);
  assert.match(response.headers.get('content-type'), /^text\/html/);
  assert.match(response.headers.get('content-security-policy'), /default-src 'self'/);
  const icon = await fetch(`${vorne.origin}/vorne.svg`);
  assert.equal(icon.headers.get('content-type'), 'image/svg+xml');
});
