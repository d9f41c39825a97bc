// Which npm packages end up in the built interface, for the package's licence notices and the
// About panel. Rollup knows every module a chunk holds (the PDF worker is a build of its own, so
// the plugin serves both builds); a package's prebuilt bundle (ExcelJS, pdfmake) holds more
// packages, which its source map names. Written as "notices.json" beside the built files.
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import type { Plugin } from 'vite';

import { copyOfSource } from './sourceCopies.mjs';

interface LockEntry {
  version?: string;
  license?: string;
}

/** The package a path under node_modules belongs to ("@xmldom/xmldom", "react-dom"). */
export function packageOfPath(file: string): string | null {
  const at = file.lastIndexOf('node_modules/');
  if (at < 0) return null;
  const parts = file.slice(at + 'node_modules/'.length).split('/');
  return parts[0].startsWith('@') ? `${parts[0]}/${parts[1]}` : parts[0];
}

/** A package's prebuilt browser file ("jszip/dist/jszip.min.js"): other packages were compiled into it. */
const prebuilt = /node_modules\/(?:@[^/]+\/)?[^/]+\/(?:dist|build)\/[^/]+\.js$/;

/**
 * One package's copy inside a prebuilt file, with a fingerprint of the sources its map holds, and
 * whether those sources are the installed package's files (then the copy is the lock file's
 * version, and so is its notice).
 */
interface BundledCopy {
  name: string;
  copy: string;
  digest: string;
  installed: boolean;
}

/**
 * The packages inside a prebuilt file: those its source map names as sources, or, without a map,
 * every package it depends on, as the lock file lists them (more than it may hold, never less).
 */
function packagesInsideBundle(
  file: string,
  lock: Record<string, LockEntry & { dependencies?: object }>,
): BundledCopy[] {
  if (!prebuilt.test(file)) return [];
  const map = `${file}.map`;
  if (existsSync(map)) {
    const { sources, sourcesContent } = JSON.parse(readFileSync(map, 'utf8')) as {
      sources: string[];
      sourcesContent?: (string | null)[];
    };
    const nodeModules = file.slice(0, file.lastIndexOf('node_modules/') + 'node_modules/'.length);
    const copies = new Map<string, { texts: string[]; installed: boolean }>();
    sources.forEach((source, index) => {
      const where = copyOfSource(source);
      if (where === null) return;
      const copy = copies.get(where.copy) ?? { texts: [], installed: true };
      const text = sourcesContent?.[index] ?? null;
      copy.texts.push(`${where.file}\n${text ?? ''}`);
      const installedFile = path.join(nodeModules, packageOfPath(`node_modules/${where.copy}/`)!, where.file);
      if (text !== null && !(existsSync(installedFile) && readFileSync(installedFile, 'utf8') === text))
        copy.installed = false;
      copies.set(where.copy, copy);
    });
    return [...copies].map(([copy, { texts, installed }]) => ({
      name: packageOfPath(`node_modules/${copy}/`)!,
      copy,
      digest: createHash('sha256').update(texts.sort().join('\n')).digest('hex').slice(0, 16),
      installed,
    }));
  }
  // A file beside a mapped build of the same package (pdfmake's vfs_fonts.js, its fonts): that
  // build's map names what the package's builds carry.
  const folder = path.dirname(file);
  if (readdirSync(folder).some((name) => name.endsWith('.js.map'))) return [];
  const inside = new Set<string>();
  const walk = (name: string) => {
    for (const dependency of Object.keys(lock[`node_modules/${name}`]?.dependencies ?? {})) {
      if (inside.has(dependency)) continue;
      inside.add(dependency);
      walk(dependency);
    }
  };
  walk(packageOfPath(file)!);
  return [...inside].map((name) => ({ name, copy: name, digest: '', installed: true }));
}

export interface BundledPackage {
  name: string;
  version: string;
  license: string;
  /** The prebuilt bundle it came inside, when it did. */
  inside?: string;
  /** Whether its notice can be read from node_modules: the lock file holds it, at this version. */
  locked: boolean;
  /**
   * Of a copy inside a prebuilt file that the lock file does not hold, or holds at another version
   * (its sources are not the installed files): that file (under node_modules), the copy's path in
   * the node_modules its makers built it from, and a fingerprint of its sources there. Its notice
   * is one fetched once into packaging/notices, for that copy.
   */
  bundle?: string;
  copy?: string;
  digest?: string;
}

/**
 * One instance for the page's build and the worker's: the worker is built first (the page's
 * build meets it while transforming), and the page's build writes what both hold.
 */
export function bundledPackages(root: string): { page: Plugin; worker: Plugin } {
  const lock = JSON.parse(readFileSync(path.join(root, 'package-lock.json'), 'utf8')) as {
    packages: Record<string, LockEntry & { dependencies?: object }>;
  };
  const found = new Map<string, BundledPackage>();
  // A package met as a module of its own is no longer counted as inside another's bundle.
  const note = (name: string, inside?: string) => {
    const known = found.get(name);
    if (known && (inside !== undefined || known.inside === undefined)) return;
    const entry = lock.packages[`node_modules/${name}`];
    found.set(name, {
      name,
      version: entry?.version ?? '',
      license: entry?.license ?? '',
      locked: entry !== undefined,
      ...(inside !== undefined && inside !== name ? { inside } : {}),
    });
  };
  // A copy that is not the installed package is listed once per copy: two prebuilt files (or one)
  // may carry a package at two versions, each with its own notice.
  const noteCopy = (inner: BundledCopy, inside: string, bundle: string) => {
    found.set(`${bundle}:${inner.copy}`, {
      name: inner.name,
      version: '',
      license: '',
      locked: false,
      inside,
      bundle,
      copy: inner.copy,
      digest: inner.digest,
    });
  };
  const collect = (modules: string[]) => {
    for (const id of modules) {
      const name = packageOfPath(id);
      if (name === null || id.startsWith('\0')) continue;
      note(name);
      const file = id.split('?')[0];
      const bundle = file.slice(file.lastIndexOf('node_modules/') + 'node_modules/'.length);
      for (const inner of packagesInsideBundle(file, lock.packages)) {
        if (inner.name === name) continue;
        if (inner.installed && lock.packages[`node_modules/${inner.name}`] !== undefined)
          note(inner.name, name);
        else noteCopy(inner, name, bundle);
      }
    }
  };
  const gather: Plugin['generateBundle'] = (_, bundle) => {
    for (const output of Object.values(bundle))
      if (output.type === 'chunk') collect(Object.keys(output.modules));
  };
  return {
    worker: { name: 'vorne-bundled-packages-worker', generateBundle: gather },
    page: {
      name: 'vorne-bundled-packages',
      apply: 'build',
      generateBundle(options, bundle, isWrite) {
        (gather as (this: unknown, ...args: unknown[]) => void).call(this, options, bundle, isWrite);
        const packages = [...found.values()].sort(
          (a, b) =>
            a.name.localeCompare(b.name) ||
            (a.bundle ?? '').localeCompare(b.bundle ?? '') ||
            (a.copy ?? '').localeCompare(b.copy ?? ''),
        );
        this.emitFile({
          type: 'asset',
          fileName: 'notices.json',
          source: `${JSON.stringify(packages, null, 1)}\n`,
        });
      },
    },
  };
}
