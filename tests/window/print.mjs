// Printing in the real WebKitGTK window under Xvfb, through GTK's own print dialog as a person
// prints: each place that offers « Imprimer » (a class, a level, « Aperçu global » by class,
// teacher and level, the statistics' summary, an invigilation document) opens the dialog, the
// test answers it on the keyboard (xdotool) with GTK's « Print to File », and reads the file
// back: the timetables' texts with pdftotext, one sheet a timetable or a page of the PDF, and no
// sheet left blank. The dialog starts on the file printer and the file the test gives
// (--test-print-settings); it is the dialog that prints.
// Usage: node print.mjs VORNE_BINARY FIXTURE_PROJECT
import assert from 'node:assert/strict';
import { readFile, rename, rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { invoke } from '../e2e/harness.mjs';
import { desktop, run } from './desktop.mjs';
import { printedSheets, untilFound, waitForWindow } from './printing.mjs';

const [vorneBinary, fixture] = process.argv.slice(2);
const session = await desktop(vorneBinary, 'print', { width: 1280, height: 800 });
try {
  const project = JSON.parse(await readFile(fixture, 'utf8'));
  const placed = new Set(project.last_generation.placements.map((placement) => placement.activity_id));
  const nameOf = (list, id) => list.find((one) => one.id === id)?.name;
  const classes = project.student_sets.filter((set) => set.level !== 'Year');
  const levels = project.student_sets.filter((set) => set.level === 'Year');
  const firstClass = classes[0];
  const courses = project.activities.filter(
    (activity) => placed.has(activity.id) && activity.student_set_ids.includes(firstClass.id),
  );
  const subjects = new Set(courses.map((course) => nameOf(project.subjects, course.subject_id)));
  const teachers = new Set(courses.flatMap((course) => course.teacher_ids.map((id) => nameOf(project.teachers, id))));
  assert.ok(subjects.size >= 2 && teachers.size >= 1, `the fixture places courses of ${firstClass.name}`);
  await session.serve(async (server) => {
    await invoke(server, 'restore_institution', { institution: project });
    await invoke(server, 'persist_current_session');
  });

  // GTK's own print-to-file printer, named as GTK names it without a translation.
  Object.assign(session.env, { LC_ALL: 'C.UTF-8', LANGUAGE: 'C' });
  const output = path.join(session.work, 'output.pdf');
  const settings = path.join(session.work, 'print-settings.ini');
  await writeFile(settings, ['[Print Settings]', 'printer=Print to File', `output-uri=file://${output}`, ''].join('\n'));
  await session.open({
    args: ['--test-page-query', `e2e&check-print=${encodeURIComponent(session.work)}`, '--test-print-settings', settings],
  });

  // In the order the interface prints them (`printChecks`): what each must hold.
  const school = /CEM de Keur Massar/;
  const documents = [
    { name: 'class', texts: [school, `Emploi du temps — ${firstClass.name}`, ...subjects, ...teachers], sheets: 1 },
    { name: 'level', pictures: true },
    { name: 'overview-class', texts: [school, ...classes.map((one) => `Emploi du temps — ${one.name}`)], sheets: classes.length },
    { name: 'overview-teacher', texts: [school, ...project.teachers.map((one) => one.name)], sheets: project.teachers.length },
    // A level's grid may take more than a sheet: its layout is the level overview's own.
    { name: 'overview-level', texts: [school, ...levels.map((one) => `Emploi du temps — ${one.name}`)], atLeast: levels.length },
    { name: 'statistics', pictures: true },
    { name: 'invigilation', pictures: true },
  ];
  const found = [];
  // The page asks for the next print as soon as the last one ends: the time from there to GTK's
  // dialog is the time a person waits after clicking « Imprimer » (printed, never asserted; the
  // first print starts with the window, so it has none).
  let asked = null;
  for (const document of documents) {
    const dialog = await waitForWindow(session, '^Print$', `${document.name}: the print dialog never opened:\n${session.log}`);
    const waited = asked === null ? '' : ` (dialog after ${((performance.now() - asked) / 1000).toFixed(1)} s)`;
    await session.xdo('windowactivate', '--sync', dialog);
    await session.xdo('key', 'Return');
    const marker = path.join(session.work, `printed-${document.name}.txt`);
    await untilFound(() => stat(marker).catch(() => null), `${document.name} never ended printing:\n${session.log}`);
    asked = performance.now();
    const outcome = JSON.parse(await readFile(marker, 'utf8'));
    assert.deepEqual(outcome.failures, [], `${document.name} failed`);
    const file = path.join(session.work, `${document.name}.pdf`);
    await rename(output, file);

    const sheets = await printedSheets(file, session.work);
    const text = sheets.map((sheet) => sheet.text).join('\n');
    const squeezed = text.replace(/\s+/g, '');
    const blank = sheets.filter((sheet) => sheet.blank).map((sheet) => sheet.number);
    assert.deepEqual(blank, [], `${document.name}: blank sheets among ${sheets.length}`);
    if (document.pictures) {
      assert.equal(sheets.length, outcome.pages, `${document.name}: one sheet a page of its ${outcome.pages}-page PDF`);
      // WebKitGTK draws them in a worker, on offscreen canvases: the page's thread stays free.
      assert.equal(outcome.drawnOffThePage, true, `${document.name}: pages drawn on the page's thread`);
    } else {
      if (document.atLeast) assert.ok(sheets.length >= document.atLeast, `${document.name}: ${sheets.length} sheets`);
      else assert.equal(sheets.length, document.sheets, `${document.name}: one sheet a timetable`);
      for (const expected of document.texts) {
        // A grid fitted to its page by a zoom prints its letters apart; pdftotext then reads
        // spaces inside words, so words are compared without their spaces.
        const printed = expected instanceof RegExp ? expected.test(text) : squeezed.includes(expected.replace(/\s+/g, ''));
        assert.ok(printed, `${document.name}: ${expected} is not printed in:\n${text.slice(0, 600)}`);
      }
    }
    const { stdout: info } = await run('pdfinfo', [file]);
    const [, width, height] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
    assert.ok(Math.abs(Number(width) - 842) < 2 && Math.abs(Number(height) - 595) < 2, `${document.name}: not A4 landscape: ${width} x ${height}`);
    found.push(`${document.name} ${sheets.length}${waited}`);
    await rm(file);
  }
  console.log(`window print through GTK's dialog: ${found.join(', ')} sheets, none blank`);
} finally {
  await session.close();
}
process.exit(process.exitCode ?? 0);
