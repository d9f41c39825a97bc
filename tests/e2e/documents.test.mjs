// The printed documents, driven in Debian's Chromium against `vorne --serve --test-dialogs DIR`:
// every kind is produced as its page produces it (the pages that carry them come later; the
// browser-test hook stands in for them), written by the backend where the scripted save dialog
// answers, then read back: the PDFs with pdf.js, the Word document as HTML, and the print
// document printed to PDF by Chromium.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { readPdf } from '../../ui/src/documents/testing/readPdf.mjs';
import { launchChromium, startVorne } from './harness.mjs';

const shots = path.resolve(import.meta.dirname, '../../build/screenshots');
const schoolName = 'CEM « Keur Massar » & <Fils>';
const subtitle = 'Dakar — IA : Pikine-Guédiawaye — IEF : Keur Massar — Année scolaire : 2026-2027';

let folder;
let vorne;
let browser;
let page;
const problems = [];

/**
 * A small French school: the level Sixième with three classes, an option group, two breaks, a
 * teacher with official hours and a matricule, and names with accents, guillemets, "&" and "<".
 */
function frenchSchool() {
  const set = (id, name, level, extra = {}) => ({
    id,
    name,
    parent_id: null,
    level,
    student_count: 40,
    member_class_ids: [],
    vacation_id: null,
    ...extra,
  });
  const teacher = (id, name, official_hours = null, matricule = null) => ({
    id,
    name,
    short_name: name.split(' ')[1].toUpperCase(),
    subject_ids: [],
    matricule,
    official_hours,
    assigned_class_ids: [],
  });
  const subject = (id, name, color) => ({
    id,
    name,
    short_name: name.slice(0, 4),
    color,
    hours_by_level: {},
  });
  const block = (duration, locked_slot = null) => ({ duration, relation: 'Free', locked_slot });
  const activity = (id, subject_id, teacher_ids, student_set_ids, blocks, room_id = null) => ({
    id,
    subject_id,
    teacher_ids,
    student_set_ids,
    room_id,
    preferred_room_ids: [],
    blocks,
    option_group_id: null,
  });
  return {
    name: schoolName,
    info: {
      school_type: 'Cem',
      address: '',
      region: 'Dakar',
      academie: 'Pikine-Guédiawaye',
      ief: 'Keur Massar',
      director_name: '',
      phone: '',
      email: '',
      school_year: '2026-2027',
    },
    time_grid: {
      days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'],
      periods: [
        { label: '8h-9h', is_break: false },
        { label: '9h-10h', is_break: false },
        { label: '10h-10h15', is_break: true },
        { label: '10h15-11h15', is_break: false },
        { label: '11h15-12h15', is_break: false },
        { label: '12h15-15h', is_break: true },
        { label: '15h-17h', is_break: false },
      ],
    },
    teachers: [
      teacher('eric', 'Éric Ndiaye', 18, '612345/A'),
      teacher('awa', 'Awa Diop'),
      teacher('moussa', 'Moussa Sow', 20),
    ],
    subjects: [
      subject('maths', 'Mathématiques', '#2a78d6'),
      subject('fr', 'Français', '#e34948'),
      subject('esp', 'Espagnol', '#eda100'),
      subject('eps', 'Éducation physique', '#184f95'),
    ],
    rooms: [
      { id: 's1', name: 'Salle 1', capacity: 45, is_shared: false, room_type: null, main_class_id: null },
      { id: 's2', name: 'Salle « 2 »', capacity: 45, is_shared: true, room_type: null, main_class_id: null },
    ],
    student_sets: [
      set('6e', 'Sixième', 'Year'),
      set('6a', '6e A', 'Class', { parent_id: '6e' }),
      set('6b', '6e B', 'Class', { parent_id: '6e' }),
      set('6c', '6e « Élite »', 'Class', { parent_id: '6e' }),
      set('lv2', 'Espagnol & <LV2>', 'Group', { member_class_ids: ['6a', '6b'] }),
    ],
    activities: [
      activity('maths-6a', 'maths', ['eric'], ['6a'], [block(2), block(1), block(1)], 's1'),
      activity('maths-6b', 'maths', ['eric'], ['6b'], [block(2), block(1)], 's2'),
      activity('fr-6a', 'fr', ['awa'], ['6a'], [block(1), block(1)], 's1'),
      // The only course of 6e « Élite »: its PDF stops before the first break.
      activity('fr-6c', 'fr', ['awa'], ['6c'], [block(1, { day: 0, period: 0 })], 's2'),
      activity('esp', 'esp', ['awa'], ['lv2'], [block(1), block(1)]),
      // After the lunch break: the grids of 6e A and 6e B keep both breaks.
      activity('eps', 'eps', ['moussa'], ['6a', '6b'], [block(1, { day: 1, period: 6 })]),
    ],
    constraints: [],
    vacations: [],
  };
}

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'vorne-documents-'));
  vorne = await startVorne({ dialogsFolder: folder });
  browser = await launchChromium();
  page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().includes('status of 422'))
      problems.push(message.text());
  });
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(() => window.__vorneTest?.documents !== undefined);
  const generated = await page.evaluate(async (institution) => {
    const host = window.__vorneTest;
    await host.invokeCommand('restore_institution', { institution });
    const result = await host.invokeCommand('generate_timetable', { maxIterations: 20 });
    await host.documents.reload();
    return result;
  }, frenchSchool());
  assert.deepEqual(generated.unplaced_activity_ids, [], 'every course is placed');
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
  await rm(folder, { recursive: true, force: true });
});

