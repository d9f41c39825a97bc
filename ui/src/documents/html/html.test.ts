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
    expect(print).toContain('@media print { body { margin: 0; } }');
    expect(print).toContain(
      '@media print { .doc-footer { position: fixed; bottom: 6mm; left: 12mm; right: 12mm; margin-top: 0; } }',
    );
    expect(print).not.toContain('Section1');
  });
});
