import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, test, vi } from 'vitest';

import { Card } from './Card';
import { Modal } from './Modal';
import { SelectField, searchableFrom } from './SelectField';
import { TextField } from './TextField';

afterEach(cleanup);

const levels = [
  { value: 6, label: '6e' },
  { value: 5, label: '5e' },
];

function Levels({ initial }: { initial: number | null }) {
  const [value, setValue] = useState<string | number | null>(initial);
  return <SelectField label="Niveau" value={value} onChange={setValue} options={levels} />;
}

describe('SelectField', () => {
  test('shows the placeholder when the value matches no option, then the chosen label', () => {
    render(<Levels initial={4} />);
    const field = screen.getByRole('button', { name: 'Niveau' });
    expect(field.textContent).toBe('Sélectionner...');
    fireEvent.click(field);
    fireEvent.click(screen.getByRole('option', { name: '5e' }));
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(field.textContent).toBe('5e');
  });

  test('the open list marks the current option and closes on Escape, outside presses and page scrolling', () => {
    render(<Levels initial={6} />);
    const field = screen.getByRole('button', { name: 'Niveau' });
    fireEvent.click(field);
    expect(screen.getByRole('option', { name: '6e' }).getAttribute('aria-selected')).toBe('true');
    fireEvent.scroll(screen.getByRole('listbox'));
    expect(screen.getByRole('listbox')).toBeTruthy();
    fireEvent.scroll(document);
    expect(screen.queryByRole('listbox')).toBeNull();
    fireEvent.click(field);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    fireEvent.click(field);
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});

describe('a long SelectField', () => {
  const classes = ['A', 'B', 'C', 'D', 'E', 'F'].flatMap((letter) => [
    { value: `6${letter}`, label: `6ème ${letter}` },
    { value: `5${letter}`, label: `5ème ${letter}` },
  ]);

  test('a short list has no search field; a long one opens on it', () => {
    render(<Levels initial={null} />);
    fireEvent.click(screen.getByRole('button', { name: 'Niveau' }));
    expect(screen.queryByRole('textbox', { name: 'Rechercher dans la liste' })).toBeNull();
    cleanup();
    expect(classes.length).toBeGreaterThanOrEqual(searchableFrom);
    render(<SelectField label="Classe" value={null} onChange={() => {}} options={classes} />);
    fireEvent.click(screen.getByRole('button', { name: 'Classe' }));
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Rechercher dans la liste' }));
  });

  test.each([
    ['6EME b', ['6ème B']],
    ['ème c', ['6ème C', '5ème C']],
    ['  ', classes.map((entry) => entry.label)],
    ['4ème', []],
  ])('typing %j leaves %j', (typed, labels) => {
    render(<SelectField label="Classe" value={null} onChange={() => {}} options={classes} />);
    fireEvent.click(screen.getByRole('button', { name: 'Classe' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Rechercher dans la liste' }), {
      target: { value: typed },
    });
    expect(screen.queryAllByRole('option').map((option) => option.textContent)).toEqual(labels);
    if (labels.length === 0) expect(screen.getByText('Aucun résultat')).toBeTruthy();
  });

  test('Enter takes the first entry found', () => {
    const onChange = vi.fn();
    render(<SelectField label="Classe" value={null} onChange={onChange} options={classes} />);
    fireEvent.click(screen.getByRole('button', { name: 'Classe' }));
    const search = screen.getByRole('textbox', { name: 'Rechercher dans la liste' });
    fireEvent.change(search, { target: { value: '5ème d' } });
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(onChange).toHaveBeenCalledWith('5D');
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});

describe('Modal', () => {
  test('its buttons stand apart from the body, which scrolls alone', () => {
    render(
      <Modal
        open
        onClose={() => {}}
        title="Nouvelle activité"
        footer={<button type="button">Ajouter</button>}
      >
        <p>Contenu</p>
      </Modal>,
    );
    const footer = screen.getByRole('button', { name: 'Ajouter' }).parentElement!;
    expect(footer.tagName).toBe('FOOTER');
    expect(footer.previousElementSibling!.classList.contains('overflow-y-auto')).toBe(true);
    expect(footer.previousElementSibling!.contains(screen.getByText('Contenu'))).toBe(true);
  });

  test('a dismissible dialog closes from its button and from the darkened layer, not from inside', () => {
    const onClose = vi.fn();
    render(
      <Modal open onClose={onClose} title="Nouvelle salle">
        <p>Contenu</p>
      </Modal>,
    );
    fireEvent.click(screen.getByText('Contenu'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Fermer' }));
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  test('a dialog that must not be left has no close button and ignores the layer', () => {
    const onClose = vi.fn();
    render(
      <Modal open onClose={onClose} title="Nouvelle année scolaire" dismissible={false}>
        <p>Création...</p>
      </Modal>,
    );
    expect(screen.queryByRole('button', { name: 'Fermer' })).toBeNull();
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(onClose).not.toHaveBeenCalled();
  });

  test.each([
    ['md', undefined, true],
    ['full', undefined, false],
    ['xl', false, false],
    ['full', true, true],
  ] as const)('a %s dialog, blur asked %s: the page behind blurred %s', (size, blurBackdrop, blurred) => {
    render(
      <Modal open onClose={() => {}} title="Titre" size={size} blurBackdrop={blurBackdrop}>
        <p>Contenu</p>
      </Modal>,
    );
    expect(screen.getByRole('dialog').parentElement!.classList.contains('backdrop-blur-sm')).toBe(blurred);
  });
});

test('a number field hands over the text as typed', () => {
  const onChange = vi.fn();
  render(<TextField label="Effectif" type="number" value="" onChange={onChange} />);
  fireEvent.change(screen.getByLabelText('Effectif'), { target: { value: '42' } });
  expect(onChange).toHaveBeenCalledWith('42');
});

test('a card without a title has no head, whatever icon or action it is given', () => {
  render(
    <Card action={<button type="button">Modifier</button>}>
      <p>Corps</p>
    </Card>,
  );
  expect(screen.queryByRole('heading')).toBeNull();
  expect(screen.queryByRole('button', { name: 'Modifier' })).toBeNull();
});
