import { beforeEach, expect, test, vi } from 'vitest';

import { toastStore } from './toastStore';

const messages = () => toastStore.getState().toasts.map((toast) => toast.message);

beforeEach(() => {
  vi.useFakeTimers();
  toastStore.setState(toastStore.getInitialState(), true);
});

test('each notification lives 5 s from its own push, oldest first', () => {
  const { push } = toastStore.getState();
  push('Enseignant ajouté.', 'success');
  vi.advanceTimersByTime(3000);
  push('Salle supprimée.');
  expect(messages()).toEqual(['Enseignant ajouté.', 'Salle supprimée.']);
  expect(toastStore.getState().toasts.map((toast) => toast.variant)).toEqual(['success', 'info']);
  vi.advanceTimersByTime(1999);
  expect(messages()).toHaveLength(2);
  vi.advanceTimersByTime(1);
  expect(messages()).toEqual(['Salle supprimée.']);
  vi.advanceTimersByTime(3000);
  expect(messages()).toEqual([]);
});

test('a notification closed by hand does not come back, and its timer spares the others', () => {
  const { push, dismiss } = toastStore.getState();
  push('Premier');
  push('Second');
  const [first, second] = toastStore.getState().toasts;
  expect(first.id).not.toBe(second.id);
  dismiss(first.id);
  expect(messages()).toEqual(['Second']);
  vi.advanceTimersByTime(4999);
  expect(messages()).toEqual(['Second']);
  vi.advanceTimersByTime(1);
  expect(messages()).toEqual([]);
});
