// One drag in the real WebKitGTK window under Xvfb, with a scripted X pointer (xdotool): a session
// of a class's grid dropped on a green cell must move there and be locked, as the backend keeps it.
// The places to press are measured first in Chromium on the same project at the window's size.
// Usage: node grid_drag.mjs VORNE_BINARY SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from '../e2e/harness.mjs';

const [vorneBinary, shots] = process.argv.slice(2);
const run = promisify(execFile);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const width = 1600;
const height = 1000;

const work = await mkdtemp(path.join(tmpdir(), 'vorne-grid-drag-'));
const env = {
  ...process.env,
  HOME: work,
  XDG_DATA_HOME: path.join(work, 'data'),
  XDG_CONFIG_HOME: path.join(work, 'config'),
  XDG_CACHE_HOME: path.join(work, 'cache'),
};
const children = [];
const started = (command, args, stdio = 'ignore') => {
  const child = spawn(command, args, { env, stdio: ['ignore', 'ignore', stdio] });
  children.push(child);
  return child;
};

/** The loopback server on the window's own data folder (same HOME), for set-up and checks. */
async function withServer(body) {
  const child = spawn(vorneBinary, ['--serve', '--test-commands'], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve) => child.stdout.once('data', (data) => resolve(String(data))));
  const [, url, port, token] = /(http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+))/.exec(line);
  try {
    return await body({ url, origin: `http://127.0.0.1:${port}`, token });
  } finally {
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    await exited;
  }
}

try {
  const school = JSON.parse(await readFile(path.resolve(import.meta.dirname, '../fixtures/cem_keur_massar.json'), 'utf8'));
  // The generated school becomes the window's saved session.
  const project = await withServer(async (server) => {
    await invoke(server, 'restore_institution', { institution: school });
    await invoke(server, 'generate_timetable', { maxIterations: 20 });
    await invoke(server, 'persist_current_session');
    return (await invoke(server, 'get_institution')).body;
  });

  // Where to press, measured in Chromium on the same project and page size.
  const vorne = await startVorne();
  const browser = await launchChromium();
  let plan;
  try {
    await invoke(vorne, 'restore_institution', { institution: project });
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(vorne.url);
    const at = async (locator) => {
      const box = await locator.boundingBox();
      return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
    };
    const menu = await at(page.getByRole('button', { name: 'Emploi du temps' }).first());
    await page.getByRole('button', { name: 'Emploi du temps' }).first().click();
    const card = await at(page.getByRole('button', { name: /^6e A/ }).first());
    await page.getByRole('button', { name: /^6e A/ }).first().click();
    const sessions = page.getByRole('dialog', { name: '6e A' }).locator('[data-session]');
    await sessions.first().waitFor();
    // The first session that may go to another day (the cells under it take a drop on itself).
    for (let index = 0; index < (await sessions.count()) && plan === undefined; index++) {
      const session = sessions.nth(index);
      const key = await session.getAttribute('data-session');
      const cut = key.lastIndexOf('-');
      const own = project.last_generation.placements.find(
        (p) => p.activity_id === key.slice(0, cut) && p.block_index === Number(key.slice(cut + 1)),
      );
      await session.dispatchEvent('dragstart', { dataTransfer: await page.evaluateHandle(() => new DataTransfer()) });
      await page.locator('[data-shade]').first().waitFor();
      const green = page.locator(`[data-shade="allowed"]:not([data-cell^="${own.start.day}-"])`).first();
      if ((await green.count()) > 0) {
        plan = { menu, card, key, from: await at(session), to: await at(green), cell: await green.getAttribute('data-cell') };
      }
      await session.dispatchEvent('dragend', { dataTransfer: await page.evaluateHandle(() => new DataTransfer()) });
    }
    assert.ok(plan, 'no session of 6e A may go to another day');
  } finally {
    await browser.close();
    await vorne.stop();
  }

  // The window on a private display, with a window manager to maximise it.
  const displayFile = path.join(work, 'display');
  const xvfb = started('sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -nolisten tcp 3>"${displayFile}"`]);
  void xvfb;
  let display = '';
  for (let i = 0; i < 100 && display === ''; i++) {
    await sleep(100);
    display = (await readFile(displayFile, 'utf8').catch(() => '')).trim();
  }
  env.DISPLAY = `:${display}`;
  Object.assign(env, { WEBKIT_DISABLE_COMPOSITING_MODE: '1', LIBGL_ALWAYS_SOFTWARE: '1', NO_AT_BRIDGE: '1' });
  started('openbox', ['--sm-disable']);
  await sleep(1000);
  const app = started(vorneBinary, [], 'pipe');
  let log = '';
  app.stderr.on('data', (data) => (log += data));
  for (let i = 0; i < 300 && !(log.includes('interface ready') && log.includes('window shown')); i++) await sleep(100);
  assert.ok(log.includes('interface ready'), `the window never got ready:\n${log}`);
  await sleep(2000);

  const xdo = (...args) => run('xdotool', args, { env });
  await xdo('mousemove', String(plan.menu.x), String(plan.menu.y), 'click', '1');
  await sleep(1500);
  await xdo('mousemove', String(plan.card.x), String(plan.card.y), 'click', '1');
  await sleep(2500);
  await xdo('mousemove', String(plan.from.x), String(plan.from.y), 'mousedown', '1');
  for (let step = 1; step <= 20; step++) {
    const x = plan.from.x + ((plan.to.x - plan.from.x) * step) / 20;
    const y = plan.from.y + ((plan.to.y - plan.from.y) * step) / 20;
    await xdo('mousemove', String(Math.round(x)), String(Math.round(y)));
    await sleep(step === 2 ? 1500 : 60);
    if (step === 10) {
      await mkdir(shots, { recursive: true });
      await run('import', ['-window', 'root', path.join(shots, 'window-grid-dragging.png')], { env });
    }
  }
  await xdo('mouseup', '1');
  await sleep(3000);
  await run('import', ['-window', 'root', path.join(shots, 'window-grid-dropped.png')], { env });
  const closed = new Promise((resolve) => app.once('exit', resolve));
  app.kill('SIGTERM');
  // The saved session is written by the autosave already; a window slow to close is ended.
  const forced = setTimeout(() => app.kill('SIGKILL'), 10000);
  await closed;
  clearTimeout(forced);

  // What the window saved: the session moved to the measured cell and locked there.
  const saved = await withServer(async (server) => (await invoke(server, 'load_current_session')).body);
  const cut = plan.key.lastIndexOf('-');
  const [activityId, blockIndex] = [plan.key.slice(0, cut), Number(plan.key.slice(cut + 1))];
  const placement = saved.last_generation.placements.find((p) => p.activity_id === activityId && p.block_index === blockIndex);
  const [day, period] = plan.cell.split('-').map(Number);
  assert.deepEqual(placement.start, { day, period }, `the window did not move ${plan.key} to ${plan.cell}`);
  assert.deepEqual(saved.activities.find((a) => a.id === activityId).blocks[blockIndex].locked_slot, { day, period });
  const original = project.last_generation.placements.find((p) => p.activity_id === activityId && p.block_index === blockIndex);
  assert.notDeepEqual(original.start, placement.start);
  console.log(`window drag: ${plan.key} moved from ${JSON.stringify(original.start)} to ${plan.cell} and locked`);
} finally {
  for (const child of children.reverse()) child.kill('SIGKILL');
  await sleep(300);
  await rm(work, { recursive: true, force: true });
}
// Nothing of the run may keep the process alive.
process.exit(process.exitCode ?? 0);
