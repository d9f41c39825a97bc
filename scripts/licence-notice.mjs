// What a package's notice is made of, shared by the copyright file's writer and the script that
// fetches the notices of packages compiled into prebuilt files: the licence file a package ships,
// the copyright lines in it, and the standard texts of the licences a package may declare without
// shipping them.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

/** The licence file of a package's folder ("LICENSE", "LICENSE.md", "COPYING"), or null. */
export function licenceFile(folder) {
  const names = readdirSync(folder).filter((name) => /^(licen[cs]e|copying)(\.|$|-)/i.test(name));
  return names.length === 0 ? null : path.join(folder, names.sort()[0]);
}

/** The name of a package's author in its manifest, or null. */
export function authorOf(manifest) {
  return (typeof manifest.author === 'string' ? manifest.author : manifest.author?.name) ?? null;
}

/**
 * The copyright lines of a licence text; without any, the holder the head of the package's main
 * script names (folder: the unpacked package), then the package's author.
 */
export function copyrightOf(text, folder, manifest) {
  const lines = text
    .split('\n')
    .map((line) => line.trim().replace(/^#+\s*/, ''))
    // "Copyright (c) 2015 …" or "© …", not a sentence that speaks of copyright.
    .filter((line) => /^(Copyright\b|\([cC]\)|©)/.test(line) && !/copyright (notice|holders?\b)/i.test(line))
    .map((line) =>
      line
        .replace(/^copyright\s*(\(c\)|©)?\s*/i, '')
        .replace(/^\(c\)\s*/i, '')
        .trim(),
    )
    // A Markdown link ("[Eli Grey][1]") as its words.
    .map((line) => line.replace(/\[([^\]]+)\](\[\d+\]|\([^)]*\))/g, '$1'))
    .filter((line) => line !== '');
  if (lines.length > 0) return [...new Set(lines)];
  const script = path.join(folder, manifest.main ?? 'index.js');
  const banner = existsSync(script) ? readFileSync(script, 'utf8').slice(0, 4000) : '';
  const holder = /Copyright(?: \(c\))? (\d{4}(?:-\d{4})? [^\n*]+)/.exec(banner);
  if (holder) return [holder[1].trim()];
  return [authorOf(manifest) ?? `the authors of ${manifest.name}`];
}

export const standardTexts = {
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

/** A package declaring MIT or ISC without shipping its text: the licence's own text, under its author. */
export function standardNotice(spdx, manifest) {
  return `Copyright (c) ${authorOf(manifest) ?? `the authors of ${manifest.name}`}\n\n${standardTexts[spdx]}`;
}
