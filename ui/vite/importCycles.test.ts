// @vitest-environment node
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { afterEach, describe, expect, test } from 'vitest';

import { findCircles, importGraph, importedSpecifiers, listSourceFiles } from './importCycles.mjs';

describe('import circles', () => {
  let folder = '';
  afterEach(() => rmSync(folder, { recursive: true, force: true }));

  function tree(files: Record<string, string>): string {
    folder = mkdtempSync(path.join(tmpdir(), 'circles-'));
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
      writeFileSync(path.join(folder, name), text);
    }
    return folder;
  }

  const circlesOf = (root: string) =>
    findCircles(importGraph(listSourceFiles(root))).map((circle) =>
      circle.map((file) => path.relative(root, file)),
    );

  test('the forms of import that tie two files are all read, comments are not', () => {
    expect(
      importedSpecifiers(
        [
          "import type { A } from './a';",
          "import {\n  b,\n  type C,\n} from '../b';",
          "export type * from './c';",
          "export { d } from './d';",
          "import './e.css';",
          "const f = await import('./f');",
          "import React from 'react';",
          "// import { g } from './g';",
          "/* import { h } from './h'; */",
        ].join('\n'),
      ),
    ).toEqual(['./a', '../b', './c', './d', './e.css', './f']);
  });

  test('a type-only circle through a folder and a re-export is found, a chain is not', () => {
    const root = tree({
      'lib/answers.ts': "import type { Doc } from './documents';\nexport interface A { d: Doc }\n",
      'lib/documents.ts': "export interface Doc { n: number }\nexport type * from './answers';\n",
      'page/Page.tsx': "import { Tab } from './tabs/Tab';\nexport interface Props { x: number }\n",
      'page/tabs/Tab.tsx':
        "import type { Props } from '../Page';\nexport function Tab(p: Props) { return p; }\n",
      'chain/a.ts': "import { b } from './b';\nexport const a = b;\n",
      'chain/b.ts': "import { c } from './c/index';\nexport const b = c;\n",
      'chain/c/index.ts': 'export const c = 1;\n',
    });
    expect(circlesOf(root)).toEqual([
      ['lib/answers.ts', 'lib/documents.ts'],
      ['page/Page.tsx', 'page/tabs/Tab.tsx'],
    ]);
  });

  test('a file importing itself is a circle; three files in a ring are one circle', () => {
    const root = tree({
      'self.ts': "import { s } from './self';\nexport const s = 1;\n",
      'ring/a.ts': "import './b';\n",
      'ring/b.ts': "import './c';\n",
      'ring/c.ts': "import './a';\n",
    });
    expect(circlesOf(root)).toEqual([['ring/a.ts', 'ring/b.ts', 'ring/c.ts'], ['self.ts']]);
  });
});
