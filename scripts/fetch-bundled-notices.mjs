#!/usr/bin/env node
// Fetches, once, the licence notices of the packages that ExcelJS's and pdfmake's own builds
// compiled into their prebuilt files and that node_modules cannot give: Node's modules as browser
// polyfills (buffer, events, crypto-browserify and its parts, core-js, …), which the interface's
// lock file does not hold, and copies of packages it holds at another version (sax, dayjs, …).
// The script reads each copy's sources from the prebuilt file's source map, finds the version they
// come from, and keeps that version's licence text in packaging/notices with an index. The build
// then needs no network. Run it (with the npm registry at hand) after a build of the interface
// (ui/dist) when the build fails for a copy without a notice or whose sources changed:
//
//   node scripts/fetch-bundled-notices.mjs
//
// How a copy's version is found, in this order:
//   1. the prebuilt file carries the package's own package.json (elliptic's);
//   2. the copy's code states its version (core-js's `version: '3.33.0'`);
//   3. otherwise the versions the packages requiring it accept (their package.json: the folder
//      holding a nested copy, else every copy whose code requires it, else the library itself, else
//      the browserify that built it), published before the prebuilt library's own release, newest
//      first.
// Each version's published files are compared with the sources the map holds: a stated version is
// taken when they are all identical; of the others, the first whose files are all identical, or if
// none of the first few is, the closest, and the index says how many files were identical.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { copyOfSource } from '../ui/vite/sourceCopies.mjs';
import { copyrightOf, licenceFile, standardNotice, standardTexts } from './licence-notice.mjs';

const root = path.resolve(import.meta.dirname, '..');
const ui = path.join(root, 'ui');
const out = path.join(root, 'packaging', 'notices');
const npmRoot = execFileSync('npm', ['root', '-g'], {
  encoding: 'utf8',
}).trim();
const semver = createRequire(path.join(npmRoot, 'npm', 'package.json'))('semver');
const triesPerCopy = 4;

const npm = (...args) =>
  execFileSync('npm', args, {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit'],
  });
const viewJson = (...args) => JSON.parse(npm('view', ...args, '--json') || 'null');

/** Every copy of a prebuilt file's map with its files' texts, and the library's own sources. */
function copiesOfBundle(bundle) {
  const map = JSON.parse(readFileSync(path.join(ui, 'node_modules', `${bundle}.map`), 'utf8'));
  const copies = new Map();
  const own = [];
  map.sources.forEach((source, index) => {
    const text = map.sourcesContent?.[index] ?? null;
    const where = copyOfSource(source);
    if (where === null) {
      if (text !== null) own.push(text);
      return;
    }
    if (!copies.has(where.copy)) copies.set(where.copy, new Map());
    copies.get(where.copy).set(where.file, text);
  });
  return { copies, own };
}

/** The version a copy states about itself, and how. */
function statedVersion(files) {
  const manifest = files.get('package.json');
  if (manifest) {
    const version = JSON.parse(manifest.replace(/^module\.exports\s*=\s*/, '').replace(/;?\s*$/, '')).version;
    if (version)
      return {
        version,
        how: 'its own package.json, compiled into the prebuilt file',
      };
  }
  for (const [file, text] of files) {
    const stated = /\bversion: '(\d+\.\d+\.\d+)'/.exec(text ?? '');
    if (stated)
      return {
        version: stated[1],
        how: `stated in its code (${file}: version: '${stated[1]}')`,
      };
  }
  return null;
}

const requires = (text, name) =>
  new RegExp(`require\\(\\s*['"]${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}(/[^'"]*)?['"]\\s*\\)`).test(
    text ?? '',
  );

