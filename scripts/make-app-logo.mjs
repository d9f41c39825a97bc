#!/usr/bin/env node
// Draws icons/vorne.svg as the application logo the documents and the help centre carry, twice:
// ui/src/documents/app-logo.png, 240 × 240 with transparency (`appLogo`), and pdf-logo.png, the
// same on white without an alpha channel, which the PDF documents embed as it is (pdfmake must
// decode a transparent PNG in every document it builds). Run it again after the icon changes;
// it uses Debian's Chromium through the browser tests' playwright-core.
import { createRequire } from 'node:module';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '..');
const require = createRequire(path.join(root, 'tests/e2e/package.json'));
const { chromium } = require('playwright-core');

const svg = await readFile(path.join(root, 'icons/vorne.svg'), 'utf8');
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
const page = await browser.newPage({ viewport: { width: 240, height: 240 } });
const drawn = svg.replace('<svg ', '<svg width="240" height="240" ');
const clip = { x: 0, y: 0, width: 240, height: 240 };
for (const [file, background, omitBackground] of [
  ['app-logo.png', 'transparent', true],
  ['pdf-logo.png', 'white', false],
]) {
  await page.setContent(`<body style="margin:0;background:${background}">${drawn}</body>`);
  const png = await page.screenshot({ omitBackground, clip });
  await writeFile(path.join(root, 'ui/src/documents', file), png);
  console.log(`${file}: ${png.length} bytes`);
}
await browser.close();
