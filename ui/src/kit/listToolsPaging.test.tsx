import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';

import { pageOf, sortRecords } from './listTools';
import { Pagination } from './Pagination';

afterEach(cleanup);

const names = ['Éric', 'awa', 'Moussa', 'eric', 'Awa', 'Élodie'];
const records = names.map((name, stored) => ({ name, stored }));
const order = (sort: Parameters<typeof sortRecords>[1]) =>
  sortRecords(records, sort, (r) => r.name).map((r) => `${r.name}${r.stored}`);

describe('sortRecords', () => {
  it('sorts by French collation at base strength, ties in stored order', () => {
    expect(order('name-asc')).toEqual(['awa1', 'Awa4', 'Élodie5', 'Éric0', 'eric3', 'Moussa2']);
  });

  it('reverses exactly for name-desc, and the stored order for recent', () => {
    expect(order('name-desc')).toEqual([...order('name-asc')].reverse());
    expect(order('recent')[0]).toBe('Élodie5');
    expect(order('recent')).toEqual(records.map((r) => `${r.name}${r.stored}`).reverse());
    expect(records[0].name).toBe('Éric'); // the list given is left alone
  });
});

describe('pageOf', () => {
  const rows = Array.from({ length: 23 }, (_, i) => i);
  it.each([
    [10, 1, 1, 3, [0, 9]],
    [10, 3, 3, 3, [20, 22]],
    [10, 7, 3, 3, [20, 22]],
    [25, 1, 1, 1, [0, 22]],
    ['all' as const, 2, 1, 1, [0, 22]],
  ])('size %s page %s shows page %s of %s', (size, current, page, total, [first, last]) => {
    const shown = pageOf(rows, size, current);
    expect([shown.page, shown.totalPages]).toEqual([page, total]);
    expect([shown.rows[0], shown.rows.at(-1)]).toEqual([first, last]);
  });

  it('has one page for an empty list', () => {
    expect(pageOf([], 10, 4)).toEqual({ rows: [], page: 1, totalPages: 1 });
  });
});

describe('Pagination', () => {
  it('draws nothing for one page and steps between pages otherwise', () => {
    const { container, rerender } = render(
      <Pagination currentPage={1} totalPages={1} onPageChange={() => {}} />,
    );
    expect(container.textContent).toBe('');
    const asked: number[] = [];
    rerender(<Pagination currentPage={1} totalPages={3} onPageChange={(p) => asked.push(p)} />);
    expect(screen.getByText('Page 1 / 3')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Page précédente' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Page suivante' }));
    rerender(<Pagination currentPage={3} totalPages={3} onPageChange={(p) => asked.push(p)} />);
    expect((screen.getByRole('button', { name: 'Page suivante' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Page précédente' }));
    expect(asked).toEqual([2, 2]);
  });
});
