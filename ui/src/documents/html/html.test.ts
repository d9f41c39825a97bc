import { describe, expect, test } from 'vitest';

import { morningWeek } from '../testing/morningWeek';
import { appLogo } from '../appLogo';
import type { TimetableCell, TimetablePage } from '../types';
import { escapeHtml } from './escapeHtml';
import { documentHeaderHtml, timetableGridHtml } from './htmlPieces';
import { printDocumentHtml, wordDocumentHtml } from './wordDocument';

const week = morningWeek(2);
const header = { schoolName: 'CEM <Keur> & Massar', subtitle: 'Dakar', title: 'Emploi du temps — 6e "A"' };

test.each([
  ['Sciences & Vie', 'Sciences &amp; Vie'],
  ['<b>x</b>', '&lt;b&gt;x&lt;/b&gt;'],
  ['« L\'élève » "cité"', "« L'élève » &quot;cité&quot;"],
  ['&amp;', '&amp;amp;'],
])('escapeHtml(%j) is %j', (text, escaped) => expect(escapeHtml(text)).toBe(escaped));

describe('the document head', () => {
  test('every text is escaped and the person line appears only when present', () => {
    const html = documentHeaderHtml(header);
    expect(html).toContain('<p class="school-name">CEM &lt;Keur&gt; &amp; Massar</p>');
    expect(html).toContain('<h1 class="doc-title">Emploi du temps — 6e &quot;A&quot;</h1>');
    expect(html).toContain(`<img class="doc-logo" src="${appLogo}" alt="VORNE" width="34" height="34">`);
    expect(html).not.toContain('person-line');
    expect(documentHeaderHtml({ ...header, personLine: 'Enseignant : Awa Diop' })).toContain(
      '<p class="person-line">Enseignant : Awa Diop</p>',
    );
  });
});

describe('timetableGridHtml', () => {
  const rows = (html: string) => html.split('\n').filter((line) => line.startsWith('<tr>'));

  test('the whole grid, break row and empty afternoon included', () => {
    const html = timetableGridHtml(week, [{ day: 0, period: 1, duration: 1, title: 'Maths', subtitle: '' }]);
    expect(html).toContain('<thead><tr><th></th><th>Lundi</th><th>Mardi</th></tr></thead>');
    expect(rows(html)).toHaveLength(5);
    expect(rows(html)[2]).toBe(
      '<tr><td class="period-label">10h-10h15</td><td class="break" colspan="2">Pause / récréation</td></tr>',
    );
    expect(rows(html)[4]).toBe(
      '<tr><td class="period-label">11h15-12h15</td><td class="empty"></td><td class="empty"></td></tr>',
    );
  });

  test('a cell of duration 2 is one cell with rowspan 2, and the next row holds none for that day', () => {
    const cell: TimetableCell = {
      day: 1,
      period: 3,
      duration: 2,
      title: 'SVT',
      subtitle: 'Mme Sow',
      room: 'Labo',
      color: '#184f95',
    };
    const [, , , fourth, fifth] = rows(timetableGridHtml(week, [cell]));
    expect(fourth).toBe(
      '<tr><td class="period-label">10h15-11h15</td><td class="empty"></td>' +
        '<td class="cell" rowspan="2" style="background-color:#184f95;color:#ffffff;">' +
        '<div class="cell-title">SVT</div><div class="cell-subtitle">Mme Sow</div><div class="cell-room">Labo</div></td></tr>',
    );
    expect(fifth).toBe('<tr><td class="period-label">11h15-12h15</td><td class="empty"></td></tr>');
  });

  test.each([
    { color: '#eda100', style: ' style="background-color:#eda100;color:#111111;"' },
    { color: '#999', style: ' style="background-color:#999;color:#111111;"' },
    { color: '#fff" onmouseover="alert(1)', style: '' },
    { color: 'red;background-image:url(x)', style: '' },
    { color: null, style: '' },
  ])('a cell coloured $color gets the style "$style"', ({ color, style }) => {
    const html = timetableGridHtml(week, [
      { day: 0, period: 0, duration: 1, title: 'A', subtitle: '', color },
    ]);
    expect(html).toContain(
      `<td class="cell"${style}><div class="cell-title">A</div><div class="cell-subtitle"></div></td>`,
    );
  });

  test('names from the project are escaped', () => {
    const html = timetableGridHtml({ days: ['<Lundi>'], periods: [{ label: '8h&9h', is_break: false }] }, [
      { day: 0, period: 0, duration: 1, title: '<script>', subtitle: 'A & B', room: '"Salle"' },
    ]);
    expect(html).not.toMatch(/<script>|"Salle"/);
    expect(html).toContain('&lt;Lundi&gt;');
    expect(html).toContain('8h&amp;9h');
  });
});

