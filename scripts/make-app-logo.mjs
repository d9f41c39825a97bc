#!/usr/bin/env node
// Draws icons/vorne.svg as the 240 × 240 PNG with transparency that the documents and the help
// centre carry (ui/src/documents/app-logo.png). Run it again after the icon changes; it uses
// Debian's Chromium through the browser tests' playwright-core.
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
await page.setContent(
  `<body style="margin:0;background:transparent">${svg.replace('<svg ', '<svg width="240" height="240" ')}</body>`,
);
const png = await page.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width: 240, height: 240 } });
await browser.close();
await writeFile(path.join(root, 'ui/src/documents/app-logo.png'), png);
console.log(`app-logo.png: ${png.length} bytes`);