async function host(operation, body) {
  const response = await fetch(`${vorne.origin}/host/${operation}`, {
    method: 'POST',
    headers: { 'X-Vorne-Token': vorne.token, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: response.status, answer: await response.json() };
}

test('the scripted dialogs answer from the folder, never outside it', async () => {
  const save = (defaultPath) => host('dialog.save', { filters: [], defaultPath });
  assert.deepEqual(await save('../x.pdf'), { status: 200, answer: path.join(folder, 'x.pdf') });
  assert.deepEqual(await save('a/b.pdf'), { status: 200, answer: path.join(folder, 'b.pdf') });
  assert.deepEqual(await save(''), { status: 200, answer: null });
  assert.deepEqual(await save('..'), { status: 200, answer: null });

  await writeFile(path.join(folder, 'b.XLSX'), 'x');
  await writeFile(path.join(folder, 'a.xlsx'), 'x');
  const filters = [{ name: 'Classeur Excel', extensions: ['xlsx'] }];
  assert.deepEqual(await host('dialog.open', { multiple: true, filters }), {
    status: 200,
    answer: [path.join(folder, 'a.xlsx'), path.join(folder, 'b.XLSX')],
  });
  assert.deepEqual(
    (await host('dialog.open', { multiple: false, filters })).answer,
    path.join(folder, 'a.xlsx'),
  );
  assert.deepEqual(await host('dialog.open', { filters: [{ name: 'PDF', extensions: ['pdf'] }] }), {
    status: 200,
    answer: null,
  });
  await rm(path.join(folder, 'a.xlsx'));
  await rm(path.join(folder, 'b.XLSX'));

  assert.deepEqual(await host('dialog.message', { message: 'Terminé' }), { status: 200, answer: null });
  assert.equal((await host('app.name', {})).answer, 'VORNE');
  assert.deepEqual(await host('window.close', {}), {
    status: 422,
    answer: 'Opération indisponible sans fenêtre : window.close',
  });
});

test('every document kind is written where the dialog answered, as a school reads it', async () => {
  const toasts = await page.evaluate(async () => {
    const documents = window.__vorneTest.documents;
    await documents.timetablePdf('class', '6a');
    await documents.timetablePdf('class', '6c');
    await documents.timetablePdf('teacher', 'eric');
    await documents.timetablePdf('room', 's2');
    await documents.levelPdf('6e');
    await documents.overviewPdf('class');
    await documents.statisticsPdf();
    await documents.timetableWord('class', '6c');
    await documents.timetableWord('teacher', 'eric');
    return documents.toasts();
  });
  // Each save says so; the notifications of the first ones may have closed already (5 s).
  assert.ok(toasts.length > 0);
  for (const { message, variant } of toasts) {
    assert.equal(variant, 'success', message);
    assert.match(message, /^Document enregistré : .+\.(pdf|doc)$/);
    assert.ok((await readdir(folder)).includes(message.slice('Document enregistré : '.length)), message);
  }
  assert.deepEqual(
    (await readdir(folder)).sort(),
    [
      '6e A.pdf',
      '6e « Élite ».doc',
      '6e « Élite ».pdf',
      'Apercu global - Classes _ groupes.pdf',
      "Statistiques de l'emploi du temps — Classes _ groupes.pdf",
      'Salle « 2 ».pdf',
      'emploi-du-temps-Sixième.pdf',
      'Éric Ndiaye.doc',
      'Éric Ndiaye.pdf',
    ].sort(),
  );

  const pdfs = {};
  for (const name of (await readdir(folder)).filter((file) => file.endsWith('.pdf'))) {
    const bytes = await readFile(path.join(folder, name));
    const pdf = await readPdf(bytes);
    assert.equal(pdf.header, '%PDF-', name);
    for (const [index, sheet] of pdf.pages.entries()) {
      assert.deepEqual(
        sheet.size.map((side) => Math.round(side)),
        [842, 595],
        `${name}: A4 landscape`,
      );
      assert.ok(
        sheet.texts.every((text) => text.fontEmbedded),
        `${name}: fonts embedded`,
      );
      assert.ok(sheet.all.includes(schoolName), `${name}: school`);
      assert.ok(sheet.all.includes(subtitle), `${name}: identity line`);
      assert.match(
        sheet.all,
        new RegExp(`Généré le \\d+ \\S+ \\d{4} — page ${index + 1}/${pdf.pages.length}`),
      );
      assert.ok(sheet.all.includes('VORNE — Suite BRANTEX'), `${name}: product line`);
    }
    pdfs[name] = pdf.pages;
    await savePageImage(bytes, name);
  }

  const [classA] = pdfs['6e A.pdf'];
  assert.ok(classA.all.includes('Emploi du temps — 6e A'));
  assert.equal(
    classA.all.match(/Pause \/ récréation/g)?.length,
    2,
    'both breaks kept: a course follows them',
  );
  assert.ok(classA.all.includes('Mathématiques') && classA.all.includes('Éric Ndiaye'));
  assert.ok(classA.all.includes('Espagnol & <LV2>') && classA.all.includes('Cours à option'));

  const [elite] = pdfs['6e « Élite ».pdf'];
  assert.ok(elite.all.includes('Emploi du temps — 6e « Élite »'));
  assert.ok(
    !elite.all.includes('Pause / récréation') && !elite.all.includes('10h15-11h15'),
    'trimmed after 9h-10h',
  );

  const [eric] = pdfs['Éric Ndiaye.pdf'];
  assert.ok(
    eric.all.includes(
      'Enseignant : Éric Ndiaye — Matricule : 612345/A — Heures à faire : 18 h — Heures programmées : 7 h (39 %)',
    ),
  );
  assert.ok(pdfs['Salle « 2 ».pdf'][0].all.includes('Emploi du temps — Salle « 2 »'));

  // Three classes of a six-day week: two on the first page, the third on the next.
  const level = pdfs['emploi-du-temps-Sixième.pdf'];
  assert.equal(level.length, 2);
  for (const text of ['Emploi du temps — Sixième', '6e A', '6e B', '6e « Élite »', 'Samedi']) {
    assert.ok(level.some((sheet) => sheet.all.includes(text)), `level: ${text}`);
  }

  const overview = pdfs['Apercu global - Classes _ groupes.pdf'];
  assert.deepEqual(
    overview.map((sheet) => sheet.texts.find((text) => text.text.startsWith('Emploi du temps —'))?.text),
    [
      'Emploi du temps — 6e A',
      'Emploi du temps — 6e B',
      'Emploi du temps — 6e « Élite »',
      'Emploi du temps — Espagnol & <LV2>',
    ],
  );

  const [statistics] = pdfs["Statistiques de l'emploi du temps — Classes _ groupes.pdf"];
  for (const text of [
    "Statistiques de l'emploi du temps — Classes / groupes",
    'Classe / groupe',
    'Heures programmées',
    '9h',
    '6h',
  ]) {
    assert.ok(statistics.all.includes(text), `statistics: ${text}`);
  }

  const word = await readFile(path.join(folder, '6e « Élite ».doc'), 'utf8');
  assert.ok(word.startsWith('<!doctype html>\n<html xmlns:o="urn:schemas-microsoft-com:office:office"'));
  assert.ok(word.includes('<title>Emploi du temps — 6e « Élite »</title>'));
  assert.ok(word.includes('<p class="school-name">CEM « Keur Massar » &amp; &lt;Fils&gt;</p>'));
  assert.equal(word.match(/Pause \/ récréation/g)?.length, 2, 'the Word document shows the whole grid');
  const teacherWord = await readFile(path.join(folder, 'Éric Ndiaye.doc'), 'utf8');
  assert.ok(teacherWord.includes('<p class="person-line">Enseignant : Éric Ndiaye — Matricule : 612345/A'));

  await mkdir(shots, { recursive: true });
  const view = await browser.newPage({ viewport: { width: 1200, height: 850 } });
  await view.setContent(teacherWord);
  await view.screenshot({ path: path.join(shots, 'documents-word.png'), fullPage: true });
  await view.close();
  assert.deepEqual(problems, []);
});

test('the print document shows in a sandboxed frame and prints one A4 landscape page per section', async () => {
  const html = await page.evaluate(() => window.__vorneTest.documents.showPrintDocument('class'));
  const frame = page.locator('iframe[title="Aperçu global des emplois du temps"]');
  assert.equal(await frame.getAttribute('sandbox'), 'allow-same-origin allow-modals');
  const sections = await page
    .frameLocator('iframe[title="Aperçu global des emplois du temps"]')
    .locator('section')
    .count();
  assert.equal(sections, 4);
  await page.screenshot({ path: path.join(shots, 'documents-print-frame.png') });

  const printing = await browser.newPage();
  await printing.setContent(html);
  const printedBytes = await printing.pdf({ preferCSSPageSize: true, printBackground: true });
  await printing.close();
  const printed = await readPdf(printedBytes);
  await savePageImage(printedBytes, 'print.pdf');
  assert.equal(printed.pages.length, 4);
  for (const [index, sheet] of printed.pages.entries()) {
    assert.deepEqual(
      sheet.size.map((side) => Math.round(side)),
      [842, 595],
    );
    assert.ok(sheet.all.includes(['6e A', '6e B', '6e « Élite »', 'Espagnol & <LV2>'][index]));
    assert.ok(sheet.all.includes('VORNE — Suite BRANTEX'), 'the footer on every printed page');
  }
  assert.deepEqual(problems, []);
});

test('a document that exists only as PDF prints one sheet a page, as the pictures of its pages', async () => {
  // The frame's print() hands over its document in place of the browser's dialog. Its pictures
  // are this page's Blobs, which another page cannot show: each is handed over as it was loaded
  // in the frame (none may be missing there), as data.
  await page.evaluate(() => {
    const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow').get;
    Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
      configurable: true,
      get() {
        const inner = frameWindow.call(this);
        if (!inner || !this.srcdoc) return inner;
        const srcdoc = this.srcdoc;
        inner.print = () => {
          let html = srcdoc;
          for (const image of inner.document.images) {
            if (!image.complete || image.naturalWidth === 0) throw new Error(`picture not shown: ${image.alt}`);
            const canvas = document.createElement('canvas');
            canvas.width = image.naturalWidth;
            canvas.height = image.naturalHeight;
            canvas.getContext('2d').drawImage(image, 0, 0);
            html = html.replace(image.getAttribute('src'), canvas.toDataURL('image/png'));
          }
          window.__printed = html;
        };
        return inner;
      },
    });
  });
  await page.evaluate(() => window.__vorneTest.documents.printStatisticsSummary());
  const html = await page.evaluate(() => window.__printed);
  const pictures = [...html.matchAll(/<img src="data:image\/png;base64,/g)].length;
  assert.ok(pictures >= 1);

  const printing = await browser.newPage();
  await printing.setContent(html);
  const printed = await readPdf(await printing.pdf({ preferCSSPageSize: true }));
  await printing.close();
  assert.equal(printed.pages.length, pictures, 'one sheet a page, none blank between');
  for (const sheet of printed.pages) {
    assert.deepEqual(sheet.size.map((side) => Math.round(side)), [842, 595]);
  }
  assert.deepEqual(problems, []);
});

/** The first page as a PNG beside the other screenshots, when Debian's pdftoppm is there. */
async function savePageImage(bytes, name) {
  const pdfFile = path.join(folder, '..', `${path.basename(folder)}-${name}`);
  await mkdir(shots, { recursive: true });
  await writeFile(pdfFile, bytes);
  const plain = name
    .replace(/\.pdf$/, '')
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9]+/g, '-')
    .replace(/^-|-$/g, '')
    .toLowerCase();
  const stem = `documents-${plain}`;
  try {
    await promisify(execFile)('pdftoppm', [
      '-png',
      '-r',
      '80',
      '-f',
      '1',
      '-l',
      '1',
      '-singlefile',
      pdfFile,
      path.join(shots, stem),
    ]);
  } catch {
    // Without poppler-utils the documents are still checked; only the pictures are missing.
  } finally {
    await rm(pdfFile, { force: true });
  }
}