describe('the Word and print documents', () => {
  const pages: TimetablePage[] = ['6e A', '6e B', '6e C'].map((name) => ({
    header: { ...header, title: `Emploi du temps — ${name}` },
    cells: [{ day: 0, period: 0, duration: 1, title: name, subtitle: '' }],
  }));

  test('the Word document declares the Office namespaces, the print view and an A4 landscape page', () => {
    const word = wordDocumentHtml('Emploi du temps — 6e <A>', week, pages.slice(0, 1));
    const lines = word.split('\n');
    expect(lines[0]).toBe('<!doctype html>');
    expect(lines[1]).toBe(
      '<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:w="urn:schemas-microsoft-com:office:word" ' +
        'xmlns="http://www.w3.org/TR/REC-html40" lang="fr">',
    );
    expect(word).toContain('<meta charset="utf-8">');
    expect(word).toContain('<title>Emploi du temps — 6e &lt;A&gt;</title>');
    expect(word).toContain(
      '<!--[if gte mso 9]><xml><w:WordDocument><w:View>Print</w:View><w:Zoom>100</w:Zoom>' +
        '<w:DoNotOptimizeForBrowser/></w:WordDocument></xml><![endif]-->',
    );
    expect(word).toContain(
      '@page Section1 { size: 841.95pt 595.35pt; mso-page-orientation: landscape; margin: 34pt; }',
    );
    expect(word).toContain('div.Section1 { page: Section1; }');
    expect(word).toMatch(
      /<body>\n<div class="Section1">\n<section>[\s\S]*<\/section>\n<\/div>\n<\/body>\n<\/html>$/,
    );
    expect(word).toContain('CEM &lt;Keur&gt; &amp; Massar');
  });

  test('three timetables are three sections, the second and third starting a new printed page', () => {
    const print = printDocumentHtml('Aperçu global', week, pages);
    expect(print.match(/<section[ >]/g)).toHaveLength(3);
    expect(print.match(/<section style="page-break-before: always;">/g)).toHaveLength(2);
    expect(print).toMatch(/<body>\n<section>/);
    expect(
      print.match(
        /<div class="doc-footer"><span class="software">VORNE — Suite BRANTEX<\/span><span>Généré le /g,
      ),
    ).toHaveLength(3);
    expect(print).toContain('@page { size: A4 landscape; margin: 12mm; }');
    // Each timetable one page, its footer at the page's foot after the grid, never over a row.
    expect(print).toContain(
      '@media print { body { margin: 0; } section { display: flex; flex-direction: column; min-height: 182mm; } ' +
        '.doc-fit { margin-bottom: 12px; } .doc-footer { margin-top: auto; } }',
    );
    expect(print).not.toContain('position: fixed');
    expect(print).not.toContain('Section1');
  });

  test('each timetable prints at the scale given, its head and grid zoomed, its footer not', () => {
    const print = printDocumentHtml('Aperçu global', week, pages, [1, 0.72, 0.5]);
    expect(print.match(/<div class="doc-fit"[^>]*>/g)).toEqual([
      '<div class="doc-fit">',
      '<div class="doc-fit" style="zoom: 0.72;">',
      '<div class="doc-fit" style="zoom: 0.5;">',
    ]);
    expect(print).toMatch(/<\/table><\/div><div class="doc-footer">/);
  });
});

describe('a level page', () => {
  const level = (cells: TimetableCell[], classes: string[]): TimetablePage => ({
    header,
    cells,
    levelClasses: classes,
  });
  const course = (className: string, title: string, day: number, period: number, duration: number) => ({
    className,
    title,
    subtitle: `M. ${title}`,
    day,
    period,
    duration,
  });

  test('every course is drawn in its class column at its own start, however long the others are', () => {
    const cells = [
      course('Sec S3', 'Sciences physiques', 1, 0, 2),
      course('Sec L1', 'Mathématiques', 1, 1, 1),
      course('Sec S1', 'Histoire-Géographie', 1, 1, 1),
    ];
    const html = printDocumentHtml('Aperçu global', week, [level(cells, ['Sec L1', 'Sec S1', 'Sec S3'])]);
    expect(html).toContain('<table class="level-grid">');
    // Each day has a column per class, named in the second header row.
    expect(html.match(/<th class="lane-name[^"]*">Sec S1<\/th>/g)).toHaveLength(2);
    expect(html).toContain('<th class="day" colspan="3">Mardi</th>');
    const drawn = [
      ...html.matchAll(
        /data-class="([^"]*)" data-start="([^"]*)"><div class="cell-title">([^<]*)<\/div><div class="cell-subtitle">([^<]*)</g,
      ),
    ];
    expect(drawn.map((match) => match.slice(1))).toEqual([
      ['Sec S3', '1:0', 'Sciences physiques', 'M. Sciences physiques'],
      ['Sec L1', '1:1', 'Mathématiques', 'M. Mathématiques'],
      ['Sec S1', '1:1', 'Histoire-Géographie', 'M. Histoire-Géographie'],
    ]);
    expect(html).toMatch(/<td class="cell" rowspan="2"[^>]*data-class="Sec S3"/);
  });

  test('names from the project are escaped and a class without a course keeps its column', () => {
    const html = printDocumentHtml('Aperçu', week, [
      level([course('6e <A>', 'Maths & co', 0, 0, 1)], ['6e <A>', '6e "B"']),
    ]);
    expect(html).toContain('data-class="6e &lt;A&gt;"');
    expect(html).toContain('<div class="cell-title">Maths &amp; co</div>');
    expect(html).toContain('>6e &quot;B&quot;</th>');
    expect(html).not.toContain('<A>');
  });
});
