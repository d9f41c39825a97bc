import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';

import { countLabel, pageOf, sortRecords } from './listTools';
import { PageSizeSelect } from './PageSizeSelect';
import { Pagination } from './Pagination';
import { useListControls } from './useListControls';

afterEach(cleanup);

const names = (list: { name: string }[]) => list.map((record) => record.name);

describe('sortRecords', () => {
  // Stored order: the order in which the records were added.
  const stored = [
    { name: 'Ndiaye', id: 1 },
    { name: 'élodie Faye', id: 2 },
    { name: 'Ba', id: 3 },
    { name: 'Elodie faye', id: 4 },
    { name: 'Zoé', id: 5 },
    { name: 'ecole', id: 6 },
  ];

  test('French collation ignores case and accents, equal names keep their stored order', () => {
    const sorted = sortRecords(stored, 'name-asc', (record) => record.name);
    expect(sorted.map((record) => record.id)).toEqual([3, 6, 2, 4, 1, 5]);
  });

  test('Z → A is the exact reverse of A → Z, equal names included', () => {
    const ascending = sortRecords(stored, 'name-asc', (record) => record.name);
    const descending = sortRecords(stored, 'name-desc', (record) => record.name);
    expect(descending).toEqual([...ascending].reverse());
  });

  test('"recent" shows the last added first and leaves the list itself alone', () => {
    expect(names(sortRecords(stored, 'recent', (record) => record.name))).toEqual([
      'ecole',
      'Zoé',
      'Elodie faye',
      'Ba',
      'élodie Faye',
      'Ndiaye',
    ]);
    expect(stored[0].name).toBe('Ndiaye');
  });
});

describe('pageOf', () => {
  const rows = Array.from({ length: 23 }, (_, index) => index);

  test.each([
    {
      name: '23 rows at 10 a page: 3 pages, the last one short',
      size: 10,
      page: 3,
      shown: [20, 21, 22],
      pages: 3,
    },
    { name: 'at 25 a page everything fits', size: 25, page: 1, shown: rows, pages: 1 },
    { name: 'a page beyond the end shows the last', size: 10, page: 7, shown: [20, 21, 22], pages: 3 },
    { name: '"all" is one page', size: 'all' as const, page: 2, shown: rows, pages: 1 },
  ])('$name', ({ size, page, shown, pages }) => {
    const view = pageOf(rows, size, page);
    expect(view.rows).toEqual(shown);
    expect(view.totalPages).toBe(pages);
  });

  test('an empty list has one empty page', () => {
    expect(pageOf([], 10, 1)).toEqual({ rows: [], totalPages: 1, page: 1 });
  });
});

test.each([
  { found: 1, total: 1, filtered: false, text: '1 enseignant' },
  { found: 12, total: 12, filtered: false, text: '12 enseignants' },
  { found: 3, total: 12, filtered: true, text: '3 / 12 enseignants' },
])('count label "$text"', ({ found, total, filtered, text }) => {
  expect(countLabel(found, total, 'enseignant', filtered)).toBe(text);
});

describe('list tool components', () => {
  test('the page bar is hidden on one page and steps within the pages', () => {
    const onPageChange = vi.fn();
    const { rerender } = render(<Pagination currentPage={1} totalPages={1} onPageChange={onPageChange} />);
    expect(screen.queryByText(/Page 1/)).toBeNull();
    rerender(<Pagination currentPage={1} totalPages={3} onPageChange={onPageChange} />);
    expect(screen.getByText('Page 1 / 3')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Page précédente' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('button', { name: 'Page suivante' }));
    expect(onPageChange).toHaveBeenCalledWith(2);
  });

  test('"Tout afficher" hands back an unlimited size, a number a number', () => {
    const onChange = vi.fn();
    render(<PageSizeSelect value={10} onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: 'Afficher' }));
    fireEvent.click(screen.getByRole('option', { name: 'Tout afficher' }));
    fireEvent.click(screen.getByRole('button', { name: 'Afficher' }));
    fireEvent.click(screen.getByRole('option', { name: '25 / page' }));
    expect(onChange.mock.calls).toEqual([['all'], [25]]);
  });
});

describe('a paged record list', () => {
  // Wired as the record pages wire it: the controls' state, the page of the rows, the size choice and the bar.
  function PagedList({ rows }: { rows: readonly string[] }) {
    const controls = useListControls();
    const shown = pageOf(rows, controls.pageSize, controls.page);
    return (
      <>
        <PageSizeSelect value={controls.pageSize} onChange={controls.setPageSize} />
        <ul>
          {shown.rows.map((row) => (
            <li key={row}>{row}</li>
          ))}
        </ul>
        <Pagination currentPage={shown.page} totalPages={shown.totalPages} onPageChange={controls.setPage} />
      </>
    );
  }
  const rows = Array.from({ length: 23 }, (_, index) => `Enseignant ${index + 1}`);
  const listed = () => screen.getAllByRole('listitem').map((item) => item.textContent);

  test('switching to 25 a page from page 3 returns to page 1 and hides the bar', () => {
    render(<PagedList rows={rows} />);
    fireEvent.click(screen.getByRole('button', { name: 'Page suivante' }));
    fireEvent.click(screen.getByRole('button', { name: 'Page suivante' }));
    expect(screen.getByText('Page 3 / 3')).toBeTruthy();
    expect(listed()).toEqual(['Enseignant 21', 'Enseignant 22', 'Enseignant 23']);

    fireEvent.click(screen.getByRole('button', { name: 'Afficher' }));
    fireEvent.click(screen.getByRole('option', { name: '25 / page' }));
    expect(listed()).toEqual(rows);
    expect(screen.queryByRole('navigation', { name: 'Pagination' })).toBeNull();

    // Back to 10 a page: the list starts again at its first page, not where it was before.
    fireEvent.click(screen.getByRole('button', { name: 'Afficher' }));
    fireEvent.click(screen.getByRole('option', { name: '10 / page' }));
    expect(screen.getByText('Page 1 / 3')).toBeTruthy();
    expect(listed()[0]).toBe('Enseignant 1');
  });
});
