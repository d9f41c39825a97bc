#!/usr/bin/env node
// Writes the Debian package's copyright file, in Debian's machine-readable format, from what the
// interface build found in the built files (ui/dist/notices.json: every npm package compiled in,
// with the lock file's version and licence) and each package's own licence file, read from
// ui/node_modules. The program's own notice and the exact solver's CaDiCaL come first, from
// packaging/copyright-head.
//
//   node scripts/debian-copyright.mjs NOTICES_JSON NODE_MODULES HEAD_FILE OUT_FILE
//
// It fails, naming the package, when a package of the lock file compiled into the interface has
// no licence file or no licence in the lock file: a new dependency cannot ship without its notice.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [noticesFile, nodeModules, headFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: debian-copyright.mjs NOTICES_JSON NODE_MODULES HEAD_FILE OUT_FILE');
  process.exit(2);
}

/** An SPDX expression as the format writes it: "(MIT OR GPL-3.0-or-later)" gives "MIT or GPL-3.0-or-later". */
export function licenseName(spdx) {
  return spdx.replace(/^\((.*)\)$/, '$1').replace(/ OR /g, ' or ').replace(/ AND /g, ' and ');
}

/** A text as the lines of a field's continuation: each line after a space, a blank line as " .". */
function continuation(text) {
  return text
    .replace(/\r\n?/g, '\n')
    .replace(/\t/g, '    ')
    .trim()
    .split('\n')
    .map((line) => (line.trim() === '' ? ' .' : ` ${line.trimEnd()}`))
    .join('\n');
}

function licenceFile(folder) {
  const names = readdirSync(folder).filter((name) => /^(licen[cs]e|copying)(\.|$|-)/i.test(name));
  return names.length === 0 ? null : path.join(folder, names.sort()[0]);
}

/**
 * A licence file holding the whole text of a licence Debian ships in /usr/share/common-licenses
 * (GPL-3 beside MIT in JSZip's, Apache-2.0 in pdf.js's) refers to that file instead, as Debian's
 * policy asks; what the file says before that text stays.
 */
const commonTexts = [
  { start: /^\s*GNU GENERAL PUBLIC LICENSE\s*\n\s*Version 3/m, name: 'GNU General Public License, version 3', file: 'GPL-3' },
  { start: /^\s*Apache License\s*\n\s*Version 2\.0/m, name: 'Apache License, Version 2.0', file: 'Apache-2.0' },
];

export function withCommonLicences(text) {
  for (const common of commonTexts) {
    const found = common.start.exec(text);
    if (!found) continue;
    const before = text.slice(0, found.index).replace(/[\s#=*-]+$/, '');
    const pointer = `On Debian systems, the complete text of the ${common.name} can be found in "/usr/share/common-licenses/${common.file}".`;
    return before === '' ? pointer : `${before}\n\n${pointer}`;
  }
  return text;
}

/** The copyright lines of a licence text; the package's author when it has none. */
function copyrightOf(text, manifest) {
  const lines = text
    .split('\n')
    .map((line) => line.trim().replace(/^#+\s*/, ''))
    // "Copyright (c) 2015 …" or "© …", not a sentence that speaks of copyright.
    .filter((line) => /^(Copyright\b|\([cC]\)|©)/.test(line) && !/copyright (notice|holders?\b)/i.test(line))
    .map((line) => line.replace(/^copyright\s*(\(c\)|©)?\s*/i, '').replace(/^\(c\)\s*/i, '').trim())
    .filter((line) => line !== '');
  if (lines.length > 0) return [...new Set(lines)];
  // No line in the licence file: the head of the package's own script often names the holder.
  const script = path.join(nodeModules, manifest.name, manifest.main ?? 'index.js');
  const banner = existsSync(script) ? readFileSync(script, 'utf8').slice(0, 4000) : '';
  const holder = /Copyright(?: \(c\))? (\d{4}(?:-\d{4})? [^\n*]+)/.exec(banner);
  if (holder) return [holder[1].trim()];
  const author = typeof manifest.author === 'string' ? manifest.author : manifest.author?.name;
  return [author ?? `the authors of ${manifest.name}`];
}

const standardTexts = {
  MIT: `Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.`,
  ISC: `Permission to use, copy, modify, and/or distribute this software for any
purpose with or without fee is hereby granted, provided that the above
copyright notice and this permission notice appear in all copies.

THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES
WITH REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR
ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES
WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN
ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF
OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE.`,
};

const packages = JSON.parse(readFileSync(noticesFile, 'utf8'));
const failures = [];
const paragraphs = [];
const notLocked = new Map();
for (const bundled of packages) {
  if (!bundled.locked) {
    notLocked.set(bundled.inside, [...(notLocked.get(bundled.inside) ?? []), bundled.name]);
    continue;
  }
  const folder = path.join(nodeModules, bundled.name);
  const manifest = JSON.parse(readFileSync(path.join(folder, 'package.json'), 'utf8'));
  const spdx = bundled.license || manifest.license || '';
  const file = licenceFile(folder);
  if (spdx === '' && file === null) {
    failures.push(`${bundled.name}: ni licence dans le fichier de verrouillage, ni fichier de licence`);
    continue;
  }
  if (file === null && !standardTexts[spdx]) {
    failures.push(`${bundled.name} (${spdx}) : pas de fichier de licence dans le paquet`);
    continue;
  }
  // A package that declares MIT or ISC without shipping the text: the licence's own text, under
  // the package's author.
  const author = typeof manifest.author === 'string' ? manifest.author : manifest.author?.name;
  const text =
    file === null
      ? `Copyright (c) ${author ?? `the authors of ${bundled.name}`}\n\n${standardTexts[spdx]}`
      : withCommonLicences(readFileSync(file, 'utf8'));
  // A licence file is the notice; the lock file's name for it comes from the package itself.
  const name = spdx === '' ? `LicenseRef-${bundled.name}` : licenseName(spdx);
  const where = bundled.inside ? `, compiled into ${bundled.inside}'s prebuilt file` : '';
  paragraphs.push(
    [
      `Files: ui/node_modules/${bundled.name}/*`,
      `Copyright: ${copyrightOf(text, manifest).join('\n ')}`,
      `License: ${name}`,
      continuation(text),
      `Comment: ${bundled.name} ${bundled.version}${where}, in the interface compiled into /usr/bin/vorne.`,
    ].join('\n'),
  );
}
if (failures.length > 0) {
  console.error(`Paquets compilés dans l'interface sans notice de licence :\n  ${failures.join('\n  ')}`);
  process.exit(1);
}

// Prebuilt files also hold what their own build added (polyfills of Node's modules): those
// packages are not in this lock file, so their notices cannot be read here; they are named.
const extra = [...notLocked].map(
  ([inside, names]) =>
    `Files: ui/node_modules/${inside}/*\nCopyright: see the notices of ${inside} and of the packages below\nLicense: other\n` +
    continuation(
      `${inside}'s prebuilt file also carries packages its own build added, which are not in the lock file of VORNE's interface: ${names.sort().join(', ')}.`,
    ),
);

const head = readFileSync(headFile, 'utf8').trimEnd();
writeFileSync(outFile, `${[head, ...paragraphs, ...extra].join('\n\n')}\n`);
console.log(`${path.basename(outFile)}: ${paragraphs.length} notices of packages compiled into the interface`);