/** A published version's files, unpacked in a folder of its own (kept for the run). */
const unpacked = new Map();
function unpack(name, version) {
  const key = `${name}@${version}`;
  if (unpacked.has(key)) return unpacked.get(key);
  const folder = path.join(work, key.replace('/', '+'));
  mkdirSync(folder, { recursive: true });
  const [{ filename }] = JSON.parse(npm('pack', key, '--json', '--pack-destination', folder));
  execFileSync('tar', ['--warning=no-unknown-keyword', '-xzf', path.join(folder, filename), '-C', folder]);
  const result = path.join(folder, 'package');
  unpacked.set(key, result);
  return result;
}

/** A JSON file is compiled in as a module ("module.exports={…}"): the same data counts as the same file. */
function sameText(file, published, compiled) {
  if (!file.endsWith('.json')) return published.replace(/\r\n/g, '\n') === compiled.replace(/\r\n/g, '\n');
  const data = (text) => {
    try {
      return JSON.stringify(JSON.parse(text.replace(/^module\.exports\s*=\s*/, '').replace(/;?\s*$/, '')));
    } catch {
      return null;
    }
  };
  return data(published) !== null && data(published) === data(compiled);
}

/**
 * The sources a published package's own source maps carry, by path in the package: a prebuilt
 * file's makers may have taken a package's sources from its map (pdfkit's src/, which the package
 * ships only compiled into js/pdfkit.js).
 */
