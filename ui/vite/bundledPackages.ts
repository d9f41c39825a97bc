// Which npm packages end up in the built interface, for the package's licence notices and the
// About panel. Rollup knows every module a chunk holds (the PDF worker is a build of its own, so
// the plugin serves both builds); a package's prebuilt bundle (ExcelJS, pdfmake) holds more
// packages, which its source map names. Written as "notices.json" beside the built files.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

import type { Plugin } from 'vite';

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
 * The packages inside a prebuilt file: those its source map names as sources, or, without a map,
 * every package it depends on, as the lock file lists them (more than it may hold, never less).
 */
function packagesInsideBundle(
  file: string,
  lock: Record<string, LockEntry & { dependencies?: object }>,
): string[] {
  if (!prebuilt.test(file)) return [];
  const map = `${file}.map`;
  if (existsSync(map)) {
    const sources = (JSON.parse(readFileSync(map, 'utf8')) as { sources: string[] }).sources;
    return sources.flatMap((source) => {
      const name = packageOfPath(source);
      return name === null ? [] : [name];
    });
  }
  const inside = new Set<string>();
  const walk = (name: string) => {
    for (const dependency of Object.keys(lock[`node_modules/${name}`]?.dependencies ?? {})) {
      if (inside.has(dependency)) continue;
      inside.add(dependency);
      walk(dependency);
    }
  };
  walk(packageOfPath(file)!);
  return [...inside];
}

export interface BundledPackage {
  name: string;
  version: string;
  license: string;
  /** The prebuilt bundle it came inside, when it did. */
  inside?: string;
  /** Whether the lock file holds it (its notice can be read from node_modules). */
  locked: boolean;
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
  const collect = (modules: string[]) => {
    for (const id of modules) {
      const name = packageOfPath(id);
      if (name === null || id.startsWith('\0')) continue;
      note(name);
      const file = id.split('?')[0];
      for (const inner of packagesInsideBundle(file, lock.packages)) if (inner !== name) note(inner, name);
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
        const packages = [...found.values()].sort((a, b) => a.name.localeCompare(b.name));
        this.emitFile({
          type: 'asset',
          fileName: 'notices.json',
          source: `${JSON.stringify(packages, null, 1)}\n`,
        });
      },
    },
  };
}
