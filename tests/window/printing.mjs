// What the window's print tests share: waiting on GTK's print dialog, and reading a printed file
// back sheet by sheet.
import { readdir, rm } from 'node:fs/promises';
import path from 'node:path';

import { run, sleep } from './desktop.mjs';

/** Polls `probe` until it answers something (a minute at most under load), else fails with `message`. */
export async function untilFound(probe, message, { tries = 600, every = 100 } = {}) {
  for (let i = 0; i < tries; i++) {
    const found = await probe();
    if (found) return found;
    await sleep(every);
  }
  throw new Error(message);
}

/** The id of the window whose title matches `title` (a regular expression of xdotool), once shown. */
export function waitForWindow(session, title, message) {
  return untilFound(
    () =>
      session.xdo('search', '--onlyvisible', '--name', title).then(
        ({ stdout }) => stdout.trim().split('\n')[0] || null,
        () => null,
      ),
    message,
  );
}

/**
 * Each sheet of a printed PDF: its number, its text (pdftotext) and whether it is blank (no text,
 * and its picture at a low resolution all but white).
 */
export async function printedSheets(file, folder) {
  const { stdout: info } = await run('pdfinfo', [file]);
  const count = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const prefix = path.join(folder, `${path.basename(file, '.pdf')}-sheet`);
  await run('pdftoppm', ['-r', '12', '-gray', file, prefix]);
  const pictures = (await readdir(folder)).filter((name) => name.startsWith(path.basename(prefix))).sort();
  const sheets = [];
  for (let number = 1; number <= count; number++) {
    const { stdout: text } = await run('pdftotext', ['-layout', '-f', String(number), '-l', String(number), file, '-']);
    const picture = path.join(folder, pictures[number - 1]);
    const { stdout: mean } = await run('convert', [picture, '-format', '%[fx:mean]', 'info:']);
    await rm(picture);
    sheets.push({ number, text, blank: text.trim() === '' && Number(mean) > 0.995 });
  }
  return sheets;
}
