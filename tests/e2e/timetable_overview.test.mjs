// « Aperçu global » of the timetable page in Debian's Chromium against `vorne --serve`, on a lycée
// with LV2 option groups and blocks of different lengths starting at one period: every session of
// every class drawn under its class by level; each timetable of the print document on one A4
// landscape page with its footer below its last row; the level view's class names whole at
// 1280 × 800.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const fixture = path.resolve(import.meta.dirname, '../fixtures/lycee_lv2_overview.json');
const shots = path.resolve(import.meta.dirname, '../../build/screenshots');

let vorne;
let browser;
let school;
let folder;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
  school = JSON.parse(await readFile(fixture, 'utf8'));
  assert.equal((await invoke(vorne, 'restore_institution', { institution: school })).status, 200);
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-overview-'));
  await mkdir(shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

/**
 * What the timetable holds for each class of a level, by start: its own courses (subject and
 * every teacher) and its option groups' courses (the groups' names), with the periods they last.
 */
function expectedSessions(levelId) {
  const byId = (list) => new Map(list.map((record) => [record.id, record]));
  const sets = byId(school.student_sets);
  const subjects = byId(school.subjects);
  const teachers = byId(school.teachers);
  const activities = byId(school.activities);
  const classes = school.student_sets.filter((set) => set.level === 'Class' && set.parent_id === levelId);
  const expected = new Map();
  for (const placement of school.last_generation.placements) {
    const activity = activities.get(placement.activity_id);
    const duration = activity.blocks[placement.block_index].duration;
    for (const studentClass of classes) {
      const key = `${studentClass.name}@${placement.start.day}:${placement.start.period}`;
      const entry = expected.get(key) ?? { texts: [], duration: 0, count: 0 };
      if (activity.student_set_ids.includes(studentClass.id)) {
        entry.texts.push(subjects.get(activity.subject_id).name);
        entry.texts.push(...activity.teacher_ids.map((id) => teachers.get(id).name));
      } else {
        const groups = activity.student_set_ids
          .map((id) => sets.get(id))
          .filter((set) => set?.level === 'Group' && set.member_class_ids.includes(studentClass.id));
        if (groups.length === 0) continue;
        entry.texts.push(...groups.map((group) => group.name));
      }
      entry.duration = Math.max(entry.duration, duration);
      entry.count += 1;
      expected.set(key, entry);
    }
  }
  return expected;
}

const frameTitle = 'Aperçu global des emplois du temps';

/** Opens « Aperçu global » of a view of the timetable page; answers the dialog. */
async function openOverview(page, view) {
  await page.goto(vorne.url);
  await page.getByRole('button', { name: 'Emploi du temps' }).first().click();
  await page.getByRole('group', { name: 'Vue' }).getByRole('button', { name: view, exact: true }).click();
  await page.getByRole('button', { name: 'Aperçu global' }).click();
  const dialog = page.getByRole('dialog', { name: `Aperçu global — ${view}` });
  await dialog.locator(`iframe[title="${frameTitle}"]`).waitFor();
  return dialog;
}

/** The course cells of the frame's level tables: class, start, periods, text. */
function drawnCourses(page) {
  return page
    .frameLocator(`iframe[title="${frameTitle}"]`)
    .locator('td[data-class]')
    .evaluateAll((cells) =>
      cells.map((cell) => ({
        key: `${cell.dataset.class}@${cell.dataset.start}`,
        rows: cell.rowSpan,
        text: cell.textContent,
      })),
    );
}

test('« Aperçu global — Niveaux » draws every session of every class under its class', async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const dialog = await openOverview(page, 'Niveaux');
  await dialog.getByText('2 emploi(s) du temps — tous').waitFor();
  await page.frameLocator(`iframe[title="${frameTitle}"]`).locator('td[data-class]').first().waitFor();
  const drawn = await drawnCourses(page);

  const expected = new Map([...expectedSessions('niv-2nde'), ...expectedSessions('niv-ter')]);
  let sessions = 0;
  for (const entry of expected.values()) sessions += entry.count;
  // The fixture's point: option groups of one level at one start, blocks of 1 and 2 periods.
  assert.ok(sessions > 150, `${sessions} sessions`);
  const byKey = new Map(drawn.map((cell) => [cell.key, cell]));
  assert.equal(byKey.size, drawn.length, 'one cell per class and start');
  const missing = [];
  for (const [key, { texts, duration }] of expected) {
    const cell = byKey.get(key);
    if (!cell) missing.push(key);
    else {
      for (const text of texts) assert.ok(cell.text.includes(text), `${key} names ${text}: ${cell.text}`);
      assert.equal(cell.rows, duration, `${key} lasts ${duration} periods`);
    }
  }
  assert.deepEqual(missing, []);
  assert.equal(drawn.length, expected.size, 'nothing drawn that the timetable does not hold');
  // Mardi 11h of Seconde: Sec S3's two hours hide neither Sec L1's nor Sec S1's 12h course.
  assert.equal(byKey.get('Sec S3@1:3').rows, 2);
  assert.match(byKey.get('Sec L1@1:4').text, /Mathématiques/);
  assert.match(byKey.get('Sec S1@1:4').text, /Histoire-Géographie/);
  await page.screenshot({ path: path.join(shots, 'timetable-overview-levels-1280.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

/** The print document of a view's overview printed by Chromium: its pages, each page's words with their boxes. */
async function printedOverview(view) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await openOverview(page, view);
  const frame = page.locator(`iframe[title="${frameTitle}"]`);
  const html = await frame.getAttribute('srcdoc');
  const sections = await page.frameLocator(`iframe[title="${frameTitle}"]`).locator('body > section').count();
  await page.close();
  const printing = await browser.newPage();
  await printing.setContent(html);
  const pdf = await printing.pdf({ preferCSSPageSize: true, printBackground: true });
  await printing.close();
  const file = path.join(folder, `${view.replace(/\W+/g, '-')}.pdf`);
  await writeFile(file, pdf);
  const { stdout } = await promisify(execFile)('pdftotext', ['-bbox', file, '-'], { maxBuffer: 64 << 20 });
  const pages = [...stdout.matchAll(/<page width="([\d.]+)" height="([\d.]+)">([\s\S]*?)<\/page>/g)].map(
    ([, width, height, body]) => ({
      size: [Math.round(Number(width)), Math.round(Number(height))],
      words: [
        ...body.matchAll(
          /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g,
        ),
      ].map(([, , yMin, , yMax, text]) => ({ yMin: Number(yMin), yMax: Number(yMax), text })),
    }),
  );
  return { file, pages, sections };
}

for (const view of ['Classes / groupes', 'Enseignants', 'Niveaux']) {
  test(`the print of « Aperçu global — ${view} » gives each timetable one A4 page, its footer under its rows`, async () => {
    const { file, pages, sections } = await printedOverview(view);
    assert.equal(pages.length, sections, `${sections} timetables on ${pages.length} pages`);
    for (const [index, sheet] of pages.entries()) {
      assert.deepEqual(sheet.size, [842, 595]);
      const footer = sheet.words.filter((word) => word.text === 'Généré');
      assert.equal(footer.length, 1, `one footer on page ${index + 1}`);
      // The footer's line: the product line and the date; every other word is the head or the grid.
      const onFooterLine = (word) => Math.abs(word.yMin - footer[0].yMin) < 3;
      const footerTop = Math.min(...sheet.words.filter(onFooterLine).map((word) => word.yMin));
      const lowest = Math.max(...sheet.words.filter((word) => !onFooterLine(word)).map((word) => word.yMax));
      assert.ok(
        lowest < footerTop,
        `page ${index + 1}: a row reaches ${lowest} pt, the footer starts at ${footerTop} pt`,
      );
      assert.ok(
        sheet.words.some((word) => word.text === '17h-18h'),
        `page ${index + 1} shows its last row`,
      );
    }
    if (view === 'Niveaux') {
      await promisify(execFile)('pdftoppm', [
        '-png',
        '-r',
        '80',
        '-f',
        '1',
        '-l',
        '1',
        file,
        path.join(shots, 'timetable-overview-levels-print'),
      ]);
    }
  });
}

test('the level view names each class whole at 1280 × 800', async () => {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(vorne.url);
  await page.getByRole('button', { name: 'Emploi du temps' }).first().click();
  await page.getByRole('group', { name: 'Vue' }).getByRole('button', { name: 'Niveaux', exact: true }).click();
  await page
    .getByRole('button', { name: /^Seconde/ })
    .first()
    .click();
  const dialog = page.getByRole('dialog', { name: 'Seconde' });
  await dialog.locator('[data-lane-name]').first().waitFor();
  const names = await dialog
    .locator('[data-lane-name]')
    .evaluateAll((cells) =>
      cells.map((cell) => ({ text: cell.textContent, cut: cell.scrollWidth > cell.clientWidth })),
    );
  assert.equal(names.length, 3 * 6);
  assert.deepEqual(
    names.filter((name) => name.cut),
    [],
  );
  // Each course's class line is whole too.
  const courses = await dialog
    .locator('[data-level-course] > span:first-child')
    .evaluateAll((spans) =>
      spans.filter((span) => span.scrollWidth > span.clientWidth).map((span) => span.textContent),
    );
  assert.deepEqual(courses, []);
  await page.screenshot({ path: path.join(shots, 'timetable-level-view-1280.png') });
  await page.close();
});
