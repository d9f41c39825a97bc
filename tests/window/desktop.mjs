// The real WebKitGTK window under Xvfb, shared by the window tests: a private home, the loopback
// server on that home for set-up and checks, a private display with a window manager, the window
// itself, and the screen read back through ImageMagick.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

export const run = promisify(execFile);
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/**
 * A private home for one window test. `serve` runs the loopback server on that home (its saved
 * session is the window's); `open` starts a display of the given size and the window on it;
 * `close` ends everything started and removes the home.
 */
export async function desktop(vorneBinary, name, { width, height }) {
  const work = await mkdtemp(path.join(tmpdir(), `vorne-${name}-`));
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

  async function serve(body, flags = []) {
    const child = spawn(vorneBinary, ['--serve', ...flags], { env, stdio: ['ignore', 'pipe', 'inherit'] });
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

  let app = null;
  const session = { work, env, serve, log: '' };

  /**
   * The display, a window manager to maximise the window, and the window once its page is ready.
   * `args` go to the window's command line (such as --test-page-query).
   */
  session.open = async ({ args = [] } = {}) => {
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
    app = started(vorneBinary, args, 'pipe');
    app.stderr.on('data', (data) => (session.log += data));
    const ready = () => session.log.includes('interface ready') && session.log.includes('window shown');
    for (let i = 0; i < 300 && !ready(); i++) await sleep(100);
    assert.ok(session.log.includes('interface ready'), `the window never got ready:\n${session.log}`);
    await sleep(2000);
  };

  session.xdo = (...args) => run('xdotool', args, { env });
  session.click = (point) => session.xdo('mousemove', String(point.x), String(point.y), 'click', '1');
  /** The whole screen into a PNG file. */
  session.screenshot = (file) => run('import', ['-window', 'root', file], { env });

  /** Ends the window as a desktop does, with SIGTERM (a slow close is cut short). */
  session.closeWindow = async () => {
    const closed = new Promise((resolve) => app.once('exit', (code, signal) => resolve({ code, signal })));
    app.kill('SIGTERM');
    const forced = setTimeout(() => app.kill('SIGKILL'), 10000);
    const status = await closed;
    clearTimeout(forced);
    // Ending by itself is what writes a change the autosave had not written yet.
    assert.deepEqual(status, { code: 0, signal: null }, `the window did not end cleanly on SIGTERM:\n${session.log}`);
  };

  session.close = async () => {
    for (const child of children.reverse()) child.kill('SIGKILL');
    await sleep(300);
    await rm(work, { recursive: true, force: true });
  };
  return session;
}

/** The colour of one pixel of a PNG file, as RRGGBB. */
export async function pixelOf(file, point) {
  const { stdout } = await run('convert', [file, '-format', `%[hex:p{${point.x},${point.y}}]`, 'info:']);
  return stdout.trim().slice(0, 6).toUpperCase();
}

/** How far apart two RRGGBB colours are: the largest difference of one channel. */
export function colourDistance(a, b) {
  let largest = 0;
  for (let at = 0; at < 6; at += 2) {
    largest = Math.max(largest, Math.abs(parseInt(a.slice(at, at + 2), 16) - parseInt(b.slice(at, at + 2), 16)));
  }
  return largest;
}
