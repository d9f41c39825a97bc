// « Aperçu global » in the real WebKitGTK window under Xvfb: « Emploi du temps » → « Aperçu
// global » shows every class's timetable in a frame of its own (`srcdoc`, sandboxed); the frame's
// area on the screen must hold what Chromium draws there at the same size: as much drawn, in the
// same places. Then « Imprimer » of that dialog, answered in GTK's print dialog with « Print to
// File », prints each class's timetable on a sheet of its own.
// Usage: node overview_frame.mjs VORNE_BINARY FIXTURE_PROJECT SCREENSHOT_FOLDER
import assert from 'node:assert/strict';
import { copyFile, mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from '../e2e/harness.mjs';
import { desktop, run } from './desktop.mjs';
import { printedSheets, untilFound, waitForWindow } from './printing.mjs';

const [vorneBinary, fixture, shots] = process.argv.slice(2);
const width = 1280;
const height = 800;

/** The frame's area of a screenshot, small and grey: what is drawn where, fonts' details aside. */
async function outline(file, box, out) {
  await run('convert', [file, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', '-colorspace', 'Gray', '-resize', '64x40!', out]);
  return out;
}

/** The share of a picture's pixels drawn (darker than near white), from 0 to 1. */
async function drawnShare(file) {
  const { stdout } = await run('convert', [file, '-colorspace', 'Gray', '-threshold', '94%', '-negate', '-format', '%[fx:mean]', 'info:']);
  return Number(stdout);
}

/** How far two pictures of the same size are apart, from 0 (the same) to 1. */
async function distance(a, b) {
  const { stderr } = await run('compare', ['-metric', 'RMSE', a, b, 'null:']).catch((failed) => failed);
  return Number(/\(([\d.e-]+)\)/.exec(stderr)[1]);
}

const session = await desktop(vorneBinary, 'overview-frame', { width, height });
try {
  const project = JSON.parse(await readFile(fixture, 'utf8'));
  const classes = project.student_sets.filter((set) => set.level !== 'Year');
  await session.serve(async (server) => {
    await invoke(server, 'restore_institution', { institution: project });
    await invoke(server, 'persist_current_session');
  });

  // Where to press and what the frame holds, in Chromium at the window's size.
  const chromiumShot = path.join(session.work, 'chromium.png');
  const vorne = await startVorne();
  const browser = await launchChromium();
  let plan;
  try {
    await invoke(vorne, 'restore_institution', { institution: project });
    await invoke(vorne, 'persist_current_session');
    const page = await browser.newPage({ viewport: { width, height } });
    await page.goto(vorne.url);
    await page.getByTestId('project-name').waitFor();
    const at = async (locator) => {
      await locator.waitFor();
      const box = await locator.boundingBox();
      return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
    };
    const menuButton = page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Emploi du temps', exact: true });
    const menu = await at(menuButton);
    await menuButton.click();
    const overviewButton = page.getByRole('button', { name: 'Aperçu global', exact: true });
    const overview = await at(overviewButton);
    await overviewButton.click();
    const dialog = page.getByRole('dialog', { name: 'Aperçu global — Classes / groupes' });
    const print = await at(dialog.getByRole('button', { name: 'Imprimer' }));
    const frame = page.frameLocator('iframe[title="Aperçu global des emplois du temps"]');
    await frame.getByText(`Emploi du temps — ${classes[0].name}`, { exact: true }).waitFor();
    const box = await page.locator('iframe[title="Aperçu global des emplois du temps"]').boundingBox();
    // Inside the frame's border, in whole pixels.
    const area = {
      x: Math.ceil(box.x) + 2,
      y: Math.ceil(box.y) + 2,
      width: Math.floor(box.width) - 4,
      height: Math.floor(box.height) - 4,
    };
    await page.screenshot({ path: chromiumShot });
    plan = { menu, overview, print, area };
  } finally {
    await browser.close();
    await vorne.stop();
  }

  Object.assign(session.env, { LC_ALL: 'C.UTF-8', LANGUAGE: 'C' });
  const output = path.join(session.work, 'output.pdf');
  const settings = path.join(session.work, 'print-settings.ini');
  await writeFile(settings, ['[Print Settings]', 'printer=Print to File', `output-uri=file://${output}`, ''].join('\n'));
  await session.open({ args: ['--test-print-settings', settings] });
  await session.click(plan.menu);
  await session.click(plan.overview);

  // The frame draws once its document has loaded: the screen is read until it holds the
  // document, or a minute has gone.
  const expected = await outline(chromiumShot, plan.area, path.join(session.work, 'expected.png'));
  const expectedShare = await drawnShare(expected);
  assert.ok(expectedShare > 0.05, `Chromium's frame holds almost nothing: ${expectedShare}`);
  const windowShot = path.join(session.work, 'window.png');
  const seen = path.join(session.work, 'seen.png');
  let last = { share: 0, apart: 1 };
  await untilFound(
    async () => {
      await session.screenshot(windowShot);
      await outline(windowShot, plan.area, seen);
      last = { share: await drawnShare(seen), apart: await distance(seen, expected) };
      return last.share > expectedShare * 0.7 && last.apart < 0.12;
    },
    "the overview's frame in the window does not hold what Chromium draws",
    { tries: 120, every: 500 },
  ).catch((failure) => {
    throw new Error(`${failure.message}: drawn ${last.share.toFixed(3)}, apart ${last.apart.toFixed(3)}, Chromium drew ${expectedShare.toFixed(3)}`);
  });
  await mkdir(shots, { recursive: true });
  await copyFile(windowShot, path.join(shots, 'window-overview-frame.png'));
  console.log(
    `overview frame: ${(100 * last.share).toFixed(1)} % drawn in the window, ${(100 * expectedShare).toFixed(1)} % in Chromium, apart ${last.apart.toFixed(3)}`,
  );

  // « Imprimer » of the overview, through GTK's dialog.
  await session.click(plan.print);
  const printDialog = await waitForWindow(session, '^Print$', `the print dialog never opened:\n${session.log}`);
  await session.xdo('windowactivate', '--sync', printDialog);
  await session.xdo('key', 'Return');
  // The file is whole once the window is the active one again and pdftotext reads every sheet.
  const sheets = await untilFound(async () => {
    if (!(await stat(output).catch(() => null))) return null;
    return printedSheets(output, session.work).then(
      (read) => (read.length === classes.length ? read : null),
      () => null,
    );
  }, `the overview was not printed as ${classes.length} sheets:\n${session.log}`);
  const text = sheets.map((sheet) => sheet.text).join('\n');
  for (const one of classes) assert.ok(text.includes(`Emploi du temps — ${one.name}`), `${one.name} is not printed`);
  assert.deepEqual(sheets.filter((sheet) => sheet.blank).map((sheet) => sheet.number), [], 'blank sheets');
  console.log(`overview printed through GTK's dialog: ${sheets.length} sheets, one a class`);
} finally {
  await session.close();
}
process.exit(process.exitCode ?? 0);
