#!/usr/bin/env node
// Writes the Debian package's copyright file, in Debian's machine-readable format, from what the
// interface build found in the built files (ui/dist/notices.json: every npm package compiled in,
// with the lock file's version and licence) and each package's own licence file, read from
// ui/node_modules. The packages that ExcelJS's and pdfmake's own builds compiled into their
// prebuilt files are not in the lock file: their notices were fetched once into packaging/notices
// (scripts/fetch-bundled-notices.mjs), one per copy. The program's own notice and the exact
// solver's CaDiCaL come first, from packaging/copyright-head.
//
//   node scripts/debian-copyright.mjs NOTICES_JSON NODE_MODULES HEAD_FILE FETCHED_DIR OUT_FILE
//
// It fails, naming the package, when a package compiled into the interface has no notice: a
// package of the lock file without a licence file or a licence in the lock file, or a copy inside
// a prebuilt file that packaging/notices does not hold, or holds for other sources than the
// built ones. A new dependency cannot ship without its notice.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { copyrightOf, licenceFile, standardNotice, standardTexts } from './licence-notice.mjs';

const [noticesFile, nodeModules, headFile, fetchedDir, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: debian-copyright.mjs NOTICES_JSON NODE_MODULES HEAD_FILE FETCHED_DIR OUT_FILE');
  process.exit(2);
}

/** An SPDX expression as the format writes it: "(MIT OR GPL-3.0-or-later)" gives "MIT or GPL-3.0-or-later". */
export function licenseName(spdx) {
  return spdx
    .replace(/^\((.*)\)$/, '$1')
    .replace(/ OR /g, ' or ')
    .replace(/ AND /g, ' and ');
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

/**
 * A licence file holding the whole text of a licence Debian ships in /usr/share/common-licenses
 * (GPL-3 beside MIT in JSZip's, Apache-2.0 in pdf.js's) refers to that file instead, as Debian's
 * policy asks; what the file says before that text stays.
 */
const commonTexts = [
  {
    start: /^\s*GNU GENERAL PUBLIC LICENSE\s*\n\s*Version 3/m,
    name: 'GNU General Public License, version 3',
    file: 'GPL-3',
  },
  {
    start: /^\s*Apache License\s*\n\s*Version 2\.0/m,
    name: 'Apache License, Version 2.0',
    file: 'Apache-2.0',
  },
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

const failures = [];
const paragraphs = [];

/**
 * The fetched notice of each copy inside a prebuilt file, grouped by package and version (one
 * paragraph for a version two prebuilt files carry); a copy without one, or whose sources are not
 * the ones its notice was taken for, is a failure.
 */
function fetchedCopies(copies) {
  const index = JSON.parse(readFileSync(path.join(fetchedDir, 'index.json'), 'utf8'));
  const byCopy = new Map(
    index.flatMap((entry) => entry.copies.map((copy) => [`${copy.bundle}:${copy.copy}`, { entry, copy }])),
  );
  const groups = new Map();
  for (const bundled of copies) {
    const where = `${bundled.name} (${bundled.copy} dans ${bundled.bundle})`;
    const found = byCopy.get(`${bundled.bundle}:${bundled.copy}`);
    if (!found) {
      failures.push(
        `${where} : pas de notice dans packaging/notices (node scripts/fetch-bundled-notices.mjs la prend)`,
      );
      continue;
    }
    if (found.copy.digest !== bundled.digest) {
      failures.push(
        `${where} : ses sources ont changé depuis que sa notice a été prise (relancer node scripts/fetch-bundled-notices.mjs)`,
      );
      continue;
    }
    const key = `${found.entry.package}@${found.entry.version}`;
    if (!groups.has(key)) groups.set(key, { entry: found.entry, copies: [] });
    groups.get(key).copies.push({ ...found.copy, inside: bundled.inside });
  }
  return groups;
}

/** A long sentence as a field's value, its lines at most about 76 characters. */
function wrapped(text) {
  const lines = [''];
  for (const word of text.split(' ')) {
    const last = lines.length - 1;
    if (lines[last] !== '' && lines[last].length + word.length >= 76) lines.push(word);
    else lines[last] = lines[last] === '' ? word : `${lines[last]} ${word}`;
  }
  return lines.join('\n ');
}

/** A package inside prebuilt files: where its copies came from and its fetched notice. */
function fetchedParagraph({ entry, copies }) {
  const text = withCommonLicences(readFileSync(path.join(fetchedDir, entry.text), 'utf8'));
  const carried = copies.map(
    (copy) =>
      `compiled into ${copy.inside}'s prebuilt file ${copy.bundle.slice(copy.inside.length + 1)} from node_modules/${copy.copy} of its own build (version: ${copy.version}; ${copy.files})`,
  );
  return [
    `Files: ${copies.map((copy) => `ui/node_modules/${copy.inside}/node_modules/${copy.copy}/*`).join('\n ')}`,
    `Copyright: ${entry.copyright.join('\n ')}`,
    `License: ${entry.licence === '' ? `LicenseRef-${entry.package}` : licenseName(entry.licence)}`,
    continuation(text),
    `Comment: ${wrapped(`${entry.package} ${entry.version}, ${carried.join('; ')}. Its notice: ${entry.source}. In the interface compiled into /usr/bin/vorne.`)}`,
  ].join('\n');
}

const packages = JSON.parse(readFileSync(noticesFile, 'utf8'));
const fetched = fetchedCopies(packages.filter((bundled) => !bundled.locked));
for (const bundled of packages) {
  if (!bundled.locked) continue;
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
  const text =
    file === null ? standardNotice(spdx, manifest) : withCommonLicences(readFileSync(file, 'utf8'));
  // A licence file is the notice; the lock file's name for it comes from the package itself.
  const name = spdx === '' ? `LicenseRef-${bundled.name}` : licenseName(spdx);
  const where = bundled.inside ? `, compiled into ${bundled.inside}'s prebuilt file` : '';
  paragraphs.push(
    [
      `Files: ui/node_modules/${bundled.name}/*`,
      `Copyright: ${copyrightOf(text, folder, manifest).join('\n ')}`,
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

const head = readFileSync(headFile, 'utf8').trimEnd();
const inside = [...fetched.values()].map(fetchedParagraph);
writeFileSync(outFile, `${[head, ...paragraphs, ...inside].join('\n\n')}\n`);
console.log(
  `${path.basename(outFile)}: ${paragraphs.length} notices of the lock file's packages, ${inside.length} of packages inside prebuilt files`,
);
