// The several-files import in the real WebKitGTK window under Xvfb: a class PDF chosen in the GTK
// file chooser is read by pdf.js, whose worker must load from the embedded files (vorne://), and
// imported. The places to press are measured first in Chromium at the window's size.
// Usage: node pdf_import.mjs VORNE_BINARY SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from '../e2e/harness.mjs';
import { classPage, textPdf } from '../e2e/planete_files.mjs';

const [vorneBinary, shots] = process.argv.slice(2);
const run = promisify(execFile);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const width = 1600;
const height = 1000;

const work = await mkdtemp(path.join(tmpdir(), 'vorne-pdf-import-'));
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

async function withServer(body) {
  const child = spawn(vorneBinary, ['--serve'], { env, stdio: ['ignore', 'pipe', 'inherit'] });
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
  const files = path.join(work, 'planete');
  await mkdir(files, { recursive: true });
  const pdf = path.join(files, 'emploi_temps_6e_A_2025.pdf');
  await writeFile(
    pdf,
    textPdf([
      classPage('CEM de Thiès · Classe : 6e A · Année 2025-2026', [
        { day: 0, top: 500, lines: ['08:00 - 10:00', 'Mathématiques', 'M. Diop'] },
        { day: 3, top: 500, lines: ['08:00 - 09:00', 'SVT', 'Mme Fall'] },
      ]),
    ]),
  );
  const grid = {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: ['8h-9h', '9h-10h', '10h-11h'].map((label) => ({ label, is_break: false })),
  };
  await withServer(async (server) => {
    await invoke(server, 'set_time_grid', { grid });
    await invoke(server, 'persist_current_session');
  });

  // Where to press, measured in Chromium at the window's size on the same project.
  const vorne = await startVorne({ dialogsFolder: files });
  const browser = await launchChromium();
  let plan;
  try {
    await invoke(vorne, 'set_time_grid', { grid });
    await invoke(vorne, 'persist_current_session');
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(vorne.url);
    await page.getByTestId('project-name').waitFor();
    const at = async (locator) => {
      const box = await locator.boundingBox();
      return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
    };
    const menuButton = page.getByRole('navigation').getByRole('button', { name: 'Import emploi du temps', exact: true });
    const menu = await at(menuButton);
    await menuButton.click();
    const dropButton = page.getByRole('button', { name: 'Cliquer pour choisir les fichiers' });
    const drop = await at(dropButton);
    await dropButton.click();
    const importButton = page.getByRole('button', { name: 'Importer 2 cours (1 classes)' });
    plan = { menu, drop, import: await at(importButton) };
  } finally {
    await browser.close();
    await vorne.stop();
  }

  const displayFile = path.join(work, 'display');
  started('sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -nolisten tcp 3>"${displayFile}"`]);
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
  const screen = path.join(work, 'screen.png');
  /** The colour at the import button's place, as RRGGBB. */
  const pixel = async () => {
    await run('import', ['-window', 'root', screen], { env });
    return (await run('convert', [screen, '-format', `%[hex:p{${plan.import.x},${plan.import.y}}]`, 'info:'])).stdout.trim();
  };
  /** The colour there once the window has stopped redrawing it (three equal samples in a row). */
  const settledPixel = async () => {
    let last = '';
    for (let i = 0, same = 0; i < 180; i++) {
      const now = await pixel();
      same = now === last ? same + 1 : 0;
      if (same >= 2) return now;
      last = now;
      await sleep(500);
    }
    assert.fail(`the window never settled:\n${log}`);
  };
  /** Waits (up to 90 s: the machine may be loaded) until the colour there is or is not `colour`. */
  const waitPixel = async (same, colour, what) => {
    for (let i = 0; i < 180; i++) {
      if (((await pixel()) === colour) === same) return;
      await sleep(500);
    }
    assert.fail(`the window never showed ${what}:\n${log}`);
  };
  await mkdir(shots, { recursive: true });
  await xdo('mousemove', String(plan.menu.x), String(plan.menu.y), 'click', '1');
  // On a loaded machine the software-drawn window may still show the previous page for a while:
  // the place's empty colour is read only once the import page stands still.
  await sleep(1500);
  const background = await settledPixel();
  await xdo('mousemove', String(plan.drop.x), String(plan.drop.y), 'click', '1');
  // The GTK file chooser: its location field takes the whole path.
  await sleep(3000);
  await xdo('search', '--sync', '--name', 'Ouvrir', 'windowactivate', '--sync');
  await sleep(500);
  await xdo('key', 'ctrl+l');
  await sleep(500);
  await xdo('type', '--delay', '20', pdf);
  await sleep(500);
  await xdo('key', 'Return');
  // pdf.js reads the file in its worker, loaded from the embedded files; the preview's import
  // button then stands where the page was empty.
  await waitPixel(false, background, 'the preview of the PDF');
  await sleep(500);
  await run('import', ['-window', 'root', path.join(shots, 'window-import-pdf-preview.png')], { env });
  await xdo('mousemove', String(plan.import.x), String(plan.import.y), 'click', '1');
  // The shorter result card leaves that place empty again.
  await waitPixel(true, background, 'the import result');
  await sleep(500);
  await run('import', ['-window', 'root', path.join(shots, 'window-import-pdf-result.png')], { env });
  const closed = new Promise((resolve) => app.once('exit', resolve));
  app.kill('SIGTERM');
  const forced = setTimeout(() => app.kill('SIGKILL'), 10000);
  await closed;
  clearTimeout(forced);

  const saved = await withServer(async (server) => (await invoke(server, 'load_current_session')).body);
  const classes = saved.student_sets.filter((set) => set.level === 'Class').map((set) => set.name);
  assert.deepEqual(classes, ['6e A'], `the window did not import the PDF:\n${log}`);
  assert.equal(saved.activities.length, 2);
  console.log('window import: the PDF was read by pdf.js in the window and its 2 courses imported');
} finally {
  for (const child of children.reverse()) child.kill('SIGKILL');
  await sleep(300);
  await rm(work, { recursive: true, force: true });
}
process.exit(process.exitCode ?? 0);
