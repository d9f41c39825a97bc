import { beforeEach, expect, test, vi } from 'vitest';

import { applyTheme, readThemePreference } from './theme';

function systemPrefersDark(dark: boolean) {
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: dark && query.includes('dark') }));
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute('data-theme');
});

test.each([
  { stored: null, systemDark: true, theme: 'dark' },
  { stored: null, systemDark: false, theme: 'light' },
  { stored: 'light', systemDark: true, theme: 'light' },
  { stored: 'dark', systemDark: false, theme: 'dark' },
  { stored: 'sombre', systemDark: true, theme: 'dark' },
])('stored $stored, system dark $systemDark: $theme', ({ stored, systemDark, theme }) => {
  systemPrefersDark(systemDark);
  if (stored !== null) localStorage.setItem('tmxapp-theme', stored);
  expect(readThemePreference()).toBe(theme);
});

test('the first start keeps the system preference of that moment', () => {
  systemPrefersDark(true);
  applyTheme(readThemePreference());
  expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
  systemPrefersDark(false);
  expect(readThemePreference()).toBe('dark');
  expect(localStorage.getItem('tmxapp-theme')).toBe('dark');
});
