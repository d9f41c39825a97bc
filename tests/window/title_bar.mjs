// The title bar in the real WebKitGTK window under Xvfb and openbox: a double click on its free
// part restores the maximised window and maximises it again, and a press moved with the button
// held moves the window. The free part of the bar is measured first in Chromium at both sizes.
// Usage: node title_bar.mjs VORNE_BINARY
import assert from 'node:assert/strict';

import { launchChromium, startVorne } from '../e2e/harness.mjs';
import { desktop, run, sleep } from './desktop.mjs';

const [vorneBinary] = process.argv.slice(2);
const screen = { width: 1600, height: 1000 };
const restored = { width: 1280, height: 800 };

/** A point of the bar's free part (just right of the page title), per window size. */
async function freePoints() {
  const vorne = await startVorne();
  const browser = await launchChromium();
  try {
    const points = {};
    for (const [name, viewport] of Object.entries({ maximised: screen, restored })) {
      const page = await browser.newPage({ viewport });
      await page.goto(vorne.url);
      await page.getByTestId('project-name').waitFor();
      const point = await page.evaluate(() => {
        const title = document.querySelector('header h2').getBoundingClientRect();
        const free = document.querySelector('header h2').parentElement.getBoundingClientRect();
        // Near the title: fonts differ a little between Chromium and WebKitGTK.
        return { x: Math.round(title.right + 30), y: Math.round(free.top + free.height / 2), room: free.right - title.right };
      });
      assert.ok(point.room > 80, `no free part in the title bar at ${viewport.width}`);
      points[name] = point;
      await page.close();
    }
    return points;
  } finally {
    await browser.close();
    await vorne.stop();
  }
}

const points = await freePoints();
const session = await desktop(vorneBinary, 'title-bar', screen);
try {
  await session.open();
  const { stdout: found } = await session.xdo('search', '--onlyvisible', '--name', 'VORNE — BRANTEX');
  const id = found.trim().split('\n')[0];
  const geometry = async () => {
    const { stdout } = await run('xwininfo', ['-id', id], { env: session.env });
    const read = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(stdout)[1]);
    return { x: read('Absolute upper-left X'), y: read('Absolute upper-left Y'), width: read('Width'), height: read('Height') };
  };
  /** Waits up to 15 s for the window to take the size asked. */
  const waitFor = async (what, test) => {
    let now;
    for (let i = 0; i < 75; i++) {
      now = await geometry();
      if (test(now)) return now;
      await sleep(200);
    }
    await session.screenshot('/dev/null').catch(() => {});
    assert.fail(`${what}: the window stays at ${JSON.stringify(now)}\n${session.log}`);
  };
  const doubleClick = (point) =>
    session.xdo('mousemove', String(point.x), String(point.y), 'click', '--repeat', '2', '--delay', '120', '1');

  await waitFor('maximised at start', (g) => g.width >= screen.width - 10);
  await doubleClick(points.maximised);
  const small = await waitFor('a double click restores it', (g) => g.width < screen.width - 100);
  assert.ok(Math.abs(small.width - restored.width) <= 20, `restored at ${small.width} wide`);

  // A press moved with the button held moves the window by as much. The shell starts the move
  // once the page has seen the pointer move, which on a loaded machine may come after the last
  // motion: the button stays held, the pointer nudged at its end, until the window has followed.
  const from = { x: small.x + points.restored.x, y: small.y + points.restored.y };
  const to = { x: from.x + 80, y: from.y + 50 };
  await session.xdo('mousemove', String(from.x), String(from.y), 'mousedown', '1');
  for (let step = 1; step <= 10; step++) {
    await session.xdo('mousemove', String(from.x + 8 * step), String(from.y + 5 * step));
    await sleep(30);  // a hand's pace, not a wait for anything
  }
  const followed = (g) => Math.abs(g.x - (small.x + 80)) <= 6 && Math.abs(g.y - (small.y + 50)) <= 6;
  let dragged = await geometry();
  for (let i = 0; i < 75 && !followed(dragged); i++) {
    await session.xdo('mousemove', String(to.x + 1), String(to.y));
    await session.xdo('mousemove', String(to.x), String(to.y));
    await sleep(200);
    dragged = await geometry();
  }
  await session.xdo('mouseup', '1');
  const moved = await waitFor('a drag moves it', followed);

  await doubleClick({ x: moved.x + points.restored.x, y: moved.y + points.restored.y });
  await waitFor('a second double click maximises it again', (g) => g.width >= screen.width - 10);
  console.log(`title bar: a double click restores (${small.width}x${small.height}) and maximises the window; a drag moves it by 80, 50`);
} finally {
  await session.close();
}
process.exit(process.exitCode ?? 0);
