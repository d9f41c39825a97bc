// The package's copyright file against the built interface: it is in Debian's machine-readable
// format, it holds a notice for every npm package of the lock file compiled into the interface,
// and every licence among them is one already reviewed (a new kind of licence fails here until
// someone has read it and added it below).
// Usage: node check_notices.mjs COPYRIGHT_FILE NOTICES_JSON
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const [copyrightFile, noticesFile] = process.argv.slice(2);
const reviewed = new Set([
  'MIT', 'ISC', 'BSD-2-Clause', 'BSD-3-Clause', 'Apache-2.0', 'Zlib', 'BlueOak-1.0.0', '0BSD',
  'GPL-3.0-or-later', 'other',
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
const noticed = new Set(files.map((p) => p.get('Files')?.[0]));
for (const { name } of bundled.filter((entry) => entry.locked)) {
  assert.ok(noticed.has(`ui/node_modules/${name}/*`), `${name} is compiled into the interface without its notice`);
}
const direct = bundled.filter((entry) => entry.inside === undefined).map((entry) => entry.name);
for (const name of ['react', 'react-dom', 'zustand', 'lucide-react', 'pdfmake', 'pdfjs-dist', 'exceljs', 'jszip', '@xmldom/xmldom']) {
  assert.ok(direct.includes(name), `${name} was not found in the built interface`);
}
console.log(`copyright: ${files.length} paragraphs; ${bundled.filter((e) => e.locked).length} packages of the lock file, each with its notice`);
