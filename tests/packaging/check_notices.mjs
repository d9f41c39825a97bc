// The package's copyright file against the built interface: it is in Debian's machine-readable
// format, it holds a notice for every npm package compiled into the interface (the lock file's and
// every copy inside a prebuilt file), and every licence among them is one already reviewed (a new
// kind of licence fails here until someone has read it and added it below). Then the writer of the
// file is given a copy inside a prebuilt file with no notice, and one whose sources changed: it
// must refuse both, so a new dependency cannot ship without its notice.
// Usage: node check_notices.mjs COPYRIGHT_FILE NOTICES_JSON WRITER NODE_MODULES HEAD_FILE FETCHED_DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [copyrightFile, noticesFile, writer, nodeModules, headFile, fetchedDir] = process.argv.slice(2);
const reviewed = new Set([
  'MIT',
  'ISC',
  'BSD-2-Clause',
  'BSD-3-Clause',
  'Apache-2.0',
  'Zlib',
  'BlueOak-1.0.0',
  '0BSD',
  'GPL-3.0-or-later',
]);

const paragraphs = readFileSync(copyrightFile, 'utf8')
  .trimEnd()
  .split(/\n\n/)
  .map((text) => {
    const fields = new Map();
    let last = null;
    for (const line of text.split('\n')) {
      if (line.startsWith(' ')) {
        assert.ok(last, `a continuation line opens a paragraph: ${line}`);
        fields.get(last).push(line.slice(1));
        continue;
      }
      const field = /^([A-Za-z-]+): ?(.*)$/.exec(line);
      assert.ok(field, `not a field: ${line}`);
      assert.ok(!fields.has(field[1]), `${field[1]} twice in one paragraph`);
      last = field[1];
      fields.set(last, [field[2]]);
    }
    return fields;
  });

const [head, ...files] = paragraphs;
assert.equal(head.get('Format')?.[0], 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/');
const standalone = new Set(files.filter((p) => !p.has('Files')).map((p) => p.get('License')[0]));
for (const paragraph of files.filter((p) => p.has('Files'))) {
  const where = paragraph.get('Files')[0];
  assert.ok(paragraph.get('Copyright')?.[0], `${where}: no Copyright`);
  const [name, ...text] = paragraph.get('License') ?? [];
  assert.ok(name, `${where}: no License`);
  assert.ok(text.length > 0 || standalone.has(name), `${where}: the licence ${name} has no text`);
  if (!name.startsWith('LicenseRef-')) {
    const known = name.split(/ or | and /).some((part) => reviewed.has(part));
    assert.ok(known, `${where}: the licence ${name} has not been reviewed for VORNE's package`);
  }
}

const bundled = JSON.parse(readFileSync(noticesFile, 'utf8'));
const noticed = new Set(
  files.flatMap((p) => p.get('Files') ?? []).flatMap((line) => line.trim().split(/\s+/)),
);
for (const { name } of bundled.filter((entry) => entry.locked)) {
  assert.ok(
    noticed.has(`ui/node_modules/${name}/*`),
    `${name} is compiled into the interface without its notice`,
  );
}
const copies = bundled.filter((entry) => !entry.locked);
for (const { name, inside, copy } of copies) {
  assert.ok(copy, `${name} is outside the lock file, but not found as a copy inside a prebuilt file`);
  assert.ok(
    noticed.has(`ui/node_modules/${inside}/node_modules/${copy}/*`),
    `${copy} inside ${inside} has no notice`,
  );
}
const direct = bundled.filter((entry) => entry.inside === undefined).map((entry) => entry.name);
for (const name of [
  'react',
  'react-dom',
  'zustand',
  'lucide-react',
  'pdfmake',
  'pdfjs-dist',
  'exceljs',
  'jszip',
  '@xmldom/xmldom',
]) {
  assert.ok(direct.includes(name), `${name} was not found in the built interface`);
}

// The writer refuses a copy it has no notice for, and one whose sources are not those of its notice.
const work = mkdtempSync(path.join(tmpdir(), 'vorne-notices-'));
try {
  const [known] = copies;
  const cases = [
    {
      copy: {
        ...known,
        name: 'left-pad',
        copy: 'left-pad',
        digest: '0123456789abcdef',
      },
      says: /left-pad \(left-pad dans .*\) : pas de notice/,
    },
    {
      copy: { ...known, digest: 'fedcba9876543210' },
      says: /ses sources ont changé/,
    },
  ];
  for (const { copy, says } of cases) {
    const changed = path.join(work, 'notices.json');
    writeFileSync(changed, JSON.stringify([...bundled, copy]));
    const run = spawnSync(
      process.execPath,
      [writer, changed, nodeModules, headFile, fetchedDir, path.join(work, 'copyright')],
      { encoding: 'utf8' },
    );
    assert.equal(run.status, 1, `the writer accepted ${copy.copy} (${copy.digest}): ${run.stdout}`);
    assert.match(run.stderr, says);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
console.log(
  `copyright: ${files.length} paragraphs; ${bundled.filter((e) => e.locked).length} packages of the lock file and ${copies.length} copies inside prebuilt files, each with its notice`,
);
