import { describe, expect, test } from 'vitest';

import { frenchDate, frenchHours, frenchNumber } from './frenchFigures';

describe('French figures', () => {
  test.each([
    [8225, '8\u00a0225'],
    [29918, '29\u00a0918'],
    [12.5, '12,5'],
    [0.25, '0,3'],
    [-0, '0'],
    [1234567, '1\u00a0234\u00a0567'],
  ])('%s reads %s', (value, text) => {
    expect(frenchNumber(value)).toBe(text);
  });

  test('hours carry their unit after a no-break space; dates read day/month/year', () => {
    expect(frenchHours(8225)).toBe('8\u00a0225\u00a0h');
    expect(frenchDate('2026-12-18')).toBe('18/12/2026');
    expect(frenchDate('pas une date')).toBe('pas une date');
  });
});

/*
 * The interface's own texts: no hours written with `toFixed` ("8225.0 h") and no civil date
 * written as stored ("2026-12-18") where the user reads it. A date interpolated into a JSX child
 * or into a template that holds words is shown; one in a key, a sort text or an attribute that
 * takes the stored form (`value`, `min`, `max`, `key`) is not.
 */
const globbed = import.meta.glob<string>(['../**/*.{ts,tsx}', '!../**/*.test.{ts,tsx}'], {
  query: '?raw',
  import: 'default',
  eager: true,
});
const sources = Object.entries(globbed).map(([path, source]) => ({
  path: new URL(path, 'file:///src/lib/').pathname.replace('/src/', ''),
  source,
}));

/** The one place allowed to turn numbers into text with a fixed count of decimals. */
const formatters = new Set(['lib/frenchFigures.ts']);

// An expression naming a stored date: `date`, `session.date`, `period.start_date`, `makeupDate`…
const dateExpression = String.raw`(?:[A-Za-z_$][\w$]*\??\.)*(?:date|[A-Za-z_$][\w$]*_date|[A-Za-z_$][\w$]*Date)`;
// A JSX child: after a tag's `>` or alone at the start of a line.
const jsxChild = new RegExp(String.raw`(?:>[ \t]*|^[ \t]*)\{\s*(${dateExpression})\s*\}`, 'gm');
// A date interpolated into a template, with the literal text just before and after it.
const interpolatedDate = new RegExp(
  String.raw`([^\x60}\n]*)\$\{\s*(${dateExpression})\s*\}([^\x60$\n]*)`,
  'g',
);
// Words or the punctuation of a sentence beside the date: a text the user reads.
const hasWords = (text: string) => /[A-Za-zÀ-ÿ]{2,}|[—·(:]|\sà\s/.test(text);

function lineOf(source: string, offset: number): number {
  return source.slice(0, offset).split('\n').length;
}

function rawFigures(path: string, source: string): string[] {
  const found: string[] = [];
  if (!formatters.has(path)) {
    for (const match of source.matchAll(/\.toFixed\(/g))
      found.push(`${path}:${lineOf(source, match.index)} toFixed`);
  }
  if (path.endsWith('.tsx')) {
    for (const match of source.matchAll(jsxChild)) {
      found.push(`${path}:${lineOf(source, match.index)} {${match[1]}}`);
    }
  }
  for (const match of source.matchAll(interpolatedDate)) {
    if (hasWords(match[1] + match[3])) found.push(`${path}:${lineOf(source, match.index)} \${${match[2]}}`);
  }
  return found;
}

test('the texts shown to the user write no raw hours and no stored dates', () => {
  expect(sources.length).toBeGreaterThan(100);
  expect(sources.flatMap(({ path, source }) => rawFigures(path, source))).toEqual([]);
});

test('the check finds what it looks for', () => {
  const samples: [string, string, number][] = [
    ['a.tsx', 'const x = <div>{`${hours.toFixed(1)} h`}</div>;', 1],
    ['a.tsx', 'const x = <td>{orphan.date}</td>;', 1],
    ['a.tsx', 'const x = <td>{`${orphan.date} — ${name}`}</td>;', 1],
    ['a.ts', 'const label = `Séance du ${session.start_date}`;', 1],
    ['a.tsx', 'const x = <input value={period.start_date} key={`${date}|${minute}`} />;', 0],
    ['a.ts', 'const key = `${a.date}${a.start_time}`;', 0],
    [
      'a.tsx',
      'const x = <tr key={`${session.date}-${session.activityId}`} data-drop={`${date} ${time}`} />;',
      0,
    ],
    ['a.tsx', 'const x = <td>{frenchDate(orphan.date)}</td>;', 0],
  ];
  for (const [path, source, count] of samples) expect(rawFigures(path, source), source).toHaveLength(count);
});
