// Printing in the real WebKitGTK window under Xvfb: a class's « Imprimer » hands its print
// document to the window, which prints it through WebKit's print operation with print settings
// the test gives (GTK's print-to-file, so no dialog waits for a person). The file is read back:
// the school's header and the class's subjects are in it, on A4 landscape pages.
// Usage: node print.mjs VORNE_BINARY FIXTURE_PROJECT
import assert from 'node:assert/strict';
import { readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { invoke } from '../e2e/harness.mjs';
import { desktop, run, sleep } from './desktop.mjs';

const [vorneBinary, fixture] = process.argv.slice(2);
const session = await desktop(vorneBinary, 'print', { width: 1280, height: 800 });
try {
  const project = JSON.parse(await readFile(fixture, 'utf8'));
  const className = '6e A';
  const classId = project.student_sets.find((set) => set.name === className).id;
  const placed = new Set(project.last_generation.placements.map((placement) => placement.activity_id));
  const subjects = project.activities
    .filter((activity) => placed.has(activity.id) && activity.student_set_ids.includes(classId))
    .map((activity) => project.subjects.find((subject) => subject.id === activity.subject_id).name);
  assert.ok(subjects.length >= 2, 'the fixture places at least two courses of 6e A');
  await session.serve(async (server) => {
    await invoke(server, 'restore_institution', { institution: project });
    await invoke(server, 'persist_current_session');
  });

  // GTK's own print-to-file printer, named as GTK names it without a translation.
  Object.assign(session.env, { LC_ALL: 'C.UTF-8', LANGUAGE: 'C' });
  const printed = path.join(session.work, 'imprime.pdf');
  const settings = path.join(session.work, 'print-settings.ini');
  await writeFile(
    settings,
    ['[Print Settings]', 'printer=Print to File', `output-uri=file://${printed}`, 'output-file-format=pdf', ''].join('\n'),
  );
  await session.open({
    args: ['--test-page-query', `e2e&check-print=${encodeURIComponent(className)}`, '--test-print-settings', settings],
  });

  // The file is complete once pdftotext reads it (GTK writes it while WebKit draws the pages).
  let text = '';
  for (let i = 0; i < 300 && text === ''; i++) {
    await sleep(200);
    if (!(await stat(printed).catch(() => null))) continue;
    text = await run('pdftotext', ['-layout', printed, '-']).then(({ stdout }) => stdout, () => '');
  }
  assert.notEqual(text, '', `the window printed nothing to ${printed}:\n${session.log}`);
  assert.match(text, /CEM de Keur Massar/);
  assert.match(text, /Emploi du temps — 6e A/);
  for (const subject of new Set(subjects)) assert.ok(text.includes(subject), `${subject} is not in the printed page:\n${text}`);
  const { stdout: info } = await run('pdfinfo', [printed]);
  const [, width, height] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  assert.ok(Number(width) > Number(height), `the printed page is not landscape: ${width} x ${height}`);
  assert.ok(Math.abs(Number(width) - 842) < 2 && Math.abs(Number(height) - 595) < 2, `not A4: ${width} x ${height}`);
  console.log(`window print: ${new Set(subjects).size} subjects of ${className} and the school's header in the printed A4 landscape PDF`);
} finally {
  await session.close();
}
process.exit(process.exitCode ?? 0);
