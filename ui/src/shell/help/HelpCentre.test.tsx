import { act, cleanup, fireEvent, getDefaultNormalizer, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, test } from 'vitest';

import { installFakeHost } from '../../lib/fakeHost';
import { HelpCentre } from './HelpCentre';

afterEach(cleanup);

async function settle() {
  await act(async () => {});
}

function renderWithField(version: () => unknown) {
  const host = installFakeHost({}, { 'app.version': version });
  const pageKeys: string[] = [];
  render(
    <>
      <input aria-label="Champ de la page" onKeyDown={(event) => pageKeys.push(event.key)} />
      <HelpCentre />
    </>,
  );
  return { host, pageKeys };
}

describe('help centre', () => {
  test('F1 in a text field toggles the help without reaching the field, and asks the version at each opening', async () => {
    const { host, pageKeys } = renderWithField(() => '1.4.0');
    const field = screen.getByLabelText('Champ de la page');
    field.focus();
    const press = () => fireEvent.keyDown(document.activeElement ?? field, { key: 'F1' });
    expect(press()).toBe(false); // default cancelled
    await settle();
    expect(screen.getByRole('dialog', { name: 'Aide VORNE' })).toBeTruthy();
    expect(screen.getByText('Version 1.4.0 — Suite BRANTEX')).toBeTruthy();
    press();
    await settle();
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Aide (F1)' }));
    await settle();
    expect(host.hostOperations.filter((op) => op === 'app.version')).toHaveLength(2);
    fireEvent.keyDown(window, { key: 'Escape' });
    await settle();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(pageKeys).toEqual([]);
  });

  test('a failed version reads as an ellipsis', async () => {
    renderWithField(() => {
      throw 'refusé';
    });
    fireEvent.keyDown(window, { key: 'F1' });
    await settle();
    expect(screen.getByText('Version … — Suite BRANTEX')).toBeTruthy();
  });

  test('search, chips and selection, kept between openings', async () => {
    renderWithField(() => '1.4.0');
    fireEvent.keyDown(window, { key: 'F1' });
    await settle();
    const search = screen.getByPlaceholderText('Poser une question, ex: comment scinder un cours ?');
    expect(document.activeElement).toBe(search);
    fireEvent.change(search, { target: { value: 'ctrl+k' } });
    expect(screen.queryByTestId('help-about')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /Recherche globale \(Ctrl\+K\)/ }));
    expect(screen.getByTestId('help-article').textContent).toContain('En détail');

    // The selected article is not among "Salles" + "fiche": the hint shows.
    fireEvent.change(search, { target: { value: 'fiche' } });
    fireEvent.click(screen.getByRole('button', { name: 'Salles' }));
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      "Fiche détail d'une salleSalles",
    ]);
    expect(screen.getByText(/^Choisissez un sujet à gauche/)).toBeTruthy();

    fireEvent.change(search, { target: { value: ' zzz ' } });
    const asTyped = getDefaultNormalizer({ trim: false, collapseWhitespace: false });
    expect(screen.getByText('Aucun sujet ne correspond à «  zzz  ».', { normalizer: asTyped })).toBeTruthy();

    fireEvent.keyDown(window, { key: 'F1' });
    fireEvent.keyDown(window, { key: 'F1' });
    await settle();
    expect((screen.getByPlaceholderText(/Poser une question/) as HTMLInputElement).value).toBe(' zzz ');
    expect(screen.getByRole('button', { name: 'Salles' }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.click(screen.getByRole('button', { name: 'Effacer' }));
    fireEvent.click(screen.getByRole('button', { name: /À propos/ }));
    expect(screen.getByTestId('help-about')).toBeTruthy();
  });
});