function sourcesOfMaps(folder) {
  const sources = new Map();
  const maps = readdirSync(folder, { recursive: true }).filter(
    (file) => file.endsWith('.map') && !file.split(path.sep).includes('node_modules'),
  );
  for (const file of maps) {
    let map;
    try {
      map = JSON.parse(readFileSync(path.join(folder, file), 'utf8'));
    } catch {
      continue;
    }
    (map.sources ?? []).forEach((source, index) => {
      const text = map.sourcesContent?.[index];
      const bare = source.replace(/^[a-z]+:\/\/[^/]*\//, '').replace(/^\.\//, '');
      const inPackage = path.relative(folder, path.resolve(folder, path.dirname(file), bare));
      if (typeof text === 'string' && !inPackage.startsWith('..')) sources.set(inPackage, text);
    });
  }
  return sources;
}

/** How many of a copy's files are byte for byte the published version's (its files or its maps' sources). */
function sameFiles(files, folder) {
  let same = 0;
  let compared = 0;
  let mapped = null;
  for (const [file, text] of files) {
    if (text === null) continue;
    compared += 1;
    const published = path.join(folder, file);
    if (existsSync(published) && sameText(file, readFileSync(published, 'utf8'), text)) {
      same += 1;
      continue;
    }
    mapped ??= sourcesOfMaps(folder);
    if (mapped.has(file) && sameText(file, mapped.get(file), text)) same += 1;
  }
  return { same, compared };
}

/** Of some versions, newest first, the first whose files are all the copy's, else the closest. */
function closest(name, versions, files) {
  let best = null;
  for (const version of versions) {
    const folder = unpack(name, version, work);
    const match = sameFiles(files, folder);
    if (!best || match.same > best.match.same) best = { version, folder, match };
    if (match.same === match.compared) break;
  }
  return best;
}

/** The licence text a published package ships, and where it was read. */
function noticeOf(folder, manifest) {
  const file = licenceFile(folder);
  if (file !== null) return { text: readFileSync(file, 'utf8'), from: path.basename(file) };
  // A README whose licence section holds the text itself (bn.js's, elliptic's).
  const readme = ['README.md', 'readme.md', 'Readme.md', 'README']
    .map((name) => path.join(folder, name))
    .find(existsSync);
  const text = readme ? readFileSync(readme, 'utf8') : '';
  const heading = /^#+\s*licen[cs]e\b.*$/im.exec(text);
  // The section, without the Markdown link definitions ("[0]: https://…") that close a README.
  const section = heading
    ? text
        .slice(heading.index + heading[0].length)
        .split(/^#+\s/m)[0]
        .replace(/^\[[^\]]+\]:.*$/gm, '')
        .trim()
    : '';
  if (/permission is hereby granted|permission to use/i.test(section))
    return {
      text: section,
      from: `${path.basename(readme)}, its License section`,
    };
  if (standardTexts[licenceOf(manifest)])
    return {
      text: standardNotice(licenceOf(manifest), manifest),
      from: `the standard ${licenceOf(manifest)} text under the package's author (it ships none)`,
    };
  throw new Error(`${manifest.name}@${manifest.version}: no licence text in the package`);
}

/**
 * The SPDX licence a manifest declares, also in the older forms ({ type } and "licenses"); for a
 * manifest that declares none, the licence its text names in its title ("MIT License": png-js).
 */
function licenceOf(manifest, text = '') {
  if (typeof manifest.license === 'string') return manifest.license;
  if (manifest.license?.type) return manifest.license.type;
  const types = (manifest.licenses ?? []).map((licence) => licence.type ?? licence).filter(Boolean);
  if (types.length > 1) return `(${types.join(' OR ')})`;
  return types[0] ?? (/^\s*(the )?MIT License\b/i.test(text) ? 'MIT' : '');
}

/** The manifest of the newest version of a package matching a range, published before a date. */
function newestBefore(name, range, date) {
  const times = viewJson(name, 'time');
  const version = Object.keys(times)
    .filter((v) => semver.valid(v) && semver.satisfies(v, range) && new Date(times[v]) <= date)
    .sort(semver.rcompare)[0];
  return version ? viewJson(`${name}@${version}`) : null;
}

const notices = JSON.parse(readFileSync(path.join(ui, 'dist', 'notices.json'), 'utf8'));
const lock = JSON.parse(readFileSync(path.join(ui, 'package-lock.json'), 'utf8')).packages;
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const work = mkdtempSync(path.join(tmpdir(), 'vorne-notices-'));
const index = new Map();
try {
  for (const bundle of [...new Set(notices.filter((entry) => entry.bundle).map((entry) => entry.bundle))]) {
    const inside = notices.find((entry) => entry.bundle === bundle).inside;
    const library = JSON.parse(readFileSync(path.join(ui, 'node_modules', inside, 'package.json'), 'utf8'));
    const released = new Date(viewJson(`${inside}@${library.version}`, 'time')[library.version]);
    const { copies, own } = copiesOfBundle(bundle);
    // Browserify brings its own versions of Node's modules (events, util, timers-browserify, …):
    // its manifest, of the newest version the library accepts, gives their ranges.
    const bundler = library.devDependencies?.browserify
      ? newestBefore('browserify', library.devDependencies.browserify, released)
      : null;
    const resolved = new Map();
    // The manifest of a copy met in the map: fetched for copies of this list, node_modules' otherwise.
    const manifestOf = (copy) => {
      if (resolved.has(copy)) return resolved.get(copy).manifest;
      const name = copy.split('/node_modules/').pop();
      const installed = path.join(ui, 'node_modules', name, 'package.json');
      return lock[`node_modules/${name}`] && existsSync(installed)
        ? JSON.parse(readFileSync(installed, 'utf8'))
        : null;
    };
    /** The ranges the packages requiring a copy accept, with where each was read. */
    const rangesFor = (copy, name) => {
      const parent = copy.includes('/node_modules/')
        ? copy.slice(0, copy.lastIndexOf('/node_modules/'))
        : null;
      const dependents = parent
        ? [parent]
        : [...copies]
            .filter(
              ([other, files]) =>
                other !== copy &&
                !copies.has(`${other}/node_modules/${name}`) &&
                [...files.values()].some((text) => requires(text, name)),
            )
            .map(([other]) => other);
      const ranges = [];
      for (const dependent of dependents) {
        const manifest = manifestOf(dependent);
        const range = manifest?.dependencies?.[name] ?? manifest?.peerDependencies?.[name];
        if (range) ranges.push({ range, from: `${dependent}@${manifest.version}` });
      }
      const declared = library.dependencies?.[name] ?? library.devDependencies?.[name];
      if (!parent && declared && (ranges.length === 0 || own.some((text) => requires(text, name))))
        ranges.push({ range: declared, from: `${inside}@${library.version}` });
      if (!parent && ranges.length === 0 && bundler?.dependencies?.[name])
        ranges.push({
          range: bundler.dependencies[name],
          from: `browserify@${bundler.version}, which built it`,
        });
      return {
        ranges,
        pending: dependents.filter((dependent) => order.includes(dependent)),
      };
    };
    // Nearest first: a copy's dependents are resolved before it where they are copies too.
    const order = [...copies.keys()]
      .filter((copy) => notices.some((entry) => entry.bundle === bundle && entry.copy === copy))
      .sort((a, b) => a.split('/node_modules/').length - b.split('/node_modules/').length);
    for (let pass = 0; order.length > 0 && pass < 4; pass += 1) {
      for (const copy of [...order]) {
        const name = copy.split('/node_modules/').pop();
        const files = copies.get(copy);
        // A stated version is taken when its files are the copy's; otherwise the dependents' ranges.
        const stated = statedVersion(files);
        const statedBest = stated ? closest(name, [stated.version], files) : null;
        const trusted = statedBest !== null && statedBest.match.same === statedBest.match.compared;
        const { ranges, pending } = trusted ? { ranges: [], pending: [] } : rangesFor(copy, name);
        if (!trusted && (ranges.length === 0 || pending.length > 0) && pass < 3) continue;
        let best = statedBest;
        let how = stated?.how;
        if (!trusted) {
          const times = viewJson(name, 'time');
          const published = Object.keys(times)
            .filter(
              (version) =>
                semver.valid(version) && !semver.prerelease(version) && new Date(times[version]) <= released,
            )
            .filter(
              (version) =>
                ranges.length === 0 || ranges.some(({ range }) => semver.satisfies(version, range)),
            )
            .sort(semver.rcompare);
          const found = closest(name, published.slice(0, triesPerCopy), files);
          if (found !== null && (best === null || found.match.same > best.match.same)) {
            best = found;
            const accepted = ranges.map((r) => `${r.from} (${r.range})`).join(', ');
            how = `${ranges.length > 0 ? `the newest accepted by ${accepted}` : 'the newest'} published before ${inside} ${library.version} (${released.toISOString().slice(0, 10)})`;
          }
        }
        if (best === null) throw new Error(`${copy} in ${bundle}: no version to try`);
        const manifest = JSON.parse(readFileSync(path.join(best.folder, 'package.json'), 'utf8'));
        resolved.set(copy, { manifest });
        order.splice(order.indexOf(copy), 1);
        const key = `${name}@${best.version}`;
        if (!index.has(key)) {
          const notice = noticeOf(best.folder, manifest);
          const textFile = `${key.replace('/', '+')}.txt`;
          writeFileSync(path.join(out, textFile), `${notice.text.replace(/\r\n?/g, '\n').trimEnd()}\n`);
          index.set(key, {
            package: name,
            version: best.version,
            licence: licenceOf(manifest, notice.text),
            copyright: copyrightOf(notice.text, best.folder, manifest),
            text: textFile,
            source: `npm registry, ${name}-${best.version}.tgz: ${notice.from}`,
            copies: [],
          });
        }
        const digest = notices.find((entry) => entry.bundle === bundle && entry.copy === copy).digest;
        index.get(key).copies.push({
          bundle,
          copy,
          digest,
          version: how,
          files: `${best.match.same} of ${best.match.compared} source files identical to the published ones`,
        });
        console.log(`${bundle}: ${copy} ${best.version} (${best.match.same}/${best.match.compared})`);
      }
    }
    if (order.length > 0) throw new Error(`${bundle}: no version found for ${order.join(', ')}`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

const entries = [...index.values()].sort(
  (a, b) => a.package.localeCompare(b.package) || semver.compare(a.version, b.version),
);
writeFileSync(path.join(out, 'index.json'), `${JSON.stringify(entries, null, 1)}\n`);
console.log(`${entries.length} notices of packages compiled into prebuilt files`);
