import { act, fireEvent, render, screen } from '@testing-library/react';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';

import { QuestionDialog } from '../shell/QuestionDialog';
import { confirmBox, questionStore } from './confirmBox';

describe('the page asks its own questions', () => {
  test('one at a time, « Annuler » or the action; Escape cancels; a second waits for the first', async () => {
    render(<QuestionDialog />);
    const first = confirmBox('Supprimer la salle "B12" ?', { confirmLabel: 'Supprimer', danger: true });
    const second = confirmBox('Restaurer cette version ?', { confirmLabel: 'Restaurer' });
    const dialog = await screen.findByRole('dialog', { name: 'Confirmation' });
    expect(dialog.textContent).toContain('Supprimer la salle "B12" ?');
    expect(
      screen.getAllByRole('button').map((button) => button.getAttribute('aria-label') ?? button.textContent),
    ).toEqual(['Fermer', 'Annuler', 'Supprimer']);
    expect(document.activeElement?.textContent).toBe('Supprimer');
    fireEvent.click(screen.getByRole('button', { name: 'Supprimer' }));
    await expect(first).resolves.toBe(true);

    expect((await screen.findByRole('dialog')).textContent).toContain('Restaurer cette version ?');
    act(() => {
      fireEvent.keyDown(window, { key: 'Escape' });
    });
    await expect(second).resolves.toBe(false);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(questionStore.getState().queue).toEqual([]);
  });
});

/** Every source file of the interface but the tests. */
function sources(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return sources(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

test('no native box is left, and no question is read before it is answered', () => {
  const root = join(__dirname, '..');
  const faults = sources(root).flatMap((path) =>
    readFileSync(path, 'utf8')
      .split('\n')
      .flatMap((line, index) => {
        const native = /\b(window|globalThis|self)\.(confirm|alert|prompt)\(|(^|[^.\w])(alert|prompt)\(/.test(
          line,
        );
        // A question's answer is a promise: `!confirmBox(…)` is always false, so it must be awaited.
        const unanswered = /!\s*confirm[A-Z]\w*\(/.test(line);
        return native || unanswered ? [`${path.slice(root.length + 1)}:${index + 1}: ${line.trim()}`] : [];
      }),
  );
  expect(faults).toEqual([]);
});
