import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, expect, test, vi } from 'vitest';

import { AboutComponents } from './AboutComponents';

afterEach(cleanup);

test('lists the components the build found, those inside another counted once, with the notices file', async () => {
  const fetched = vi.fn(async () =>
    Response.json([
      { name: 'pdfmake', version: '0.2.23', license: 'MIT', locked: true },
      { name: 'pako', version: '1.0.11', license: '(MIT AND Zlib)', locked: true, inside: 'pdfmake' },
      { name: 'core-js', version: '', license: '', locked: false, inside: 'pdfmake', copy: 'core-js' },
      { name: 'core-js', version: '', license: '', locked: false, inside: 'exceljs', copy: 'core-js' },
      { name: 'react', version: '19.3.1', license: 'MIT', locked: true },
    ]),
  );
  vi.stubGlobal('fetch', fetched);
  render(<AboutComponents />);
  expect(await screen.findByText('pdfmake 0.2.23')).toBeTruthy();
  expect(screen.getByText('react 19.3.1')).toBeTruthy();
  expect(screen.queryByText(/pako/)).toBeNull();
  expect(screen.getByText(/Avec les bibliothèques qu'ils embarquent, 4 composants\./)).toBeTruthy();
  expect(screen.getByText(/\/usr\/share\/doc\/vorne\/copyright/)).toBeTruthy();
  expect(fetched).toHaveBeenCalledWith('notices.json');
  vi.unstubAllGlobals();
});
